// Free spans: obstacles collected over a proposed line, the line cut
// between them, and the page-level limits of a column.
#include "richtext/layout/free_spans.h"

#include <cstdint>

#include "richtext/arrange/wrap_areas.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/line_layout.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

// Index of the last slot in the span table, not a count.
constexpr int32_t kLastSpan = kLayoutSpans - 1;
constexpr uint8_t kWrapBeside = 1;
constexpr uint8_t kWrapAboveBelow = 2;
constexpr uint32_t kFloatingBits = 0x300;
constexpr uint32_t kBesideFloatingBits = 0xC0;
constexpr uint32_t kWrapShift = 4;
constexpr uint32_t kWrapKindMask = 3;

// Saturates instead of wrapping, so a huge distance keeps its sign.
int32_t ClampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

// Edges are half-open: a rectangle ending at 100 does not overlap one starting at 100, so an
// object may touch a line without cutting it.
bool Overlaps(const EngineRect& a, const EngineRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool OverlapsAcross(const EngineRect& a, const EngineRect& b, bool vertical) {
  return vertical ? (a.top < b.bottom && b.top < a.bottom) : (a.left < b.right && b.left < a.right);
}

// Adds an obstacle; false once the table is full, which ends the collection.
bool AddObstacle(int32_t* count, const EngineRect& r) {
  // The obstacle that takes the last slot is still stored, although the result is already false.
  if (*count >= kLayoutObstacles) return false;
  g_LayoutMetrics->obstacles[(*count)++] = r;
  return *count < kLayoutObstacles;
}

void Padded(const DocFrame* f, EngineRect* r, bool sidesOnly) {
  r->left = WrapSub(r->left, f->padLeft);
  r->right = WrapAdd(r->right, f->padRight);
  if (sidesOnly) return;
  r->top = WrapSub(r->top, f->padTop);
  r->bottom = WrapAdd(r->bottom, f->padBottom);
}

uint8_t WrapKind(const DocFrame* f) { return uint8_t((f->flags >> kWrapShift) & kWrapKindMask); }

// The obstacles of the anchored frames of one node; -1 when one blocks the
// line (the line is then the only obstacle), else whether to go on.
int NodeAnchorObstacles(DocEngine* engine, DocNode* n, const EngineRect& line, bool vertical, int32_t* count) {
  for (int32_t i = 0; i < n->CellCount(); i++) {
    const DocCell* cell = n->CellAt(i);
    if (DocCellKind(cell) != kCellAnchor) continue;
    DocFrame* object = DocCellAnchorFrame(cell, engine);
    // Floating frames are left out here because AnchorObstacles collects them in its second pass,
    // from the rectangle they already have.
    if (!object || (object->flags & kFloatingBits)) continue;
    uint8_t kind = WrapKind(object);
    if (kind != kWrapBeside && kind != kWrapAboveBelow) continue;
    EngineRect r;
    DocEngineAnchoredRect(engine, n, &r, object, 0);
    Padded(object, &r, false);
    if (kind == kWrapAboveBelow) {
      // An object that lies wholly to one side of the line does not block it, even at the same
      // height.
      if (!OverlapsAcross(r, line, vertical)) continue;
      if (vertical) {
        r.top = line.top;
        r.bottom = line.bottom;
      } else {
        r.left = line.left;
        r.right = line.right;
      }
      if (Overlaps(r, line)) {
        // Slot 0 is overwritten and the count drops to 1, discarding what was collected so far. An
        // obstacle equal to the line swallows the whole span later, which is how a blocked line
        // ends up with no spans.
        g_LayoutMetrics->obstacles[0] = line;
        *count = 1;
        return -1;
      }
      continue;
    }
    if (Overlaps(r, line) && !AddObstacle(count, r)) return 0;
  }
  return 1;
}

}  // namespace

