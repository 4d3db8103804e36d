#pragma once
// The view object's sheet fields handed to the sheet view and back.
#include <cstdint>

#include "engine/view/engine_object.h"
#include "sheet/view/sheet_view.h"

// Fills the state from the view object (the view size is the page bitmap's
// when drawing, else the rotated screen's).
void SheetStateFrom(EngineObject* obj, SheetViewState* s, bool drawing);
void SheetStateBack(EngineObject* obj, const SheetViewState* s);

void EngineSheetGetScrollOffset(EngineObject* obj, int32_t* y, int32_t* x);
void EngineSheetScrollToOffset(EngineObject* obj, int32_t x, int32_t y);
RowColInfo* EngineSheetRowInfo(EngineObject* obj, uint32_t row);
RowColInfo* EngineSheetColumnInfo(EngineObject* obj, uint32_t column);
// After a page load, for the page the view object now holds (or a copy of
// the object drawing another page): a grid page's row and column counts,
// scroll limits and page extent.
void EngineSheetPageLoaded(EngineObject* obj);
// After the zoom changed from `before` percent on a sheet page: the scroll
// limits at the new zoom, the first row or column back to 0 on an axis
// the whole page now fits, the offsets inside the first cell scaled with
// the zoom, and the pixel scroll at the sheet's new offset.
void EngineSheetZoomed(EngineObject* obj, int32_t before);
// Draws the grid page into the page bitmap; 0 without a grid.
int32_t EngineSheetDraw(EngineObject* obj);
// The view shows a sheet page through the sheet view.
bool EngineShowsSheet(const EngineObject* obj);
// A scroll command (11 up, 12 down, 308 left, 309 right; the quick flag
// gives page and far steps) and a drag of dx, dy pixels towards later
// columns and rows; both keep scrollX/scrollY at the sheet's offset.
int EngineSheetStep(EngineObject* obj, int command);
void EngineSheetPan(EngineObject* obj, int32_t dx, int32_t dy);
// After a search hit on a sheet page: the hit cell comes into view.
void EngineSheetShowHit(EngineObject* obj);
// After a search hit on a flowing-text page shown as one grid page (source
// kinds 1 and 14): the hit's text comes to about the middle of the view,
// and the pixel scroll, at which the page's records are drawn, follows.
void EngineSheetShowTextHit(EngineObject* obj);
