// Fitting headers and footers to their content.
#include "richtext/layout/header_footer_fit.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

bool IsHeaderOrFooter(const DocFrame* f) { return f && (f->kind == kFrameHeader || f->kind == kFrameFooter); }

bool LastLaidOut(const DocFrame* f) {
  const DocNode* last = f->LastNode();
  return last && last->baseLine != kNotLaidOut && !(last->flags & kNodeNeedsLayout);
}

// A header keeps its top and a footer its bottom; a footer that moved its
// top carries its anchored objects along and keeps the footnote areas
// above it.
int ApplyHeight(DocEngine* engine, DocFrame* frame, int32_t height) {
  const EngineRect old = frame->rect;
  if (frame->kind == kFrameHeader)
    frame->rect.bottom = WrapAdd(frame->rect.top, height);
  else
    frame->rect.top = WrapSub(frame->rect.bottom, height);
  if (frame->rect.top == old.top && frame->rect.bottom == old.bottom) return 0;
  if (frame->kind == kFrameFooter) {
    DocEngineShiftFrameContent(engine, frame, 0, WrapSub(frame->rect.top, old.top));
    DocPagePlaceNoteAreasAbove(frame->page, WrapSub(frame->rect.top, frame->padTop));
  }
  return 1;
}

}  // namespace

int DocFrameGrowHeaderFooter(DocEngine* engine, DocFrame* frame) {
  if (!IsHeaderOrFooter(frame) || !frame->FirstNode() || LastLaidOut(frame)) return 0;
  const int32_t height = DocFrameContentHeight(frame);
  // Content the trial height could not hold is taller than a header or
  // footer may grow, however tall its placed part is.
  if (height < 0 || height > kMaxHeaderFooterHeight || !LastLaidOut(frame)) {
    // Refused: the trial layout may have placed lines below the frame, so
    // its content is laid out again in the size it keeps.
    DocEngineMarkForReflow(engine, frame, frame->FirstNode());
    DocEngineLayoutFrameContent(engine, frame);
    return 0;
  }
  return ApplyHeight(engine, frame, height);
}

int DocFrameShrinkHeaderFooter(DocEngine* engine, DocFrame* frame) {
  if (!IsHeaderOrFooter(frame) || !LastLaidOut(frame)) return 0;
  // The content was just laid out: its overflow is read from its lines
  // rather than measured again.
  const int64_t used = int64_t(DocFrameNodeBottom(frame, frame->LastNode())) + frame->insets.bottom;
  const int64_t overflow = used - (int64_t(frame->rect.bottom) - frame->rect.top);
  if (overflow >= 0) return 0;
  return ApplyHeight(engine, frame, int32_t(used));
}

void DocFrameFitHeaderFooter(DocEngine* engine, DocFrame* frame) {
  if (!engine || !IsHeaderOrFooter(frame) || !frame->FirstNode()) return;
  if (frame->ContentOverflows() || !LastLaidOut(frame))
    DocFrameGrowHeaderFooter(engine, frame);
  else
    DocFrameShrinkHeaderFooter(engine, frame);
}
