// Must not compile: the application's code asks for a Qt header.
#include "app/VantoDoc.h"
#include <QWidget>
