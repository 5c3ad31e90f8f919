// Inside the DirectDraw layer's X11 driver only: large presentations sent to an X server from two
// pictures of a window's own, in memory shared with it by MIT-SHM, written in turn.
// A picture the size of a full screen is more than a core's caches hold. Written into the window's
// one backing store picture, the server can only start reading it once it is whole, and the next
// frame can only start writing once the server has read it all; when the server runs on a core that
// shares no cache with ours, that read crosses between caches and takes several times as long. With
// two pictures, the next frame is written into one while the server still reads the other, and the
// frames are written past the caches (straight to memory), from where the server reads them at the
// same speed wherever it runs. Each picture is followed by a fence, and written again only once the
// server has answered it. The window's backing store does not see these pictures: the window's
// presenter keeps the last one sent, and paints it on an exposure.
// The pictures' memory is the process's own, shared by file descriptor: nothing of it outlives the
// process, however it ends. Over a remote X connection, on a server that takes no descriptors
// (MIT-SHM before 1.2), or for a window whose pixels are not 32-bit XRGB, Next has nothing to give and
// presenting goes through the backing store as before.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWindow>

#include <cstdint>

#include "platform/ddraw/internal/display_server.h"
#include "platform/ddraw/x11/internal/x_server.h"

namespace platform::ddraw::x11 {

class ShmPictures final : public ServerPictures {
 public:
  ShmPictures() = default;
  ShmPictures(const ShmPictures&) = delete;
  ShmPictures& operator=(const ShmPictures&) = delete;
  ~ShmPictures() override;

  std::uint8_t* Next(const QWindow& window, QSize size) override;
  // Sends the picture and fences it.
  QImage Send(QPoint at) override;

 private:
  struct Picture {
    std::uint8_t* memory = nullptr;  // the picture's memory, mapped here; null when none
    std::uint32_t seg = 0;           // the server's name for it
    QImage image;                    // over `memory`, which it unmaps once its last copy is gone
    ServerFence fence;               // after its last put
  };

  bool Bind(const QWindow& window);
  bool Make(Picture& picture, QSize size);
  void Release(Picture& picture);
  void ReleaseAll();

  xcb_connection_t* m_connection = nullptr;
  std::uint32_t m_window = 0;  // the native window bound
  std::uint32_t m_gc = 0;
  std::uint8_t m_depth = 0;
  bool m_usable = false;  // the bound window takes pictures this way
  Picture m_pictures[2];
  int m_next = 0;         // the one Next gives
};

}  // namespace platform::ddraw::x11
