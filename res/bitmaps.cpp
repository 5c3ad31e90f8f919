// The program's bitmap resources, registered at start-up. The program loads its frames from files, so
// the table is empty; LoadImageA still looks here first, as it does for any program.
#include "res/bitmaps.h"

#include <array>

#include "platform/gdi/bitmap_resources.h"

namespace res {
namespace {

// Name, bytes of a whole BMP file, size.
constexpr std::array<platform::BitmapResource, 0> kBitmaps{};

}  // namespace

void RegisterBitmaps() { platform::RegisterBitmapResources(kBitmaps); }

}  // namespace res
