// The program's resources as data, found by id: menus, strings and icons. The program registers its
// tables once at start-up (RegisterProgramResources, which res/ defines); tests may register their
// own. Nothing is copied: a registered table must stay alive while the program runs, which the
// program's static tables do. An id registered later hides the same id registered earlier.
// Texts are UTF-8. A menu label marks its mnemonic with '&'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/win32/win32_types.h"

struct HMENU__;

namespace platform {

struct MenuItemResource {
  const char* label;
  int command;  // sent as WM_COMMAND to the window that carries the menu
};

struct PopupMenuResource {
  const char* title;
  std::span<const MenuItemResource> items;  // top to bottom
};

struct MenuResource {
  int id;
  std::span<const PopupMenuResource> popups;  // left to right
};

struct StringResource {
  int id;
  const char* text;
};

// One picture of an icon: a whole PNG file held in memory.
struct IconPicture {
  const std::uint8_t* bytes;
  std::size_t size;
};

struct IconResource {
  int id;
  std::span<const IconPicture> pictures;  // one per size
};

void RegisterMenus(std::span<const MenuResource> table);
void RegisterStrings(std::span<const StringResource> table);
void RegisterIcons(std::span<const IconResource> table);

// The registered resource with this id, or null.
const MenuResource* FindMenuResource(int id);
const char* FindStringResource(int id);
const IconResource* FindIconResource(int id);

// The menu handle that a creation record carries for menu resource `id`; null when there is none.
HMENU__* LoadMenuResource(int id);

// Defined by the program (res/): registers all of its resources. The entry point calls it once,
// before the application's framework initialisation.
void RegisterProgramResources();

}  // namespace platform

// A menu handle names the menu resource that a window's menu bar is built from.
struct HMENU__ {
  const platform::MenuResource* resource;
};
