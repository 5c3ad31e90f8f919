// Inside the DirectDraw layer's X11 driver only: keeping pace with an X server that reads a window's
// picture in place. Qt keeps a window's backing store in memory shared with the X server when MIT-SHM
// works; the server then copies from that memory when it carries out a put, later than the flush that
// asked for it. Writing the next picture before the server has read the last one would tear it, and
// not waiting at all would let a server that falls behind collect any number of frames. So every
// picture sent is followed by a fence (a request whose answer comes once the server has dealt with
// everything before it), and the next write waits for that answer: a frame waits only while the
// previous one has not been taken yet.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include "platform/ddraw/internal/display_server.h"

struct xcb_connection_t;

namespace platform::ddraw::x11 {

// Qt's connection to the X server, or null off X.
xcb_connection_t* Connection();

// The X server as presenting sees it (internal/display_server.h); null unless Qt shows the windows
// on one.
DisplayServer* Server();

// The fence: a request whose answer comes once the server has dealt with everything sent before it.
// Its answer is waited for only when needed, not when it is sent.
class ServerFence {
 public:
  // Sends a fresh fence after everything sent so far, and flushes; an earlier one's answer is dropped.
  void Send(xcb_connection_t* connection);
  // Returns once the last fence's answer is in; at once when none is out.
  void Wait();
  xcb_connection_t* Connection() const { return m_connection; }

 private:
  xcb_connection_t* m_connection = nullptr;
  unsigned int m_sequence = 0;
  bool m_pending = false;  // sent, its answer not yet taken
};

}  // namespace platform::ddraw::x11
