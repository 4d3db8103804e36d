// The walk over one laid-out page in stacking order, and the dispatch of a
// frame to its drawer by kind.
#include "richtext/pagedraw/page_draw.h"

#include <initializer_list>

#include "pagemodel/document/page.h"
#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"

namespace {

// Tested on floating frames alone: one with this bit is drawn ahead of the flow text, one without
// it after the margin frames.
constexpr uint32_t kFrameBehindText = 0x2;
constexpr int32_t kLinkedBoxMinWidth = 20;

// A frame floats when none of the anchored mask's bits is set in its flags.
bool Floating(const DocFrame* f) { return !(f->flags & kFrameAnchoredMask); }

// The anchored frames of this page that float, behind the text or in front.
void DrawAnchored(PageDraw* pd, DocPage* onPage, bool behind) {
  DocFrameList* list = g_DocEngine->anchoredFrames;
  if (!list) return;
  for (DocFrame* f = list->First(); f; f = list->Next(f)) {
    if (f->page != onPage || !Floating(f)) continue;
    if (((f->flags & kFrameBehindText) != 0) == behind) DrawFrame(pd, f);
  }
}

// The box that a text box is linked to: the next box of its chain.
DocFrame* LinkedBox(const DocFrame* frame) {
  if (!frame->pairedId || !g_DocEngine->anchoredFrames) return nullptr;
  return g_DocEngine->anchoredFrames->FindById(frame->pairedId);
}

}  // namespace

// The order of calls is the stacking order, so moving a call changes what covers what. Returns 0
// before anything is written when the engine or either page is missing; drawer is used unchecked
// and must be there.
int DrawDocPage(DocPageDrawer* drawer, PageModelPage* page, DocPage* docPage, int32_t* status) {
  DocEngine* engine = g_DocEngine;
  if (!engine || !page || !docPage) return 0;
  PageDraw pd = {drawer, page, docPage, status};
  page->header.width = uint32_t(docPage->pageSize.width);
  page->header.height = uint32_t(docPage->pageSize.height);
  page->header.masterId = engine->pageId;
  drawer->pageNumber = docPage->pageNumber;

  // Objects of the template page the reader built for this page, those
  // behind the text (a header's watermark) first.
  if (DocPage* templatePage = docPage->HeaderSourcePage(engine)) {
    // When the source is docPage itself this block is skipped, as the DrawAnchored calls below
    // already draw its floating frames and they would come out twice.
    if (templatePage != docPage) {
      DocFrameList* list = engine->anchoredFrames;
      for (bool behind : {true, false})
        for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f))
          if (f->page == templatePage && Floating(f) && ((f->flags & kFrameBehindText) != 0) == behind) DrawFrame(&pd, f);
    }
  }
  DrawPageNumber(&pd);
  DrawAnchored(&pd, docPage, true);
  for (DocFrame* f = docPage->flowFrames->First(); f; f = docPage->flowFrames->Next(f)) DrawTextFrame(&pd, f);
  DrawColumnLines(&pd);
  for (DocFrame* f = docPage->marginFrames->First(); f; f = docPage->marginFrames->Next(f)) {
    if (f->kind != kFrameHeader && f->kind != kFrameFooter && f->kind != kFrameNoteArea) continue;
    // A margin frame may still be assigned to another page, so it is moved to this one before it
    // is laid out and drawn.
    if (f->page != docPage) f->SetPage(docPage, 0);
    // DrawTextFrame comes after layout, so a frame that has nodes but was never laid out is laid
    // out here first.
    if (!(f->flags & kFrameLaidOut) && f->FirstNode()) engine->LayoutUntilLaidOut(f->FirstNode(), nullptr);
    DrawTextFrame(&pd, f);
    DrawFrameSeparator(&pd, f);
  }
  DrawAnchored(&pd, docPage, false);
  return 1;
}

void DrawFrame(PageDraw* pd, DocFrame* frame) {
  // A frame that ends left of or above the page origin is dropped, and a container takes its
  // children with it. A right or bottom edge of exactly 0 still passes.
  if (!frame || frame->rect.right < 0 || frame->rect.bottom < 0) return;
  switch (frame->kind) {
    case kFrameContainer: {
      DocFrameList* children = frame->ChildList();
      // The container draws nothing of its own here; its children go through the same dispatch and
      // the same position test, in list order.
      for (DocFrame* c = children ? children->First() : nullptr; c; c = children->Next(c)) DrawFrame(pd, c);
      break;
    }
    case kFrameTextBox:
    case kFrameCell:
      DrawTextBoxFrame(pd, frame);
      break;
    case kFrameLine:
    case kFrameRect:
    case kFrameEllipse:
    case kFrameFreeform:
    case kFrameQuarterArc:
    case kFrameArc:
      DrawDrawingElement(pd, frame);
      break;
    case kFrameTable:
      DrawTableFrame(pd, frame, 0);
      break;
    default:
      break;
  }
}

void DrawTextBoxFrame(PageDraw* pd, DocFrame* frame) {
  DocEngine* engine = g_DocEngine;
  const int32_t right = frame->rect.right;
  bool cut = false;
  if ((engine->flags & kEngineLinkedBoxes) && frame->kind == kFrameCell) {
    DocFrame* linked = LinkedBox(frame);
    if (linked && linked->kind == kFrameCell) {
      const int32_t a = linked->rect.right;
      // With left 100, a linked right edge of 110 is below 120, so neither the outline nor the
      // text is drawn. An edge of 250 against an own right of 400 cuts the outline at 250, and one
      // of 500 changes nothing.
      if (a < frame->rect.left + kLinkedBoxMinWidth) return;
      if (a < right) {
        frame->rect.right = a;
        cut = true;
      }
    }
  }
  // DrawDrawingElement is the fallback for an outline from which DrawAutoShape made no record.
  if (frame->outline && !DrawAutoShape(pd, frame)) DrawDrawingElement(pd, frame);
  // The cut holds for the outline alone: the full width must be back before the text is laid out
  // and drawn, and before the frame is used again.
  if (cut) frame->rect.right = right;
  if (!(frame->flags & kFrameLaidOut) && frame->FirstNode()) engine->LayoutUntilLaidOut(frame->FirstNode(), nullptr);
  DrawTextFrame(pd, frame);
}
