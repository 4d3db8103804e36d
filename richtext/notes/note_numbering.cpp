/*
 * Renumbers footnote references in flow order and carries each new number over to the note's text.
 * The renumbering walk overwrites a reference's code, finds the text by the old code and passes it
 * to DocEngineSetNoteNumber, which rewrites the run of nodes sharing that number.
 */
#include "richtext/notes/note_numbering.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/ops/labels.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr int32_t kMaxNoteNumber = 0xFFFF;  // numbers live in 16-bit cell codes

bool IsNoteCell(const DocCell* c, uint8_t sub) { return DocCellKind(c) == kCellNote && DocCellSubKind(c) == sub; }

}  // namespace

void DocEngineSetNoteNumber(DocEngine*, int32_t number, DocNode* node) {
  if (!node || number < 0 || number > kMaxNoteNumber) return;
  // Kept aside because the loop overwrites noteNumber; the run ends at the first node with another
  // number.
  int32_t old = node->noteNumber;
  for (DocNode* n = node; n && n->noteNumber == old; n = n->NextInFlow()) {
    for (int32_t i = 0; i < n->CellCount(); i++) {
      DocCell* c = n->CellAt(i);
      if (IsNoteCell(c, kNoteNumberFootnote)) c->code = uint16_t(number);
    }
    n->noteNumber = number;
  }
}

void DocEngineRenumberNoteRefs(DocEngine* engine, DocNode* from, DocNode* to, int32_t startIndex, int32_t first) {
  if (!engine || !from || first < 0) return;
  int32_t count = engine->notes.footnotes.settingsWord;
  if (count <= 0 || count < first) return;
  // A larger number would wrap in the 16-bit code: 65536 would become 0.
  if (count > kMaxNoteNumber) count = kMaxNoteNumber;
  int32_t number = first;
  bool started = first != 0;
  int32_t index = startIndex;
  if (index >= from->CellCount()) index = from->CellCount() - 1;
  if (index < 0) index = 0;
  // Only the first node starts at startIndex; later ones start at cell 0.
  for (DocNode* n = from; n; n = n->NextInFlow(), index = 0) {
    for (int32_t i = index; i < n->CellCount(); i++) {
      DocCell* c = n->CellAt(i);
      if (!IsNoteCell(c, kNoteFootnoteRef)) continue;
      if (!started) {
        // With first 0, codes 4, 9, 2 become 4, 5, 6 if the count allows.
        number = c->code;
        started = true;
      }
      // A count smaller than the references found ends the numbering.
      if (number > count) return;
      int32_t old = c->code;
      c->code = uint16_t(number);
      if (DocNode* text = DocEngineFindNoteNode(engine, kNoteKindFootnote, old)) DocEngineSetNoteNumber(engine, number, text);
      number++;
    }
    if (n == to) break;
  }
}
