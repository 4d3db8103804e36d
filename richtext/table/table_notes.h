#pragma once
// Note references inside tables: the marks of a table's or one cell's
// text, and taking the notes of rows that move to a later part off the
// page they leave.
#include <cstdint>

class DocEngine;
class DocFrame;
struct DocPage;
struct DocTable;
struct DocTableCell;
struct NoteMarkList;

void DocTableCollectNoteMarks(DocTable* table, DocEngine* engine, const DocFrame* refFrame, NoteMarkList* list);
void DocTableCellCollectNoteMarks(DocTableCell* cell, DocEngine* engine, const DocFrame* refFrame, NoteMarkList* list);
// The notes from note on, laid out in column's page, move on to the next
// column's or page's area, where the lines that now refer to them place
// them again. Non-zero when any moved.
int DocEngineRemoveNotesFrom(DocEngine* engine, DocPage* page, DocFrame* column, int32_t note);
