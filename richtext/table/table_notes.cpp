/*
 * Gathers the note marks of a table or of one cell through its frame, and sends footnotes on to
 * the next column or page. The collectors check their arguments and pass the frame on; the removal
 * finds the area that holds the note now and picks the destination from the column's place on the
 * page.
 */
#include "richtext/table/table_notes.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

void DocTableCollectNoteMarks(DocTable* table, DocEngine* engine, const DocFrame* refFrame, NoteMarkList* list) {
  if (table && table->frame && list) DocFrameCollectNoteMarks(table->frame, engine, refFrame, list);
}

void DocTableCellCollectNoteMarks(DocTableCell* cell, DocEngine* engine, const DocFrame* refFrame,
                                  NoteMarkList* list) {
  if (cell && cell->frame && cell->frame->FirstNode() && list)
    DocFrameCollectNoteMarks(cell->frame, engine, refFrame, list);
}

int DocEngineRemoveNotesFrom(DocEngine* engine, DocPage* page, DocFrame* column, int32_t note) {
  if (!engine || !engine->footnotesOn || !page || !column || note <= 0) return 0;
  DocNode* first = DocEngineFindNoteNode(engine, kNoteKindFootnote, note);
  DocFrame* holder = first ? first->Frame() : nullptr;
  if (!holder || holder->kind != kFrameNoteArea || holder->page != page) return 0;
  // The page's last column has no column after it, so its notes go to the next page.
  if (column->owner == page->flowFrames && page->flowFrames->Last() == column)
    return DocEngineMoveNotesToNextPage(engine, page, note);
  // For an earlier column, the note must lie in that column's own area, or nothing moves.
  if (holder != DocFrameFootnoteArea(column)) return 0;
  return DocEngineMoveNotesToNextColumn(engine, page, column, note);
}
