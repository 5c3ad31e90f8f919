// CFileDialog: the open-file or save-file dialog, configured through m_ofn as the window system's dialog is, and
// shown as Qt's own widget-based file dialog so that it looks and behaves the same everywhere.
// The chosen names come back packed into m_ofn.lpstrFile as the window system packs them: one full
// path, or the folder and then every name, each ended by a zero byte, with one more zero byte at the
// end. A selection that does not fit nMaxFile fails like a cancel, and CommDlgExtendedError then tells
// it from one (FNERR_BUFFERTOOSMALL). Backslashes in the settings are
// read as the platform's separator. The save form chooses one name, existing or not, and with
// OFN_OVERWRITEPROMPT asks before a name that exists is taken.
#pragma once

#include <string>

#include "platform/framework/windows/wnd.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  LPCSTR lpstrFilter = nullptr;  // pairs of display text and patterns (';' between), each zero-ended; a final zero
  DWORD nFilterIndex = 1;        // 1-based: the pair in effect; after the dialog, the one last used
  LPSTR lpstrFile = nullptr;     // in: an initial name (or empty); out: the packed selection
  DWORD nMaxFile = 0;
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;           // where the (first) name starts in lpstrFile
  LPCSTR lpstrDefExt = nullptr;   // appended to a typed name without an extension
};

constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Why the last file dialog returned IDCANCEL: 0 for the user's cancel (or after IDOK), else the failure.
DWORD CommDlgExtendedError();

struct POSITION__;
using POSITION = POSITION__*;

class CFileDialog {
 public:
  // The framework adds OFN_EXPLORER and OFN_ENABLEHOOK to the flags.
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY, LPCSTR filter = nullptr, CWnd* parent = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK when the user chose files (the save form: one name) that fit the buffer, else IDCANCEL.
  int DoModal();

  // Walks the chosen files: a position, then each full path (with '/') in the dialog's order; the
  // position is null after the last.
  POSITION GetStartPosition() const;
  std::string GetNextPathName(POSITION& position) const;

  OPENFILENAME m_ofn;

 private:
  BOOL m_openFileDialog;
  CWnd* m_parent;
  std::string m_defaultExtension;
  std::string m_filter;  // the constructor's '|'-separated filter, packed for m_ofn
  char m_ownBuffer[260] = {};  // used until the caller gives its own buffer
};
