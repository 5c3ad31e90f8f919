// CWaitCursor: the wait cursor over every window of the program for as long as the object lives, for
// work done inside a command while the windows cannot answer. Nested ones stack.
#pragma once

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
