// The program's dialog templates by resource id, which CDialog looks up when it runs. The program
// registers its table at start-up; tests register their own. Templates are not copied: a table must
// stay alive as long as it is registered, which for the program's static tables is for ever.
#pragma once

#include <span>

#include "platform/framework/dialogs/dialog_template.h"

namespace platform {

struct DialogResource {
  int id;
  const DialogTemplate* dialog;
};

// Makes every template of the table findable by its id; an id registered later hides an earlier one.
void RegisterDialogTemplates(std::span<const DialogResource> table);

// The template registered under this id, or null.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace platform
