#pragma once
// What the shape painters share: screen point lists that free themselves,
// the screen rectangle of a shape, work bitmaps of bounded size, the pattern
// table and the WordArt line layout.
#include "graphics/bitmap/bitmap_holder.h"
#include "shapes/core/page_shape.h"

// A point list on the stack, released when it goes out of scope.
struct ScreenList {
  ScreenList() { list.Init(); }
  ~ScreenList() { list.Destroy(); }
  ScreenList(const ScreenList&) = delete;
  ScreenList& operator=(const ScreenList&) = delete;
  int32_t Count() const { return PointCount(&list); }
  const EnginePoint* Points() const { return Count() ? PointAt(&list, 0) : nullptr; }

  PointList list;
};

// The four edges of bounds, each scaled, moved by (x, y).
EngineRect ShapeScreenRect(const PageView* view, const EngineRect* bounds, int32_t x, int32_t y);
// The width (or height) of a page rectangle counted as RectWidth does, in
// 64 bits.
int64_t ShapeRectWidth(const EngineRect* r);
int64_t ShapeRectHeight(const EngineRect* r);
// A 16-bit w x h bitmap, cleared to white; false (holder empty) when the
// size is not positive or beyond what a work bitmap may take, or memory
// is refused.
bool ShapeWorkBitmap(BitmapHolder* holder, int64_t w, int64_t h);
// The eight bytes of pattern 1-54; null for any other number.
const uint8_t* ShapePatternBytes(int32_t number);

// One line of WordArt text: units [first, end) of the text, drawn at top.
struct WordArtLine {
  int32_t first;
  int32_t end;
  int32_t top;
  int32_t height;
};
// The lines of a WordArt text in a box from top to bottom: breaks are 11
// and 13, each line a share of the height by the number of breaks (one line
// when there is none). Returns the number of lines (may exceed most; only
// the first most are written).
int32_t WordArtLayout(const DynArray* text, int32_t top, int32_t bottom, WordArtLine* lines, int32_t most);
