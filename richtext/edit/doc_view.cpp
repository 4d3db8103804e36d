#include "richtext/edit/doc_view.h"

#include <cstring>

#include "richtext/edit/doc_cursor.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/ops/node_split.h"
#include "richtext/ops/tracked_positions.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;

// The last node of the last page that has nodes (columns from the last).
DocNode* LastDocumentNode(const DocEngine* engine) {
  if (!engine->pages) return nullptr;
  for (int32_t n = engine->pages->PageCount(); n >= 1; n--) {
    DocPage* page = engine->pages->PageAt(n);
    if (!page || !page->flowFrames) continue;
    for (DocFrame* f = page->flowFrames->Last(); f; f = page->flowFrames->Prev(f))
      if (DocNode* last = f->LastNode()) return last;
  }
  return nullptr;
}

// A new node holding n cells of one format, or null when the heap refuses.
DocNode* MakeNode(const uint16_t* codes, int32_t n, uint16_t format) {
  DocNode* node = new DocNode;
  if (!node) return nullptr;
  node->cells = DocCellArrayInitCount(n);
  if (!node->cells || node->cells->CellCount() != n) {
    delete node;
    return nullptr;
  }
  DocCell* cells = node->cells->Cells();
  for (int32_t i = 0; i < n; i++) cells[i] = {format, codes[i]};
  return node;
}

bool HoldsLineFeed(const DocNode* node) {
  for (int32_t i = 0; i < node->CellCount(); i++)
    if (node->CellAt(i)->code == kLineFeed) return true;
  return false;
}

// Layout attributes that every inserted node takes from the cursor's node.
void TakeLayoutAttributes(DocNode* to, const DocNode* from) {
  to->paraFormat = from->paraFormat;
  to->paraWord = from->paraWord;
  to->paraWord2 = from->paraWord2;
  to->listNumber = from->listNumber;
  to->noteNumber = from->noteNumber;
  to->flags |= kNodeNeedsLayout;
}

}  // namespace

void DocView::Link(DocEngine* toEngine) {
  engine = toEngine;
  cursor = toEngine ? &toEngine->cursor : nullptr;
  if (cursor) cursor->view = this;
}

int DocView::InsertText(const uint16_t* text, int32_t count) {
  if (!text || count <= 0 || !engine || !cursor) return 0;
  if (cursor->mode != kCursorPosition && cursor->mode != kCursorTwoPositions) {
    inserting = 1;
    insertSaved = insertCount;
    insertCount = 0;
    cursor->Validate();
    if (cursor->mode != kCursorPosition && cursor->mode != kCursorTwoPositions) {
      DocNode* last = LastDocumentNode(engine);
      int32_t at = last ? last->CellCount() - 1 : 0;
      if (!last || !cursor->SetPosition(last, at < 0 ? 0 : at, kCursorPosition, 0, 1)) return 0;
    }
  }
  uint16_t format = cursor->typingFormat ? engine->charFormats.Intern(cursor->typingFormat) : 0;

  // The new nodes take the cursor node's attributes as they are made, while
  // they are at hand.
  const DocNode* model = cursor->node;
  if (!model) return 0;
  DocNodeList pending;
  uint16_t buffer[kInsertNodeCells];
  int32_t held = 0;
  bool complete = true;
  for (int32_t i = 0; i < count && complete; i++) {
    uint16_t code = text[i];
    if (code == kCarriageReturn) continue;
    buffer[held++] = code;
    if (held < kInsertNodeCells && code != kLineFeed) continue;
    DocNode* node = MakeNode(buffer, held, format);
    if (node) TakeLayoutAttributes(node, model);
    complete = node && pending.Append(node);
    held = 0;
  }
  if (complete && held > 0) {
    DocNode* node = MakeNode(buffer, held, format);
    if (node) TakeLayoutAttributes(node, model);
    complete = node && pending.Append(node);
  }
  // What the heap refused is left out; what was made goes in.
  return InsertNodeList(&pending, true);
}

int DocView::InsertNodes(DocNodeList* list) { return InsertNodeList(list, false); }

int DocView::InsertNodeList(DocNodeList* list, bool attributesTaken) {
  if (!list || list->IsEmpty() || !cursor || cursor->mode != kCursorPosition) return 0;
  DocNode* at = cursor->node;
  if (!at || !at->owner) return 0;
  DocNodeList* into = at->owner;
  int32_t count = at->CellCount();
  int32_t index = cursor->index;
  DocNode* only = list->First() == list->Last() ? list->First() : nullptr;

  // One node merges into the cursor's node, unless that would put a line
  // feed inside a node or text after one.
  bool afterLineFeed = index > 0 && index <= count && at->CellAt(index - 1)->code == kLineFeed;
  if (only && count <= kInsertMergeLimit && !HoldsLineFeed(only) && !afterLineFeed) {
    int32_t n = only->CellCount();
    if (n == 0 || count < index || index < 0) return 0;
    // A node without cells takes the text rather than losing it.
    DocCellArrayInsertArray(at->EnsureCells(), index, only->cells);
    if (at->CellCount() != count + n) return 0;
    list->Clear();
    at->flags |= kNodeNeedsLayout;
    at->flags &= ~kNodeCellXValid;
    // Positions behind the insertion (the cursor among them) move with their characters.
    TrackedPositionsShift(engine, at, index, n);
    cursor->index = index + n;
    return 1;
  }

  if (!attributesTaken)
    for (DocNode* n = list->First(); n; n = list->Next(n)) TakeLayoutAttributes(n, at);
  DocNode* lastNew = list->Last();
  if (index < 0) index = 0;
  if (index > count) index = count;
  if (index == 0) {
    into->MoveAllBefore(at, list);
  } else {
    if (index < count && !DocNodeSplitInto(at, index, nullptr, engine)) return 0;
    into->MoveAllAfter(at, list);
  }
  cursor->SetPosition(lastNew, lastNew->CellCount(), kCursorPosition, 0, 1);
  return 1;
}