// Fills the obstacle table from slot 0, so it has to run before AnchorObstacles, which appends
// after the count returned here.
int32_t PageWrapObstacles(DocPage* page, const EngineRect* r) {
  if (!page || !r || !g_LayoutMetrics) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < WrapAreaCount(page->wrapAreas); i++) {
    const WrapArea* w = WrapAreaAt(page->wrapAreas, i);
    EngineRect a = {w->left, w->top, w->right, w->bottom};
    if (!Overlaps(a, *r)) continue;
    if (w->wrapMode == kWrapAboveBelow) {
      g_LayoutMetrics->obstacles[0] = *r;
      return 1;
    }
    if (w->wrapMode == kWrapBeside && !AddObstacle(&count, a)) break;
  }
  return count;
}

int32_t AnchorObstacles(DocEngine* engine, DocFrame* frame, DocNode* node, const EngineRect* r, int32_t count) {
  if (!engine || !frame || !node || !r || !g_LayoutMetrics || count >= kLayoutObstacles) return count;
  const bool vertical = frame->vertical;
  // A column starts at the first node of its page, so objects anchored in earlier columns can cut
  // its lines too; other frames see only their own text.
  DocNode* from = frame->kind == kFrameColumn && frame->page ? frame->page->FirstNode() : frame->FirstNode();
  for (DocNode* n = from; n; n = n == node ? nullptr : n->NextInFlow()) {
    // The node being laid out is examined whatever its flag says; earlier nodes are skipped unless
    // they are marked as holding an anchor.
    if (n != node && !(n->flags & kNodeHoldsAnchor)) continue;
    int r1 = NodeAnchorObstacles(engine, n, *r, vertical, &count);
    if (r1 < 0) return 1;
    if (r1 == 0) return count;
  }
  // Floating frames beside text anchored on earlier lines that reach down
  // into this one.
  DocNodeList* list = node->owner;
  // In a vertical frame the x axis is negated, so that a larger value means further along in both
  // directions. With the frame's right edge at 500, baseLine 100 and extraDepth 40, the earlier
  // line reaches x 360, giving -360. A line whose right edge is 380 starts at -380 and is still
  // met; one at 350 starts at -350 and is not.
  const int64_t lineTop = vertical ? -int64_t(r->right) : r->top;
  for (DocNode* n = list ? list->First() : nullptr; n && n != node; n = list->Next(n)) {
    // Nodes without extra depth have nothing hanging below their line, and the baseline of a node
    // not laid out cannot be used in the sum.
    if (n->extraDepth <= 0 || n->baseLine == kNotLaidOut) continue;
    int64_t bottom = vertical ? -(int64_t(frame->rect.right) - n->baseLine - n->extraDepth)
                              : int64_t(frame->rect.top) + n->baseLine + n->extraDepth;
    if (bottom <= lineTop) continue;
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* cell = n->CellAt(i);
      if (DocCellKind(cell) != kCellAnchor) continue;
      DocFrame* object = DocCellAnchorFrame(cell, engine);
      if (!object || !(object->flags & kFloatingBits) || !(object->flags & kBesideFloatingBits)) continue;
      EngineRect o = object->rect;
      // Only the left and right padding count here, so the padding above and below a floating
      // frame does not cut further lines.
      Padded(object, &o, true);
      if (Overlaps(o, *r) && !AddObstacle(&count, o)) return count;
    }
  }
  return count;
}

int32_t LineFreeSpans(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node, const EngineRect* r) {
  if (!engine || !frame || !node || !r || !g_LayoutMetrics) return 0;
  int32_t count = 0;
  if (frame->kind == kFrameColumn) {
    count = PageWrapObstacles(page, r);
  }
  // A blocked line is its own obstacle and so leaves no span.
  count = AnchorObstacles(engine, frame, node, r, count);
  // With no obstacle the whole line is one span, however narrow; kMinSpanWidth is applied only
  // when there was something to cut around.
  if (count == 0) return frame->vertical ? SpanSetSingle(r->top, r->bottom) : SpanSetSingle(r->left, r->right);
  // Vertical lines are cut along their height, so that the spans the line
  // builder reads are those of this line and not of an earlier one.
  if (frame->vertical) return SpansBetweenObstacles(count, r->top, r->bottom, 1);
  return SpansBetweenObstacles(count, r->left, r->right, 0);
}

