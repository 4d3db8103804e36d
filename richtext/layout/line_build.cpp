// Line building: binding the record to a node, measuring its cells, the
// line's top and bottom limit, the wrapping objects beside it, and finding
// vertical room for the line.
#include "richtext/layout/line_build.h"

#include <initializer_list>

#include "richtext/arrange/wrap_areas.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/labels.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/node_split.h"
#include "richtext/ops/paragraph.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/table/table_notes.h"
#include "richtext/table/table_parts.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint16_t kTab = 9;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kLineBreak = 11;
constexpr uint16_t kFormFeed = 12;
constexpr uint16_t kSpace = 32;
constexpr uint16_t kComma = ',';
constexpr uint16_t kFullStop = '.';
// Either bit puts an object in line. Tests use the mask as a whole, so a frame with just one of
// the two bits set counts too.
constexpr uint32_t kInlineBits = 0x300;
constexpr uint32_t kEngineTablesAsObjects = 0x8000000;

// Looks at the first cell alone, because Measure uses the answer to decide whether a negative
// start may stand. An empty node, a missing frame or an engine that treats tables as objects gives
// false, and the indent is then raised to 0.
bool StartsWithInlineTable(DocEngine* engine, const DocNode* node) {
  const DocCell* c = node->CellCount() > 0 ? node->CellAt(0) : nullptr;
  if (!c || DocCellKind(c) != kCellAnchor || (engine->flags & kEngineTablesAsObjects)) return false;
  const DocFrame* f = DocCellAnchorFrame(c, engine);
  return f && f->kind == kFrameTable && (f->flags & kInlineBits);
}
// The two masks answer different questions about an object out of line: these bits let its height
// deepen its own line in MeasureCells, while kWrapModeBits makes CheckWrapObjects consider it as
// an obstacle to text.
constexpr uint32_t kObjectWrapBits = 0xC0;
constexpr uint32_t kWrapModeBits = 0x30;
constexpr uint8_t kGeneratedText = kTextPageField | kTextZeroWidthField;
constexpr uint16_t kKeepOnGrid = 0x1;
constexpr int32_t kWordWrapTouch = 23;   // an own object ending this far below the top does not wrap
constexpr double kGridFitShare = 0.8;    // share of a gridded line that must fit a Word page column
// A line moves down at most this often looking for a free span (100,000
// twips, far below any page), so that a frame of absurd height cannot keep
// the search going.
constexpr int32_t kMaxStepsDown = 1000;

bool IsWebKind(const DocEngine* engine) { return engine->documentKind == 1 || engine->documentKind == 14; }
bool IsWord(const DocEngine* engine) { return engine->flags & kEngineWordDocument; }

// Adding 0.5 before the cut rounds a positive share to the nearest unit: 10 percent of 128 is
// 12.8, plus 0.5 is 13.3, which gives 13.
int32_t Percent(int32_t value, int32_t advance) {
  return TruncDoubleToInt32(double(float(value) * float(advance)) * 0.01 + 0.5);
}

// Asks the format entry, not the cell, so MeasureCells can test the format it already holds for a
// run of cells.
bool IsTextFormat(const CharFormat* f) {
  return f->kind == kCellText || (f->kind == kCellSpecial && (f->subKind & kSpecialCountsAsText));
}

bool IsBreakOnly(const DocNode* node) {
  if (node->CellCount() != 1) return false;
  const DocCell* c = node->FirstCell();
  return DocCellIsColumnBreak(c) || DocCellIsPageBreak(c);
}

bool InMergeChain(const DocFrame* frame) {
  return frame->kind == kFrameCell && frame->cell &&
         (frame->cell->mergeState == kMergeStart || frame->cell->mergeState == kMergeContinue);
}

// In these frames the line extra and the space after a paragraph must fit above the limit along
// with the text. Elsewhere they may run past it.
bool SpacedFrameKind(uint8_t kind) {
  return kind == kFrameCell || kind == kFrameNoteArea || kind == kFrameHeader || kind == kFrameFooter;
}

}  // namespace

int IsRightToLeftChar(uint16_t code) { return code >= 0x0590 && code <= 0x06FF; }

// A null or empty node gives 0, and so does a line closed by a line break: just a line feed
// counted as text ends the paragraph.
int LineEndsParagraph(const DocNode* node) {
  const DocCell* last = node ? node->LastCell() : nullptr;
  return last && last->code == kLineFeed && DocCellCountsAsText(last);
}

