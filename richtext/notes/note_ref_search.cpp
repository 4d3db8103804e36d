// Finding footnote and endnote references and texts in the flow, and the
// number of a footnote on its page.
#include "richtext/edit/doc_view.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

// FindNoteRef types
enum : int32_t {
  // IsRefCell compares the two reference types with cell sub-kinds, so their values must stay
  // equal to those.
  kFootnoteRef = 1,
  kFootnoteText = 2,
  kEndnoteRef = 4,
  kEndnoteText = 8,
};

DocNode* FirstDocumentNode(const DocPageList* pages) {
  // Pages are numbered from 1; those without nodes are passed over, and a null list gives null.
  for (int32_t n = 1; pages && n <= pages->PageCount(); n++)
    if (DocPage* page = pages->PageAt(n))
      if (DocNode* node = page->FirstNode()) return node;
  return nullptr;
}

DocNode* LastDocumentNode(const DocPageList* pages) {
  for (int32_t n = pages ? pages->PageCount() : 0; n >= 1; n--)
    if (DocPage* page = pages->PageAt(n))
      if (DocNode* node = page->LastNode()) return node;
  return nullptr;
}

DocNode* FirstNoteAreaNode(const DocPageList* pages) {
  for (int32_t n = 1; pages && n <= pages->PageCount(); n++)
    if (DocPage* page = pages->PageAt(n))
      if (DocFrame* area = page->NoteAreaFrame()) return area->FirstNode();
  return nullptr;
}

bool IsRefCell(const DocCell* cell, int32_t type) {
  return DocCellKind(cell) == kCellNote && DocCellSubKind(cell) == type;
}

}  // namespace

// References are found by scanning cells, texts by comparing noteNumber on whole nodes, so
// indexOut stays 0 for a text. Both outputs are cleared first and may be null.
int DocView::FindNoteRef(int32_t type, int32_t value, DocNode** nodeOut, int32_t* indexOut) const {
  if (nodeOut) *nodeOut = nullptr;
  if (indexOut) *indexOut = 0;
  const DocPageList* pages = ShownPages();
  if (type == kFootnoteRef || type == kEndnoteRef) {
    const uint32_t holds = type == kFootnoteRef ? kNodeHoldsFootnoteRef : kNodeHoldsEndnoteRef;
    for (DocNode* node = FirstDocumentNode(pages); node; node = node->NextInFlow()) {
      // The flag spares a cell scan, so a reference in a node without the flag is not found.
      if (!(node->flags & holds)) continue;
      for (int32_t i = 0; i < node->CellCount(); i++) {
        const DocCell* cell = node->CellAt(i);
        if (cell->code == value && IsRefCell(cell, type)) {
          if (nodeOut) *nodeOut = node;
          if (indexOut) *indexOut = i;
          return 1;
        }
      }
    }
    return 0;
  }
  DocNode* start = nullptr;
  if (type == kFootnoteText) {
    start = FirstNoteAreaNode(pages);
  } else if (type == kEndnoteText) {
    // Endnotes close the document: back from its last node over the run of
    // nodes that carry a note number.
    start = LastDocumentNode(pages);
    // If the closing nodes carry 0, 1, 1, 2, the walk stops at the first 1, because the node
    // before it has no number.
    while (start) {
      DocNode* prev = start->PrevInFlow();
      if (!prev || !prev->noteNumber) break;
      start = prev;
    }
  }
  // The first match in flow order is returned, even when several nodes share the number.
  for (DocNode* node = start; node; node = node->NextInFlow())
    if (node->noteNumber == value) {
      if (nodeOut) *nodeOut = node;
      return 1;
    }
  return 0;
}

int32_t DocView::FootnoteNumberOnPage(int32_t value) const {
  DocNode* refNode = nullptr;
  int32_t refIndex = 0;
  // A reference that is not found counts as the first on its page.
  if (!FindNoteRef(kFootnoteRef, value, &refNode, &refIndex)) return 1;
  DocPage* page = refNode->Page();
  int32_t number = 1;
  // Without a page only the reference's own node is counted.
  for (DocNode* node = page ? page->FirstNode() : refNode; node; node = node->NextInFlow()) {
    if (node->flags & kNodeHoldsFootnoteRef) {
      // In the reference's own node only earlier cells count: with references 4, 5 and 6 on a
      // page, 6 gives 1 + 2 = 3.
      const int32_t end = node == refNode ? refIndex : node->CellCount();
      for (int32_t i = 0; i < end; i++)
        if (IsRefCell(node->CellAt(i), kFootnoteRef)) number++;
    }
    if (node == refNode) break;
  }
  return number;
}