int32_t SpansBetweenObstacles(int32_t count, int32_t start, int32_t end, int vertical) {
  if (!g_LayoutMetrics) return 0;
  LayoutSpan* spans = g_LayoutMetrics->spans;
  for (int32_t i = 0; i < kLayoutSpans; i++) spans[i] = {0, 0};
  spans[0] = {start, end};
  int32_t used = 1;
  if (count > kLayoutObstacles) count = kLayoutObstacles;
  for (int32_t o = 0; o < count; o++) {
    const EngineRect& ob = g_LayoutMetrics->obstacles[o];
    const int32_t lo = vertical ? ob.top : ob.left;
    const int32_t hi = vertical ? ob.bottom : ob.right;
    for (int32_t s = 0; s < used; s++) {
      LayoutSpan& sp = spans[s];
      // A swallowed span stays in the table as {0, 0} until the final pass, so the positions of
      // the others do not shift during the walk.
      if (sp.start == 0 && sp.end == 0) continue;
      if (lo > sp.start) {
        if (lo >= sp.end) continue;
        if (hi >= sp.end) {
          sp.end = lo;
          continue;
        }
        // Inside: the span is cut in two. A full table (more obstacles than
        // spans can hold) keeps the left part only.
        if (used < kLayoutSpans) {
          // Later spans move up from the back so that none is overwritten. The right part must be
          // stored before sp.end is changed, since it takes its end from there.
          for (int32_t k = used; k > s + 1; k--) spans[k] = spans[k - 1];
          spans[s + 1] = {hi, sp.end};
          used++;
        }
        sp.end = lo;
        // The obstacle ends inside this span, and the spans after it lie further on, so none of
        // them can be touched.
        break;
      }
      if (hi >= sp.end) {
        // The obstacle covers this span completely and may reach into the next one, so the walk
        // goes on.
        sp = {0, 0};
        continue;
      }
      // The obstacle ends before this span, and with ascending order before the later ones as
      // well.
      if (hi <= sp.start) break;
      sp.start = hi;
      break;
    }
  }
  // Compacts in place: kept never runs ahead of s, so no span is overwritten before it is read.
  // The width is taken in 64 bits so that extreme edges cannot overflow.
  int32_t kept = 0;
  for (int32_t s = 0; s < used; s++) {
    LayoutSpan sp = spans[s];
    if (int64_t(sp.end) - sp.start > kMinSpanWidth) spans[kept++] = sp;
  }
  for (int32_t s = kept; s < kLayoutSpans; s++) spans[s] = {0, 0};
  return kept;
}

int SpanSetSingle(int32_t start, int32_t end) {
  if (!g_LayoutMetrics) return 0;
  // Clearing every slot keeps spans of an earlier line from being read as part of this one.
  for (LayoutSpan& s : g_LayoutMetrics->spans) s = {0, 0};
  g_LayoutMetrics->spans[0] = {start, end};
  return 1;
}

// Returns the index of the first span at or after from that has a width, or -1. To step through a
// line, pass the last index plus 1.
int32_t SpanNextOpen(int32_t count, int32_t from) {
  if (!g_LayoutMetrics || from < 0) return -1;
  for (int32_t i = from; i < count && i <= kLastSpan; i++)
    if (g_LayoutMetrics->spans[i].end != g_LayoutMetrics->spans[i].start) return i;
  return -1;
}

// The index is checked against the table size, not the number of spans in use; a slot past the
// used ones gives start 0 and width 0.
int SpanAt(int32_t index, int32_t* start, int32_t* width) {
  if (!g_LayoutMetrics || index < 0 || index > kLastSpan || !start || !width) return 0;
  *start = g_LayoutMetrics->spans[index].start;
  *width = WrapSub(g_LayoutMetrics->spans[index].end, g_LayoutMetrics->spans[index].start);
  return 1;
}

