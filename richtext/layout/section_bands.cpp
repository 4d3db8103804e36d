// Bands of columns for sections that change the number of columns part way
// down a page.
#include "richtext/layout/section_bands.h"

#include <algorithm>

#include "richtext/engine/doc_engine.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/layout_pages.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/page/page_setup.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/containers/byte_buffer.h"

namespace {

// A line of 12 points at 115 %.
constexpr int32_t kLine = 276;
// Balanced columns keep two lines more than an even share of their text:
// lines move whole, and keep rules may move two at once.
constexpr int32_t kBalanceSlack = 2 * kLine;
// A band below another has room for a line at least.
constexpr int32_t kLeastBandRoom = kLine;

int64_t BandTop(const PageSetup& s, int32_t band) {
  int64_t top = s.topMargin;
  for (int32_t i = 0; i < band; i++) top += int64_t(s.bandHeight[i]) + s.bandGap[i];
  return top;
}

// The band whose columns start at frame's top, or -1.
int32_t BandOf(const PageSetup& s, const DocFrame* frame) {
  for (int32_t b = 0; b < s.BandCount(); b++)
    if (BandTop(s, b) == frame->rect.top) return b;
  return -1;
}

// The text of the band's columns: the lowest line as a page position and
// the heights of all its columns added up.
struct BandText {
  int64_t bottom;
  int64_t total;
};

BandText TextOfBand(DocPage* page, int32_t top) {
  BandText t = {top, 0};
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) {
    if (f->kind != kFrameColumn || f->rect.top != top) continue;
    DocNode* last = f->LastNode();
    if (!last || last->baseLine == kNotLaidOut) continue;
    const int64_t height = DocFrameNodeBottom(f, last);
    t.bottom = std::max<int64_t>(t.bottom, top + height);
    t.total += height;
  }
  return t;
}


// The pages between page and last whose text the layout took go, so that
// nothing stands blank between page and the text after it. The list's last
// page stays: the reader goes on there.
void DropEmptiedPages(DocEngine* engine, DocPage* page, DocPage* last, uint32_t onlyFlag) {
  DocPageList* list = page->owner;
  if (!list || last->owner != list) return;
  const int32_t stop = last->pageNumber - 1;
  for (int32_t n = stop; n > page->pageNumber; n--) {
    DocPage* gone = list->PageAt(n);
    if (!gone || n == list->PageCount() || !gone->IsEmpty(0)) continue;
    if (onlyFlag && !(gone->pageFlags & onlyFlag)) continue;
    DynArray ids;
    ids.Init();
    DocEngineCollectAnchors(engine, gone->marginFrames, &ids);
    DocEngineReleaseAnchoredFrames(engine, &ids);
    ids.Destroy();
    list->RemoveAt(n, 1, 1);
  }
}

}  // namespace

void DocEngineDropSparePages(DocEngine* engine, DocPage* page, DocPage* later) {
  if (!engine || !page || !later || later->pageNumber <= page->pageNumber + 1) return;
  DropEmptiedPages(engine, page, later, kPageSpareSection);
}

bool DocPageContinuedBy(const DocPage* page, const DocPage* following) {
  if (!page || !following || following == page || !(following->pageFlags & kPageContinuesSection)) return false;
  DocPageList* list = page->owner;
  if (!list || following->owner != list || following->pageNumber <= page->pageNumber) return false;
  // Pages between them whose text the layout took are passed over.
  for (int32_t n = page->pageNumber + 1; n < following->pageNumber; n++) {
    DocPage* between = list->PageAt(n);
    if (!between || between->FirstNode()) return false;
  }
  return true;
}

bool DocFrameInLaterBand(const DocFrame* frame, const DocFrame* other) {
  return frame && other && frame != other && frame->kind == kFrameColumn && other->kind == kFrameColumn &&
         frame->page && other->page == frame->page && !frame->vertical && other->rect.top >= frame->rect.bottom;
}

