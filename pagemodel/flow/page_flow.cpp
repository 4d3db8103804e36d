/*
 * Turns a page into a single column in two passes over one shared state. The first pass moves the
 * records worth keeping into a new list, joining short text and adding a block for each filled
 * grid cell; what it leaves behind is deleted. The list is then swapped into the page, and the
 * second pass walks it from the top, placing records at a running y. Positions are in twips but
 * text is measured in pixels, so resolution and zoom must be settled first. Finally the page, its
 * grid and the grid view are sized from the result.
 */
#include "pagemodel/flow/page_flow.h"

#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/flow/flow_records.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "runtime/base/numbers.h"
#include "runtime/text/string_format.h"

namespace {

constexpr int32_t kFlowTop = 90;            // twips above the first record
constexpr int32_t kFlowMargin = 3;          // pixels around the column
constexpr uint32_t kJoinBelowChars = 20;    // a shorter block joins the next one
constexpr uint32_t kLineJoinMaxChars = 19;
constexpr uint32_t kWrapFlags = 0x2401;     // word wrap, as the text layout draws
constexpr uint16_t kPlainSourceSize = 240;  // twips, open mode 2
constexpr int32_t kPlainSourceMode = 2;
constexpr int16_t kShapePictureFrame = 75;
constexpr int16_t kShapePicture = 211;
constexpr uint16_t kNoBreakSpace = 0x00A0;
constexpr uint16_t kDefaultCellExtent = 255;  // a grid's own default size
constexpr int32_t kFieldMax = 0xFFFF;         // record width and height fields

// The placing functions read y as the top of their record and then add its height, so the order of
// the calls is the order on the page.
struct Flow {
  PageModelDocument* doc;
  PageModelPage* page;
  FlowView* fv;
  int32_t dpi, zoom;
  int32_t viewWidth, viewHeight;  // pixels
  int32_t margin;                 // twips
  int32_t y;                      // running y, twips
};

int32_t ToTwips(const Flow& f, int32_t pixels) { return ScreenToDocUnits(pixels, f.dpi, f.zoom); }
int32_t ToPixels(const Flow& f, int32_t twips) { return TwipsToScreen(twips, f.dpi, f.zoom); }
// Saturates instead of wrapping: -5 gives 0 and 70000 gives 65535.
uint16_t Field(int32_t v) { return uint16_t(v < 0 ? 0 : (v > kFieldMax ? kFieldMax : v)); }

bool PicturesShown(const FlowView* fv) { return !(fv->viewFlags & kViewFlagPicturesHidden); }

// The cast is unchecked, so a caller must have seen kTagShape first.
bool IsKeptShape(const PageRecord* rec) {
  auto* s = static_cast<const ShapeRecord*>(rec);
  return s->shapeType == kShapePictureFrame || s->shapeType == kShapePicture;
}

bool HasRuns(TextBlockRecord* b) {
  for (TextRun* r : b->runs)
    if (r) return true;
  return false;
}

bool HasItems(TextLineRecord* l) {
  for (TextLineItem* i : l->items)
    if (i) return true;
  return false;
}

// An upper bound for the new list: a record takes at most one slot and a grid one more for each
// filled cell, so 5 records with one grid of 12 filled cells give 17. Joined and dropped records
// leave slots over, which are cut off later.
uint32_t FlowCapacity(PageModelPage* page) {
  uint64_t n = page->records.Count();
  for (PageRecord* rec : page->records)
    if (rec && rec->Tag() == kTagGrid) n += GridNonEmptyCellCount(static_cast<GridRecord*>(rec));
  return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(n);
}

bool JoinsBlock(TextBlockRecord* last, TextBlockRecord* b) {
  if (!last->spans.Empty() || !b->spans.Empty() || last->linkIndex != b->linkIndex) return false;
  // Pieces of the same link join at any length. Unlinked text joins only while the block above is
  // short: 12 characters that take in 9 more become 22 with the space, so the next block starts
  // its own paragraph.
  if (last->linkIndex != -1) return true;
  return TextBlockCharCount(last) < kJoinBelowChars && !TextBlockEndsWithNbsp(last);
}

// Moves the page's records into out in their new order; a record moved (or
// joined into another) leaves a null behind. Returns the new count.
uint32_t FlowRecords(Flow& f, PmArray<PageRecord*>* out, int32_t* gridIndex) {
  PmArray<PageRecord*>& records = f.page->records;
  uint32_t a = 0;
  // Only a grid clears this. Pictures, notes and dropped records leave it, so text after them can
  // still join the text before.
  PageRecord* last = nullptr;  // the text record the next one may join
  for (uint32_t i = 0; i < records.Count(); ++i) {
    PageRecord* rec = records[i];
    if (!rec || a >= out->Count()) continue;
    switch (rec->Tag()) {
      case kTagTextBlock: {
        auto* b = static_cast<TextBlockRecord*>(rec);
        if (last && last->Tag() == kTagTextBlock && JoinsBlock(static_cast<TextBlockRecord*>(last), b)) {
          // Emptied before the join deletes b; otherwise the caller's cleanup would delete it a
          // second time.
          records[i] = nullptr;
          TextBlockJoin(static_cast<TextBlockRecord*>(last), b);
          continue;
        }
        // A block without runs stays in the old list and is deleted with it.
        if (!HasRuns(b)) continue;
        // Flattening a kept block at once means that later blocks join a single run and that the
        // layout finds all the text in entry 0.
        TextBlockFlattenRuns(b);
        last = b;
        break;
      }
      case kTagTextLine: {
        auto* l = static_cast<TextLineRecord*>(rec);
        if (last && last->Tag() == kTagTextLine &&
            TextLineCharCount(static_cast<TextLineRecord*>(last)) <= kLineJoinMaxChars) {
          records[i] = nullptr;
          TextLineJoin(static_cast<TextLineRecord*>(last), l);
          continue;
        }
        if (!HasItems(l)) continue;
        TextLineFlattenItems(l);
        last = l;
        break;
      }
      case kTagImage:
      case kTagSharedPicture:
        if (!PicturesShown(f.fv)) continue;
        break;
      case kTagShape:
        if (!PicturesShown(f.fv) || !IsKeptShape(rec)) continue;
        break;
      case kTagTextNote:
        break;
      case kTagGrid:
        // The page knows its grid by position, so the old index is translated while a is still the
        // grid's new slot.
        if (int32_t(i) == f.page->gridIndex) *gridIndex = int32_t(a);
        (*out)[a++] = rec;
        records[i] = nullptr;
        // The new blocks hold copies of the cell text and follow the grid, which itself stays in
        // the list.
        a = GridCellsToTextBlocks(f.doc, static_cast<GridRecord*>(rec), out, a);
        last = nullptr;  // a cell's text is not the paragraph of what follows
        continue;
      default:
        continue;
    }
    (*out)[a++] = rec;
    // The null tells the caller's cleanup that this record has moved.
    records[i] = nullptr;
  }
  return a;
}

// The first run's characters without no-break spaces, trimmed.
void FlowText(const PmArray<uint16_t>& chars, EngineString* text) {
  PmArray<uint16_t> kept;
  // Stays 0 if the buffer cannot be allocated; the text is then empty and the callers skip the
  // record. The run itself keeps its no-break spaces, since this copy only serves measuring.
  uint32_t n = 0;
  if (kept.Resize(chars.Count()))
    for (uint16_t u : chars)
      if (u != kNoBreakSpace) kept[n++] = u;
  EngineString raw;
  PmStrInit(&raw);
  PmStrAssignUnits(&raw, kept.Data(), n);
  StrTrim(&raw, text);
  PmStrDrop(&raw);
}

// The style the reader added last; null when the document has none.
const TextStyleRecord* LastStyle(PageModelDocument* doc, uint16_t* index) {
  uint32_t n = DocTextStyleCount(doc);
  // The index is left alone here, so callers put the present style index in it beforehand.
  if (n == 0) return nullptr;
  *index = uint16_t(n - 1 < 0xFFFF ? n - 1 : 0xFFFF);
  return DocTextStyleAt(doc, n - 1);
}

int32_t StyleSizePixels(const Flow& f, const TextStyleRecord* style) {
  // Open mode 2 overrides the style's size, and a missing style falls back to the same 240 twips,
  // which is 12 points.
  uint16_t twips = f.fv->openSourceMode == kPlainSourceMode ? kPlainSourceSize : (style ? style->size : kPlainSourceSize);
  int32_t px = ToPixels(f, twips);
  return px > 0 ? px : 1;
}

void FlowTextBlock(Flow& f, TextBlockRecord* b) {
  // Composed before measuring, because it changes how many characters the run has.
  TextBlockComposeTones(b);
  TextRun* run = b->runs.Count() ? b->runs[0] : nullptr;
  if (!run) return;
  EngineString text;
  FlowText(run->chars, &text);
  // Text that is empty after trimming takes no height: the record stays in the list with the
  // position it had, and y does not move.
  if (PmStrLength(&text) == 0) {
    StrReleaseHandle(&text);
    return;
  }
  uint16_t styleIndex = run->styleIndex;
  const TextStyleRecord* style = LastStyle(f.doc, &styleIndex);
  run->styleIndex = styleIndex;
  b->alignment = 0;
  int32_t size = StyleSizePixels(f, style);
  // A third is added between lines, in whole pixels: size 16 gives 16 + 5 = 21.
  int32_t lineHeight = size + size / 3;
  if (f.doc->info.sourceKind == kSourceSheet)
    if (GridRecord* grid = PageGetGrid(f.page, f.doc))
      if (grid->defaultRowHeight > 0) lineHeight = ToPixels(f, grid->defaultRowHeight);
  // Stands when there is no canvas or when the count comes back below 2.
  int32_t lines = 1;
  if (Canvas* canvas = f.fv->view->canvas) {
    EngineRect rect{kFlowMargin, kFlowMargin, f.viewWidth - kFlowMargin, f.viewHeight - kFlowMargin};
    canvas->textScale = 1000;
    canvas->SelectFont(size, f.fv->openSourceMode == kPlainSourceMode, 0, 0, 0, 0);
    int32_t counted = canvas->CountWrappedLines(&rect, kWrapFlags, &text);
    if (counted > 1) lines = counted;
  }
  StrReleaseHandle(&text);
  b->x = f.margin;
  b->y = f.y;
  int32_t height = ToTwips(f, lineHeight * lines);
  b->height = Field(height);
  b->width = Field(ToTwips(f, f.viewWidth - 2 * kFlowMargin));
  // The running y takes the full height even where the stored field was capped at 65535, so the
  // next record still starts below a very tall block.
  f.y += height;
}

void FlowTextLine(Flow& f, TextLineRecord* l) {
  TextLineItem* item = l->items.Count() ? l->items[0] : nullptr;
  if (!item) return;
  EngineString text;
  FlowText(item->chars, &text);
  if (PmStrLength(&text) == 0) {
    StrReleaseHandle(&text);
    return;
  }
  uint16_t styleIndex = uint16_t(item->textStyleIndex);
  const TextStyleRecord* style = LastStyle(f.doc, &styleIndex);
  item->textStyleIndex = styleIndex;
  int32_t size = StyleSizePixels(f, style);
  int32_t width = 0;
  if (Canvas* canvas = f.fv->view->canvas) {
    canvas->SelectFont(size, 0, 0, 0, 0, 0);
    width = canvas->GetTextWidth(&text);
  }
  StrReleaseHandle(&text);
  // A screen narrower than its margins still holds one character a line.
  int32_t available = f.viewWidth - 2 * kFlowMargin;
  if (available < 1) available = 1;
  int32_t height = size + size / 3;
  // Estimates the lines from the unwrapped width: 500 pixels in a column of 200 give 500 / 200 + 1
  // = 3, so a height of 21 becomes 63. A width of exactly 200 stays at one line.
  if (width > available) height *= width / available + 1;
  l->x = f.margin;
  l->y = f.y;
  int32_t twips = ToTwips(f, height);
  l->height = Field(twips);
  l->width = Field(ToTwips(f, available));
  f.y += twips;
}

void FlowPicture(Flow& f, PageRecord* rec, int32_t width, int32_t height, int32_t* newWidth, int32_t* newHeight) {
  int32_t available = ToTwips(f, f.viewWidth) - 2 * f.margin;
  if (available < 1) available = 1;
  // Pictures are only ever shrunk; a narrower one keeps its size.
  if (width > available) {
    // Keeps the proportions: 6000 by 4000 with 3000 available becomes 3000 by 2000. The product
    // needs 64 bits, and width cannot be 0 here because it exceeds available.
    height = int32_t(int64_t(available) * height / width);
    width = available;
  }
  rec->x = f.margin;
  rec->y = f.y;
  *newWidth = width;
  *newHeight = height;
  f.y += height;
}

void FlowLayout(Flow& f) {
  // Entries are used without a null check, which holds because the first pass fills the list
  // without gaps and the list is cut to that count.
  for (PageRecord* rec : f.page->records) {
    switch (rec->Tag()) {
      case kTagTextBlock: FlowTextBlock(f, static_cast<TextBlockRecord*>(rec)); break;
      case kTagTextLine: FlowTextLine(f, static_cast<TextLineRecord*>(rec)); break;
      case kTagImage:
      case kTagSharedPicture: {
        int32_t w, h;
        FlowPicture(f, rec, rec->width, rec->height, &w, &h);
        rec->width = Field(w);
        rec->height = Field(h);
        break;
      }
      case kTagShape: {
        auto* s = static_cast<ShapeRecord*>(rec);
        if (!IsKeptShape(rec)) break;
        int32_t w, h;
        // Shapes are scaled from their full size, and the capped width and height fields are
        // derived from the result.
        FlowPicture(f, rec, s->fullWidth, s->fullHeight, &w, &h);
        s->fullWidth = w;
        s->fullHeight = h;
        s->width = Field(w);
        s->height = Field(h);
        break;
      }
      // A note gets a position but adds no height, so the next record starts at the same y.
      case kTagTextNote:
        rec->x = f.margin;
        rec->y = f.y;
        break;
      default:
        break;
    }
  }
}

}  // namespace

