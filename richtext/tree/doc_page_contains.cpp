// Whether a node lies on a page: the page's frames, their children, table
// cells and the frames anchored in their text.
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

// Anchors may nest or loop without end in a damaged document.
constexpr int32_t kMaxContainDepth = 32;

bool ListContains(DocEngine* engine, const DocFrameList* list, const DocNode* node, int32_t depth);

// Tries the child list, then the table, then the frame's own nodes, and the first of these that
// exists decides alone. Each level of nesting adds one to depth, so frames at depths 0 to 32 are
// searched and one at depth 33 counts as not holding the node.
bool FrameContains(DocEngine* engine, const DocFrame* f, const DocNode* node, int32_t depth) {
  if (!f || depth > kMaxContainDepth) return false;
  if (const DocFrameList* children = f->ChildList()) return ListContains(engine, children, node, depth + 1);
  if (const DocTable* table = f->Table()) {
    for (int32_t r = 0; r < table->RowCount(); r++) {
      const DocTableRow* row = table->RowAt(r);
      for (int32_t i = 0; row && i < row->cells.Size(); i++)
        if (const DocTableCell* cell = row->CellAt(i))
          if (cell->frame && cell->frame != f && FrameContains(engine, cell->frame, node, depth + 1)) return true;
    }
    return false;
  }
  const DocNodeList* nodes = f->NodeList();
  for (DocNode* n = nodes ? nodes->First() : nullptr; n; n = nodes->Next(n)) {
    if (n == node) return true;
    // Without an engine no anchor is followed; the nodes themselves are still compared.
    for (int32_t i = 0; engine && i < n->CellCount(); i++) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) != kCellAnchor) continue;
      const DocFrame* object = DocCellAnchorFrame(c, engine);
      // Comparing with f stops a frame anchored in its own text at once; a longer loop, such as A
      // to B to A, runs on until the depth limit.
      if (object && object != f && FrameContains(engine, object, node, depth + 1)) return true;
    }
  }
  return false;
}

bool ListContains(DocEngine* engine, const DocFrameList* list, const DocNode* node, int32_t depth) {
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f))
    if (FrameContains(engine, f, node, depth)) return true;
  return false;
}

}  // namespace

int DocPage::ContainsNode(DocEngine* engine, const DocNode* node) const {
  if (!node) return 0;
  // The margin frames are searched only when the flow frames do not hold the node.
  return ListContains(engine, flowFrames, node, 0) || ListContains(engine, marginFrames, node, 0);
}
