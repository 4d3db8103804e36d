// Frames the reader makes for its pages and anchors in paragraphs.
#include "docx/handlers/docx_handlers.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"
#include "runtime/base/geometry.h"

namespace {

constexpr uint32_t kHeaderFooterBit = 1u << 29;
constexpr uint32_t kInlineBits = 0x300;
constexpr uint32_t kInline = 0x100;
constexpr uint32_t kSetPageFlags = 7;


}  // namespace

DocFrame* DocxCreateFrame(DocxBodyHandler* b, uint8_t kind, const EngineRect& rect, int inlineFlag,
                          int32_t pageNumber, int withContent) {
  if (!b || !b->engine) return nullptr;
  DocFrame* f;
  // A picture request normally gives a picture frame of kind kFrameRect; while shapePicture is set
  // it gives a plain text box instead, whose content is made even if withContent is 0.
  if (kind == kDocxPictureFrameRequest && !b->shapePicture) {
    f = new DocPictureFrame;
    f->kind = kFrameRect;
  } else {
    f = new DocFrame;
    f->kind = kind == kDocxPictureFrameRequest ? uint8_t(kFrameTextBox) : kind;
    if (kind == kDocxPictureFrameRequest) withContent = 1;
  }
  if (b->inHeaderFooter)
    f->flags |= kHeaderFooterBit;
  else
    f->flags &= ~kHeaderFooterBit;
  f->sourceId = pageNumber;
  // A frame made while the engine is current took its id on construction.
  if (g_DocEngine != b->engine) f->id = b->engine->NextFrameId();
  f->originId = 0;
  f->vertical = 0;
  f->placement = 0;
  f->offsetX = f->offsetY = 0;
  f->SetRect(rect.left, rect.top, rect.right, rect.bottom, 0);
  f->SetPage(b->currentPage, kSetPageFlags);
  // Both inline bits are cleared before one is set, so the header/footer bit survives: flags
  // 0x20000200 become 0x20000100 for an inline frame and 0x20000000 otherwise.
  f->flags = (f->flags & ~kInlineBits) | (inlineFlag ? kInline : 0);
  if (withContent) DocFrameMakeContent(f);
  return f;
}

void DocxAnchorFrame(DocxBodyHandler* b, DocFrame* frame) {
  if (!b || !frame || !b->engine) return;
  if (DocNode* p = b->CurrentParagraph()) {
    DocCell cell = {0, 0};
    DocCellSetKind(&cell, kCellAnchor, 0);
    // The cell takes a copy of the id, so the frame's id must be final before it is anchored.
    cell.code = uint16_t(frame->id);
    DocCellArrayAppend(p->EnsureCells(), &cell);
    p->flags |= kNodeHoldsAnchor;
    frame->anchorNode = p;
    // Read after the append: with 5 cells before it, the anchor is at index 5.
    frame->anchorIndex = uint16_t(p->CellCount() - 1);
  }
  // This also runs without a current paragraph; a frame that already has an owner stays in its
  // list.
  if (!frame->owner) b->engine->anchoredFrames->InsertSorted(frame, kNoOrderKey);
}
