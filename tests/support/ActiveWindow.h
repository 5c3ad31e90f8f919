// The window manager's active window, read and asked for as a pager does (_NET_ACTIVE_WINDOW), for the
// X clients of the tests and benchmarks that take the focus or hand it to the program.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The active window, or None when the window manager names none.
inline Window ActiveWindow(Display* display) {
  Atom type;
  int format;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window active = None;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
      data != nullptr && count == 1) {
    active = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return active;
}

// Asks the window manager to make `window` the active one; it may take a moment, or refuse.
inline void AskToActivate(Display* display, Window window) {
  XEvent ask{};
  ask.xclient.type = ClientMessage;
  ask.xclient.window = window;
  ask.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  ask.xclient.format = 32;
  ask.xclient.data.l[0] = 2;  // from a pager, which the window manager grants
  ask.xclient.data.l[1] = static_cast<long>(CurrentTime);
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
  XFlush(display);
}
