#pragma once
// View-controller and loader operations that the event interface and the
// worker call.
#include <cstdint>

struct EngineObject;

// The frame of the current view: pixels (owned by the engine) or null.
uint16_t* GetFrame(EngineObject* obj, int swap, int32_t* width, int32_t* height);
// The progress screen at the screen size, or a new size when both are set.
uint16_t* DrawProgressScreen(EngineObject* obj, int32_t newWidth, int32_t newHeight,
                             int32_t* width, int32_t* height);
// The zoom preview frame at a percent.
uint16_t* DrawZoomPreview(EngineObject* obj, int swap, int32_t percent, int32_t* width,
                          int32_t* height);
// The page-chooser screen: the current page and its neighbour (the previous
// one on the last page) as pictures, their boxes stored for the tap test.
uint16_t* DrawPageChooser(EngineObject* obj, int32_t* width, int32_t* height);
// The progressive redraw's frame of the view's current state, or null.
uint16_t* DrawCurrentState(EngineObject* obj, int32_t* width, int32_t* height);
// Fit zoom in percent: kind 0 page, 1 width, 2 height.
int32_t FitZoom(EngineObject* obj, int kind);
// The zoom a sheet opens at: the largest of the three fits, at least the
// grid's least zoom (100 for the empty workbook's page of fixed size).
int32_t SheetOpenZoom(EngineObject* obj);
// The page now shown is a sheet to be seen whole (a chart sheet).
bool SheetShownWhole(EngineObject* obj);
// Which page edges can still be scrolled to, and whether neighbours exist.
int32_t EdgeFlags(EngineObject* obj);
// Scroll positions along one axis (vertical 0: across).
int32_t ScrollStepCount(EngineObject* obj, int vertical);
// The page table holds page n (1-based) as a cached page.
int PageTableHolds(EngineObject* obj, uint32_t page);
// The rectangle (left, top, right, bottom) the page chooser stored for page n.
int ChooserThumbnailRect(EngineObject* obj, uint32_t page, int32_t rect[4]);
// Search marks cleared and the page redrawn: 1 when redrawn.
int ClearSearch(EngineObject* obj);
// The page count is still unknown: a flowing-text document whose
// converted-document cache has not finished loading and laying out.
int PageCountPending(EngineObject* obj);
// One step of the play mode; > 0 while play goes on.
int PlayModeTick(EngineObject* obj);
// The play state (100, 200, 300, 400).
int32_t PlayState(EngineObject* obj);
// Leaves the play mode.
void PlayModeLeave(EngineObject* obj);
// Frees the page model, the converters' state and the engine object, and
// drops the document's heap.
void ReleaseDocument(EngineObject* obj);
// The page rectangle on screen and the thumbnail's, as EngineGetPageRect.
void PageRectOnScreen(EngineObject* obj, int32_t rect[8]);
// Refreshes the cached view information from a ready document.
void RefreshViewInfo(EngineObject* obj);
// Caches pages around the current page: 2 more to cache, 1 done, 0.
int PrefetchNeighbourPages(EngineObject* obj);
// Pages of the page-model document, or -1 while not yet known.
int32_t DocumentPageCount(EngineObject* obj);
// The view drawn at a new size right after a screen-size change.
uint16_t* ComposeResizePlaceholder(EngineObject* obj, int32_t* width, int32_t* height);
// A new screen size for the view: 1 or 0.
int ResizeScreen(EngineObject* obj, int32_t width, int32_t height);
// A new screen size with a rotation step (0, 90, 180 or 270 degrees more):
// with TV-out the view goes back upright. The page and its overview are
// drawn again. 1 or 0.
int ResizeScreenRotated(EngineObject* obj, int32_t width, int32_t height, int32_t angle);
// A new engine object for a document class (with its canvas and bitmaps),
// or null.
EngineObject* MakeEngineObject(uint16_t docClass);
// The document class of a path on the print path (0 when none applies).
uint16_t DocClassFromExt(const char* path);
