// Qt's own texts (the file dialog, standard buttons) in the user's language. Texts the program sets
// itself are not translated.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QLocale>

namespace platform {

// Installs Qt's translation for the locale when the system has one; true when it was installed.
bool InstallQtTranslations(const QLocale& locale);

}  // namespace platform
