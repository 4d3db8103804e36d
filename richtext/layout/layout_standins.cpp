#include "richtext/layout/layout_standins.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

// Stand-in: anchored frames are placed by the frame layout; until then a
// frame stands where its rectangle says.
void DocEngineObjectRect(DocEngine*, DocNode*, DocFrame* frame, EngineRect* out) {
  if (!out) return;
  if (frame)
    *out = frame->rect;
  else
    RectSet(out, 0, 0, 0, 0);
}

// Stand-in: tables are cut into parts by the table layer; until then no
// line holds a table part.
int DocEngineContinuedTable(DocEngine*, DocNode*, DocNode*) { return 0; }

// Stand-in: no table part (see above), so none has several rows to keep.
int DocEngineHasMultiRowTable(DocEngine*, DocNode*) { return 0; }

// Stand-in: table frames keep their stored rectangle.
int DocFrameGrowToPage(DocEngine*, DocFrame*) { return 0; }

// Stand-in: table frames keep their stored rectangle.
void DocFrameFitHeight(DocEngine*, DocFrame*) {}

// Stand-in: vertical alignment of cell text waits for the cell rows.
void DocFrameAlignContent(DocEngine*, DocFrame*) {}

// Stand-in: a cell's text is laid out in its frame; its row keeps its height.
void DocEngineRelayoutCellRow(DocEngine* engine, DocFrame*, DocNode* start, DocNode* stop, int) {
  DocEngineLayoutRange(engine, start, stop);
}

// Stand-in: floating frames are not re-anchored yet; they keep their place.
void DocEngineRelayoutAroundFrame(DocEngine*, DocFrame*) {}

// Stand-in: headers and footers keep their stored rectangle.
void DocFrameFitHeaderFooter(DocEngine*, DocFrame*) {}

// Stand-in: footnote areas are placed by the note layout, which runs only
// with the footnote switch on; nothing sets it yet, so no note is found.
int32_t DocEngineFirstNoteRef(DocEngine* engine, DocFrame*, DocNode*) {
  (void)engine;
  return 0;
}

// Stand-in: see DocEngineFirstNoteRef.
int DocEngineMoveNoteWithText(DocEngine*, DocPage*, DocFrame*, DocNode*) { return 0; }

// Stand-in: see DocEngineFirstNoteRef; placing nothing succeeds.
int DocEnginePlaceNotes(DocEngine*, DocFrame*, DocNode*, int32_t, int32_t) { return 1; }

// Stand-in: see DocEngineFirstNoteRef.
void DocEngineRemoveNoteContent(DocEngine*, DocPage*, DocFrame*, int32_t) {}

// Stand-in: anchored frames are placed from their anchor line by the frame
// layout, which lays them out again after a page moved; until then they
// keep their stored rectangle.
void DocEngineShiftFrameContent(DocEngine*, DocFrame*, int32_t, int32_t) {}
