// The X server's side of presenting (internal/x_server.h): whether a backing store's memory is shared
// with the server, and the fence that tells when the server has read the last picture sent.
// The fence is a GetInputFocus request on Qt's own connection, so that it follows Qt's puts in the
// server's order; its answer is only waited for before the next write, not when it is sent.
#include "platform/ddraw/x11/internal/x_server.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/ddraw/x11/internal/shm_pictures.h"

namespace platform::ddraw::x11 {

xcb_connection_t* Connection() {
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

class XServer final : public DisplayServer {
 public:
  bool ReadsInPlace(const void* bits) override;
  void WaitUntilPictureTaken() override;
  void PictureSent() override;
  std::unique_ptr<ServerPictures> MakePictures() override { return std::make_unique<ShmPictures>(); }

 private:
  // The fence after the last picture sent from a backing store.
  ServerFence m_storeFence;
  std::uint64_t m_writtenAfter = 0;  // bytes the connection had written once the fence was out
  // The answer for the last address asked is kept: a backing store keeps its memory.
  const void* m_asked = nullptr;
  bool m_shared = false;
};

bool XServer::ReadsInPlace(const void* bits) {
  // A Wayland compositor's shared buffers are Qt's to manage; only an X server reads ours in place.
  if (Connection() == nullptr) return false;
  if (bits == m_asked) return m_shared;
  m_asked = bits;
  m_shared = false;
  // Memory maps of this process: "start-end perms ...", shared mappings with 's' as the fourth
  // permission.
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return m_shared;
  const auto address = reinterpret_cast<std::uintptr_t>(bits);
  unsigned long start = 0;
  unsigned long end = 0;
  char perms[5] = {};
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    if (std::sscanf(line, "%lx-%lx %4s", &start, &end, perms) == 3 && address >= start && address < end) {
      m_shared = perms[3] == 's';
      break;
    }
  }
  std::fclose(maps);
  return m_shared;
}

void XServer::PictureSent() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  m_storeFence.Send(connection);
  m_writtenAfter = xcb_total_written(connection);
}

void XServer::WaitUntilPictureTaken() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  // When anything else went to the server since the fence (the toolkit's own exposure flushes read
  // the same memory), a fresh fence is waited for instead.
  if (m_storeFence.Connection() != connection || xcb_total_written(connection) != m_writtenAfter) PictureSent();
  m_storeFence.Wait();
}

}  // namespace

DisplayServer* Server() {
  if (Connection() == nullptr) return nullptr;
  static XServer server;
  return &server;
}

}  // namespace platform::ddraw::x11
