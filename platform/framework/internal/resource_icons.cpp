// Icon resources as Qt icons; see resource_icons.h.
#include "platform/framework/internal/resource_icons.h"

#include <QPixmap>

#include "platform/framework/resources/resources.h"

namespace platform {

// Decodes each PNG of the resource and gathers the pixmaps in one QIcon; a picture that fails to
// decode is skipped without losing the others.
QIcon IconFromResource(int id) {
  QIcon icon;
  const IconResource* resource = FindIconResource(id);
  if (resource == nullptr) return icon;
  for (const IconPicture& picture : resource->pictures) {
    QPixmap pixmap;
    if (pixmap.loadFromData(picture.bytes, static_cast<uint>(picture.size), "PNG")) icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace platform
