// Drawing the current page into the page bitmap: the zoom to draw at, the
// background and the master page, every visible record through the draw
// function of its tag, then the turn by the view rotation.
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/view/sheet_bridge.h"
#include "engine/render/record_draw.h"
#include "engine/view/thumbnail.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "runtime/base/geometry.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"

namespace {

// Draws the current page into the page bitmap and keeps a reduced copy as the overview. A draw
// settles a temporary zoom, prepares the canvas for it, then paints background, master page and
// records in that order before turning the bitmap. Records are tested against the view in document
// units and sent to a draw function by tag, with the scroll offset taken off. The overview is made
// by the same drawing path with zoom, scroll and rotation swapped for the time of the call, so
// these fields of the engine object must be put back afterwards.
constexpr int16_t kBackgroundShapeType = 401;
constexpr int16_t kUnclippedShapeType = 211;
constexpr int32_t kTextAscentAllowance = 300;
constexpr int32_t kHalfZoom = 50;

// Gates both the background shape and the master page; for other source kinds neither is drawn.
bool MasterSourceKind(uint8_t kind) {
  return kind == 0 || kind == 2 || kind == 3 || kind == 5 || kind == 11 || kind == 15;
}

// Needed because extents can run backwards: a line from (500, 300) to (100, 50) would otherwise
// give a box whose left lies beyond its right.
void Normalise(EngineRect* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

// The scroll is added in pixels before converting, so the view edges are rounded once rather than
// as two separate parts.
EngineRect ViewRectInDocUnits(const EngineObject* obj) {
  EngineRect v;
  int32_t z = obj->zoom;
  v.left = ScreenToDocUnits(obj->viewRect[0] + obj->scrollX, obj->dpiX, z);
  v.top = ScreenToDocUnits(obj->viewRect[1] + obj->scrollY, obj->dpiY, z);
  v.right = ScreenToDocUnits(obj->viewRect[2] + obj->scrollX, obj->dpiX, z);
  v.bottom = ScreenToDocUnits(obj->viewRect[3] + obj->scrollY, obj->dpiY, z);
  return v;
}

// Sums are made in 64 bits and saturated, so a record near the end of the range cannot wrap round
// into view. box is only scratch space for the caller: some paths return without filling it.
int IsRecordVisible(const EngineObject* obj, const PageRecord* rec, EngineRect* box, const EngineRect& v) {
  int64_t x = rec->x, y = rec->y;
  auto set = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    box->left = SaturateInt32(l);
    box->top = SaturateInt32(t);
    box->right = SaturateInt32(r);
    box->bottom = SaturateInt32(b);
  };
  switch (rec->Tag()) {
    case kTagTextBlock: {
      // In text layout y is the top of the block; otherwise it is the bottom edge, and the box
      // reaches up from it by the height.
      bool textLayout = (obj->viewFlags & kViewTextLayout) != 0;
      set(x, textLayout ? y : y - rec->height, x + rec->width, textLayout ? y + rec->height : y);
      // These tests use the recorded size, before a block without one gets its generous box; that
      // box reaches endlessly to the right and would pass for more positions.
      if (v.right < box->left) return 0;
      if (int64_t(v.bottom) + kTextAscentAllowance < box->top) return 0;
      // Blocks without a size: measured generously by the line's height.
      if (rec->width == 0 || rec->height == 0) set(x, y - 2 * kTextAscentAllowance, INT32_MAX, y + kTextAscentAllowance);
      break;
    }
    case kTagBox: {
      // The extents of a line are its end point, those of the other kinds a width and a height.
      const auto* b = static_cast<const BoxRecord*>(rec);
      if (b->kind == kBoxLine)
        set(x, y, b->extentX, b->extentY);
      else
        set(x, y, x + b->extentX, y + b->extentY);
      break;
    }
    // Only filled paths are tested against the view; other kinds always count as visible.
    case kTagGraphics:
      if (static_cast<const GraphicsRecord*>(rec)->kind != kPathFill) return 1;
      set(x, y, x + rec->width, y + rec->height);
      break;
    case kTagShape: {
      const auto* s = static_cast<const ShapeRecord*>(rec);
      set(x, y, x + s->fullWidth, y + s->fullHeight);
      break;
    }
    case kTagShapeGroup: {
      const auto* g = static_cast<const ShapeGroupRecord*>(rec);
      set(x, y, x + g->fullWidth, y + g->fullHeight);
      break;
    }
    case kTagImage:
    case kTagTextLine:
    case kTagPagePicture:
    case kTagSharedPicture:
      set(x, y, x + rec->width, y + rec->height);
      break;
    default:
      return 0;
  }
  Normalise(box);
  return RectOverlaps(box, &v);
}

bool IsShapeOfType(const PageRecord* rec, int16_t type) {
  return rec && rec->Tag() == kTagShape && static_cast<const ShapeRecord*>(rec)->shapeType == type;
}

// Returns the first master whose id matches the page's, or null. obj->page must be set.
PageModelPage* MasterOf(const EngineObject* obj) {
  for (int32_t i = 0; i < obj->masterCount; ++i)
    if (obj->masterPages[i]->header.masterId == obj->page->header.masterId) return obj->masterPages[i];
  return nullptr;
}

// Categories 1 to 3 map to flags 0 to 2 of the page; any other category is always shown.
int PlaceholderShown(const PageModelPage* page, uint8_t category) {
  if (category >= 1 && category <= 3) return page->categoryFlags[category - 1] ? 1 : 0;
  return 1;
}

void DrawBackgroundShape(EngineObject* obj, int32_t vx, int32_t vy) {
  if (!MasterSourceKind(g_ViewSettings.sourceKind)) return;
  for (PageRecord* rec : obj->page->records) {
    if (!IsShapeOfType(rec, kBackgroundShapeType)) continue;
    // The page has its own background here, so a failed clip leaves it undrawn rather than falling
    // back to the master's.
    if (obj->clipFailed) return;
    obj->canvas->EnableClipMask(1);
    // Shapes get only the negated view offset, unlike the records that are handed a finished
    // position.
    DrawShapeRecord(obj, static_cast<ShapeRecord*>(rec), obj->page, -vx, -vy);
    obj->canvas->EnableClipMask(0);
    return;
  }
  // Reached only when the page has no background shape of its own. Every matching shape of the
  // master is drawn, not just the first.
  if (PageModelPage* master = MasterOf(obj))
    for (PageRecord* rec : master->records)
      if (IsShapeOfType(rec, kBackgroundShapeType))
        DrawShapeRecord(obj, static_cast<ShapeRecord*>(rec), master, -vx, -vy);
}

constexpr uint8_t kPageNumberCategory = 3;

// Puts the page number into a one-run placeholder block, keeping its right
// edge: the block moves by the characters gained at the old per-character
// width. A run without characters has no width to keep and only takes the
// text.
void SetPageNumberText(TextBlockRecord* block, TextRun* run, int32_t firstNumber, uint32_t page) {
  char digits[16];
  // With a first number of 5, page 3 reads 7. The sum is made in 64 bits before it is narrowed.
  std::snprintf(digits, sizeof digits, "%d", int32_t(int64_t(firstNumber) + page - 1));
  // The old count must be read before the resize, as the width per character is derived from it.
  uint32_t n = run->chars.Count();
  uint32_t k = uint32_t(std::strlen(digits));
  // On failure the block keeps its old text and position.
  if (!run->chars.Resize(k)) return;
  for (uint32_t i = 0; i < k; ++i) run->chars[i] = uint16_t(digits[i]);
  run->length = uint16_t(k);
  // The marks belonged to the replaced characters.
  run->marks.Clear();
  if (n == 0) return;
  // One character 100 wide that becomes "12" moves x left by 100 and widens to 200, so the right
  // edge stays. The record itself is changed, but drawing the same page again finds equal counts
  // and shifts nothing.
  int32_t perChar = int32_t(block->width / n);
  block->x += (int32_t(n) - int32_t(k)) * perChar;
  int32_t width = int32_t(block->width) + (int32_t(k) - int32_t(n)) * perChar;
  block->width = uint16_t(width < 0 ? 0 : width > 0xFFFF ? 0xFFFF : width);
}

// Also guarantees that runs[0] exists, which the callers then use unchecked.
bool IsPageNumberBlock(const TextBlockRecord* block) {
  return block->category == kPageNumberCategory && block->runs.Count() == 1 && block->runs[0];
}

// A one-run placeholder text reading "*" stands for the page number.
bool IsPageNumberMark(const TextBlockRecord* block) {
  if (block->runs.Count() != 1 || !block->runs[0]) return false;
  const TextRun* run = block->runs[0];
  return run->chars.Count() == 1 && run->chars[0] == '*';
}

void DrawMasterPage(EngineObject* obj, const EngineRect& v, int32_t vx, int32_t vy) {
  if (!MasterSourceKind(g_ViewSettings.sourceKind)) return;
  PageModelPage* master = MasterOf(obj);
  if (!master) return;
  EngineRect box;
  for (PageRecord* rec : master->records) {
    if (!rec || !IsRecordVisible(obj, rec, &box, v)) continue;
    switch (rec->Tag()) {
      case kTagTextBlock: {
        auto* block = static_cast<TextBlockRecord*>(rec);
        // Draws at the fixed half zoom leave out all text blocks, here and in DrawRecord.
        if (obj->drawAt50 || !PlaceholderShown(obj->page, block->category)) break;
        // A block of the page number category gets its number even if it reads "*". A lone star in
        // any other category is not printed.
        if (IsPageNumberBlock(block) && obj->page->categoryFlags[kPageNumberCategory - 1])
          SetPageNumberText(block, block->runs[0], obj->document->value, obj->currentPage);
        else if (IsPageNumberMark(block))
          break;
        // rec and block are the same object, so rec->x already includes the shift made by
        // SetPageNumberText.
        DrawTextBlock(obj, block, obj->document, rec->x - vx, rec->y - vy);
        break;
      }
      case kTagImage:
        DrawImageRecord(obj, static_cast<ImageRecord*>(rec), master, rec->x - vx, rec->y - vy);
        break;
      case kTagBox:
        if (PlaceholderShown(obj->page, static_cast<BoxRecord*>(rec)->category))
          DrawBoxRecord(obj, static_cast<BoxRecord*>(rec), obj->document, rec->x - vx, rec->y - vy);
        break;
      case kTagShape: {
        auto* shape = static_cast<ShapeRecord*>(rec);
        // The background shape was handled by DrawBackgroundShape, beneath everything else.
        if (shape->shapeType != kBackgroundShapeType && PlaceholderShown(obj->page, shape->category))
          DrawShapeRecord(obj, shape, master, -vx, -vy);
        break;
      }
      case kTagShapeGroup:
        DrawShapeGroup(obj, static_cast<ShapeGroupRecord*>(rec), master, -vx, -vy);
        break;
      default:
        break;
    }
  }
  // Text blocks leave their own face selected, so the UI font is put back for what follows.
  FontEngineSelectFace(g_FontEngineHolder, nullptr);
}

// Pictures, boxes, shapes and groups draw with the clip mask switched on.
template <typename Draw>
void WithClipMask(EngineObject* obj, Draw draw) {
  obj->canvas->EnableClipMask(1);
  draw();
  obj->canvas->EnableClipMask(0);
}

// Most draw functions take a position relative to the view. Paths take the view offset itself, and
// shapes and groups its negation.
void DrawRecord(EngineObject* obj, PageRecord* rec, int32_t vx, int32_t vy) {
  // Text blocks leave their face selected; everything else draws in the UI font.
  if (rec->Tag() != kTagTextBlock) FontEngineSelectFace(g_FontEngineHolder, nullptr);
  PageModelPage* page = obj->page;
  PageModelDocument* doc = obj->document;
  int32_t x = rec->x - vx, y = rec->y - vy;
  switch (rec->Tag()) {
    case kTagTextBlock: {
      if (obj->drawAt50) break;
      auto* block = static_cast<TextBlockRecord*>(rec);
      if (IsPageNumberBlock(block)) {
        SetPageNumberText(block, block->runs[0], doc->value, obj->currentPage);
        // x was computed before the number changed the block's position, so it is taken again.
        x = block->x - vx;
      }
      DrawTextBlock(obj, block, doc, x, y);
      break;
    }
    case kTagImage:
      if (!obj->clipFailed) WithClipMask(obj, [&] { DrawImageRecord(obj, static_cast<ImageRecord*>(rec), page, x, y); });
      break;
    case kTagBox:
      if (!obj->clipFailed) WithClipMask(obj, [&] { DrawBoxRecord(obj, static_cast<BoxRecord*>(rec), doc, x, y); });
      break;
    case kTagSharedPicture:
      if (!obj->clipFailed)
        WithClipMask(obj, [&] { DrawSharedPicture(obj, static_cast<ImageRecord*>(rec), doc, x, y); });
      break;
    case kTagGraphics:
      DrawPathRecord(obj, static_cast<GraphicsRecord*>(rec), doc, vx, vy);
      break;
    case kTagTextLine:
      DrawTextLineRecord(obj, static_cast<TextLineRecord*>(rec), doc, x, y);
      break;
    // Drawn without the clip mask, and also when clipFailed is set.
    case kTagPagePicture:
      DrawPagePicture(obj, static_cast<ImageRecord*>(rec), page, x, y);
      break;
    case kTagShape: {
      auto* shape = static_cast<ShapeRecord*>(rec);
      if (shape->shapeType == kBackgroundShapeType) break;
      // This type bypasses the mask, so a failed clip does not suppress it.
      if (shape->shapeType == kUnclippedShapeType)
        DrawShapeRecord(obj, shape, page, -vx, -vy);
      else if (!obj->clipFailed)
        WithClipMask(obj, [&] { DrawShapeRecord(obj, shape, page, -vx, -vy); });
      break;
    }
    case kTagShapeGroup:
      if (!obj->clipFailed)
        WithClipMask(obj, [&] { DrawShapeGroup(obj, static_cast<ShapeGroupRecord*>(rec), page, -vx, -vy); });
      break;
    default:
      break;
  }
}

}  // namespace

