#pragma once
// Menus: popup menus built from templates, tracked modally, and the soft-key
// menu bar at the bottom of the screen whose two keys are the top items of
// its menu.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace plat {

struct Menu;
using MenuHandle = std::shared_ptr<Menu>;

// A template item: a command, a popup (with items) or, with no text, a
// separator.
struct MenuTemplateItem {
  int32_t command = 0;
  const char16_t* text = nullptr;
  std::vector<MenuTemplateItem> popup;
};
MenuHandle BuildMenu(const std::vector<MenuTemplateItem>& items);

// Menu resources by id, as the program registers them at start-up.
void RegisterMenuResource(int32_t id, std::vector<MenuTemplateItem> items);
MenuHandle LoadMenuResource(int32_t id);

int32_t MenuItemCount(const MenuHandle& m);
// The popup of the item at the index, or null.
MenuHandle SubMenu(const MenuHandle& m, int32_t index);
// Greys or enables the item with the command, in the menu and its popups;
// false when no item has it.
bool SetMenuItemGrayed(const MenuHandle& m, int32_t command, bool grayed);
bool MenuItemGrayed(const MenuHandle& m, int32_t command);

// Runs the popup at (x, y) on the screen: kMsgInitMenuPopup goes to the owner
// for the popup and each of its submenus, and a picked item posts kMsgCommand
// to the owner. Returns the command picked, or 0.
int32_t TrackPopupMenu(const MenuHandle& popup, int32_t x, int32_t y, WindowId owner);

// The soft-key bar of a top-level window: a window at the bottom of the
// screen; with a null menu an empty bar.
WindowId CreateMenuBar(WindowId parent, const MenuHandle& menu);
// The popup of the bar's soft key at the index, or null.
MenuHandle MenuBarButtonMenu(WindowId bar, int32_t index);

}  // namespace plat
