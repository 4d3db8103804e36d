/*
 * Greys page commands from the 1-based page shown and the page count; on a one-page document both
 * ends hold, so all five go grey.
 */
#include "shell/app/page_menu_items.h"

#include "shell/app/resources.h"

void GreyPageItems(const plat::MenuHandle& menu, const ViewInfo& info) {
  bool first = info.pageShown == 1, last = info.pageShown == info.pageCount;
  plat::SetMenuItemGrayed(menu, kCmdGoToPage, info.pageCount == 1);
  plat::SetMenuItemGrayed(menu, kCmdNextPage, last);
  plat::SetMenuItemGrayed(menu, kCmdLastPage, last);
  plat::SetMenuItemGrayed(menu, kCmdPrevPage, first);
  plat::SetMenuItemGrayed(menu, kCmdFirstPage, first);
}