// Goes through the records twice, in their stored order both times: first those that put down ink,
// then the text held back by the test below.
void DrawPageRecords(EngineObject* obj) {
  const int32_t z = obj->zoom;
  const int32_t vx = ScreenToDocUnits(obj->scrollX, obj->dpiX, z);
  const int32_t vy = ScreenToDocUnits(obj->scrollY, obj->dpiY, z);
  const EngineRect v = ViewRectInDocUnits(obj);
  const bool pdf = g_ViewSettings.sourceKind == kSourcePdf;
  // Text whose ink other records put (a picture's words, a PDF's glyphs) is
  // drawn after them: its search marks go over that ink, not under it.
  auto later = [&](PageRecord* rec) {
    const uint8_t tag = rec->Tag();
    if (pdf) return tag == kTagTextBlock || tag == kTagTextLine;
    return tag == kTagTextBlock && TextBlockInkElsewhere(static_cast<TextBlockRecord*>(rec), obj->document) != 0;
  };
  EngineRect box;
  for (PageRecord* rec : obj->page->records) {
    // Runs for each record, even skipped ones, so progress keeps moving on a page with little in
    // view.
    LoadProgressStep();
    EngineYieldOnce();
    if (!rec) continue;
    if (later(rec)) continue;
    if (!IsRecordVisible(obj, rec, &box, v)) continue;
    DrawRecord(obj, rec, vx, vy);
  }
  // Clips left by the first pass would otherwise still cut the text drawn in the second.
  ClipStackClear(obj);
  for (PageRecord* rec : obj->page->records)
    if (rec && later(rec) && IsRecordVisible(obj, rec, &box, v)) DrawRecord(obj, rec, vx, vy);
}

