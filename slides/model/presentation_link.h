#pragma once
// The one registration point through which the slide model reaches the
// presentation document that is open: the presentation reader above this
// library registers it while the document lives, so that drawing finds the
// document's own page-model document in one-page mode and fills find
// pictures in the document's picture store.
#include <cstdint>

class PageModelDocument;
struct QbLoadedPicture;

struct QbPresentationLink {
  void* presentation;
  // The presentation's page-model document in one-page mode, else null.
  PageModelDocument* (*onePageDocument)(void* presentation);
  // Picture index (1-based) of the picture store, or null.
  QbLoadedPicture* (*loadPicture)(void* presentation, int32_t index, bool asForPattern);
};

// Copies the link; null forgets it.
void QbSetCurrentPresentation(const QbPresentationLink* link);
// The link, or null while no presentation is registered.
const QbPresentationLink* QbCurrentPresentation();
