// Inside the DirectDraw layer only: what presenting asks of the display server that shows its
// windows, whichever it is. Two drivers answer. An X server (x11/) reads a window's backing store in
// place when MIT-SHM works, so a frame waits before writing only while the server has not yet taken
// the previous one, and it takes a picture as large as a full screen from two pictures of the
// window's own. Anywhere else (a Wayland compositor, the offscreen platform) the backing store hands
// its pictures over as Qt sees fit: there is no pace to keep and no picture of a window's own
// (display_server.cpp).
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWindow>

#include <cstdint>
#include <memory>

namespace platform::ddraw {

// Pictures of one window's own that go to the server without passing through its backing store,
// written in turn.
class ServerPictures {
 public:
  virtual ~ServerPictures() = default;

  // Where to write the next picture, `size` pixels of RGB32 in rows of size.width() * 4 bytes, once
  // the server has read what was last sent from it; null when `window` can't take pictures this way
  // (then nothing was waited for).
  virtual std::uint8_t* Next(const QWindow& window, QSize size) = 0;
  // Sends the picture Next gave to its window, its top left at `at` in the window. Returns it as an
  // image that keeps its memory for as long as any copy of it is kept, however the pictures change
  // after.
  virtual QImage Send(QPoint at) = 0;
};

class DisplayServer {
 public:
  // True when `bits` lies in memory that the server reads in place (a backing store shared with it),
  // where beginning a painted region would wait for the server to read what is there.
  virtual bool ReadsInPlace(const void* bits) = 0;
  // Returns once the server has taken the last picture sent from a backing store.
  virtual void WaitUntilPictureTaken() = 0;
  // Says that a picture was just sent from a backing store (flushed).
  virtual void PictureSent() = 0;
  // Pictures of a window's own for large presentations; null where the server takes none.
  virtual std::unique_ptr<ServerPictures> MakePictures() = 0;

 protected:
  ~DisplayServer() = default;
};

// The server Qt shows the windows on.
DisplayServer& CurrentDisplayServer();

}  // namespace platform::ddraw