int DrawCurrentPage(EngineObject* obj, int forOverview) {
  if (!obj || !obj->page || !obj->canvas) return 0;
  // The zoom chosen below holds for this draw only; every later exit puts this value back.
  int16_t savedZoom = obj->zoom;
  ComputePageSize(obj);
  ZoomLimits(obj);
  // False for text layout and grid views, which keep their zoom and get no background or master
  // page unless one of the two special draw modes is on.
  bool pageLayout = !(obj->viewFlags & kViewTextLayout) && !IsGridView(obj);
  int32_t fit = FitZoom(obj, 0);
  // Fitting takes precedence when both special modes are set.
  if (obj->drawFitted)
    obj->zoom = static_cast<int16_t>(fit);
  else if (obj->drawAt50)
    obj->zoom = kHalfZoom;
  else if (pageLayout) {
    // A page is not drawn smaller than its fit: zoom 40 with a fit of 55 becomes 55. An overview
    // draw with the thumbnail flag also comes down to it, so 120 becomes 55 as well.
    if (obj->zoom < fit) obj->zoom = static_cast<int16_t>(fit);
    if (forOverview && (obj->viewFlags & kViewThumbnail) && fit < obj->zoom) obj->zoom = static_cast<int16_t>(fit);
  }
  // Must follow the choice of zoom, since the canvas is prepared for the value now in obj->zoom.
  if (!PrepareCanvas(obj)) {
    obj->zoom = savedZoom;
    TnTerminate();
    return 0;
  }
  int32_t z = obj->zoom;
  int32_t vx = ScreenToDocUnits(obj->scrollX, obj->dpiX, z);
  int32_t vy = ScreenToDocUnits(obj->scrollY, obj->dpiY, z);
  EngineRect v = ViewRectInDocUnits(obj);
  // Clears the hit box of the previous draw, with -1 in each edge.
  for (int32_t& edge : obj->hitBox) edge = -1;
  // Starts from an empty clip stack, so nothing left by an earlier draw cuts this one.
  ClipStackClear(obj);
  if (pageLayout || obj->drawAt50 || obj->drawFitted) {
    DrawBackgroundShape(obj, vx, vy);
    if (obj->page->header.masterMask & 1) DrawMasterPage(obj, v, vx, vy);
  }
  if (!obj->drawAt50) {
    if (OpenSourceMode() == 2)
      obj->canvas->SetTextColor(g_ViewSettings.textColour);
    else if (obj->viewFlags & kViewTextLayout)
      obj->canvas->SetTextColor(0);
  }
  // A sheet page is drawn by the sheet view: its window of rows and columns,
  // with the page's records over it.
  if (!(g_ViewSettings.sourceKind == kSourceSheet && EngineSheetDraw(obj))) DrawPageRecords(obj);
  // The last record may have been a text block with its own face.
  FontEngineSelectFace(g_FontEngineHolder, nullptr);
  // Everything above is drawn upright and the finished bitmap is turned as a whole. Half zoom
  // draws and TV output mode 1 stay upright.
  if (!obj->drawAt50 && g_TvOutMode != 1 && obj->rotation != 0) {
    if (!DibRotateInPlace(obj->pageBitmap.dib, obj->rotation, obj->screenBitmap)) {
      obj->zoom = savedZoom;
      TnTerminate();
      return 0;
    }
    // The bitmap was turned in place beneath the canvas, so it is selected again.
    obj->canvas->SelectDib(&obj->pageBitmap);
  }
  obj->zoom = savedZoom;
  return 1;
}