namespace {

// The order here is also the slot order in the metrics' scratch store. Init and Destroy both go
// through this list, so each buffer returns to the slot it came from.
void LineArrays(LineLayout* line, DynArray* out[kLineScratchArrays]) {
  DynArray* arrays[kLineScratchArrays] = {&line->cellAdvances, &line->cellExtras, &line->cellHeights,
                                          &line->cellPositions, &line->objectCells, &line->spaceCells};
  for (int32_t i = 0; i < kLineScratchArrays; i++) out[i] = arrays[i];
}

}  // namespace

void LineLayout::Init() {
  DynArray* arrays[kLineScratchArrays];
  LineArrays(this, arrays);
  lender = nullptr;
  // One line at a time borrows the metrics' arrays (a nested layout makes
  // its own).
  if (g_LayoutMetrics && !g_LayoutMetrics->lineScratchLent) {
    lender = g_LayoutMetrics;
    lender->lineScratchLent = 1;
    for (int32_t i = 0; i < kLineScratchArrays; i++) {
      // The slot is emptied once its block is handed over, so a block has one owner at a time. A
      // slot without a block is initialised first, so there is something to lend.
      DynArray& kept = lender->lineScratch[i];
      if (!kept.block) kept.Init();
      arrays[i]->block = kept.block;
      kept.block = nullptr;
    }
  } else {
    for (DynArray* a : arrays) a->Init();
  }
  Reset();
}

// Clears the line's state but leaves the arrays and the lender alone, so the loan made in Init
// lasts until Destroy.
void LineLayout::Reset() {
  engine = nullptr;
  selection = nullptr;
  page = nullptr;
  frame = nullptr;
  node = nullptr;
  nextNode = nullptr;
  nodeList = nullptr;
  cells = nullptr;
  charFormats = nullptr;
  paraFormat = nullptr;
  indent = width = y = limit = textHeight = extraDepth = 0;
  vertical = wrapState = 0;
  minHeight = maxHeight = maxObjectHeight = 0;
  spanCount = spanIndex = 0;
  oldBaseY = oldHeight = oldCellCount = nextCellCount = 0;
  firstNoteId = lastNoteId = oldFirstNoteId = oldLastNoteId = 0;
  noteAnchorBottom = 0;
  hasTable = 0;
  // Permits one attempt at splitting an in-line table. FitVertically clears it before trying,
  // which keeps its loop from repeating the same split.
  tableSplitAllowed = 1;
  nextHandled = 0;
  firstFrame = nullptr;
  firstBaseY = firstHeight = 0;
}

// Sets the used size to zero and keeps the storage for the next line.
void LineLayout::ClearCellLists() {
  if (objectCells.block) objectCells.block->used = 0;
  if (spaceCells.block) spaceCells.block->used = 0;
}

// On a loan the buffers go back, grown or not, after the slot's present content is released.
// Clearing the line's own pointers first keeps the closing loop from freeing what was just
// returned, and lineScratchLent drops last so that another line can borrow.
void LineLayout::Destroy() {
  DynArray* arrays[kLineScratchArrays];
  LineArrays(this, arrays);
  if (lender) {
    for (int32_t i = 0; i < kLineScratchArrays; i++) {
      lender->lineScratch[i].Destroy();
      lender->lineScratch[i].block = arrays[i]->block;
      arrays[i]->block = nullptr;
    }
    lender->lineScratchLent = 0;
    lender = nullptr;
  }
  for (DynArray* a : arrays) a->Destroy();
}

// Sizes are in bytes and an entry is two bytes wide: with three entries Size() is 6, the list
// grows to 8 and the new index lands at byte 6.
void LineLayout::AddObjectCell(int32_t index) {
  uint16_t v = uint16_t(index);
  int32_t at = objectCells.Size();
  objectCells.Resize(at + 2);
  *reinterpret_cast<uint16_t*>(objectCells.At(at)) = v;
}

void LineLayout::AddSpaceCell(int32_t index) {
  uint16_t v = uint16_t(index);
  int32_t at = spaceCells.Size();
  spaceCells.Resize(at + 2);
  *reinterpret_cast<uint16_t*>(spaceCells.At(at)) = v;
}

