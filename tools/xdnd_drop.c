/* Drops files on an X window as a file manager does, through the XDND protocol (version 5): for
 * screenshots of a drop, where xdotool can move the pointer but cannot drag files. It offers the
 * paths as text/uri-list at a point of the screen, waits for the target to accept, drops, hands the
 * list over when asked and ends when the target has finished (or after 10 s).
 * Usage: xdnd_drop WINDOW X Y PATH...   (WINDOW: the target's top-level window id, X Y on the screen)
 * Build: cc -o xdnd_drop tools/xdnd_drop.c -lX11 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display *display;
static Window source, target;

static void Send(const char *type, long l1, long l2, long l3, long l4) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)source;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: xdnd_drop WINDOW X Y PATH...\n");
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  target = (Window)strtoul(argv[1], NULL, 0);
  const long x = strtol(argv[2], NULL, 10), y = strtol(argv[3], NULL, 10);
  char list[8192] = "";
  for (int i = 4; i < argc; ++i) {
    if (strlen(list) + strlen(argv[i]) + 10 >= sizeof list) return 2;
    strcat(list, "file://");
    strcat(list, argv[i]);
    strcat(list, "\r\n");
  }
  source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom selection = XInternAtom(display, "XdndSelection", False);
  const Atom uriList = XInternAtom(display, "text/uri-list", False);
  XSetSelectionOwner(display, selection, source, CurrentTime);

  Send("XdndEnter", 5L << 24, (long)uriList, None, None);
  Send("XdndPosition", 0, (x << 16) | y, CurrentTime, (long)XInternAtom(display, "XdndActionCopy", False));
  const time_t deadline = time(NULL) + 10;
  int dropped = 0;
  while (time(NULL) < deadline) {
    if (!XPending(display)) {
      struct timespec pause = {0, 10000000};
      nanosleep(&pause, NULL);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage) {
      const char *name = XGetAtomName(display, event.xclient.message_type);
      const int status = strcmp(name, "XdndStatus") == 0, finished = strcmp(name, "XdndFinished") == 0;
      XFree((void *)name);
      if (status && !dropped) {
        if ((event.xclient.data.l[1] & 1) == 0) {
          fprintf(stderr, "xdnd_drop: the target refuses the drop\n");
          Send("XdndLeave", 0, 0, 0, 0);
          return 1;
        }
        Send("XdndDrop", 0, CurrentTime, 0, 0);
        dropped = 1;
      } else if (finished) {
        return 0;
      }
    } else if (event.type == SelectionRequest) {
      XSelectionRequestEvent *request = &event.xselectionrequest;
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request->requestor;
      reply.xselection.selection = request->selection;
      reply.xselection.target = request->target;
      reply.xselection.time = request->time;
      reply.xselection.property = None;
      if (request->target == uriList) {
        XChangeProperty(display, request->requestor, request->property, uriList, 8, PropModeReplace,
                        (const unsigned char *)list, (int)strlen(list));
        reply.xselection.property = request->property;
      }
      XSendEvent(display, request->requestor, False, NoEventMask, &reply);
      XFlush(display);
    }
  }
  fprintf(stderr, "xdnd_drop: no answer from the target\n");
  return 1;
}
