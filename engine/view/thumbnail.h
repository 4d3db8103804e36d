#pragma once
// The page overview thumbnail: when the page is zoomed in beyond its fit,
// a small picture of the whole page stands in a corner of the frame with a
// marker around the part in view; a tap on it moves the view there.
#include <cstdint>

struct DibImage;
struct EngineObject;

// Placement codes: horizontal first / middle / last, vertical first /
// middle / last (in the view's orientation), and the bit that keeps the
// thumbnail at the same physical corner when the view turns.
enum : int32_t {
  kPlaceAcrossFirst = 0x10,
  kPlaceAcrossMiddle = 0x20,
  kPlaceAcrossLast = 0x40,
  kPlaceDownFirst = 1,
  kPlaceDownMiddle = 2,
  kPlaceDownLast = 4,
  kPlaceKeepCorner = 8,
};

// (Re)makes the thumbnail bitmap: 1 when one exists.
int BuildThumbnail(EngineObject* obj);
// thumbnailRect for a thumbnail bitmap (as it stands on the screen).
void PlaceThumbnail(EngineObject* obj, const DibImage* thumbnail);
// markerRect and thumbnailScale for the grid view.
void GridViewportInThumbnail(EngineObject* obj);
// markerRect, and the marker drawn into the thumbnail bitmap.
void DrawViewportMarker(EngineObject* obj, DibImage* thumbnail);
// The thumbnail composed onto the screen bitmap: 1 when drawn.
int DrawThumbnail(EngineObject* obj);
// A tap at a screen point moves the view to the page point under it: 1 when
// the view changed (always for a grid view); out: the scroll's change.
int ThumbnailTap(int32_t out[2], EngineObject* obj, int32_t x, int32_t y);
