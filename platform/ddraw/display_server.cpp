// The X server's side of presenting: whether a picture's memory is shared with the server, and the
// fence that tells when the server has read the last picture sent (internal/display_server.h).
// The fence is a GetInputFocus request on Qt's own connection, so that it follows Qt's puts in the
// server's order; its answer is only waited for before the next write, not when it is sent.
#include "platform/ddraw/internal/display_server.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::ddraw {

xcb_connection_t* XServerConnection() {
  const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

void ServerFence::Send(xcb_connection_t* connection) {
  if (m_pending && m_connection == connection) xcb_discard_reply(connection, m_sequence);
  m_connection = connection;
  m_sequence = xcb_get_input_focus(connection).sequence;
  m_pending = true;
  xcb_flush(connection);
}

void ServerFence::Wait() {
  if (!m_pending) return;
  std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus_cookie_t{m_sequence}, nullptr));
  m_pending = false;
}

namespace {

// The fence after the last picture sent from the backing store.
struct StoreFence {
  ServerFence fence;
  std::uint64_t writtenAfter = 0;  // bytes the connection had written once the fence was out
};

StoreFence g_store;

}  // namespace

bool ReadInPlaceByXServer(const void* bits) {
  if (XServerConnection() == nullptr) return false;
  // Memory maps of this process: "start-end perms ...", shared mappings with 's' as the fourth
  // permission. The answer for the last address asked is kept: a backing store keeps its memory.
  static const void* asked = nullptr;
  static bool shared = false;
  if (bits == asked) return shared;
  asked = bits;
  shared = false;
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return shared;
  const auto address = reinterpret_cast<std::uintptr_t>(bits);
  unsigned long start = 0;
  unsigned long end = 0;
  char perms[5] = {};
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    if (std::sscanf(line, "%lx-%lx %4s", &start, &end, perms) == 3 && address >= start && address < end) {
      shared = perms[3] == 's';
      break;
    }
  }
  std::fclose(maps);
  return shared;
}

void FencePictureSent() {
  xcb_connection_t* connection = XServerConnection();
  if (connection == nullptr) return;
  g_store.fence.Send(connection);
  g_store.writtenAfter = xcb_total_written(connection);
}

void WaitUntilPictureTaken() {
  xcb_connection_t* connection = XServerConnection();
  if (connection == nullptr) return;
  if (g_store.fence.Connection() != connection || xcb_total_written(connection) != g_store.writtenAfter) {
    FencePictureSent();
  }
  g_store.fence.Wait();
}

}  // namespace platform::ddraw