int32_t RoomBeforeFullWidthObject(int allowed, DocPage* page, DocFrame* frame, int32_t y) {
  if (!allowed || !page || !frame) return 0;
  // y is measured from the frame's top, while wrap records use page coordinates, hence the
  // conversion in at. With a frame from 100 to 900 and y 200, the room is 600; a top-and-bottom
  // object starting at 450 reduces it to 150.
  int64_t room = int64_t(frame->rect.bottom) - y - frame->rect.top;
  const int64_t at = int64_t(frame->rect.top) + y;
  for (int32_t i = 0; i < WrapAreaCount(page->wrapAreas); i++) {
    const WrapArea* w = WrapAreaAt(page->wrapAreas, i);
    if (w->wrapMode != kWrapAboveBelow) continue;
    int64_t d = int64_t(w->top) - at;
    // Objects that start at or above the position are ignored; among the rest the nearest one
    // wins.
    if (d > 0 && d < room) room = d;
  }
  return ClampToInt32(room);
}

void DocPageRebuildWrapList(DocPage* page) {
  if (!page) return;
  DynArray* list = page->WrapAreas();
  if (!list) return;
  // Emptied first, so that records of frames that no longer wrap or have left the page do not
  // survive the rebuild.
  list->Resize(0);
  for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f))
    if (f->flags & kFrameWrapMask) WrapAreaUpdate(list, f);
}

int32_t DocPageWrapCount(const DocPage* page) { return page ? WrapAreaCount(page->wrapAreas) : 0; }

void DocPageClipByHeaderFooter(const DocFrame* frame, EngineRect* rect) {
  DocPage* page = frame ? frame->page : nullptr;
  if (!page || !rect) return;
  for (DocFrame* m = page->marginFrames->First(); m; m = page->marginFrames->Next(m)) {
    if (m->kind != kFrameNoteArea && m->kind != kFrameHeader && m->kind != kFrameFooter) continue;
    EngineRect p = m->rect;
    Padded(m, &p, false);
    if (!Overlaps(p, *rect)) continue;
    // The part shared by both rectangles, so a cut is taken from an edge within rect. Each later
    // frame is tested against the rectangle as already cut.
    EngineRect x = {p.left > rect->left ? p.left : rect->left, p.top > rect->top ? p.top : rect->top,
                    p.right < rect->right ? p.right : rect->right, p.bottom < rect->bottom ? p.bottom : rect->bottom};
    // A header cuts the side where text begins, the top or, when vertical, the right; footers and
    // note areas cut the opposite side. One unit is left between: a padded header ending at 120
    // moves the top to 121.
    if (m->kind == kFrameHeader) {
      if (m->vertical)
        rect->right = WrapSub(x.left, 1);
      else
        rect->top = WrapAdd(x.bottom, 1);
    } else if (m->vertical) {
      rect->left = WrapAdd(x.right, 1);
    } else if (WrapSub(x.top, 1) < rect->bottom) {
      rect->bottom = WrapSub(x.top, 1);
    }
  }
}

int32_t DocPageHeaderOverlap(const DocPage* page, const DocFrame* frame) {
  DocFrame* header = page && frame ? page->HeaderFrame() : nullptr;
  if (!header) return 0;
  // The header's padding counts as part of it: a header bottom of 120 with padding 10 reaches 30
  // into a frame whose top is 100. A header that stays clear gives 0, not a negative distance.
  int64_t d = header->vertical ? int64_t(frame->rect.right) - (int64_t(header->rect.left) - header->padLeft)
                               : int64_t(header->rect.bottom) + header->padBottom - frame->rect.top;
  return d > 0 ? ClampToInt32(d) : 0;
}

int32_t DocPageFooterOverlap(const DocPage* page, const DocFrame* frame) {
  // A column's own footnote area limits it; the areas of other columns of the
  // page do not.
  DocFrame* footer = page && frame ? DocFrameFootnoteArea(frame) : nullptr;
  // The page footer is consulted only when the column has no note area of its own; the two
  // overlaps are not combined.
  if (!footer && page && frame) footer = page->FooterFrame();
  if (!footer) return 0;
  int64_t d = footer->vertical ? int64_t(footer->rect.right) + footer->padRight - frame->rect.left
                               : int64_t(frame->rect.bottom) - (int64_t(footer->rect.top) - footer->padTop);
  return d > 0 ? ClampToInt32(d) : 0;
}
