// Stand-ins for the view controller and the loaders, which this engine does
// not have yet: no document can be opened, so each answers as it would
// without one. The code that builds an operation removes its stand-in here.
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "runtime/memory/heap.h"

uint16_t* GetFrame(EngineObject*, int, int32_t*, int32_t*) { return nullptr; }
uint16_t* DrawProgressScreen(EngineObject*, int32_t, int32_t, int32_t*, int32_t*) { return nullptr; }
uint16_t* DrawZoomPreview(EngineObject*, int, int32_t, int32_t*, int32_t*) { return nullptr; }
uint16_t* DrawCurrentState(EngineObject*, int32_t*, int32_t*) { return nullptr; }
uint16_t* ComposeResizePlaceholder(EngineObject*, int32_t*, int32_t*) { return nullptr; }
int32_t FitZoom(EngineObject*, int) { return 0; }
int32_t EdgeFlags(EngineObject*) { return 0; }
int32_t ScrollStepCount(EngineObject*, int) { return 0; }
int PageTableHolds(EngineObject*, uint32_t) { return 0; }
int ChooserThumbnailRect(EngineObject*, uint32_t, int32_t*) { return 0; }
int ClearSearch(EngineObject*) { return 0; }
int PageCountPending(EngineObject*) { return 0; }
int PlayModeTick(EngineObject*) { return 0; }
int32_t PlayState(EngineObject*) { return 0; }
void PlayModeLeave(EngineObject*) {}
int InfoFileWriteViewState(EngineObject*, int) { return 0; }
void ReleaseDocument(EngineObject* obj) { MemFree(obj); }  // ignores objects not on the heap
void PageRectOnScreen(EngineObject*, int32_t*) {}
void RefreshViewInfo(EngineObject*) {}
int PrefetchNeighbourPages(EngineObject*) { return 0; }
int DocCacheLoadMoreFor(EngineObject*, uint32_t) { return 0; }
int DocCacheFinished() { return 1; }
void DocCacheStopLoading() {}
int32_t DocumentPageCount(EngineObject*) { return -1; }
int ResizeScreen(EngineObject*, int32_t, int32_t) { return 0; }
EngineObject* MakeEngineObject(uint16_t) { return nullptr; }
int PrintToImages(EngineObject*) { return 0; }
uint16_t DocClassFromExt(const char*) { return 0; }
