// The program's own bitmap resources: whole BMP files held in memory under a name, which LoadImageA
// finds when it is given the program's module. The program registers its table at start-up; tests
// register their own. The bytes are not copied: a table must stay alive as long as it is registered,
// which for the program's static tables is for ever. Names compare without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct BitmapResource {
  const char* name;
  const std::uint8_t* bytes;  // a whole BMP file, file header included
  std::size_t size;
};

// Makes every bitmap of the table loadable by its name; a name registered later hides an earlier one.
void RegisterBitmapResources(std::span<const BitmapResource> table);

}  // namespace platform
