// A second X client that drops files on a window as a file manager does: it maps a small window of
// its own and makes it the active one (so that the target is left inactive, as after a real drag),
// then runs the drag-and-drop protocol's source side against the target window (enter, position,
// drop, the selection's uri list on request) and waits for the target's answer. Exit status 0 when the
// target took the drop, 1 when it refused it or never answered, 2 on a usage or display error. Like a
// file manager, it stays open after the drop (for a minute, or until it is ended), so that the window
// manager does not hand the focus back to the target.
// Usage: xdnd_drop TARGET_WINDOW_ID PATH...
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ActiveWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

Display* g_display = nullptr;
Window g_source = 0;

Atom AtomOf(const char* name) { return XInternAtom(g_display, name, False); }

// file:// addresses, one a line, every byte but the unreserved ones and '/' percent-encoded.
std::string UriList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += "file://";
    for (const unsigned char c : path) {
      if (std::isalnum(c) != 0 || std::strchr("/-._~", c) != nullptr) {
        list += static_cast<char>(c);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        list += escaped;
      }
    }
    list += "\r\n";
  }
  return list;
}

void SendClientMessage(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  long data[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(g_display, to, False, NoEventMask, &event);
  XFlush(g_display);
}

// A server time stamp: that of a property change of our own window.
Time ServerTime() {
  const Atom stamp = AtomOf("XDND_DROP_TIME");
  XChangeProperty(g_display, g_source, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XWindowEvent(g_display, g_source, PropertyChangeMask, &event);
  return event.xproperty.time;
}

// Our window, mapped and the active one, as the file manager's is when a drag starts.
bool BecomeActive() {
  g_source = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 820, 640, 120, 60, 0, 0, 0xFFFFFF);
  XStoreName(g_display, g_source, "xdnd_drop");
  XSelectInput(g_display, g_source, StructureNotifyMask | PropertyChangeMask);
  XMapWindow(g_display, g_source);
  XEvent event;
  do XWindowEvent(g_display, g_source, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (ActiveWindow(g_display) != g_source) {
    if (Clock::now() > until) return false;
    AskToActivate(g_display, g_source);
    usleep(100000);
  }
  return true;
}

// The selection's contents for whoever asks: the uri list, or nothing in any other form.
void Answer(const XSelectionRequestEvent& request, const std::string& list) {
  const Atom uriList = AtomOf("text/uri-list");
  const Atom targets = AtomOf("TARGETS");
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = request.property != None ? request.property : request.target;
  if (request.target == uriList) {
    XChangeProperty(g_display, request.requestor, reply.xselection.property, uriList, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
  } else if (request.target == targets) {
    const Atom offered[] = {uriList, targets};
    XChangeProperty(g_display, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 2);
  } else {
    reply.xselection.property = None;
  }
  XSendEvent(g_display, request.requestor, False, NoEventMask, &reply);
  XFlush(g_display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TARGET_WINDOW_ID PATH...\n", argv[0]);
    return 2;
  }
  g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) {
    std::fprintf(stderr, "xdnd_drop: no X display\n");
    return 2;
  }
  const Window target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const std::string list = UriList(std::vector<std::string>(argv + 2, argv + argc));
  if (!BecomeActive()) {
    std::fprintf(stderr, "xdnd_drop: the window manager never made the source window active\n");
    return 1;
  }
  // A user's drag takes a while: long past the moment the target learns that it is inactive.
  usleep(1000000);

  // The middle of the target, where the drop lands.
  XWindowAttributes attributes;
  XGetWindowAttributes(g_display, target, &attributes);
  int x = 0;
  int y = 0;
  Window child;
  XTranslateCoordinates(g_display, target, DefaultRootWindow(g_display), attributes.width / 2, attributes.height / 2,
                        &x, &y, &child);

  const Atom selection = AtomOf("XdndSelection");
  const Time time = ServerTime();
  XSetSelectionOwner(g_display, selection, g_source, time);
  const long version = 5;
  SendClientMessage(target, AtomOf("XdndEnter"), static_cast<long>(g_source), version << 24,
                    static_cast<long>(AtomOf("text/uri-list")), 0, 0);
  auto position = [&] {
    SendClientMessage(target, AtomOf("XdndPosition"), static_cast<long>(g_source), 0, (x << 16) | y,
                      static_cast<long>(time), static_cast<long>(AtomOf("XdndActionCopy")));
  };
  position();

  bool dropped = false;
  const auto until = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < until) {
    if (XPending(g_display) == 0) {
      usleep(10000);
      continue;
    }
    XEvent event;
    XNextEvent(g_display, &event);
    if (event.type == SelectionRequest) {
      Answer(event.xselectionrequest, list);
    } else if (event.type == ClientMessage && event.xclient.message_type == AtomOf("XdndStatus")) {
      if ((event.xclient.data.l[1] & 1) == 0) {
        std::fprintf(stderr, "xdnd_drop: the target refuses the drag\n");
        SendClientMessage(target, AtomOf("XdndLeave"), static_cast<long>(g_source), 0, 0, 0, 0);
        return 1;
      }
      if (!dropped) {
        dropped = true;
        SendClientMessage(target, AtomOf("XdndDrop"), static_cast<long>(g_source), 0, static_cast<long>(time), 0, 0);
      }
    } else if (event.type == ClientMessage && event.xclient.message_type == AtomOf("XdndFinished")) {
      const bool taken = (event.xclient.data.l[1] & 1) != 0 || version < 5;
      std::printf("xdnd_drop: the target %s the drop\n", taken ? "took" : "refused");
      std::fflush(stdout);
      sleep(60);
      XCloseDisplay(g_display);
      return taken ? 0 : 1;
    }
  }
  std::fprintf(stderr, "xdnd_drop: no answer from the target\n");
  return 1;
}
