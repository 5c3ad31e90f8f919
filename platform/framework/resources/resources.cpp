// The registries of menus, strings and icons (resource_registry.h), and the menus' handles.
#include "platform/framework/resources/resources.h"

#include <map>
#include <memory>

#include "platform/framework/internal/resource_registry.h"

namespace platform {

void RegisterMenus(std::span<const MenuResource> table) {
  ResourceRegistry<MenuResource>::Instance().Register(table);
}

void RegisterStrings(std::span<const StringResource> table) {
  ResourceRegistry<StringResource>::Instance().Register(table);
}

void RegisterIcons(std::span<const IconResource> table) {
  ResourceRegistry<IconResource>::Instance().Register(table);
}

const MenuResource* FindMenuResource(int id) {
  return ResourceRegistry<MenuResource>::Instance().Find(id);
}

const char* FindStringResource(int id) {
  const StringResource* resource = ResourceRegistry<StringResource>::Instance().Find(id);
  return resource != nullptr ? resource->text : nullptr;
}

const IconResource* FindIconResource(int id) {
  return ResourceRegistry<IconResource>::Instance().Find(id);
}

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