// Must succeed before Measure, which relies on the pointers and the frame rectangle set here. It
// returns 0 for a null argument, an empty node, a node that belongs to another list than the
// frame's, or a missing paragraph format.
int LineLayout::Begin(DocEngine* e, DocPage* p, DocFrame* f, DocNode* n) {
  if (!e || !p || !f || !n) return 0;
  engine = e;
  page = p;
  frame = f;
  node = n;
  selection = &e->cursor;
  nodeList = f->NodeList();
  cells = n->cells;
  if (!nodeList || !cells || n->CellCount() == 0 || n->owner != nodeList) return 0;
  DocNode* prev = nodeList->Prev(n);
  // A line's position follows from the line before it, so a node behind one that has not been laid
  // out is marked for reflow instead of being placed on a guess.
  if (prev && prev->baseLine == kNotLaidOut) {
    DocEngineMarkForReflow(e, f, n);
    return 0;
  }
  // Remembers where the frame's first line stood and how deep it was before this layout changes
  // it. Later lines of the same frame leave the values as they are.
  if (firstFrame != f) {
    firstFrame = f;
    firstBaseY = n->baseLine;
    firstHeight = n->textHeight + n->extraDepth;
  }
  charFormats = &e->charFormats;
  DocNodeApplyListSpacing(n, e);
  paraFormat = FormatTableAt(&e->paraFormats, n->paraFormat);
  if (!paraFormat) return 0;
  frameRect = f->rect;
  // A rectangle with swapped edges is put in order and written back to the frame, so the frame and
  // this line work from the same edges.
  if (frameRect.right < frameRect.left || frameRect.bottom < frameRect.top) {
    RectNormalize(&frameRect);
    f->rect = frameRect;
  }
  vertical = f->vertical;
  return 1;
}

// The order matters: the indent and width come before the cells, which stop at the width, and y is
// final before CheckWrapObjects, which compares object bottoms with it. A zero width marks the
// node for reflow and returns 0.
int LineLayout::Measure() {
  int32_t start = 0, w = 0;
  if (!DocEngineLineIndents(engine, frame, node, &start, &w)) return 0;
  if (w == 0) {
    DocEngineMarkForReflow(engine, frame, node);
    return 0;
  }
  // Only a line that starts with an in-line table may start left of the
  // frame's text edge: a table whose first cell boundary lies in the margin
  // hangs there, so that the cells' margins line their text up with the
  // text around the table.
  indent = start < 0 && !StartsWithInlineTable(engine, node) ? 0 : start;
  width = w;
  y = StartY();
  if (!MeasureCells(0)) return 0;
  // The line of a continued table starts lower by the previous line's extra depth. This waits for
  // MeasureCells because hasTable is set there.
  if (hasTable) {
    DocNode* prev = nodeList->Prev(node);
    if (prev && DocEngineContinuedTable(engine, prev, node)) y = WrapAdd(y, prev->extraDepth);
  }
  CheckWrapObjects();
  limit = BottomLimit();
  return 1;
}

// Lines of a vertical frame advance from its right edge, so the right inset plays the part of the
// top one. In a column the header overlap replaces a smaller inset and is not added to it: inset
// 100 and overlap 250 give 250.
int32_t LineLayout::FirstLineTop() const {
  int32_t top = vertical ? frame->insets.right : frame->insets.top;
  if (frame->kind == kFrameColumn) {
    int32_t covered = DocPageHeaderOverlap(page, frame);
    if (covered > top) top = covered;
  }
  return top;
}

// The result is a distance from the frame's starting edge, not a page position. Space before is
// added here for the first node of the list; later nodes take their place from
// DocEngineNextBaseLine.
int32_t LineLayout::StartY() const {
  DocNode* prev = nodeList->Prev(node);
  if (prev) return DocEngineNextBaseLine(node);
  return SaturatingAdd(FirstLineTop(), paraFormat->spaceBefore);
}

int32_t LineLayout::BottomLimit() const {
  // The frame's extent is right minus left (bottom minus top), as its lines
  // count it, not the inclusive extent of a rectangle.
  int32_t extent = vertical ? WrapSub(frameRect.right, frameRect.left) : WrapSub(frameRect.bottom, frameRect.top);
  // Here the footer overlap is taken off in addition to the inset, unlike the header overlap at
  // the top: an extent of 1000, an inset of 100 and an overlap of 50 leave 850.
  int32_t bottom = WrapSub(extent, vertical ? frame->insets.left : frame->insets.bottom);
  if (frame->kind == kFrameColumn) {
    int32_t covered = DocPageFooterOverlap(page, frame);
    if (covered > 0) bottom = WrapSub(bottom, covered);
  }
  return bottom < 0 ? 0 : bottom;
}

