// Operations that belong to parts of the viewer this build does not hold yet.
// Each is one marked stand-in that answers as if the feature were absent.
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"

// Stand-in: the converted-document cache.
int PageCountPending(EngineObject*) { return 0; }
int DocCacheLoadMoreFor(EngineObject*, uint32_t) { return 0; }
int DocCacheFinished() { return 1; }
void DocCacheStopLoading() {}