namespace {

// The page bitmap scaled into the overview bitmap, made at half its size
// (halved again while the heap refuses it).
void KeepOverview(EngineObject* obj) {
  const DibImage* page = obj->pageBitmap.dib;
  if (!page) return;
  // A page bitmap one pixel wide or high halves to 0 and gets no overview.
  int32_t w = page->biWidth / 2, h = page->biHeight / 2;
  DibImage* o = obj->overviewBitmap;
  // An overview is reused only at exactly half the page bitmap's size. One made smaller for lack
  // of memory is thus dropped on the next call and the full half is tried again.
  if (o && (o->biWidth > page->biWidth || o->biHeight > page->biHeight || o->biWidth != w || o->biHeight != h)) {
    MemFree(o);
    o = obj->overviewBitmap = nullptr;
  }
  // For an 800x480 page this tries 400x240, then 200x120 and so on, until a bitmap is made or a
  // side reaches 0.
  while (!o && w > 0 && h > 0) {
    o = obj->overviewBitmap = DibCreate(w, h, 16);
    w /= 2;
    h /= 2;
  }
  // Scales to the size actually obtained, as w and h have already been halved once more. A failed
  // copy drops the bitmap, so no partly filled overview is kept.
  if (o && !DibBlitScaled(o, 0, 0, o->biWidth, o->biHeight, page, 0, 0, page->biWidth, page->biHeight)) {
    MemFree(o);
    obj->overviewBitmap = nullptr;
  }
}

}  // namespace