// Fills advances, extras and heights from cell start on. With start above 0 the earlier entries,
// the height extremes and the positions must still be valid, since they are carried on. Starting
// at the count of a filled node succeeds without work. A failed resize or an anchor without a
// frame returns 0.
int LineLayout::MeasureCells(int32_t start) {
  int32_t count = node->CellCount();
  if (count <= 0 || start < 0 || start >= count) return count > 0 && start == count;
  int32_t bytes = (count + 1) * int32_t(sizeof(int32_t));
  for (DynArray* a : {&cellAdvances, &cellExtras, &cellHeights, &cellPositions})
    if (!a->Resize(bytes)) return 0;
  int32_t* adv = Advances();
  int32_t* ext = Extras();
  int32_t* hgt = Heights();
  int32_t* pos = Positions();

  int64_t used = 0;
  bool leading = false;
  if (start > 0) {
    used = int64_t(pos[start]) - indent;
  } else {
    hasTable = 0;
    minHeight = maxHeight = maxObjectHeight = 0;
    // Spaces that open a line take no width if the line continues a paragraph that simply ran on
    // from the previous line. After a paragraph end, a line feed or a line break they keep their
    // width.
    DocNode* prev = node->PrevInFlow();
    if (prev && !(prev->flags & kNodeEndsParagraph)) {
      const DocCell* last = prev->LastCell();
      leading = !last || (last->code != kLineFeed && last->code != kLineBreak);
    }
  }
  const uint32_t engineFlags = engine->flags;
  const bool word = engineFlags & kEngineWordDocument;
  int32_t cachedIndex = -1;
  const CharFormat* format = nullptr;
  for (int32_t i = start; i < count; i++) {
    DocCell* cell = node->cells->CellAt(i);
    if (cell->format != cachedIndex) {
      cachedIndex = cell->format;
      format = FormatTableAt(charFormats, cachedIndex);
    }
    const int32_t size = format->eastAsianSize;
    const int32_t ls = format->letterSpacing;
    int32_t advance = 0, extra = 0, height = 0;
    bool endsLine = false;
    if (IsTextFormat(format)) {
      uint16_t code = cell->code;
      // Blanks take the smallest height met so far, so a space set in a large size does not raise
      // the line: after text of 200, a space of size 400 counts as 200. Before any height is known
      // it uses its own size.
      if (code == kSpace || code == kTab)
        height = minHeight > 0 ? minHeight : size;
      else if (code == kLineFeed || code == kLineBreak)
        height = minHeight > 1 ? minHeight : size;
      else
        height = size;
      if (format->kind == kCellText && (format->subKind & kGeneratedText))
        advance = DocEngineFieldWidth(engine, format, cell);
      else
        advance = DocEngineCharWidthTwips(engine, format, code, cell, node->cells, i);
      // In vertical text the advance runs down the line and the height lies across it, so ordinary
      // characters swap the two. Blanks and line ends have rules of their own.
      if (vertical) {
        if (code == kTab || ((code == kLineFeed || code == kLineBreak) && maxHeight > 0 && i > 0)) {
          advance = height = 0;
        } else if (code == kFormFeed) {
          height = size;
          advance = width;
        } else if (code == kSpace) {
          advance = height = size / 2;
        } else {
          // The width is measured on the form the mark takes in vertical text, which depends on
          // the character before it.
          if (code == kComma || code == kFullStop) {
            const DocCell* before = node->cells->CellAt(i - 1);
            uint16_t shown = VerticalPunctuation(code, before ? before->code : 0);
            advance = DocEngineCharWidthTwips(engine, format, shown, nullptr, node->cells, i);
          }
          // Halving comes before the swap, so a script character is shorter along the line: size
          // 240 and width 100 become an advance of 120 and a height of 100.
          if (format->attributes & kAttrScriptBits) height /= 2;
          int32_t t = height;
          height = advance;
          advance = t;
        }
      }
      if (code == kLineFeed || code == kLineBreak) {
        endsLine = true;
      } else if (code == kSpace) {
        if (leading) {
          advance = 0;
        } else if (ls != 0) {
          // The cell's own letter spacing takes precedence, and the paragraph's space stretch
          // applies only where there is none. The two are never added together.
          extra = Percent(ls, advance);
        } else if (paraFormat->spaceStretch != 0) {
          extra = Percent(paraFormat->spaceStretch, advance);
        }
      } else {
        // Anything but a space ends the leading run, tabs included, so later spaces have width
        // again. Tabs get no letter spacing.
        leading = false;
        if (ls != 0 && code != kTab) extra = Percent(ls, advance);
      }
      if (height > maxHeight) maxHeight = height;
    } else if (format->kind == kCellAnchor) {
      leading = false;
      DocFrame* object = DocCellAnchorFrame(cell, engine);
      if (!object) return 0;
      bool inLine = object->flags & kInlineBits;
      int32_t w = object->Width(1, word), h = object->Height(1, word);
      if (vertical) {
        int32_t t = w;
        w = h;
        h = t;
      }
      // An in-line object acts like a large character with an advance and a height. One out of
      // line keeps an advance of 0, and its height is tracked apart from the text so that it can
      // become extra depth.
      if (inLine) {
        advance = w;
        height = h;
        if (height > maxHeight) maxHeight = height;
        if (object->kind == kFrameTable) hasTable = 1;
      } else if (object->flags & kObjectWrapBits) {
        // Out of line it takes no room; its height may reach below the text.
        height = h;
        if (h > maxObjectHeight) maxObjectHeight = h;
      }
      if (ls != 0) extra = Percent(ls, advance);
      // CheckWrapObjects passes over nodes without this flag, so an anchor has to set it here
      // before that scan.
      node->flags |= kNodeHoldsAnchor;
    } else if (format->kind == kCellNote && format->subKind != 0) {
      leading = false;
      advance = DocEngineCellWidth(engine, cell, vertical, node->cells, i);
      if (ls != 0) extra = Percent(ls, advance);
      height = size;
      if (height > maxHeight) maxHeight = height;
    } else {
      leading = false;
    }
    adv[i] = advance;
    ext[i] = extra;
    hgt[i] = height;
    if (height > 0 && (minHeight == 0 || height < minHeight)) minHeight = height;
    used += int64_t(advance) + extra;
    // The cell that crosses the width keeps its measures and those after it are zeroed. With a
    // width of 1000 and cells of 300 the sum reaches 1200 at the fourth cell, and the fifth onward
    // hold 0.
    if (used > width) {
      for (int32_t j = i + 1; j < count; j++) adv[j] = ext[j] = hgt[j] = 0;
      break;
    }
    if (endsLine) {
      // Whatever follows a line end moves out of this node, so that the line end is its last cell.
      // The count read earlier no longer holds after the split, hence the break.
      if (i < count - 1) DocNodeSplitInto(node, i + 1, nullptr, engine);
      break;
    }
  }
  // A line holding just its line end still needs a width and a height, or an empty paragraph would
  // take no room.
  if (node->CellCount() == 1) {
    const DocCell* only = node->FirstCell();
    if (only->code == kLineFeed || only->code == kLineBreak) {
      if (adv[0] == 0) adv[0] = 1;
      if (hgt[0] == 0) {
        int32_t size = FormatTableAt(charFormats, only->format)->eastAsianSize;
        hgt[0] = size != 0 ? size : 1;
        if (minHeight == 0 || hgt[0] < minHeight) minHeight = hgt[0];
        if (hgt[0] > maxHeight) maxHeight = hgt[0];
      }
    }
  }
  if (minHeight == 0) minHeight = 1;
  if (maxHeight == 0) maxHeight = minHeight;
  textHeight = maxHeight;
  // Only the part of an object that reaches below the text counts: text of 240 beside an object of
  // 500 gives 260, and the two depths add up to 500 again.
  extraDepth = maxObjectHeight > maxHeight ? maxObjectHeight - maxHeight : 0;
  cells = node->cells;
  return 1;
}

