// The registry of dialog templates; see dialog_resources.h.
#include "platform/framework/resources/dialog_resources.h"

#include "platform/framework/internal/resource_registry.h"

namespace platform {

// Passes tables to the shared registry and unwraps what a search finds: the registry returns a
// whole DialogResource row, while callers get just its template pointer.
void RegisterDialogTemplates(std::span<const DialogResource> table) {
  ResourceRegistry<DialogResource>::Instance().Register(table);
}

const DialogTemplate* FindDialogTemplate(int id) {
  const DialogResource* resource = ResourceRegistry<DialogResource>::Instance().Find(id);
  return resource != nullptr ? resource->dialog : nullptr;
}

}  // namespace platform
