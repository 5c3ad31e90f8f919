// CProgressWindow: a small modal window over its owner that shows how far a long piece of work inside a
// command has come, as a text and "n / N", with no button: the work cannot be cancelled. It stays
// hidden until the work has taken more than a second (by QueryPerformanceCounter), so that short work
// shows nothing, and it goes when the object does. Between steps it lets the window system paint it,
// but hands no input to any window of the program.
#pragma once

#include <memory>

#include "platform/framework/windows/wnd.h"

class CProgressWindow {
 public:
  CProgressWindow(CWnd* owner, LPCSTR caption, LPCSTR text, int total);
  ~CProgressWindow();
  CProgressWindow(const CProgressWindow&) = delete;
  CProgressWindow& operator=(const CProgressWindow&) = delete;

  // `done` of the total are done: shown once more than a second has passed since construction.
  void SetProgress(int done);
  BOOL IsWindowVisible() const;

 private:
  struct Window;
  std::unique_ptr<Window> m_window;
};