int DocEngineStartSectionBand(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* next) {
  DocFrame* from = next ? next->Frame() : nullptr;
  DocPage* marked = from ? from->page : nullptr;
  if (!engine || !page || !frame || !marked || marked == page || page->setup.vertical) return 0;
  if (!DocPageContinuedBy(page, marked) || marked->flowFrames->First() != from || from->FirstNode() != next) return 0;
  // The pages between, emptied by the layout, go: without room here the
  // section starts on its page, right after this one.
  DropEmptiedPages(engine, page, marked, 0);
  PageSetup& s = page->setup;
  const PageSetup& columns = marked->setup;
  const int32_t band = BandOf(s, frame);
  if (band < 0 || band != s.BandCount() - 1 || band + 1 >= kPageBands || columns.BandCount() != 1) return 0;
  const int64_t top = BandTop(s, band);
  const int64_t textBottom = top + s.bandHeight[band];
  const BandText text = TextOfBand(page, int32_t(top));
  int64_t y = text.bottom;
  if (y + kLeastBandRoom > textBottom) return 0;
  // Several columns are balanced: each as tall as their text shared out,
  // and the slack. Text that
  // fills only the first column is laid out again over all of them.
  const int32_t columnCount = s.ColumnCount(band);
  DocFrame* firstColumn = nullptr;
  bool onlyFirst = true;
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) {
    if (f->kind != kFrameColumn || f->rect.top != int32_t(top)) continue;
    if (!firstColumn)
      firstColumn = f;
    else if (f->FirstNode())
      onlyFirst = false;
  }
  bool balance = false;
  if (columnCount > 1 && onlyFirst && firstColumn) {
    const int64_t balanced = top + (text.total + columnCount - 1) / columnCount + kBalanceSlack;
    if (balanced < y) {
      y = balanced;
      balance = true;
    }
  }
  const int32_t below = band + 1;
  s.bandHeight[band] = int32_t(y - top);
  s.bandGap[band] = 0;
  s.bandHeight[below] = int32_t(textBottom - y);
  s.bandGap[below] = 0;
  s.bandColumns[below] = columns.bandColumns[0];
  int32_t order = 0;
  for (int32_t b = 0; b <= band; b++) order += s.ColumnCount(b);
  for (int32_t c = 0; c < kBandColumns; c++) {
    s.columnWidth[below][c] = columns.columnWidth[0][c];
    s.columnGap[below][c] = columns.columnGap[0][c];
    s.columnOrder[below][c] = c < columns.bandColumns[0] ? uint8_t(order + c + 1) : 0;
  }
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f))
    if (f->kind == kFrameColumn && f->rect.top == int32_t(top))
      f->SetRect(f->rect.left, f->rect.top, f->rect.right, int32_t(y), 0);
  EngineRect rects[kPageColumnSlots];
  s.ColumnRects(rects);
  DocFrame* first = nullptr;
  for (int32_t c = 0; c < s.ColumnCount(below); c++) {
    DocFrame* f = page->NewColumnFrame(rects[below * kBandColumns + c], s.vertical);
    if (!f) break;
    f->id = engine->NextFrameId();
    f->sourceId = page->pageNumber;
    page->flowFrames->Append(f);
    if (!first) first = f;
  }
  if (!first) return 0;
  // The marked page keeps its (empty) columns: text that runs on past this
  // page flows into them, in the same section's columns.
  marked->pageFlags = (marked->pageFlags & ~kPageContinuesSection) | kPageSpareSection;
  DocNodeMoveToFrame(next, first);
  if (balance) {
    // The first column's lines below the band's new bottom go on in the
    // next column, laid out again up to the band's last line.
    DocNode* last = firstColumn->LastNode();
    DocNode* below = nullptr;
    for (DocNode* n = firstColumn->FirstNode(); n && !below; n = n->owner->Next(n))
      if (n->baseLine != kNotLaidOut && int64_t(firstColumn->rect.top) + n->baseLine + n->extraDepth > y) below = n;
    DocFrame* second = page->flowFrames->Next(firstColumn);
    if (below && last && second && second->kind == kFrameColumn && second->rect.top == int32_t(top)) {
      DocNodeMoveToFrame(below, second);
      DocEngineLayoutRange(engine, below, last);
    }
  }
  return 1;
}
