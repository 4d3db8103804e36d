// Vertical alignment of a frame's lines.
#include "richtext/layout/content_align.h"

#include <cstdint>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

namespace {

// Shifts a frame's laid-out lines as one block along the flow, so their spacing stays. Both entry
// points derive a single offset from the first line's present top and hand it to MoveLines, which
// rewrites the baselines and lets anchored objects follow. When the first or last line is not laid
// out, nothing moves.
constexpr int kVAlignShift = 2;
constexpr uint32_t kVAlignMask = 3;
enum : uint32_t { kVAlignTop = 0, kVAlignCentre = 1, kVAlignBottom = 2 };

bool LaidOut(const DocNode* n) { return n && n->baseLine != kNotLaidOut && (n->flags & kNodeCellXValid); }

// With baseLine 500, extraDepth 20 and textHeight 180 the top is 300.
int32_t LineTop(const DocNode* n) { return WrapSub(WrapSub(n->baseLine, n->extraDepth), n->textHeight); }

// Vertical text advances leftwards from the right edge, so its first line is held off by the right
// inset.
int32_t TopInset(const DocFrame* f) { return f->vertical ? f->insets.right : f->insets.top; }

// Every laid-out line moves by offset along the flow; the objects anchored
// in them follow (down, or left for vertical text).
void MoveLines(DocEngine* engine, DocFrame* frame, int32_t offset, bool withAnchors) {
  DocNodeList* list = frame->NodeList();
  bool anchors = false;
  for (DocNode* n = list->First(); n; n = list->Next(n)) {
    if (!LaidOut(n)) continue;
    n->baseLine = WrapAdd(n->baseLine, offset);
    n->flags |= kNodeMoved;
    if (n->flags & kNodeHoldsAnchor) anchors = true;
  }
  // One call after the loop, since it covers the whole frame; a call per line would shift the
  // objects repeatedly.
  if (withAnchors && anchors)
    DocEngineShiftFrameContent(engine, frame, frame->vertical ? -offset : 0, frame->vertical ? 0 : offset);
}

bool Aligns(const DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  // Nodes in between are not tested here; MoveLines skips those without a position.
  return list && LaidOut(list->First()) && LaidOut(list->Last());
}

}  // namespace

void DocFrameAlignContent(DocEngine* engine, DocFrame* frame) {
  if (!Aligns(frame)) return;
  DocNodeList* list = frame->NodeList();
  const uint32_t align = (frame->flags >> kVAlignShift) & kVAlignMask;
  if (align == kVAlignTop) return;
  const int64_t top = LineTop(list->First());
  const int64_t content = int64_t(DocFrameNodeBottom(frame, list->Last())) - top;
  const int64_t extent = frame->vertical ? int64_t(frame->rect.right) - frame->rect.left
                                         : int64_t(frame->rect.bottom) - frame->rect.top;
  const int64_t available =
      extent - (frame->vertical ? int64_t(frame->insets.left) + frame->insets.right
                                : int64_t(frame->insets.top) + frame->insets.bottom);
  // A cell's content is aligned even when it is taller than the cell (its
  // lines then move up); other frames keep overfull content where it is.
  if (frame->kind != kFrameCell && content >= available) return;
  const int64_t free = available - content;
  // With 800 available and 300 of content, centre gives 250 and bottom 500. An overfull cell has a
  // negative share, and value 3 gets 0, which still brings the lines to the top inset.
  const int64_t share = align == kVAlignCentre ? free / 2 : align == kVAlignBottom ? free : 0;
  // Subtracting top makes this a move from where the lines stand now, so lines already in place
  // give 0.
  const int64_t offset = int64_t(TopInset(frame)) + share - top;
  if (offset == 0 || offset > INT32_MAX || offset < INT32_MIN) return;
  MoveLines(engine, frame, int32_t(offset), true);
}

int DocFrameAlignContentToTop(DocEngine* engine, DocFrame* frame, int withAnchors) {
  if (!Aligns(frame)) return 0;
  // The alignment bits are not consulted, so this also takes back a centre or bottom shift.
  const int32_t offset = WrapSub(TopInset(frame), LineTop(frame->NodeList()->First()));
  if (offset == 0) return 0;
  MoveLines(engine, frame, offset, withAnchors != 0);
  return 1;
}
