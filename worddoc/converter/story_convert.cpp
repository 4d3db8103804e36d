/*
 * Converts a stretch of story text into nodes and lets such a conversion run nested inside
 * another. A nested conversion saves the run state, resets it, converts, and restores it; between
 * save and restore the saved record holds the outer text's pending table, cells and field stack.
 * DocConvertStoryRange is the walk itself: at each step it builds a table, converts positioned
 * paragraphs or takes one plain run, and the CP has to grow or the walk stops. The drop functions
 * clean up frames whose anchors go away with discarded nodes.
 */
#include "worddoc/converter/story_convert.h"

#include <climits>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/converter/story_runs.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

// The plain fields that save and restore copy by name. A field added to DocRunState must be listed
// here as well, or a nested conversion leaks its value into the outer text. The pending table,
// cells and field stack are kept out because they are owned and need the checks in
// DocRestoreRunState.
#define DOC_RUN_STATE_FIELDS(X)                                                                          \
  X(paragraphStart) X(latinFont) X(inPositionedParagraph) X(inFrame) X(inTable) X(inField) X(resumeNewNode) \
  X(pageBreakPending) X(suppressText) X(inSeparator) X(inTableOfContents) X(asciiText) X(largestSpaceSize)  \
  X(headerTabs) X(nodeCount) X(largestFontSize) X(lineWidth) X(estimatedY) X(lastListLevel) X(lastIlfo)     \
  X(lastTextSize) X(paraFormat) X(frameWidth) X(widestLine) X(positionedWidth) X(largestPictureHeight)      \
  X(savedCp) X(paraFirstNode) X(tableCellFrame) X(hasAnnotationMarks)

void DocSaveRunState(DocConverter* c, DocRunState* out) {
#define SAVE(field) out->field = c->field;
  DOC_RUN_STATE_FIELDS(SAVE)
#undef SAVE
  out->pendingTable = c->pendingTable;
  // The pointers are copied, not moved: converter and record share them until DocResetRunState
  // clears the converter's side.
  out->pendingCells = c->pendingCells;
  out->fieldStack = c->fieldStack;
}

void DocResetRunState(DocConverter* c, uint8_t latinFont) {
  c->paragraphStart = 1;
  c->latinFont = latinFont;
  c->inTable = 0;
  c->inField = 0;
  c->resumeNewNode = 0;
  c->pageBreakPending = 0;
  c->suppressText = 0;
  c->inSeparator = 0;
  c->inTableOfContents = 0;
  c->asciiText = 1;
  c->hasAnnotationMarks = 0;
  c->largestSpaceSize = 0;
  c->headerTabs = 0;
  c->nodeCount = 0;
  c->largestFontSize = 0;
  c->lineWidth = 0;
  c->estimatedY = 0;
  c->lastListLevel = -1;
  c->lastIlfo = -1;
  c->lastTextSize = 0;
  c->largestPictureHeight = 0;
  c->paraFirstNode = nullptr;
  // Cleared without deleting, since the saved state still refers to them. Calling this without a
  // save before it loses whatever was pending.
  c->pendingTable = nullptr;
  c->pendingCells = nullptr;
  c->fieldStack = nullptr;
}

void DocDropOpenWork(DocConverter* c) {
  delete c->pendingTable;
  c->pendingTable = nullptr;
  if (c->pendingCells) DocCellArrayDelete(c->pendingCells);
  c->pendingCells = nullptr;
  if (c->fieldStack) c->fieldStack->Dispose(1);
  c->fieldStack = nullptr;
  c->inField = 0;
}

void DocRestoreRunState(DocConverter* c, const DocRunState& s) {
  // A pointer equal to the saved one belongs to the outer text, as when no reset took place. It is
  // cleared first so that DocDropOpenWork deletes just what the nested text left open.
  if (c->pendingTable == s.pendingTable) c->pendingTable = nullptr;
  if (c->pendingCells == s.pendingCells) c->pendingCells = nullptr;
  if (c->fieldStack == s.fieldStack) c->fieldStack = nullptr;
  DocDropOpenWork(c);
  c->pendingTable = s.pendingTable;
  c->pendingCells = s.pendingCells;
  c->fieldStack = s.fieldStack;
// Comes after DocDropOpenWork, which sets inField to 0 and would wipe out the restored value.
#define RESTORE(field) c->field = s.field;
  DOC_RUN_STATE_FIELDS(RESTORE)
#undef RESTORE
}

int DocPlaceAtCp(DocConverter* c, int32_t cp) {
  // Seeking is the walk's own, but the walk's CP is not ours to move.
  int32_t walkCp = c->savedCp;
  c->SeekCp(cp);
  c->savedCp = walkCp;
  return c->file->pieceIndex < c->file->pieceCount && c->file->pieceLeft > 0;
}

DocFrame* DocTakePendingTable(DocConverter* c, DocNodeList* nodes) {
  DocFrame* frame = nullptr;
  if (c->pendingTable) {
    frame = c->FinishTable(nodes, nullptr, c->pendingTable);
    // The record is deleted even when FinishTable gave no frame, so a failed table is not tried
    // again.
    delete c->pendingTable;
    c->pendingTable = nullptr;
  }
  if (c->pendingCells) {
    auto* node = new DocNode;
    node->cells = c->pendingCells;
    c->pendingCells = nullptr;
    if (!nodes->Append(node)) delete node;
  }
  return frame;
}