// Run after a table split, when widths still hold but the table is shorter. It starts from the
// heights MeasureCells stored, asks the frame again for in-line tables only, and rebuilds the
// extremes and depths. Returns 0 if the heights were not measured or an anchor has no frame.
int LineLayout::RecomputeHeights() {
  int32_t count = node ? node->CellCount() : 0;
  if (count <= 0 || cellHeights.Size() < count * int32_t(sizeof(int32_t))) return 0;
  int32_t* hgt = Heights();
  hasTable = 0;
  minHeight = maxHeight = maxObjectHeight = 0;
  for (int32_t i = 0; i < count; i++) {
    DocCell* cell = node->CellAt(i);
    int32_t h = hgt[i];
    if (DocCellKind(cell) == kCellAnchor) {
      DocFrame* object = DocCellAnchorFrame(cell, engine);
      if (!object) return 0;
      bool inLine = object->flags & kInlineBits;
      if (inLine && object->kind == kFrameTable) {
        h = vertical ? object->Width(1, 0) : object->Height(1, 0);
        hgt[i] = h;
        hasTable = 1;
      }
      if (!inLine && (object->flags & kObjectWrapBits)) {
        if (h > maxObjectHeight) maxObjectHeight = h;
      } else if (h > maxHeight) {
        maxHeight = h;
      }
    } else if (h > maxHeight) {
      maxHeight = h;
    }
    if (h > 0 && (minHeight == 0 || h < minHeight)) minHeight = h;
  }
  if (minHeight == 0) minHeight = 1;
  if (maxHeight == 0) maxHeight = minHeight;
  textHeight = maxHeight;
  extraDepth = maxObjectHeight > maxHeight ? maxObjectHeight - maxHeight : 0;
  return 1;
}

