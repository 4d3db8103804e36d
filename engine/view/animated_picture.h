#pragma once
// Animated GIF documents: loading every frame and stepping through them.
#include <cstdint>

struct EngineObject;
class PageModelDocument;
class PageModelPage;

// Makes doc the engine object's document of one picture page.
void AdoptPictureDocument(EngineObject* obj, PageModelDocument* doc);

// 1 when the open picture is a GIF animation.
int IsAnimatedPicture();
// The page of an animated picture: one image record over the composed
// frames; null with the status word set.
PageModelPage* LoadAnimatedPicture(EngineObject* obj);
// Advances animated images by the elapsed milliseconds: 1 when an image
// still waits for its next frame or one drew a new frame (then *drew is 1).
// A picture document draws its page again at the first image that moved
// on; a flowing-text grid page draws a new frame in view straight into the
// page bitmap (a grid page without its grid stops there with 0); any other
// page shows its images' new frames when it is drawn next.
int AnimatePageImages(EngineObject* obj, uint32_t elapsed, int* drew);
