// Construction, selection of target, pen and brush, the clip rectangle and
// single pixels.
#include <new>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "runtime/memory/heap.h"

using namespace canvas_detail;

CanvasBase::CanvasBase() = default;

// Bit 0 of flags decides whether the object's own memory goes back to the engine heap. Without it
// the object stays allocated.
void CanvasBase::Dispose(int32_t flags) {
  if (flags & 1) MemFree(this);
}

int32_t CanvasBase::SetRasterOp(int32_t code) {
  int32_t previous = rasterOp;
  rasterOp = code;
  return previous;
}

int CanvasBase::ClipPixel(int32_t x, int32_t y) { return ClipMaskPixel(x, y); }

void CanvasBase::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left == right || top == bottom) {
    SetClipRectFrom(nullptr);
    return;
  }
  // Equal edges mean that no clip rectangle is stored, so the new one is taken as it is. Otherwise
  // the two are intersected: 10 to 50 narrowed by 30 to 80 leaves 30 to 50.
  if (clipLeft == clipRight || clipTop == clipBottom) {
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
  } else {
    clipLeft = std::max(clipLeft, left);
    clipTop = std::max(clipTop, top);
    clipRight = std::min(clipRight, right);
    clipBottom = std::min(clipBottom, bottom);
  }
  // The edges are cut to the target size current at this call; a target selected later does not
  // adjust them.
  if (clipLeft < 0) clipLeft = 0;
  if (clipTop < 0) clipTop = 0;
  if (clipRight > width) clipRight = width;
  // A bottom edge above the target's last row needs no cut, and such a rectangle cannot cover the
  // whole target.
  if (clipBottom < height) return;
  if (clipLeft == 0 && clipTop == 0 && clipRight == width) {
    SetClipRectFrom(nullptr);  // covers the whole target
  } else {
    clipBottom = height;
  }
}

// Stores the rectangle without intersecting or cutting it, so one read with GetClipRect can be put
// back exactly. Null stores four zeros, which the other methods read as no clipping.
void CanvasBase::SetClipRectFrom(const EngineRect* rect) {
  if (rect == nullptr) {
    clipLeft = clipTop = clipRight = clipBottom = 0;
    return;
  }
  clipLeft = rect->left;
  clipTop = rect->top;
  clipRight = rect->right;
  clipBottom = rect->bottom;
}

void CanvasBase::GetClipRect(EngineRect* out) const {
  out->left = clipLeft;
  out->top = clipTop;
  out->right = clipRight;
  out->bottom = clipBottom;
}

int CanvasBase::IsInsideClipRect(int32_t x, int32_t y) const {
  // A zero right or bottom edge counts as no clip rectangle. Otherwise right and bottom are
  // exclusive: 10 to 20 admits 10 through 19.
  if (clipRight == 0 || clipBottom == 0) return 1;
  return clipLeft <= x && x < clipRight && clipTop <= y && y < clipBottom;
}

Canvas::Canvas() {
  // Both defaults are built in engine heap memory because Release returns them with MemFree.
  defaultBrush = new (MemAlloc(sizeof(ColorValue))) ColorValue();
  defaultPen = new (MemAlloc(sizeof(PenRecord))) PenRecord();
  brush = defaultBrush;
  pen = defaultPen;
}

Canvas::~Canvas() { Release(); }

void Canvas::Dispose(int32_t flags) {
  Release();
  CanvasBase::Dispose(flags);
}

// Frees the default pen and brush but not selected ones, which belong to the caller. The clip mask
// goes only when its owned flag is set. Pointers are nulled, so the destructor running after
// Dispose finds nothing left to free.
void Canvas::Release() {
  pen = nullptr;
  target = nullptr;
  width = height = 0;
  if (defaultPen != nullptr) MemFree(defaultPen);
  if (defaultBrush != nullptr) MemFree(defaultBrush);
  defaultPen = nullptr;
  defaultBrush = nullptr;
  brush = nullptr;
  if (dashPattern != nullptr) MemFree(dashPattern);
  dashPattern = nullptr;
  dashCount = dashIndex = dashRemaining = 0;
  if (clipMask != nullptr && (clipFlags & kClipMaskOwned)) ClipMaskDestroy(clipMask);
  clipMask = nullptr;
  clipFlags = 0;
}

int Canvas::SelectDib(BitmapHolder* holder) {
  // A holder without a bitmap leaves the previous target and size in place.
  if (holder == nullptr || holder->dib == nullptr) return 0;
  target = holder->dib;
  BitmapGetSize(holder, &width, &height);
  return 1;
}

PenRecord* Canvas::SelectPen(PenRecord* newPen) {
  if (newPen == nullptr) return nullptr;
  PenRecord* previous = pen;
  pen = newPen;
  // The dashes are computed from the pen's width and style now. The pen is held by pointer, so
  // changing either later does not alter the dashes until it is selected again.
  SetDashPattern(std::max<int32_t>(newPen->width, 1), newPen->style);
  return previous;
}

ColorValue* Canvas::SelectBrush(ColorValue* newBrush) {
  if (newBrush == nullptr) return nullptr;
  ColorValue* previous = brush;
  brush = newBrush;
  return previous;
}

// Replaces the dash lengths and restarts at the first dash. Width 2 with style 5 gives 6, 4, 2, 4
// and starts with 6 remaining; a solid style leaves no array and zero counts.
void Canvas::SetDashPattern(int32_t penWidth, int32_t style) {
  int32_t lengths[kMaxDashEntries];
  int count = DashPatternBuild(lengths, penWidth, style);
  if (dashPattern != nullptr) MemFree(dashPattern);
  dashPattern = nullptr;
  dashCount = count;
  if (count > 0) {
    dashPattern = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(count)));
    std::copy_n(lengths, count, dashPattern);
  }
  dashIndex = 0;
  dashRemaining = count > 0 ? dashPattern[0] : 0;
}

// The 64-bit result keeps -1, meaning no pen, apart from every packed colour.
int64_t Canvas::GetPenColor() const { return pen == nullptr ? -1 : int64_t(pen->Packed()); }

int64_t Canvas::SetPenColor(uint32_t packed) {
  if (pen == nullptr) return -1;
  return pen->SetColorPacked(packed);
}

void Canvas::BlendPixelRgb(uint16_t* pixel, uint8_t r, uint8_t g, uint8_t b) const {
  *pixel = BlendRgb(*pixel, r, g, b, alpha);
}

void Canvas::BlendSourcePixel(uint16_t* pixel, uint16_t source) const {
  *pixel = BlendRgb(*pixel, uint8_t(PixelRed8(source)), uint8_t(PixelGreen8(source)),
                    uint8_t(PixelBlue8(source)), alpha);
}

void Canvas::SetPixel(int32_t x, int32_t y, uint32_t packed) {
  PixelTarget t;
  if (!t.Open(target)) return;
  Area a = DrawableArea(*this, t);
  // The bounds are settled before x and y reach the clip mask and the row pointer.
  if (x < 0 || y < 0 || x >= a.right || y >= a.bottom || !IsInsideClipRect(x, y)) return;
  if (!ClipPixel(x, y)) return;
  PixelPainter(alpha, rasterOp, uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16))
      .Put(t.Row(y) + x);
}