// Sets a base state from the page's wrap areas, then adds kWrapObjectBeside as a bit when an
// anchored object reaches below the line's top. One such object settles it, since the state only
// tells FitVertically whether to ask for free spans.
void LineLayout::CheckWrapObjects() {
  wrapState = kWrapNone;
  if (frame->kind == kFrameColumn && !IsWebKind(engine)) {
    int32_t areas = page->wrapAreas ? WrapAreaCount(page->wrapAreas) : 0;
    if (areas > 0) {
      int32_t floating = 0;
      for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f))
        if (f->flags & kInlineBits) floating++;
      wrapState = floating < areas ? kWrapFewerFloating : kWrapAreasOnly;
    }
  }
  // A column may meet objects anchored in earlier columns of the page, so its scan starts at the
  // page's first node; other frames look at their own list. The scan ends with this node, so later
  // anchors have no effect.
  DocNode* from = frame->kind == kFrameColumn ? page->FirstNode() : nodeList->First();
  for (DocNode* n = from; n; n = n == node ? nullptr : n->NextInFlow()) {
    // The position of an anchored object is worked out from its node, so nodes not yet laid out
    // are left out. This node is let through although its own layout is under way.
    if (n != node && n->baseLine == kNotLaidOut) continue;
    if (!(n->flags & kNodeHoldsAnchor)) continue;
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* cell = n->CellAt(i);
      if (DocCellKind(cell) != kCellAnchor) continue;
      DocFrame* object = DocCellAnchorFrame(cell, engine);
      if (!object || (object->flags & kInlineBits) || !(object->flags & kWrapModeBits)) continue;
      EngineRect r;
      DocEngineAnchoredRect(engine, n, &r, object, 0);
      // Turns the object's far edge into the same measure as y: the distance from the frame's
      // right edge in vertical text, from its top otherwise.
      int64_t bottom = vertical ? int64_t(frameRect.right) - r.left : int64_t(r.bottom) - frameRect.top;
      if (n == node && IsWord(engine) && bottom == int64_t(y) + kWordWrapTouch) return;
      if (bottom <= y) continue;
      wrapState |= kWrapObjectBeside;
      return;
    }
  }
}

// In a vertical column the line runs along the frame's height, so a table higher than the frame
// cannot fit however far the line moves. Other frames give 0.
int LineLayout::TableTallerThanFrame() const {
  if (frame->kind != kFrameColumn || frame->vertical != 1 || !hasTable) return 0;
  int32_t frameHeight = WrapSub(frameRect.bottom, frameRect.top);
  for (int32_t i = 0; i < node->CellCount(); i++) {
    const DocCell* cell = node->CellAt(i);
    if (DocCellKind(cell) != kCellAnchor) continue;
    DocFrame* object = DocCellAnchorFrame(cell, engine);
    if (object && object->kind == kFrameTable && (object->flags & kInlineBits) && object->Height(0, 0) > frameHeight)
      return 1;
  }
  return 0;
}

