/*
 * Finds the bounds of a paragraph by following the flow and the start and end flags, and answers
 * questions about one node from its cells and flags. DocNodeApplyListSpacing builds on those
 * walks: it looks at the neighbouring paragraphs and swaps the node's format index for one
 * interned without the space. The other functions leave the nodes as they were.
 */
#include "richtext/ops/paragraph.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr int32_t kSpecialFields[] = {1, 2, 3, 4, 5, 12, 13};

bool NeedsLayout(const DocNode* n) { return n->flags & kNodeNeedsLayout; }

// A copy of the node's paragraph format with one space cleared, interned.
int32_t WithoutSpace(DocEngine* engine, int32_t index, bool before) {
  // The table entry is copied, not edited, because other nodes may hold the same index.
  ParaFormat copy;
  ParaFormatClear(&copy);
  ParaFormatCopy(&copy, FormatTableAt(&engine->paraFormats, index));
  if (before)
    copy.spaceBefore = 0;
  else
    copy.spaceAfter = 0;
  return engine->paraFormats.Intern(&copy);
}

}  // namespace

DocNode* DocNodeParagraphStart(DocNode* node) {
  DocNode* n = node;
  while (n && !(n->flags & kNodeStartsParagraph)) {
    DocNode* p = n->PrevInFlow();
    if (!p) break;
    n = p;
  }
  return n;
}

DocNode* DocNodeParagraphEnd(DocNode* node) {
  DocNode* n = node;
  while (n && !(n->flags & kNodeEndsParagraph)) {
    DocNode* p = n->NextInFlow();
    if (!p) break;
    n = p;
  }
  return n;
}

DocNode* DocNodeParagraphTopInFrame(DocNode* node) {
  DocNode* n = node;
  while (n && n->owner && !(n->flags & kNodeStartsParagraph)) {
    DocNode* prev = n->owner->Prev(n);
    if (!prev) break;
    if (NeedsLayout(n) && !(!(prev->flags & kNodeEndsParagraph) && prev == prev->owner->First())) break;
    n = prev;
  }
  return n;
}

DocNode* DocNodeLayoutRestartPoint(DocNode* node) {
  DocNode* n = node;
  DocNode* earliest = node;
  // With A laid out and B and C flagged, a start at C stops at A and gives B. A start at A gives B
  // too, or null when A ends the flow.
  while (n && NeedsLayout(n)) {
    earliest = n;
    n = n->PrevInFlow();
  }
  return n ? n->NextInFlow() : earliest;
}

void DocNodeApplyListSpacing(DocNode* node, DocEngine* engine) {
  if (!node || !engine) return;
  int32_t format = node->paraFormat;
  bool replaced = false;
  if (node->flags & kNodeDropSpaceBefore) {
    // PrevInFlow gives the last node of the paragraph before, but the list number is read from
    // that paragraph's first node, hence the second walk.
    DocNode* before = DocNodeParagraphStart(node)->PrevInFlow();
    if (before && DocNodeParagraphStart(before)->listNumber) {
      format = WithoutSpace(engine, format, true);
      replaced = true;
    }
    node->flags &= ~kNodeDropSpaceBefore;
  }
  if (node->flags & kNodeDropSpaceAfter) {
    DocNode* after = DocNodeParagraphEnd(node)->NextInFlow();
    if (after && after->listNumber) {
      // Works on format, not node->paraFormat, so that a space before cleared above stays cleared.
      format = WithoutSpace(engine, format, false);
      replaced = true;
    }
    node->flags &= ~kNodeDropSpaceAfter;
  }
  if (!replaced) return;
  node->paraFormat = format;
  if (node->flags & kNodeEndsParagraph) return;
  for (DocNode* n = node->NextInFlow(); n; n = n->NextInFlow()) {
    n->paraFormat = format;
    n->flags &= ~(kNodeDropSpaceBefore | kNodeDropSpaceAfter);
    if (n->flags & kNodeEndsParagraph) break;
  }
}

int DocNodeBreakKind(const DocNode* node) {
  if (!node) return 0;
  // A column break in front and a page break in the last cell give 2; with no break at the end,
  // the first one in cell order decides.
  if (const DocCell* last = node->LastCell()) {
    if (DocCellIsPageBreak(last)) return 2;
    if (DocCellIsColumnBreak(last)) return 1;
  }
  for (int32_t i = 0; i < node->CellCount(); i++) {
    const DocCell* c = node->CellAt(i);
    if (DocCellIsPageBreak(c)) return 2;
    if (DocCellIsColumnBreak(c)) return 1;
  }
  return 0;
}

int DocNodeHasSpecial(const DocNode* node) {
  if (!node) return 0;
  for (int32_t field : kSpecialFields)
    if (node->GetFlag(field)) return 1;
  return 0;
}

DocList* DocNodeListInstance(DocEngine* engine, const DocNode* node) {
  if (!engine || !node || node->listNumber <= 0) return nullptr;
  const DocCell* first = node->FirstCell();
  if (!first || DocCellKind(first) != kCellText || DocCellSubKind(first) != kTextListLabel) return nullptr;
  // List numbers count from 1 and the table from 0: number 3 reads entry 2.
  return engine->lists.At(node->listNumber - 1);
}