namespace {

// A frame in the text flow (not floating) takes room in the text's height.
bool InTextFlow(const DocFrame* f) { return (f->flags & kFrameAnchoredMask) != 0; }

// One plain run at the file's place, at most limit characters, converted
// into nodes; the CP after it.
int32_t ConvertPlainRun(DocConverter* c, int32_t cp, int32_t paragraphEnd, int32_t limit, DocNodeList* nodes) {
  DocFile* f = c->file;
  int32_t n = DocRunLengthAtPlace(f, paragraphEnd);
  if (n > limit) n = limit;
  if (n <= 0) return cp;
  // Kept because ConvertRun moves the file's position while it reads; DocPassRun then sets the
  // place from this start.
  const int32_t runStart = f->piecePosition;
  uint16_t* chars = DocReadText(runStart, n, f->pieceWide);
  // When the text cannot be read, the run adds no nodes but is still passed, so the walk goes on
  // behind it.
  if (chars) {
    c->ConvertRun(cp, n, nodes, chars);
    MemFree(chars);
  }
  DocPassRun(f, runStart, n);
  return cp + n;
}

}  // namespace

int DocConvertStoryRange(DocConverter* c, int32_t cp, int32_t length, DocNodeList* nodes) {
  DocFile* f = c->file;
  if (!f || !nodes || length <= 0) return 1;
  // Added in 64 bits: cp 2147483000 with length 1000 would overflow an int32_t and is cut to
  // INT32_MAX instead.
  int64_t end64 = int64_t(cp) + length;
  int32_t end = end64 > INT32_MAX ? INT32_MAX : int32_t(end64);
  while (cp < end && DocTextPlaceReady(f)) {
    int32_t paragraphEnd = DocParagraphAtPlace(f);
    const PapProps* pap = g_DocCur.pap;
    if (pap && pap->inTable) {
      int32_t after = c->BuildTable(cp, paragraphEnd, 1, nullptr);
      // Whatever is still pending stays on the converter here; DocDropOpenWork or
      // DocRestoreRunState deletes it.
      if (after < 0) return 0;
      // Taken before the test on after, so that a table left pending reaches nodes even if the CP
      // did not move.
      DocFrame* table = DocTakePendingTable(c, nodes);
      if (table && InTextFlow(table)) c->estimatedY += table->Height(0, 0);
      if (after > cp) {
        cp = after;
        continue;
      }
    } else if (pap && pap->wrap && pap->tabCount == 0) {
      int32_t after = DocConvertPositioned(c, cp, nodes, end);
      // Out of memory in a table: the range ends here, whatever is left
      // of it (the position count does not start again).
      if (after < 0) return 0;
      if (after > cp) {
        cp = after;
        continue;
      }
    }
    // A plain run, or a table or positioned paragraph that took nothing:
    // the run is converted as text so that the walk moves on.
    int32_t next = ConvertPlainRun(c, cp, paragraphEnd, end - cp, nodes);
    if (next <= cp) break;
    cp = next;
  }
  return 1;
}

int32_t DocStoryEndAt(const DocConverter* c, int32_t cp) {
  const DocFile* f = c->file;
  for (int32_t story = 0; story < kStoryCount; story++) {
    int32_t end = DocStoryStart(f, story + 1);
    // The strict comparison passes over empty stories: with story starts 0, 100, 100 and 150, a cp
    // of 100 gives 150.
    if (cp < end) return end;
  }
  return DocStoryStart(f, kStoryCount);
}

namespace {

// A frame anchored in dropped text, with the frames anchored in its cells.
void DropAnchoredFrame(DocEngine* engine, DocFrame* f) {
  if (DocTable* t = f->Table()) {
    for (int32_t r = 0; r < t->RowCount(); r++) {
      DocTableRow* row = t->RowAt(r);
      for (int32_t i = 0; row && i < row->cells.Size(); i++) {
        DocTableCell* cell = row->CellAt(i);
        // Recurses through the cell's own nodes, so tables nested in tables are handled before the
        // outer frame is deleted.
        if (cell && cell->frame && cell->frame->NodeList()) DocDropAnchoredFrames(engine, cell->frame->NodeList());
      }
    }
  }
  DocFrameDelete(f);
}

}  // namespace

void DocDropAnchoredFrames(DocEngine* engine, DocNodeList* nodes) {
  if (!engine || !engine->anchoredFrames || !nodes) return;
  for (DocNode* n = nodes->First(); n; n = nodes->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* cell = n->CellAt(i);
      if (DocCellKind(cell) != kCellAnchor) continue;
      DocFrame* f = engine->anchoredFrames->FindById(cell->code);
      // The id alone is not enough: a frame whose anchorNode is another node stays, because its
      // anchor is not being dropped.
      if (f && f->anchorNode == n) DropAnchoredFrame(engine, f);
    }
}