namespace {

// Turns the line's own measures into page coordinates. In a vertical frame y counts leftward: a
// right edge of 5000, y of 300 and depth of 240 give a box from 4700 back to 4460.
void LineBox(const LineLayout& line, int32_t spacing, EngineRect* box) {
  const EngineRect& f = line.frameRect;
  int32_t depth = WrapAdd(WrapAdd(line.textHeight, line.extraDepth), spacing);
  if (line.vertical) {
    box->top = WrapAdd(f.top, line.indent);
    box->bottom = WrapAdd(box->top, line.width);
    box->right = WrapSub(f.right, line.y);
    box->left = WrapSub(box->right, depth);
  } else {
    box->left = WrapAdd(f.left, line.indent);
    box->top = WrapAdd(f.top, line.y);
    box->right = WrapAdd(box->left, line.width);
    box->bottom = WrapAdd(box->top, depth);
  }
}

void SingleSpan(const LineLayout& line, const EngineRect& box) {
  if (line.vertical)
    SpanSetSingle(box.top, box.bottom);
  else
    SpanSetSingle(box.left, box.right);
}

}  // namespace

// Needs the values Measure set. Each pass of the loop tries the line at y, and then places it,
// moves it down, or shortens a table and tries again. Leaving the loop means it was refused, and
// the code after it decides between moving on, placing it anyway and stopping.
int LineLayout::FitVertically() {
  if (y < 0) y = 0;
  if (int64_t(textHeight) + extraDepth < 1) textHeight = 1;
  const bool word = IsWord(engine);
  const bool noSpacing = engine->flags & kEngineNoParaSpacing;
  const bool breakOnly = IsBreakOnly(node);
  const bool mayOverflow = frame->flags & kFrameMayOverrun;
  const bool column = frame->kind == kFrameColumn;
  const bool chained = InMergeChain(frame);
  DocNode* prev = nodeList->Prev(node);
  int32_t advance = WrapAdd(extraDepth, textHeight);
  if (word && breakOnly) advance = 0;

  if (y >= limit && !mayOverflow) {
    if (word && breakOnly) {
      // Puts a lone break just inside the limit, so the limit test in the loop does not refuse it.
      y = limit - 1;
    } else if (column || chained) {
      if (prev) return kLineNoRoom;
      // The first line of a column whose space before reaches past the
      // column's end leaves the space out, as at the top of a page, so that
      // its text shows; only a column without room below its top takes the
      // line where it stands.
      const int32_t top = FirstLineTop();
      if (top < limit)
        y = top < 0 ? 0 : top;
      else
        limit = y;
    } else {
      DocEngineMarkForReflow(engine, frame, node);
      return kLineStop;
    }
  }

  const int32_t startY = y;
  spanIndex = 0;
  spanCount = 0;
  bool split = false;
  EngineRect box;
  for (int32_t steps = 0;; steps++) {
    // Set afresh on each pass, because a pass may leave text height and extra depth combined in
    // the node, and the line extra is worked out from the node.
    node->textHeight = textHeight;
    node->extraDepth = extraDepth;
    int32_t spacing = noSpacing ? 0 : ParaFormatLineExtra(paraFormat, node, 1);
    LineBox(*this, spacing, &box);
    if (y >= limit && !mayOverflow) break;
    if (wrapState == kWrapNone || wrapState == kWrapAreasOnly || (hasTable && !word && !noSpacing)) {
      SingleSpan(*this, box);
      spanCount = 1;
    } else {
      spanCount = LineFreeSpans(engine, page, frame, node, &box);
    }
    if (spanCount <= 0) {
      // Moving down helps only while the line's whole depth still ends above the limit; after that
      // a table split is the remaining way to go on.
      if (int64_t(y) + extraDepth + textHeight < limit && steps < kMaxStepsDown) {
        y += kLineStepDown;
        continue;
      }
      if (hasTable && tableSplitAllowed) {
        tableSplitAllowed = 0;
        if (int64_t(limit) - y >= 1 && SplitInlineTable(limit - y, 2)) {
          if (!RecomputeHeights()) return kLineFailed;
          continue;
        }
      }
      break;
    }
    spanIndex = SpanNextOpen(spanCount, spanIndex);
    advance = breakOnly ? 0 : WrapAdd(extraDepth, textHeight);
    node->textHeight = advance;
    int32_t full = noSpacing ? 0 : WrapAdd(spacing, LineEndsParagraph(node) ? paraFormat->spaceAfter : 0);
    // Usually just the text has to fit, and spacing after it may cross the limit. In the frame
    // kinds named by SpacedFrameKind it is counted, unless the engine flag turns that off.
    int32_t c = (SpacedFrameKind(frame->kind) && !(engine->flags & kEngineCellNoSpacing)) ? full : 0;
    int64_t grid = 0;
    // Spacing counts toward the share: an advance of 240 with 80 of spacing makes 320, of which
    // 256 must fit.
    if (paraFormat->keepFlags & kKeepOnGrid) grid = int64_t((int64_t(advance) + full) * kGridFitShare);
    // With y at 900, an advance of 240 and no counted spacing, the line ends at 1140 and a limit
    // of 1100 refuses it. A frame that may overrun skips that comparison but not the others.
    bool refused = spanIndex < 0 || (!mayOverflow && int64_t(limit) < int64_t(y) + advance + c) ||
                   (column && word && advance != 0 && int64_t(limit) < int64_t(y) + grid) || TableTallerThanFrame();
    if (refused) {
      if (hasTable && tableSplitAllowed && column && (!frame->vertical || TableTallerThanFrame())) {
        tableSplitAllowed = 0;
        int32_t room = WrapSub(limit, y);
        // Kind 1 is tried first and needs positive room; kind 2 follows if it fails. Either
        // success changes the table's height, so the heights are rebuilt and the line is tried
        // again.
        if (room > 0 && SplitInlineTable(room, 1)) {
          if (!RecomputeHeights()) return kLineFailed;
          split = true;
          continue;
        }
        if (SplitInlineTable(room, 2)) {
          if (!RecomputeHeights()) return kLineFailed;
          split = true;
          continue;
        }
      }
      break;
    }
    if (column && !IsWebKind(engine) && hasTable && tableSplitAllowed && int64_t(limit) - y > 0) {
      int32_t room = limit - y;
      // The line fits, so the table is offered what is left below it: room of 1000 less 60 of
      // spacing and an advance of 700 is 240. A result of 1 means the heights have to be rebuilt
      // and the fit repeated.
      int r = FitTrailingTable(WrapSub(WrapSub(room, c), advance), c);
      if (r == 1) {
        if (!RecomputeHeights()) return kLineFailed;
        continue;
      }
      if (r == 2) split = true;
    }
    if (split) {
      // The rest of the column moves on with the table's next part.
      nextHandled = 1;
      DocNode* next = node->NextInFlow();
      if (column && next && next->owner == node->owner) {
        // Footnotes referred to from the moved lines leave this page with them. That can free room
        // at the bottom, so the limit is worked out again and the line refitted, with a table
        // split allowed once more.
        const int32_t note = engine->footnotesOn ? DocEngineFirstNoteRef(engine, frame, next) : 0;
        const int moved = note ? DocEngineRemoveNotesFrom(engine, page, frame, note) : 0;
        DocEngineMoveToNextColumn(engine, page, frame, next);
        if (moved) {
          tableSplitAllowed = 1;
          limit = BottomLimit();
          continue;
        }
      } else if (column && next) {
        DocFrame* nextFrame = next->Frame();
        // The next line is already in another frame. If the frame that follows this one is a
        // different one and empty, that line's list is moved into it, so the text does not skip a
        // frame.
        DocFrame* following = frame->owner ? frame->owner->Next(frame) : nullptr;
        if (!following) following = DocFrameNextInDocument(frame);
        if (nextFrame && following && nextFrame != following && nextFrame->NodeList() && following->NodeList() &&
            following->NodeList()->IsEmpty())
          following->NodeList()->AppendAll(nextFrame->NodeList());
      }
    }
    return kLineDone;
  }

  if (column) {
    // A line with others above it can move to the next column. The first one cannot gain by that,
    // and passing it on could repeat without end, so it is placed here.
    if (prev) return kLineNoRoom;
    // The first line of a column stands where it starts, whatever its size.
    y = startY;
    node->textHeight = breakOnly ? 0 : WrapAdd(extraDepth, textHeight);
    // The search may have ended without an open span, yet a placed line needs one, so the full box
    // is used as a single span.
    if (spanCount <= 0 || spanIndex < 0 || spanIndex >= spanCount) {
      int32_t spacing = noSpacing ? 0 : ParaFormatLineExtra(paraFormat, node, 1);
      int32_t saved = node->textHeight;
      node->textHeight = textHeight;
      LineBox(*this, spacing, &box);
      node->textHeight = saved;
      SingleSpan(*this, box);
      spanCount = 1;
      spanIndex = 0;
    }
    return kLineDone;
  }
  if (chained) return kLineNoRoom;
  // No continuation: the rest of the frame stays unlaid (the walk counts it).
  DocEngineMarkForReflow(engine, frame, node);
  return kLineStop;
}
