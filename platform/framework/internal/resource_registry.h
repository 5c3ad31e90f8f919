// Inside the framework only: the registry of one kind of resource found by id, for menus, strings,
// icons and dialog templates alike. Registered tables are searched newest first, so an id registered
// later hides the same id registered earlier. Tables are not copied. GUI thread only.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <span>
#include <vector>

namespace platform {

template <typename Resource>
class ResourceRegistry {
 public:
  // The one registry of this kind of resource.
  static ResourceRegistry& Instance() {
    static ResourceRegistry registry;
    return registry;
  }

  void Register(std::span<const Resource> table) { m_tables.push_back(table); }

  const Resource* Find(int id) const {
    for (auto table = m_tables.rbegin(); table != m_tables.rend(); ++table) {
      for (const Resource& resource : *table) {
        if (resource.id == id) return &resource;
      }
    }
    return nullptr;
  }

 private:
  std::vector<std::span<const Resource>> m_tables;
};

}  // namespace platform
