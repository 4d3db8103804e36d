// Playback life, the object table, selection onto the canvas, and saving
// and restoring the state.
#include <cstring>
#include <new>

#include "graphics/codecs/metafile_state.h"
#include "runtime/memory/heap.h"

namespace {

// Keeps the pens, brushes and fonts that metafile records create, index and delete, and puts the
// selected ones onto the canvas. Objects are allocated here, owned by the table, and named by
// plain pointers from the current state and the saved states. A deleted object that a state still
// names moves to the retired list and is freed once a later sweep finds it unnamed.
// MetafilePlaybackBegin must run before the other playback functions and MetafilePlaybackEnd after
// them, because it frees the table and the retired list together.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kFullCircle = 360;
constexpr uint32_t kStockNullBrush = 5;
constexpr uint32_t kStockNullPen = 8;

// Canvas pen styles by record pen style.
int32_t CanvasPenStyle(int32_t style) {
  // Dots and dash-dots share canvas style 5, so the two look the same when drawn.
  switch (style) {
    case kMfPenNull: return kPenNone;
    case kMfPenSolid: return kPenSolid;
    case kMfPenDash: return 4;
    case kMfPenDot: return 5;
    case kMfPenDashDot: return 5;
    case kMfPenDashDotDot: return 9;
    default: return 0;
  }
}

// Canvas pattern style words of the hatches.
constexpr int32_t kHatchStyles[] = {6, 7, 8, 15, 26};

// The kind set here decides which cast MetafileFreeObject and MetafileSelectObject make, so it
// must match T. The memory comes from MemAlloc and goes back through MemFree without a destructor
// call, so a type created here must not rely on its destructor to release anything.
template <class T>
T* NewObject(int32_t kind) {
  void* memory = MemAlloc(sizeof(T));
  std::memset(memory, 0, sizeof(T));
  T* o = new (memory) T();
  o->kind = kind;
  return o;
}

int32_t SlotCount(const DynArray& a) { return a.Count<MetafileObject*>(); }

bool NamedByState(const MetafileState& s, const MetafileObject* o) {
  return s.pen == o || s.brush == o || s.font == o;
}

// True while the current state or a saved one still names the record.
bool InUse(const MetafilePlayback* pb, const MetafileObject* o) {
  if (NamedByState(pb->state, o)) return true;
  // Counts by depth and not by the array's size: restoring lowers depth but leaves the popped
  // copies in the array, and their old pointers must not keep a record alive.
  for (int32_t i = 0; i < pb->depth; ++i)
    if (NamedByState(pb->saved.Item<MetafileState>(i), o)) return true;
  return false;
}

// Frees retired records that nothing names any more.
void SweepRetired(MetafilePlayback* pb) {
  // Compacts in place. kept never passes i, so no unread entry is overwritten: of three records
  // with the middle one unnamed, entries 0 and 2 end up at 0 and 1, and the list shrinks to two.
  int32_t kept = 0;
  int32_t n = pb->retired.Count<MetafileObject*>();
  for (int32_t i = 0; i < n; ++i) {
    MetafileObject* o = pb->retired.Item<MetafileObject*>(i);
    if (InUse(pb, o)) pb->retired.Item<MetafileObject*>(kept++) = o;
    else MetafileFreeObject(o);
  }
  pb->retired.Resize(kept * int32_t(sizeof(MetafileObject*)));
}

// Takes over an object that is leaving the table. It is freed at once if no state names it, else
// it waits in the retired list, since a selected pen or brush must outlive the deletion of its
// slot.
void Retire(MetafilePlayback* pb, MetafileObject* o) {
  if (!o) return;
  if (!InUse(pb, o)) {
    MetafileFreeObject(o);
    return;
  }
  int32_t n = pb->retired.Count<MetafileObject*>();
  if (!pb->retired.Resize((n + 1) * int32_t(sizeof(MetafileObject*)))) return;  // kept alive
  pb->retired.Item<MetafileObject*>(n) = o;
  SweepRetired(pb);
}

}  // namespace

