// The display server that presenting talks to (internal/display_server.h): the X server's driver
// (x11/) when Qt shows the windows on an X server. Elsewhere, on a Wayland compositor or the offscreen
// platform, every picture goes through the backing store, which Qt hands over: nothing to wait for,
// nothing to say, no pictures of a window's own.
#include "platform/ddraw/internal/display_server.h"

#include "platform/ddraw/x11/internal/x_server.h"

namespace platform::ddraw {
namespace {

class StoreOnly final : public DisplayServer {
 public:
  bool ReadsInPlace(const void*) override { return false; }
  void WaitUntilPictureTaken() override {}
  void PictureSent() override {}
  std::unique_ptr<ServerPictures> MakePictures() override { return nullptr; }
};

}  // namespace

DisplayServer& CurrentDisplayServer() {
  if (DisplayServer* x = x11::Server()) return *x;
  static StoreOnly storeOnly;
  return storeOnly;
}

}  // namespace platform::ddraw