void PageMergeTextBlocks(PageModelDocument* doc, PageModelPage* page, FlowView* fv) {
  if (!doc || !page || !fv || !fv->view) return;
  PmArray<PageRecord*> flowed;
  // The allocation comes before any change, so a failure leaves the page as it was.
  if (!flowed.Resize(FlowCapacity(page))) return;
  Flow f{doc, page, fv, fv->view->dpiX, fv->view->zoom, 0, 0, 0, kFlowTop};
  // Both values feed the unit conversions, including the margin below, so they are replaced before
  // their first use.
  if (f.zoom <= 0) f.zoom = 100;
  if (f.dpi <= 0) f.dpi = 96;
  bool turned = fv->rotation == 90 || fv->rotation == 270;
  f.viewWidth = turned ? fv->screenHeight : fv->screenWidth;
  f.viewHeight = turned ? fv->screenWidth : fv->screenHeight;
  f.margin = ToTwips(f, kFlowMargin);

  int32_t gridIndex = -1;
  uint32_t count = FlowRecords(f, &flowed, &gridIndex);
  // Moved and joined records have left nulls, so this deletes just the dropped ones.
  for (PageRecord*& rec : page->records) {
    delete rec;
    rec = nullptr;
  }
  flowed.Resize(count);
  // The layout walks the page's own list, so the swap must come before it.
  page->records.Swap(flowed);
  page->gridIndex = gridIndex;
  FlowLayout(f);

  int32_t width = ToTwips(f, f.viewWidth);
  int32_t height = ToTwips(f, f.viewHeight);
  int32_t content = f.y + ToTwips(f, kFlowMargin);
  // A page with little content is still as high as the screen.
  if (content > height) height = content;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  page->header.width = uint32_t(width);
  page->header.height = uint32_t(height);
  if (GridRecord* grid = PageGetGrid(page, doc)) {
    if (SourceHasGrid(doc->info.sourceKind)) {
      // Counted in default cells; a file may set a default size of 0.
      uint32_t column = grid->defaultColumnWidth ? grid->defaultColumnWidth : kDefaultCellExtent;
      uint32_t row = grid->defaultRowHeight ? grid->defaultRowHeight : kDefaultCellExtent;
      // The extent turns from twips into cells here: 9000 at a column width of 1000 gives 10, the
      // extra one covering any remainder.
      page->header.width = page->header.width / column + 1;
      page->header.height = page->header.height / row + 1;
    }
    // These fields hold cell counts when the source has a grid and twips otherwise.
    grid->width = Field(int32_t(page->header.width > uint32_t(kFieldMax) ? kFieldMax : page->header.width));
    grid->height = Field(int32_t(page->header.height > uint32_t(kFieldMax) ? kFieldMax : page->header.height));
  }
  if (fv->gridView) {
    // Taken after the division above, so a source with a grid reports rows and columns rather than
    // twips.
    fv->gridRows = int32_t(page->header.height);
    fv->gridCols = int32_t(page->header.width);
  }
}
