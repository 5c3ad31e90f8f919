// CProgressWindow: a small modal window over its owner that shows how far a long piece of work inside a
// command has come, as a text and "n / N". Without a cancel text it has no button and hands no input
// to any window of the program between steps, only painting: the work cannot be cancelled. With one it
// has a button of that text, and between steps it handles the input meant for it (the button, Escape)
// while every other window of the program stays blocked; IsCancelled then says whether it was pressed.
// It stays hidden until the work has taken more than a second (by QueryPerformanceCounter), so that
// short work shows nothing, and it goes when the object does.
#pragma once

#include <memory>

#include "platform/framework/windows/wnd.h"

class CProgressWindow {
 public:
  CProgressWindow(CWnd* owner, LPCSTR caption, LPCSTR text, int total, LPCSTR cancelText = nullptr);
  ~CProgressWindow();
  CProgressWindow(const CProgressWindow&) = delete;
  CProgressWindow& operator=(const CProgressWindow&) = delete;

  // `done` of the total are done: shown once more than a second has passed since construction.
  void SetProgress(int done);
  BOOL IsWindowVisible() const;
  // TRUE once the cancel button was pressed (or Escape): the work should stop.
  BOOL IsCancelled() const;

 private:
  struct Window;
  std::unique_ptr<Window> m_window;
};