// Starts from a fresh state whose pen and brush are the two defaults. Those are members of the
// playback and belong neither in the table nor in the retired list, as both of these are freed
// object by object.
void MetafilePlaybackBegin(MetafilePlayback* pb, MetafilePlayer* player, Canvas* canvas,
                           const EngineRect* rect, int emf) {
  pb->player = player;
  pb->canvas = canvas;
  pb->target = *rect;
  pb->targetWidth = rect->right - rect->left;
  pb->targetHeight = rect->bottom - rect->top;
  pb->defaultPen.kind = kMetafilePen;
  pb->defaultPen.colour = kBlack;
  pb->defaultPen.width = 1;
  pb->defaultPen.style = kMfPenSolid;
  pb->defaultBrush.kind = kMetafileBrush;
  pb->defaultBrush.colour = kWhite;
  pb->defaultBrush.style = kMfBrushSolid;
  pb->defaultBrush.pattern = nullptr;
  pb->canvasPen.Set(kPenSolid, 1, kBlack);
  pb->canvasBrush.SetPacked(kWhite);
  pb->objects.Init();
  pb->retired.Init();
  pb->saved.Init();
  pb->scratch.Init();
  pb->path.open = 0;
  pb->path.extending = 0;
  pb->path.masking = 0;
  pb->path.points.Init();
  pb->path.figures.Init();
  pb->depth = 0;
  pb->firstFreeSlot = 0;

  MetafileState& s = pb->state;
  s = MetafileState{};
  s.clip = EngineRect{0, 0, 0, 0};
  s.backgroundColour = kWhite;
  s.pen = &pb->defaultPen;
  s.brush = &pb->defaultBrush;
  s.rasterOp = kRasterCopy;
  s.mapMode = kMapAnisotropic;
  // For a WMF the viewport and window pairs are equal, so a target 300 wide gives 300/300, one
  // pixel a unit. For an EMF the window side is 1.
  s.fixedViewportX = pb->targetWidth;
  s.fixedViewportY = pb->targetHeight;
  s.fixedWindowX = emf ? 1 : pb->targetWidth;
  s.fixedWindowY = emf ? 1 : pb->targetHeight;
  s.header = kMetafileIdentity;
  s.inner = kMetafileIdentity;
  s.world = kMetafileIdentity;
  // MetafileUpdateMapping treats a 1 by 1 extent as not set. A WMF therefore needs only a window
  // extent for its scale to take effect, while an EMF needs a viewport extent as well.
  s.windowExtentX = s.windowExtentY = 1;
  if (emf) {
    s.viewportExtentX = s.viewportExtentY = 1;
  } else {
    s.viewportOriginX = rect->left;
    s.viewportOriginY = rect->top;
    s.viewportExtentX = pb->targetWidth;
    s.viewportExtentY = pb->targetHeight;
  }
}

// No object is freed twice, because one that is retired has left its slot. The state's pointers
// are stale afterwards.
void MetafilePlaybackEnd(MetafilePlayback* pb) {
  int32_t n = SlotCount(pb->objects);
  for (int32_t i = 0; i < n; ++i) MetafileFreeObject(pb->objects.Item<MetafileObject*>(i));
  n = pb->retired.Count<MetafileObject*>();
  for (int32_t i = 0; i < n; ++i) MetafileFreeObject(pb->retired.Item<MetafileObject*>(i));
  pb->objects.Destroy();
  pb->retired.Destroy();
  pb->saved.Destroy();
  pb->scratch.Destroy();
  pb->path.points.Destroy();
  pb->path.figures.Destroy();
}

MetafilePen* MetafileNewPen(int32_t style, int32_t width, uint32_t colour) {
  auto* p = NewObject<MetafilePen>(kMetafilePen);
  p->style = style;
  p->width = width;
  // Keeps the low 24 bits: 0x02FF0000 becomes 0xFF0000.
  p->colour = colour & kWhite;
  return p;
}

