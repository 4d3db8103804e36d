/*
 * Answers small layout questions by walking cells. The two position functions step from a valid
 * position to the neighbouring cell, crossing into other nodes when the current one runs out. The
 * array functions scan a single cell array for special cells with an open or close bit, or count
 * the cells a new line passes over.
 */
#include "richtext/ops/cell_scans.h"

#include "richtext/edit/doc_selection.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr uint16_t kSpace = 32;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kVerticalTab = 11;
constexpr uint8_t kOpenBit = 0x01;
constexpr uint8_t kCloseBit = 0x02;

bool IsSpecial(const DocCell* c, uint8_t bit) { return DocCellKind(c) == kCellSpecial && (DocCellSubKind(c) & bit); }

}  // namespace

DocCell* DocPositionPrevCell(DocPosition* position, int move) {
  if (!position || !DocPositionIsValid(position)) return nullptr;
  DocNode* node = position->node;
  int32_t index = position->index - 1;
  // Loops because a node without cells gives index -1 again and has to be passed over as well.
  while (index < 0) {
    node = node->PrevInFlow();
    if (!node) return nullptr;
    index = node->CellCount() - 1;
  }
  // Reached only when a cell was found, so a failed step leaves the position where it was.
  if (move) DocPositionSet(position, node, index);
  return node->CellAt(index);
}

DocCell* DocPositionNextCell(DocPosition* position, int move) {
  if (!position || !DocPositionIsValid(position)) return nullptr;
  DocNode* node = position->node;
  int32_t index = position->index + 1;
  while (index >= node->CellCount()) {
    node = node->NextInFlow();
    if (!node) return nullptr;
    index = 0;
  }
  if (move) DocPositionSet(position, node, index);
  return node->CellAt(index);
}

int32_t DocCellArrayLastOpeningMark(const DocCellArray* cells, int32_t n) {
  if (!cells) return 0;
  if (n >= cells->CellCount()) n = cells->CellCount() - 1;
  for (int32_t i = n; i >= 0; i--)
    if (IsSpecial(cells->CellAt(i), kOpenBit)) return i;
  return 0;
}

int32_t DocCellArrayAfterClosingMark(const DocCellArray* cells, int32_t from) {
  if (!cells) return 0;
  int32_t count = cells->CellCount();
  for (int32_t i = from < 0 ? 0 : from; i < count; i++)
    if (IsSpecial(cells->CellAt(i), kCloseBit)) return i + 1;
  return count;
}

int32_t DocCellArrayLineStartSkip(const DocCellArray* cells, int32_t from, int skipLabels) {
  if (!cells || from < 0) return 0;
  int32_t count = cells->CellCount();
  int32_t i = from;
  while (i < count) {
    const DocCell* c = cells->CellAt(i);
    uint8_t kind = DocCellKind(c), sub = DocCellSubKind(c);
    // The line end is included in the count: from 4, with spaces at 4 and 5 and a line feed at 6,
    // the result is 3.
    if (DocCellCountsAsText(c) && (c->code == kLineFeed || c->code == kVerticalTab)) return i + 1 - from;
    bool skip = false;
    if (kind == kCellText && c->code == kSpace && sub == 0)
      skip = true;
    else if (skipLabels && kind == kCellText && (sub & kTextListLabel))
      skip = true;
    else if (kind == kCellSpecial && (sub & kCloseBit))
      skip = true;
    else if (kind == kCellMark && (sub & kCloseBit))
      skip = true;
    else if (kind == kCellMark && (sub & kOpenBit)) {
      // An opening mark is passed over only when another mark with a nonzero sub-kind follows;
      // before text, or as the last cell, it ends the run.
      const DocCell* n = cells->CellAt(i + 1);
      skip = n && DocCellKind(n) == kCellMark && DocCellSubKind(n) != 0;
    }
    if (!skip) break;
    i++;
  }
  return i - from;
}
