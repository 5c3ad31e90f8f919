// CWnd: a framework object bound to one window. Messages sent to the window reach WindowProc, which
// looks the message up in the class's message table and otherwise gives it the default handling.
// The window itself (a Qt widget behind the handle) is made by the platform; this header shows none.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/windows/cmd_target.h"
#include "platform/win32/drop_files.h"
#include "platform/win32/user.h"
#include "platform/win32/win32_types.h"

struct HMENU__;
using HMENU = HMENU__*;

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The window's handle while the window exists, else null.
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The framework object of a window, or null.
  static CWnd* FromHandle(HWND window);

  // Creation hooks and window-message handlers; each base version is the default handling.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default();
  virtual void PostNcDestroy();  // after the window is gone; frames and views delete themselves here

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnClose();  // default: destroys the window
  void OnActivateApp(BOOL active, DWORD threadId);
  void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  void OnDropFiles(HDROP drop);
  // Mouse messages; the point is in client pixels.
  void OnLButtonDown(UINT keys, POINT point);
  void OnLButtonUp(UINT keys, POINT point);
  void OnMouseMove(UINT keys, POINT point);
  void OnMouseLeave();  // after TrackMouseEvent asked for it
  BOOL OnMouseWheel(UINT keys, short delta, POINT point);

  // Window operations.
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  CWnd* GetDlgItem(int id) const;
  void DragAcceptFiles(BOOL accept = TRUE);  // WM_DROPFILES when files are dropped on the window
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* GetParent() const;
  BOOL ShowWindow(int command);
  void UpdateWindow();
  virtual BOOL DestroyWindow();
  void GetClientRect(RECT* rect) const;
  // The outer rectangle (caption and borders included) in screen pixels.
  void GetWindowRect(RECT* rect) const;
  // Moves and sizes the window as the flags allow (SWP_NOMOVE, SWP_NOSIZE, SWP_NOZORDER; the z order
  // never changes): x, y and cx, cy are its outer rectangle. A frame keeps the new outer size.
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetWindowText(std::string& text) const;
  void SetWindowText(LPCSTR text);
  BOOL IsWindowVisible() const;

 protected:
  DECLARE_MESSAGE_MAP()

  // The message currently being handled, for Default().
  UINT m_currentMessage = 0;
  WPARAM m_currentWParam = 0;
  LPARAM m_currentLParam = 0;
};