MetafileBrush* MetafileNewBrush(int32_t style, uint32_t colour) {
  auto* b = NewObject<MetafileBrush>(kMetafileBrush);
  b->style = style;
  b->colour = colour & kWhite;
  return b;
}

MetafileFont* MetafileNewFont(int32_t height, int32_t escapement, int32_t weight, uint8_t italic,
                              uint8_t underline, uint8_t strikeOut) {
  auto* f = NewObject<MetafileFont>(kMetafileFont);
  f->height = height < 1 ? 1 : height;
  // Tenths of a degree counter-clockwise to whole degrees 0-359; selecting
  // turns it into the canvas's clockwise angle on the target.
  int32_t angle = escapement / 10;
  // The division before this truncates toward zero, and the remainder keeps its sign: -905 gives
  // -90 and then 270, while 3650 gives 365 and then 5.
  angle %= kFullCircle;
  if (angle < 0) angle += kFullCircle;
  f->angle = angle;
  f->weight = weight;
  f->italic = italic;
  f->underline = underline;
  f->strikeOut = strikeOut;
  return f;
}

// A placeholder fills a slot, so that objects added later get the indices the records expect.
// Selecting it changes nothing.
MetafileObject* MetafileNewPlaceholder() { return NewObject<MetafileObject>(kMetafilePlaceholder); }

int32_t MetafilePenStyle(uint32_t recordStyle) {
  // Compares the whole value, so 0 and anything above 5 give a solid pen.
  switch (recordStyle) {
    case 1: return kMfPenDash;
    case 2: return kMfPenDot;
    case 3: return kMfPenDashDot;
    case 4: return kMfPenDashDotDot;
    case 5: return kMfPenNull;
    default: return kMfPenSolid;
  }
}

int32_t MetafileBrushStyle(uint32_t recordStyle, uint32_t hatch) {
  if (recordStyle == 1) return kMfBrushHollow;
  // Hatch 3 gives kMfBrushFirstHatch + 2, which MetafileSelectObject looks up as kHatchStyles[2].
  // A hatch outside 1 to 5 falls through to solid.
  if (recordStyle == 2 && hatch >= 1 && hatch <= 5) return kMfBrushFirstHatch + int32_t(hatch) - 1;
  return kMfBrushSolid;
}

void MetafileFreeObject(MetafileObject* o) {
  if (!o) return;
  if (o->kind == kMetafileBrush) {
    auto* b = static_cast<MetafileBrush*>(o);
    // The pattern belongs to its brush and goes with it.
    if (b->pattern) MemFree(b->pattern);
  }
  MemFree(o);
}

// Null means a bad index or an empty slot. The table keeps ownership of what is returned.
MetafileObject* MetafileObjectAt(const MetafilePlayback* pb, int32_t index) {
  if (index < 0 || index >= SlotCount(pb->objects)) return nullptr;
  return pb->objects.Item<MetafileObject*>(index);
}

// Takes ownership of o, which is freed if no slot can be had. With slots 0 to 4 full and 2
// deleted, the next object lands in 2 and the one after in 5. FontSlots in the frame scan follows
// the same numbering, so the two must change together.
void MetafileAddObject(MetafilePlayback* pb, MetafileObject* o) {
  // The first empty slot; none lies below the hint, so that a picture of
  // many objects is not searched from the start for each.
  int32_t n = SlotCount(pb->objects);
  for (int32_t i = pb->firstFreeSlot; i < n; ++i) {
    if (!pb->objects.Item<MetafileObject*>(i)) {
      pb->objects.Item<MetafileObject*>(i) = o;
      pb->firstFreeSlot = i + 1;
      return;
    }
  }
  // Records name objects by 16-bit indices: a slot beyond is never selected.
  if (n >= kMetafileWmfSlots || !pb->objects.Resize((n + 1) * int32_t(sizeof(MetafileObject*)))) {
    MetafileFreeObject(o);
    return;
  }
  pb->objects.Item<MetafileObject*>(n) = o;
  pb->firstFreeSlot = n + 1;
}

