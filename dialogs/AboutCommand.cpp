// The application's About command: the box runs modally and its result does not matter.
#include "app/VantoApp.h"
#include "dialogs/AboutDlg.h"

void CVantoApp::OnAppAbout() {
  CAboutDlg dialog;
  dialog.DoModal();
}
