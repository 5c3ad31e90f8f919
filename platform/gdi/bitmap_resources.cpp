// The registry of bitmap resources: the registered entries, searched newest first.
#include "platform/gdi/bitmap_resources.h"

#include <vector>

#include "platform/gdi/internal/bitmap_resource_lookup.h"

namespace platform {
namespace {

bool SameNameIgnoringAsciiCase(const char* a, const char* b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
  }
  // At least one string has ended here, so only equal lengths match: "ab" against "abc" compares
  // '\0' with 'c' and fails.
  return *a == *b;
}

// Built on the first call, so a static initialiser in another file can already register a table.
std::vector<BitmapResource>& Registered() {
  static std::vector<BitmapResource> resources;
  return resources;
}

}  // namespace

void RegisterBitmapResources(std::span<const BitmapResource> table) {
  // Growth can move the entries, so a pointer FindBitmapResource returned earlier must not be used
  // after this.
  Registered().insert(Registered().end(), table.begin(), table.end());
}

namespace gdi {

const BitmapResource* FindBitmapResource(const char* name) {
  const std::vector<BitmapResource>& resources = Registered();
  for (auto it = resources.rbegin(); it != resources.rend(); ++it) {
    // Entries without a name are skipped; `name` itself must not be null, which LoadImageA checks
    // beforehand.
    if (it->name != nullptr && SameNameIgnoringAsciiCase(it->name, name)) return &*it;
  }
  return nullptr;
}

}  // namespace gdi
}  // namespace platform