// Takes ownership of o even when the index is out of range. It never grows the table, so
// MetafileResizeObjects must have made the slot first.
void MetafileSetObject(MetafilePlayback* pb, int32_t index, MetafileObject* o) {
  if (index < 0 || index >= SlotCount(pb->objects)) {
    MetafileFreeObject(o);
    return;
  }
  Retire(pb, pb->objects.Item<MetafileObject*>(index));
  pb->objects.Item<MetafileObject*>(index) = o;
}

void MetafileDeleteObject(MetafilePlayback* pb, int32_t index) {
  if (index < 0 || index >= SlotCount(pb->objects)) return;
  MetafileObject* o = pb->objects.Item<MetafileObject*>(index);
  pb->objects.Item<MetafileObject*>(index) = nullptr;
  // Lowers the hint so that the next added object finds this slot again.
  if (index < pb->firstFreeSlot) pb->firstFreeSlot = index;
  Retire(pb, o);
}

// Empties the table before resizing it. Objects that a state still names survive in the retired
// list.
void MetafileResizeObjects(MetafilePlayback* pb, int32_t n) {
  int32_t old = SlotCount(pb->objects);
  for (int32_t i = 0; i < old; ++i) {
    MetafileObject* o = pb->objects.Item<MetafileObject*>(i);
    pb->objects.Item<MetafileObject*>(i) = nullptr;
    Retire(pb, o);
  }
  pb->firstFreeSlot = 0;
  if (!pb->objects.Resize(n * int32_t(sizeof(MetafileObject*)))) return;
  for (int32_t i = 0; i < n; ++i) pb->objects.Item<MetafileObject*>(i) = nullptr;
}

void MetafileSelectObject(MetafilePlayback* pb, MetafileObject* o) {
  if (!o) return;
  Canvas* canvas = pb->canvas;
  switch (o->kind) {
    case kMetafileFont:
      pb->state.font = o;
      // The angle is worked out from the mapping in force now, so a later change of mapping does
      // not turn a font that is already selected.
      MetafileCanvasSelectFont(canvas, static_cast<MetafileFont*>(o),
                               MetafileScreenAngle(&pb->state, static_cast<MetafileFont*>(o)->angle));
      break;
    case kMetafilePen: {
      auto* p = static_cast<MetafilePen*>(o);
      pb->state.pen = o;
      // The canvas pen is at least 1 wide, though the record keeps its own width.
      pb->canvasPen.Set(CanvasPenStyle(p->style), p->width < 1 ? 1 : p->width, p->colour);
      canvas->SelectPen(&pb->canvasPen);
      break;
    }
    case kMetafileBrush: {
      auto* b = static_cast<MetafileBrush*>(o);
      pb->state.brush = o;
      if (b->style == kMfBrushHollow) {
        pb->canvasBrush.kind = kColorNone;
      } else if (b->style >= kMfBrushFirstHatch && b->style <= kMfBrushLastHatch) {
        pb->canvasBrush.SetPattern(b->colour, 0, kHatchStyles[b->style - kMfBrushFirstHatch]);
      } else {
        pb->canvasBrush.SetPacked(b->colour);
      }
      canvas->SelectBrush(&pb->canvasBrush);
      break;
    }
    default: break;  // palettes, regions and pattern brushes are not drawn
  }
}

