// Two pictures shared with the X server for large presentations (internal/server_pictures.h).
// The segments are System V shared memory, attached on Qt's own connection, so that the puts follow
// Qt's requests in the server's order; each is marked for removal as soon as the server has attached
// it, so that nothing is left behind by a process that ends without releasing it.
#include "platform/ddraw/internal/server_pictures.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::ddraw {
namespace {

// The window's pixels as RGB32 lays them out: 32 bits, red in bits 16-23, blue in 0-7, least
// significant byte first. Asked once for each window bound.
bool TakesRgb32(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool thirtyTwoBits = false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
    if (formats.data->depth == depth) thirtyTwoBits = formats.data->bits_per_pixel == 32;
  }
  if (!thirtyTwoBits) return false;
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
  if (attributes == nullptr) return false;
  const xcb_visualid_t visual = attributes->visual;
  std::free(attributes);
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem > 0; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0; xcb_depth_next(&depths)) {
      for (auto types = xcb_depth_visuals_iterator(depths.data); types.rem > 0; xcb_visualtype_next(&types)) {
        if (types.data->visual_id != visual) continue;
        return types.data->red_mask == 0xFF0000u && types.data->green_mask == 0xFF00u &&
               types.data->blue_mask == 0xFFu;
      }
    }
  }
  return false;
}

}  // namespace

ServerPictures::~ServerPictures() { ReleaseAll(); }

bool ServerPictures::Bind(const QWindow& window) {
  xcb_connection_t* connection = XServerConnection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (connection == m_connection && id == m_window) return m_usable;
  ReleaseAll();
  m_connection = connection;
  m_window = id;
  if (connection == nullptr || id == 0) return false;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (shm == nullptr || shm->present == 0) return false;
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  if (geometry == nullptr) return false;
  m_depth = geometry->depth;
  std::free(geometry);
  // 24 bits deep: the top byte of each pixel is not the window's alpha.
  if (m_depth != 24 || !TakesRgb32(connection, id, m_depth)) return false;
  m_gc = xcb_generate_id(connection);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection, m_gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  m_usable = true;
  return true;
}

bool ServerPictures::Make(Picture& picture, QSize size) {
  Release(picture);
  const std::size_t bytes = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  picture.memory = static_cast<std::uint8_t*>(memory);
  picture.image = QImage(picture.memory, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32,
                         [](void* mapped) { shmdt(mapped); }, memory);
  picture.seg = xcb_generate_id(m_connection);
  xcb_generic_error_t* error = xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, picture.seg, id, 1));
  shmctl(id, IPC_RMID, nullptr);  // gone once both sides have let go
  if (error != nullptr) {
    std::free(error);  // a server on another machine, or one that may not read our memory
    picture.seg = 0;
    Release(picture);
    return false;
  }
  return true;
}

std::uint8_t* ServerPictures::Next(const QWindow& window, QSize size) {
  if (!Bind(window)) return nullptr;
  Picture& picture = m_pictures[m_next];
  if (picture.memory != nullptr && picture.image.size() == size) {
    picture.fence.Wait();
    return picture.memory;
  }
  if (Make(picture, size)) return picture.memory;
  // No memory to share after all: the store takes this window's every frame from here on.
  ReleaseAll();
  return nullptr;
}

QImage ServerPictures::Send(QPoint at) {
  Picture& picture = m_pictures[m_next];
  const auto width = static_cast<std::uint16_t>(picture.image.width());
  const auto height = static_cast<std::uint16_t>(picture.image.height());
  xcb_shm_put_image(m_connection, m_window, m_gc, width, height, 0, 0, width, height, static_cast<std::int16_t>(at.x()),
                    static_cast<std::int16_t>(at.y()), m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, picture.seg, 0);
  picture.fence.Send(m_connection);
  m_next = 1 - m_next;
  return picture.image;
}

void ServerPictures::Release(Picture& picture) {
  // The connection is Qt's: once the application is gone, so is the server's side of the segment.
  if (m_connection != nullptr && m_connection == XServerConnection()) {
    picture.fence.Wait();
    if (picture.seg != 0) xcb_shm_detach(m_connection, picture.seg);
  }
  picture = Picture{};  // the memory is unmapped here unless the handle still shows it
}

void ServerPictures::ReleaseAll() {
  for (Picture& picture : m_pictures) Release(picture);
  if (m_gc != 0 && m_connection != nullptr && m_connection == XServerConnection()) {
    xcb_free_gc(m_connection, m_gc);
    xcb_flush(m_connection);
  }
  m_gc = 0;
  m_usable = false;
  m_next = 0;
}

}  // namespace platform::ddraw
