// Two pictures shared with the X server for large presentations (internal/shm_pictures.h).
// Each picture's memory is an anonymous file of this process (memfd), passed to the server as a file
// descriptor (MIT-SHM 1.2) on Qt's own connection, so that the puts follow Qt's requests in the
// server's order. Nothing of it has a name outside the two processes: it goes once both have let go,
// however this one ends. A descriptor only crosses a local socket, so a server that lacks the version
// or sits at the other end of a network connection takes every frame through the store.
#include "platform/ddraw/x11/internal/shm_pictures.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::ddraw::x11 {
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

// The server takes memory as a file descriptor (MIT-SHM 1.2) over this connection. Descriptors pass
// over a local socket only: sent over a network connection, they would break it.
bool TakesMemoryAsDescriptor(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (shm == nullptr || shm->present == 0) return false;
  xcb_shm_query_version_reply_t* version =
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
  if (version == nullptr) return false;
  const bool passesDescriptors =
      version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2);
  std::free(version);
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return passesDescriptors &&
         getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
         address.ss_family == AF_UNIX;
}

// A picture's memory as this process maps it, unmapped with the last image over it.
struct Mapping {
  void* address;
  std::size_t bytes;
};

void Unmap(void* mapping) {
  const auto* mapped = static_cast<Mapping*>(mapping);
  munmap(mapped->address, mapped->bytes);
  delete mapped;
}

}  // namespace

ShmPictures::~ShmPictures() { ReleaseAll(); }

bool ShmPictures::Bind(const QWindow& window) {
  xcb_connection_t* connection = Connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (connection == m_connection && id == m_window) return m_usable;
  ReleaseAll();
  m_connection = connection;
  m_window = id;
  if (connection == nullptr || id == 0 || !TakesMemoryAsDescriptor(connection)) return false;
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

bool ShmPictures::Make(Picture& picture, QSize size) {
  Release(picture);
  const std::size_t bytes = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
  const int file = memfd_create("vanto-picture", MFD_CLOEXEC);
  if (file < 0) return false;
  void* memory = ftruncate(file, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                     : MAP_FAILED;
  if (memory == MAP_FAILED) {
    close(file);
    return false;
  }
  picture.memory = static_cast<std::uint8_t*>(memory);
  picture.image = QImage(picture.memory, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32, Unmap,
                         new Mapping{memory, bytes});
  picture.seg = xcb_generate_id(m_connection);
  // The connection closes the descriptor once it has passed it on; the mapping keeps the memory.
  xcb_generic_error_t* error =
      xcb_request_check(m_connection, xcb_shm_attach_fd_checked(m_connection, picture.seg, file, 1));
  if (error != nullptr) {
    std::free(error);  // a server that may not map our memory
    picture.seg = 0;
    Release(picture);
    return false;
  }
  return true;
}

std::uint8_t* ShmPictures::Next(const QWindow& window, QSize size) {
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

QImage ShmPictures::Send(QPoint at) {
  Picture& picture = m_pictures[m_next];
  const auto width = static_cast<std::uint16_t>(picture.image.width());
  const auto height = static_cast<std::uint16_t>(picture.image.height());
  xcb_shm_put_image(m_connection, m_window, m_gc, width, height, 0, 0, width, height, static_cast<std::int16_t>(at.x()),
                    static_cast<std::int16_t>(at.y()), m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, picture.seg, 0);
  picture.fence.Send(m_connection);
  m_next = 1 - m_next;
  return picture.image;
}

void ShmPictures::Release(Picture& picture) {
  // The connection is Qt's: once the application is gone, so is the server's side of the segment.
  if (m_connection != nullptr && m_connection == Connection()) {
    picture.fence.Wait();
    if (picture.seg != 0) xcb_shm_detach(m_connection, picture.seg);
  }
  picture = Picture{};  // the memory is unmapped here unless the handle still shows it
}

void ShmPictures::ReleaseAll() {
  for (Picture& picture : m_pictures) Release(picture);
  if (m_gc != 0 && m_connection != nullptr && m_connection == Connection()) {
    xcb_free_gc(m_connection, m_gc);
    xcb_flush(m_connection);
  }
  m_gc = 0;
  m_usable = false;
  m_next = 0;
}

}  // namespace platform::ddraw::x11
