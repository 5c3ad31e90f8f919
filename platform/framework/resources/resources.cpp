// The resource registry: each kind a list of registered tables, searched newest first.
#include "platform/framework/resources/resources.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

template <typename Resource>
std::vector<std::span<const Resource>>& Tables() {
  static std::vector<std::span<const Resource>> tables;
  return tables;
}

template <typename Resource>
const Resource* Find(int id) {
  const auto& tables = Tables<Resource>();
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    for (const Resource& resource : *table) {
      if (resource.id == id) return &resource;
    }
  }
  return nullptr;
}

}  // namespace

void RegisterMenus(std::span<const MenuResource> table) { Tables<MenuResource>().push_back(table); }
void RegisterStrings(std::span<const StringResource> table) { Tables<StringResource>().push_back(table); }
void RegisterIcons(std::span<const IconResource> table) { Tables<IconResource>().push_back(table); }

const MenuResource* FindMenuResource(int id) { return Find<MenuResource>(id); }

const char* FindStringResource(int id) {
  const StringResource* resource = Find<StringResource>(id);
  return resource != nullptr ? resource->text : nullptr;
}

const IconResource* FindIconResource(int id) { return Find<IconResource>(id); }

HMENU__* LoadMenuResource(int id) {
  // One handle per menu resource, kept for the program's life like the resource itself.
  static std::map<const MenuResource*, std::unique_ptr<HMENU__>> handles;
  const MenuResource* menu = FindMenuResource(id);
  if (menu == nullptr) return nullptr;
  std::unique_ptr<HMENU__>& handle = handles[menu];
  if (handle == nullptr) handle = std::make_unique<HMENU__>(HMENU__{menu});
  return handle.get();
}

}  // namespace platform