// Stock numbers above 8 change nothing. A null pen or brush is stored as a null pointer, which
// MetafileSaveRestoreState turns back into the stock null object.
void MetafileSelectStockObject(MetafilePlayback* pb, uint32_t stock) {
  static constexpr uint32_t kStockBrushColours[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
  constexpr uint32_t kNullBrush = kStockNullBrush, kWhitePen = 6, kBlackPen = 7,
                     kNullPen = kStockNullPen;
  Canvas* canvas = pb->canvas;
  if (stock < kNullBrush) {
    pb->defaultBrush.colour = kStockBrushColours[stock];
    pb->defaultBrush.style = kMfBrushSolid;
    pb->state.brush = &pb->defaultBrush;
    pb->canvasBrush.SetPacked(pb->defaultBrush.colour);
    canvas->SelectBrush(&pb->canvasBrush);
  } else if (stock == kNullBrush) {
    pb->state.brush = nullptr;
    pb->canvasBrush.kind = kColorNone;
    canvas->SelectBrush(&pb->canvasBrush);
  } else if (stock == kWhitePen || stock == kBlackPen) {
    pb->defaultPen.colour = stock == kWhitePen ? kWhite : kBlack;
    pb->defaultPen.style = kMfPenSolid;
    pb->defaultPen.width = 1;
    pb->state.pen = &pb->defaultPen;
    pb->canvasPen.Set(kPenSolid, 1, pb->defaultPen.colour);
    canvas->SelectPen(&pb->canvasPen);
  } else if (stock == kNullPen) {
    pb->state.pen = nullptr;
    pb->canvasPen.Set(kPenNone, 1, kBlack);
    canvas->SelectPen(&pb->canvasPen);
  }
}

void MetafileSaveRestoreState(MetafilePlayback* pb, int save) {
  if (save) {
    // A save beyond the depth limit is dropped. The copy holds pointers only, and InUse keeps the
    // records behind them alive.
    if (pb->depth >= kMetafileMaxSaveDepth) return;
    int32_t need = (pb->depth + 1) * int32_t(sizeof(MetafileState));
    if (pb->saved.Size() < need && !pb->saved.Resize(need)) return;
    pb->saved.Item<MetafileState>(pb->depth) = pb->state;
    ++pb->depth;
    return;
  }
  if (pb->depth <= 0) return;
  --pb->depth;
  Canvas* canvas = pb->canvas;
  canvas->FreeClipMask();
  // The state is copied back before anything is selected, because selecting the font reads the
  // mapping from it.
  pb->state = pb->saved.Item<MetafileState>(pb->depth);
  canvas->SetClipRectFrom(&pb->state.clip);
  MetafileCanvasTextColour(canvas, pb->state.textColour);
  canvas->SetRasterOp(pb->state.rasterOp);
  // The restored state's pen, brush and font draw again, as they did when it
  // was saved.
  MetafileObject* pen = pb->state.pen;
  MetafileObject* brush = pb->state.brush;
  MetafileObject* font = pb->state.font;
  if (pen) MetafileSelectObject(pb, pen);
  else MetafileSelectStockObject(pb, kStockNullPen);
  if (brush) MetafileSelectObject(pb, brush);
  else MetafileSelectStockObject(pb, kStockNullBrush);
  if (font) MetafileSelectObject(pb, font);
  SweepRetired(pb);  // records only the popped state named can go now
}

void MetafileSetFillMode(MetafilePlayback* pb, uint32_t mode) {
  // Only mode 1 means alternate; any other value, 0 included, means winding. Path fills read the
  // state's flag and set the canvas's mode from it.
  pb->state.winding = mode != 1;
  pb->canvas->fillMode = pb->state.winding ? kFillWinding : kFillAlternate;
}

void MetafileSetTextColour(MetafilePlayback* pb, uint32_t colour) {
  pb->state.textColour = colour & kWhite;
  MetafileCanvasTextColour(pb->canvas, pb->state.textColour);
}

void MetafileIntersectClip(MetafilePlayback* pb, EnginePoint a, EnginePoint b) {
  pb->canvas->SetClipRect(a.x, a.y, b.x, b.y);
  // Stores the clip the canvas reports, not the two corners, so that a later restore hands back
  // the same rectangle.
  pb->canvas->GetClipRect(&pb->state.clip);
}
