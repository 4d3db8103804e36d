#pragma once
// The page items of the shell's menus, greyed where they cannot act: go to
// page on a one-page document, next and last on the last page, previous and
// first on the first.
#include "engine/event/engine_event.h"
#include "platform/menu/menu.h"

void GreyPageItems(const plat::MenuHandle& menu, const ViewInfo& info);
