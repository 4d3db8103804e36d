// Where the current search hit lies on the page, and the scroll that brings
// it into view.
#include <cstring>
#include <utility>

#include "engine/render/record_draw.h"
#include "engine/render/text_visual_order.h"
#include "engine/view/search_cycle.h"
#include "engine/view/sheet_bridge.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/shaping.h"
#include "graphics/text/text_runs.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "runtime/base/numbers.h"
#include "runtime/state/screen.h"

namespace {

// A character's advance as the text layout draws it: the canvas's width,
// Thai through its placement rules; fallback without a canvas.
int32_t Advance(Canvas* c, uint16_t previous, uint16_t ch, int32_t fallback) {
  return TextCharWidth(c, previous, ch, c && IsThai(ch) ? c->GetCharWidthExact(&ch) : fallback);
}

constexpr int32_t kTextLayoutMargin = 3;
// In twips, so 12 points; used when there is no document or the style index is out of range.
constexpr uint16_t kDefaultTextSize = 240;

struct HitPlace {
  int32_t x = 0, y = 0;  // page pixels at the zoom: the hit's left and its line's bottom
  int32_t width = 0;
  int32_t size = 0;      // font size in pixels
};

int32_t PxX(const EngineObject* obj, int32_t twips) { return TwipsToScreen(twips, obj->dpiX, obj->zoom); }
int32_t PxY(const EngineObject* obj, int32_t twips) { return TwipsToScreenEx(twips, obj->dpiY, 0, obj->zoom); }

int32_t StyleSizePx(const EngineObject* obj, uint32_t style) {
  uint16_t size = kDefaultTextSize;
  if (obj->document && style < DocTextStyleCount(obj->document)) size = DocTextStyleAt(obj->document, style)->size;
  return PxY(obj, size);
}

// The first glyph of a text line carrying the current hit.
bool LineHit(const EngineObject* obj, const TextLineRecord* rec, HitPlace* hit) {
  const PageModelDocument* doc = obj->document;
  for (const TextLineItem* item : rec->items) {
    if (!item) continue;
    // Marks and positions are separate lists, so the walk stops at the end of the shorter one.
    uint32_t n = item->marks.Count();
    if (item->positions.Count() < n) n = item->positions.Count();
    for (uint32_t i = 0; i < n; ++i) {
      if (item->marks[i] != kMarkCurrent) continue;
      hit->x = PxX(obj, rec->x + item->positions[i].x);
      hit->y = PxY(obj, rec->y);
      hit->width = 0;
      // The glyph index and the glyph itself are both checked; without a glyph the width stays 0
      // and the scroll centres on the hit's left edge.
      if (doc && i < item->glyphs.Count() && item->glyphs[i] < doc->glyphs.Count() && doc->glyphs[item->glyphs[i]])
        hit->width = int16_t(doc->glyphs[item->glyphs[i]]->width);
      hit->size = StyleSizePx(obj, item->textStyleIndex);
      return true;
    }
  }
  return false;
}

// Takes the first record in page order that carries the current mark; text blocks are asked
// through TextBlockCurrentHit, text lines through their marks.
bool FindHit(EngineObject* obj, HitPlace* hit) {
  for (PageRecord* rec : obj->page->records) {
    if (!rec) continue;
    if (rec->Tag() == kTagTextBlock) {
      int32_t box[4], size = 0;
      if (!TextBlockCurrentHit(obj, static_cast<TextBlockRecord*>(rec), obj->document, rec->x, rec->y, box, &size))
        continue;
      hit->x = box[0];
      hit->y = PxY(obj, rec->y);
      hit->width = box[2] - box[0];
      hit->size = size;
      return true;
    }
    if (rec->Tag() == kTagTextLine && LineHit(obj, static_cast<TextLineRecord*>(rec), hit)) return true;
  }
  return false;
}

int32_t AtLeastZero(int32_t v) { return v < 0 ? 0 : v; }

bool IsBreakSpace(uint16_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The line of the text layout that holds the current hit: its top in page
// pixels and its font size. Runs are wrapped as the layout draws them.
bool TextLayoutHitLine(EngineObject* obj, int32_t limitY, int32_t* targetY, int32_t* size) {
  // Repeats the wrapping with a running y, because the height of a line in the flowing layout
  // depends on all the runs before it. Margins, font size, break rule and line height here must
  // match the drawing, or the line found drifts away from the one shown.
  Canvas* c = obj->canvas;
  int32_t limit = ScreenWidthRotated(0, obj->rotation) - kTextLayoutMargin;
  bool first = true;
  int32_t y = 0;
  for (PageRecord* rec : obj->page->records) {
    if (!rec) continue;
    if (rec->Tag() == kTagTextLine) {
      HitPlace hit;
      // A text line has its own place on the page, so its hit is answered from the record without
      // the running y.
      if (LineHit(obj, static_cast<TextLineRecord*>(rec), &hit)) {
        *targetY = hit.y;
        *size = hit.size;
        return true;
      }
      continue;
    }
    if (rec->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<TextBlockRecord*>(rec);
    // Only the first block sets y from its record; later blocks flow on below the runs before
    // them.
    if (first) {
      y = PxY(obj, rec->y);
      first = false;
    }
    TextBlockRecord ordered;
    TextBlockVisualOrder(block, &ordered);
    // The reordered copy is used when it has runs, otherwise the block itself.
    TextBlockRecord* shown = ordered.runs.Count() ? &ordered : block;
    for (const TextRun* run : shown->runs) {
      if (!run) continue;
      int32_t j = StyleSizePx(obj, run->styleIndex);
      // The font must be selected before Advance measures, as the widths come from the canvas.
      if (c) c->SelectFont(j, 0, 0, 0, 0, 0);
      int32_t x = kTextLayoutMargin, lastBreak = -1, hitAt = -1;
      uint32_t n = run->chars.Count();
      for (uint32_t i = 0; i < n; ++i) {
        uint16_t ch = run->chars[i];
        // Only the first marked character is kept, so a hit that spans two lines counts for the
        // line it starts on.
        if (i < run->marks.Count() && run->marks[i] == kMarkCurrent && hitAt < 0) hitAt = int32_t(i);
        // Besides white space, a line may break between two Thai characters that do not combine,
        // since Thai is written without spaces between words.
        if (IsBreakSpace(ch) || (i > 0 && IsThai(run->chars[i - 1]) && IsThai(ch) &&
                                 !ThaiCanCombine(run->chars[i - 1], ch)))
          lastBreak = int32_t(i);
        x += Advance(c, i > 0 ? run->chars[i - 1] : 0, ch, j);
        // A space that ends the run may hang over the edge without opening a new line.
        if (x <= limit || (i + 1 == n && ch == ' ')) continue;
        // The line ends before the last break, or before the overflowing character when there is
        // none. A break at index 0 does not count, as cutting there would leave an empty line.
        int32_t cut = lastBreak > 0 ? lastBreak : int32_t(i);
        // A hit before the cut lies on the line just closed. A hit at or after it moves down with
        // the carried text and is kept for the next line.
        if (hitAt >= 0 && hitAt < cut) {
          *targetY = y;
          *size = j;
          return true;
        }
        if (y > limitY) return false;
        // Line height is the font size plus a third: 24 pixels give 32.
        y += j + j / 3;
        x = kTextLayoutMargin;
        // The characters from the cut up to i have moved to the new line and are measured again:
        // with a break at 12 and the overflow at 15, 12 to 15 are added from the left margin.
        for (uint32_t k = uint32_t(cut); k <= i; ++k) x += Advance(c, k > 0 ? run->chars[k - 1] : 0, run->chars[k], j);
        lastBreak = -1;
        if (hitAt >= 0 && hitAt < cut) hitAt = -1;
      }
      // The last line of a run does not overflow, so its hit is answered here.
      if (hitAt >= 0) {
        *targetY = y;
        *size = j;
        return true;
      }
      y += j + j / 3;
    }
  }
  return false;
}

// Rectangle (l, t, r, b) of a bitmap w x h as it stands after the page turn.
void TurnRect(int32_t r[4], int32_t w, int32_t h, int32_t rotation) {
  // The old edges are copied first because r is overwritten in place. For w 100, h 200 and a turn
  // of 90, the rectangle 10, 20, 30, 40 becomes 160, 10, 180, 30.
  int32_t l = r[0], t = r[1], rt = r[2], b = r[3];
  switch (rotation) {
    case 90: r[0] = h - b; r[1] = l; r[2] = h - t; r[3] = rt; break;
    case 180: r[0] = w - rt; r[1] = h - b; r[2] = w - l; r[3] = h - t; break;
    case 270: r[0] = t; r[1] = w - rt; r[2] = b; r[3] = w - l; break;
    default: break;
  }
}

}  // namespace

void ScrollToSearchHit(EngineObject* obj) {
  if (!obj || !obj->page) return;
  if (g_ViewSettings.sourceKind == kSourceSheet) {
    EngineSheetShowHit(obj);
    return;
  }
  if (SourceShownAsSheet(g_ViewSettings.sourceKind)) {
    ComputePageSize(obj);
    EngineSheetShowTextHit(obj);
    PanBy(obj, 0, 0);
    return;
  }
  // The page size is computed again first, as the limits below depend on it and the zoom may just
  // have been raised.
  ComputePageSize(obj);
  HitPlace hit;
  if (!FindHit(obj, &hit)) return;
  int32_t pw = PageWidthAtZoom(obj, obj->zoom), ph = PageHeightAtZoom(obj, obj->zoom);
  int32_t w = ScreenWidthRotated(0, obj->rotation), h = ScreenHeightRotated(0, obj->rotation);
  int32_t top = hit.y - hit.size;
  // The hit is centred unless it lies in the last half view. With page 2000, view 800 and size 20,
  // a top of 1000 scrolls to 610, while a top of 1700 passes 1600 and gives the end position 1200.
  if (ph <= h)
    obj->scrollY = 0;
  else if (top > ph - h / 2)
    obj->scrollY = ph - h;
  else
    obj->scrollY = top - (h - hit.size) / 2;
  if (pw <= w)
    obj->scrollX = 0;
  else if (hit.x > pw - w / 2)
    obj->scrollX = pw - w;
  else
    obj->scrollX = hit.x - (w - hit.width) / 2;
  // A hit near the top or left gives a negative centred position, such as 100 - 390, which becomes
  // 0.
  obj->scrollX = AtLeastZero(obj->scrollX);
  obj->scrollY = AtLeastZero(obj->scrollY);
}

void ScrollToSearchHitText(EngineObject* obj) {
  if (!obj || !obj->page) return;
  ComputePageSize(obj);
  int32_t ph = PageHeightAtZoom(obj, obj->zoom);
  int32_t h = ScreenHeightRotated(0, obj->rotation);
  int32_t targetY = 0, size = 0;
  // A page that fits needs no line search, so targetY stays 0 and the branches below set scrollY
  // to 0. If the search finds no line, the scroll is left as it was.
  if (ph > h && !TextLayoutHitLine(obj, ph - h, &targetY, &size)) return;
  if (IsGridView(obj)) {
    obj->scrollY = ph <= h ? 0 : AtLeastZero(targetY - (h - size) / 2);
    const GridRecord* grid = PageGetGrid(obj->page, obj->document);
    int32_t rowPx = grid ? PxY(obj, grid->defaultRowHeight) : 0;
    // The grid row follows the scroll, rounded to the nearest default row: scrollY 95 at 20 pixels
    // a row gives row 5. A row height of 0 is kept out of the division.
    if (rowPx > 0) obj->gridRow = AtLeastZero(int32_t(double(obj->scrollY) / rowPx + 0.5));
    return;
  }
  if (ph <= h)
    obj->scrollY = 0;
  else if (targetY > ph - h)
    obj->scrollY = ph - h;
  else
    obj->scrollY = AtLeastZero(targetY - (h - size) / 2);
}

int SearchHitInFrame(EngineObject* obj, int32_t rect[4]) {
  rect[0] = rect[1] = rect[2] = rect[3] = 0;
  // A left edge of -1 in hitBox means that there is no hit to report; rect has already been zeroed
  // for that case.
  if (!obj || !obj->pageBitmap.dib || obj->hitBox[0] == -1) return 0;
  int32_t box[4];
  std::memcpy(box, obj->hitBox, sizeof box);
  int32_t bw = 0, bh = 0;
  BitmapGetSize(&obj->pageBitmap, &bw, &bh);
  // The bitmap's size before the turn.
  if (obj->rotation == 90 || obj->rotation == 270) std::swap(bw, bh);
  // Works on the copy, so the stored hitBox stays in unturned coordinates for the next call.
  TurnRect(box, bw, bh, obj->rotation);
  int32_t page[8] = {0};
  PageRectOnScreen(obj, page);
  // The page's place on the screen is added, and the right and bottom edges become width and
  // height.
  rect[0] = page[0] + box[0];
  rect[1] = page[1] + box[1];
  rect[2] = box[2] - box[0];
  rect[3] = box[3] - box[1];
  return 1;
}