// The result is that of the draw for the view; a failed overview is not reported.
int RedrawPageAndOverview(EngineObject* obj, int) {
  bool pageLayout = !(obj->viewFlags & kViewTextLayout) && !IsGridView(obj);
  if (pageLayout) {
    ComputePageSize(obj);
    ZoomLimits(obj);
    int32_t fit = FitZoom(obj, 0);
    if (obj->zoom < fit) obj->zoom = static_cast<int16_t>(fit);
    // At the fit zoom and upright, the view already shows what the overview needs, so the single
    // draw further down serves both.
    if (obj->zoom != fit || obj->rotation != 0) {
      // The overview is the whole page at its fit zoom, upright.
      int32_t sx = obj->scrollX, sy = obj->scrollY, rotation = obj->rotation;
      int16_t zoom = obj->zoom;
      // Holds the view's real zoom while obj->zoom is replaced for the overview.
      g_ViewSettings.viewInfo.zoom = zoom;
      obj->drawingOverview = 1;
      obj->rotation = 0;
      obj->scrollX = obj->scrollY = 0;
      // fit was measured with the rotation still set. For a quarter turn it is measured again now
      // that rotation is 0, as width and height trade places.
      obj->zoom = static_cast<int16_t>(rotation == 90 || rotation == 270 ? FitZoom(obj, 0) : fit);
      // The overview comes first because both draws share the page bitmap, which must end up
      // holding the view.
      if (DrawCurrentPage(obj, 1)) KeepOverview(obj);
      // The view's values go back before the second draw, which reads all of them.
      obj->scrollX = sx;
      obj->scrollY = sy;
      obj->rotation = rotation;
      obj->zoom = zoom;
      obj->drawingOverview = 0;
      int drawn = DrawCurrentPage(obj, 0);
      BuildThumbnail(obj);
      return drawn;
    }
  }
  // Only a view still at its origin is moved, so a position already scrolled to is kept.
  if (!obj->noContentOrigin && !(obj->viewFlags & kViewTextLayout) && obj->scrollX == 0 && obj->scrollY == 0)
    ScrollToContentOrigin(obj);
  int drawn = DrawCurrentPage(obj, 1);
  // After a failed draw the previous overview is kept rather than overwritten from an unfinished
  // page.
  if (drawn) KeepOverview(obj);
  BuildThumbnail(obj);
  return drawn;
}
