#include "richtext/layout/layout_standins.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/table/table_row_cursor.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

// Stand-in: table frames keep their stored rectangle.
int DocFrameGrowToPage(DocEngine*, DocFrame*) { return 0; }

// Stand-in: table frames keep their stored rectangle.
void DocFrameFitHeight(DocEngine*, DocFrame*) {}

// The cell's text is laid out and its row refitted to it. Stand-in: the
// table frame is not re-anchored nor laid out again from the row.
void DocEngineRelayoutCellRow(DocEngine* engine, DocFrame* frame, DocNode* start, DocNode* stop, int mode) {
  DocEngineLayoutRange(engine, start, stop);
  TableRowFitAfterLayout(engine, frame, mode);
}

// Stand-in: a note whose reference left its line stays in its area until
// the line that now refers to it places it.
void DocEngineRemoveNoteContent(DocEngine*, DocPage*, DocFrame*, int32_t) {}

