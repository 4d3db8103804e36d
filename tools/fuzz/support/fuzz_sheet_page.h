#pragma once
// A sheet page drawn at the handset's size, from its top left and scrolled
// into its far corner, as the sheet fuzzers do with every page they build.
#include <cstdint>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "sheet/view/sheet_view.h"

inline void FuzzDrawSheetPage(PageModelDocument* doc, PageModelPage* page) {
  static DibImage* dib = DibCreate(240, 320, 16);
  if (!dib) return;
  BitmapHolder holder;
  BitmapHolderInit(&holder);
  holder.dib = dib;
  Canvas canvas;
  canvas.SelectDib(&holder);
  PageView view{96, 96, 100, &canvas};
  SheetViewState s;
  s.view = &view;
  s.document = doc;
  s.page = page;
  s.width = 240;
  s.height = 320;
  s.rowCount = int32_t(page->header.height);
  s.columnCount = int32_t(page->header.width);
  SheetViewComputeScrollLimits(&s);
  SheetViewComputePageSize(&s);
  SheetViewLayout(&s);
  SheetViewPan(&s, 0x7FFF, 0x7FFF);
  SheetViewLayout(&s);
  canvas.Dispose(0);
  holder.dib = nullptr;
}
