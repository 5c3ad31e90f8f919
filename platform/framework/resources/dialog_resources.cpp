// The registry of dialog templates; see dialog_resources.h. GUI thread only.
#include "platform/framework/resources/dialog_resources.h"

#include <vector>

namespace platform {
namespace {

std::vector<std::span<const DialogResource>>& Tables() {
  static std::vector<std::span<const DialogResource>> tables;
  return tables;
}

}  // namespace

void RegisterDialogTemplates(std::span<const DialogResource> table) { Tables().push_back(table); }

const DialogTemplate* FindDialogTemplate(int id) {
  const auto& tables = Tables();
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    for (const DialogResource& resource : *table) {
      if (resource.id == id) return resource.dialog;
    }
  }
  return nullptr;
}

}  // namespace platform
