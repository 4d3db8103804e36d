// The canvas side of clip masks: installing, recording, testing, and painting
// through the mask.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"

using namespace canvas_detail;

// Creates a mask on first use, then pushes one more layer of the canvas's size. If the push fails,
// a mask created here stays installed and owned, and the push's result is returned.
int Canvas::BeginClipMask() {
  if (clipMask == nullptr) {
    clipMask = ClipMaskCreate();
    if (clipMask == nullptr) return 0;
    clipFlags = kClipMaskOwned;
  }
  return ClipMask::PushLayer(clipMask, width, height);
}

void Canvas::SetClipMask(ClipMask* mask) {
  // Reinstalling the current mask must not destroy it, since the pointer is stored again just
  // below.
  if (clipMask != nullptr && clipMask != mask && (clipFlags & kClipMaskOwned))
    ClipMaskDestroy(clipMask);
  clipMask = mask;
  // Replaces the whole flag set, so use and record are off until they are switched on again.
  clipFlags = mask != nullptr ? kClipMaskOwned : 0;
}

void Canvas::SetClipMaskOwned(int flag) {
  if (clipMask == nullptr) {
    clipFlags = 0;
    return;
  }
  // Changes only who frees the mask: with the bit clear, SetClipMask and FreeClipMask drop the
  // pointer without destroying it.
  clipFlags = flag ? uint8_t(clipFlags | kClipMaskOwned) : uint8_t(clipFlags & ~kClipMaskOwned);
}

void Canvas::EnableClipMask(int flag) {
  if (clipMask == nullptr) {
    clipFlags = 0;
    return;
  }
  clipFlags = flag ? uint8_t(clipFlags | kClipMaskUse) : uint8_t(clipFlags & ~kClipMaskUse);
}

int Canvas::UseClipMask() {
  if (clipMask == nullptr) {
    clipFlags = 0;
    return 1;
  }
  clipFlags |= kClipMaskUse;
  return 1;
}

// Keeps the other flags when the mask owns a layer; otherwise all of them are cleared, ownership
// included.
void Canvas::ResumeMaskRecording() {
  if (clipMask != nullptr && clipMask->OwnsLayer())
    clipFlags |= kClipMaskRecord;
  else
    clipFlags = 0;
}

void Canvas::EndMaskRecording() {
  if (clipMask != nullptr && clipMask->OwnsLayer())
    clipFlags &= uint8_t(~kClipMaskRecord);
  else
    clipFlags = 0;
}

int Canvas::BeginMaskRecording(int clear) {
  if (clipMask != nullptr) {
    if (clear) {
      MaskLayer* top = ClipMask::TopLayer(clipMask);
      if (top != nullptr) MaskLayer::Clear(top);
    }
  } else {
    ClipMask* mask = ClipMaskCreate();
    if (mask == nullptr) return 0;
    // The mask is installed only once it has a layer, so a failure here leaves the canvas without
    // a mask and its flags untouched.
    if (!ClipMask::PushLayer(mask, width, height)) {
      ClipMaskDestroy(mask);
      return 0;
    }
    clipMask = mask;
    clipFlags = kClipMaskOwned;
  }
  if (clipMask->OwnsLayer()) {
    clipFlags |= kClipMaskRecord;
    return 1;
  }
  clipFlags = 0;
  return 0;
}

void Canvas::FreeClipMask() {
  if (clipMask != nullptr && (clipFlags & kClipMaskOwned)) ClipMaskDestroy(clipMask);
  clipMask = nullptr;
  clipFlags = 0;
}

int Canvas::ClipMaskPixel(int32_t x, int32_t y) {
  if (clipMask == nullptr || clipFlags == 0) return 1;
  int64_t pos = MaskPos(*this, x, y);
  // Recording takes precedence over testing: the pixel is marked in the top layer and 1 is
  // returned, whatever the mask held there.
  if (clipFlags & kClipMaskRecord) {
    ClipMask::MarkTop(clipMask, pos, 1);
    return 1;
  }
  return ClipMask::Allows(clipMask, pos);
}

namespace {
// The two brush passes through the clip mask: nothing (0) without a target or
// a mask that does not record; else each row of the drawable area goes to
// eachRow(row, y, area, painter) in the brush colour, when the brush paints.
template <class EachRow>
int PaintThroughMask(Canvas& c, EachRow eachRow) {
  PixelTarget t;
  if (!t.Open(c.target) || c.clipMask == nullptr || c.clipFlags == 0 ||
      (c.clipFlags & kClipMaskRecord))
    return 0;
  // Counts as success, unlike the 0 above, because the mask was usable and there was simply
  // nothing to paint.
  if (c.brush == nullptr || c.brush->kind == kColorNone) return 1;  // the brush paints nothing
  const Area a = DrawableArea(c, t);
  const PixelPainter paint(c.alpha, c.rasterOp, c.brush->red, c.brush->green, c.brush->blue);
  for (int32_t y = a.top; y < a.bottom; ++y) eachRow(t.Row(y), y, a, paint);
  return 1;
}
}  // namespace

int Canvas::FillThroughMask() {
  return PaintThroughMask(*this, [&](uint16_t* row, int32_t y, const Area& a, const PixelPainter& paint) {
    for (int32_t x = a.left; x < a.right; ++x)
      if (ClipMask::Allows(clipMask, MaskPos(*this, x, y))) paint.Put(row + x);
  });
}

int Canvas::FrameThroughMask() {
  // Each run of allowed pixels in a row gets its two ends.
  return PaintThroughMask(*this, [&](uint16_t* row, int32_t y, const Area& a, const PixelPainter& paint) {
    int32_t x = a.left;
    while (x < a.right) {
      if (!ClipMask::Allows(clipMask, MaskPos(*this, x, y))) {
        ++x;
        continue;
      }
      // With pixels 2 to 5 allowed, first is 2 and x stops at 5, so only 2 and 5 are painted. A
      // run cut by the area's edge ends at that edge.
      int32_t first = x;
      while (x + 1 < a.right && ClipMask::Allows(clipMask, MaskPos(*this, x + 1, y))) ++x;
      paint.Put(row + first);
      // A run of one pixel is painted once; a second Put would blend it again or undo an XOR.
      if (x != first) paint.Put(row + x);
      ++x;
    }
  });
}
