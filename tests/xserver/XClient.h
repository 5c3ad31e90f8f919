// Another client of the X server the test runs on, with a connection of its own: a plain window
// that can take the focus from the program, cover a part of the screen and move away again; the
// screen's pixels as the server holds them; a hold on the whole server.
#pragma once

#include <QImage>
#include <QRect>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

class XClient {
 public:
  XClient() : m_display(XOpenDisplay(nullptr)) {}
  ~XClient() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return m_display != nullptr; }

  // Maps a window of one colour (0xRRGGBB) at `place`, outside the window manager's care, and gives
  // it the keyboard focus.
  void ShowWindow(const QRect& place, unsigned long colour) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), place.x(), place.y(),
                             static_cast<unsigned>(place.width()), static_cast<unsigned>(place.height()), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                             &attributes);
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XSync(m_display, False);
  }

  void MoveWindow(const QRect& place) {
    XMoveResizeWindow(m_display, m_window, place.x(), place.y(), static_cast<unsigned>(place.width()),
                      static_cast<unsigned>(place.height()));
    XRaiseWindow(m_display, m_window);
    XSync(m_display, False);
  }

  // The screen's pixels in `area` (screen coordinates), RGB32.
  QImage Screen(const QRect& area) {
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), area.x(), area.y(),
                              static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return {};
    QImage pixels(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) pixels.setPixel(x, y, 0xFF000000u | XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return pixels;
  }

  // No other client's request is carried out while the server is held.
  void HoldServer() {
    XGrabServer(m_display);
    XSync(m_display, False);
  }
  void ReleaseServer() {
    XUngrabServer(m_display);
    XSync(m_display, False);
  }

 private:
  Display* m_display;
  Window m_window = 0;
};
