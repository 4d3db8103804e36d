// Tabs, groups and alignment of a line: the run after a right, centre or
// decimal tab, a group's width, and the line moved or widened within its
// spans once it is finished.
#include "richtext/format/para_format.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/line_breaking.h"
#include "richtext/layout/line_build.h"
#include "richtext/layout/line_layout.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr uint16_t kFullStop = '.';
constexpr int32_t kLastSpan = 50;
// Values that kParaAlignMask leaves of the paragraph's flags. Of the justify kinds only
// kAlignJustify spares a paragraph's last line; the others stretch that line too.
enum : uint8_t {
  kAlignLeft = 0,
  kAlignRight = 1,
  kAlignCentre = 2,
  kAlignJustify = 3,
  kAlignJustifyAll = 4,
  kAlignJustifyAll2 = 5,
  kAlignDistribute = 6,
  kAlignJustifyAll3 = 7,
};
constexpr uint8_t kTabRight = 1, kTabCentre = 2, kTabDecimal = 3;

bool IsGroupCell(const DocCell* c) {
  return c && DocCellKind(c) == kCellSpecial && (DocCellSubKind(c) & (kGroupStart | kGroupEnd | kGroupText));
}
// A start marked kGroupInner does not count, so a search backwards passes over nested starts and
// ends at the outer one.
bool IsGroupStart(const DocCell* c) {
  return c && DocCellKind(c) == kCellSpecial && (DocCellSubKind(c) & kGroupStart) && !(DocCellSubKind(c) & kGroupInner);
}

bool IsJustify(uint8_t a) {
  return a == kAlignJustify || a == kAlignJustifyAll || a == kAlignJustifyAll2 || a == kAlignJustifyAll3;
}

}  // namespace

// Moves a break at cell n out of the group it would split. An index at either end of the node, or
// at a cell of no group, comes back unchanged. The walk back leaves out cell 0, since a break
// there would put nothing on the line; a group that opens the node is handled further down.
int32_t GroupSafeBreak(const DocNode* node, int32_t n) {
  const int32_t count = node ? node->CellCount() : 0;
  if (n <= 0 || n >= count || !IsGroupCell(node->CellAt(n))) return n;
  for (int32_t j = n; j > 0; j--)
    if (IsGroupStart(node->CellAt(j))) return j;
  // A link's text breaks before the link when something stands before it on
  // the line, else at the line's end: a link longer than the line wraps
  // there instead of running past the margin.
  if (DocCellSubKind(node->CellAt(n)) & kGroupText) {
    // With plain cells 0 to 3 and link cells 4 to 9, a break at 7 moves to 4. When the link cells
    // reach back to cell 0 the break stays at 7, inside the link.
    int32_t first = n;
    while (first > 0 && IsGroupCell(node->CellAt(first - 1))) first--;
    return first > 0 ? first : n;
  }
  // Nothing before the group can take the break, so it goes after the group's end cell. A group
  // without an end keeps all the node's cells together.
  for (int32_t j = n; j < count; j++) {
    const DocCell* c = node->CellAt(j);
    if (c && DocCellKind(c) == kCellSpecial && (DocCellSubKind(c) & kGroupEnd)) return j + 1;
  }
  return count;
}

// Adds the widths of the spans after the current one to what is left of it. The sum is kept in 64
// bits and capped at INT32_MAX, so very wide spans cannot turn it negative.
int32_t LineLayout::RemainingWidth(int32_t remainder) const {
  int64_t w = remainder;
  for (int32_t k = spanIndex + 1; k < spanCount && k <= kLastSpan; k++) {
    int32_t s = 0, width = 0;
    if (SpanAt(k, &s, &width) && width > 0) w += width;
  }
  return w > INT32_MAX ? INT32_MAX : int32_t(w);
}

// Counts the cells after the tab that fit in distance and adds up their widths. With 500 to fill
// and cells of 200 each, the result is 2 cells and a width of 400; a cell that ends exactly at
// distance still fits. A decimal tab stops before the full stop, so the width is that of the part
// left of the point.
int32_t LineLayout::MeasureTabRun(int32_t tabIndex, uint8_t kind, int32_t distance, int32_t* width) {
  const int32_t count = node->CellCount();
  const int32_t* adv = Advances();
  const int32_t* ext = Extras();
  int64_t total = 0;
  int32_t n = 0;
  for (int32_t i = tabIndex + 1; i < count; i++) {
    const DocCell* c = node->CellAt(i);
    if (IsTextCode(c, kCodeTab) || IsLineEndCell(c)) break;
    if (kind == kTabDecimal && IsTextCode(c, kFullStop)) break;
    const int64_t room = int64_t(adv[i]) + ext[i];
    if (total + room > distance) break;
    total += room;
    n++;
  }
  if (width) *width = int32_t(total);
  (void)kTabRight;
  (void)kTabCentre;
  return n;
}

// Places the cells after the opening one as it measures them, so pos[start] must be set before the
// call. The opening cell's own width is not in the result, the end cell's is. Only an end with the
// opening cell's code closes the group; an end with another code is measured like any other cell.
int32_t LineLayout::MeasureGroup(int32_t start, int32_t* count) {
  const int32_t cellCount = node->CellCount();
  const int32_t* adv = Advances();
  const int32_t* ext = Extras();
  int32_t* pos = Positions();
  const DocCell* open = node->CellAt(start);
  int64_t at = int64_t(pos[start]) + adv[start] + ext[start];
  int64_t total = 0;
  int32_t n = 0;
  for (int32_t i = start + 1; i < cellCount; i++) {
    const DocCell* c = node->CellAt(i);
    if (!c || DocCellKind(c) != kCellSpecial || DocCellSubKind(c) == 0) break;
    pos[i] = int32_t(at);
    const int64_t room = int64_t(adv[i]) + ext[i];
    at += room;
    total += room;
    n++;
    if ((DocCellSubKind(c) & kGroupEnd) && open && c->code == open->code) break;
  }
  if (count) *count = n;
  return int32_t(total);
}

// Moves or widens cells first to end - 1 within the span at s, which counts from the frame's
// origin as the positions do. The cells must already be placed as for left alignment. pos[end] is
// written as well, so the array needs an entry past the node's last cell.
void LineLayout::AlignSpan(int32_t first, int32_t end, int32_t s, int32_t w) {
  const uint8_t align = paraFormat->flags & kParaAlignMask;
  if (w == 0 || align == kAlignLeft || align > kAlignJustifyAll3 || first >= end) return;
  int32_t* pos = Positions();
  const int32_t* adv = Advances();
  const int32_t* ext = Extras();
  int32_t last = end;  // one past the last counted cell
  if (align == kAlignRight || align == kAlignCentre) {
    // Trailing spaces do not count as text to be aligned. A line end that stands alone in the span
    // stays counted, so it still moves to the right or the centre.
    if (last - first > 1 && IsLineEndCell(node->CellAt(last - 1))) last--;
    while (last > first && IsTextCode(node->CellAt(last - 1), kCodeSpace)) last--;
  } else {
    while (last > first && (IsTextCode(node->CellAt(last - 1), kCodeSpace) || IsLineEndCell(node->CellAt(last - 1)))) last--;
  }
  if (last == first) return;
  const int64_t used = int64_t(pos[last - 1]) + adv[last - 1] + ext[last - 1] - pos[first];
  const int64_t slack = int64_t(w) - used;
  const int64_t spanEnd = int64_t(s) + w;
  // A cell past the span's end stands at the end of the one before it.
  auto guard = [&]() {
    for (int32_t i = first > 0 ? first : 1; i < end; i++)
      if (pos[i] >= spanEnd) {
        const int32_t at = int32_t(int64_t(pos[i - 1]) + adv[i - 1] + ext[i - 1]);
        for (int32_t k = i; k <= end; k++) pos[k] = at;
        return;
      }
  };
  if (align == kAlignRight || align == kAlignCentre) {
    // In a span of 1000 with 701 used, the slack of 299 moves the cells by 299 for right and by
    // 149 for centre. A line wider than its span stays where it is.
    const int64_t shift = align == kAlignRight ? (slack > 0 ? slack : 0) : (slack > 1 ? slack / 2 : 0);
    if (shift == 0) return;
    for (int32_t i = first; i <= end; i++) pos[i] = int32_t(pos[i] + shift);
    guard();
    return;
  }
  if (slack <= 0) return;
  if (align == kAlignDistribute) {
    // The slack is shared between neighbouring cells, the remainder one unit at a time from the
    // left. Four cells with a slack of 10 have three gaps, which grow by 4, 3 and 3, so the last
    // cell moves by the whole 10.
    const int32_t gaps = last - first - 1;
    if (gaps <= 0) return;
    int64_t added = 0;
    for (int32_t i = first + 1; i <= end; i++) {
      if (i < last) added += slack / gaps + ((i - first - 1) < slack % gaps ? 1 : 0);
      pos[i] = int32_t(pos[i] + added);
    }
    guard();
    return;
  }
  if (!IsJustify(align) || last - first < 2) return;
  // Widenable spaces: measured spaces before the last counted cell.
  int32_t spaces = 0, others = 0;
  for (int32_t i = first; i < last; i++) {
    const DocCell* c = node->CellAt(i);
    if (IsTextCode(c, kCodeSpace) && DocCellSubKind(c) == 0 && adv[i] != 0)
      spaces++;
    else
      others++;
  }
  // With a single cell besides the spaces there are no words to spread apart.
  if (spaces == 0 || others <= 1) return;
  bool allSpaces = true;
  for (int32_t i = 0; i < node->CellCount() && allSpaces; i++) allSpaces = IsTextCode(node->CellAt(i), kCodeSpace);
  if (allSpaces) return;
  int64_t added = 0;
  int32_t k = 0;
  // A widened space moves the cells after it, not itself. A slack of 7 over three spaces gives 3,
  // 2 and 2. The loop runs on to end so that trailing blanks follow the text.
  for (int32_t i = first; i < end; i++) {
    const DocCell* c = node->CellAt(i);
    if (i < last && IsTextCode(c, kCodeSpace) && DocCellSubKind(c) == 0 && adv[i] != 0) {
      added += slack / spaces + (k < slack % spaces ? 1 : 0);
      k++;
    }
    pos[i + 1] = int32_t(pos[i + 1] + added);
  }
  guard();
}

void LineLayout::Align() {
  const uint8_t align = paraFormat->flags & kParaAlignMask;
  if (align == kAlignLeft || align > kAlignJustifyAll3) return;
  const int32_t count = node->CellCount();
  if (count == 0) return;
  const int32_t origin = vertical ? frameRect.top : frameRect.left;
  int32_t* pos = Positions();
  const int32_t* adv = Advances();
  // Plain justification leaves the paragraph's last line, and a line ended
  // by a line feed or line break, as placed.
  if (align == kAlignJustify && (LineEndsParagraph(node) || IsLineEndCell(node->LastCell())))
    return;
  int32_t k = SpanNextOpen(spanCount, 0);
  if (k < 0) return;
  int32_t s = 0, w = 0;
  SpanAt(k, &s, &w);
  // Spans share the frame's coordinates while positions start from its edge, so the origin is
  // taken off before the two are compared.
  s = WrapSub(s, origin);
  if (spanCount <= 1 || SpanNextOpen(spanCount, k + 1) < 0) {
    AlignSpan(0, count, s, w);
    pos[count] = WrapAdd(pos[count - 1], adv[count - 1]);
  } else {
    int32_t from = 0;
    // A cell at or past the current span's end closes the run of cells that began at from; i ==
    // count closes the last one.
    for (int32_t i = 0; i <= count && k >= 0; i++) {
      const bool beyond = i == count || int64_t(pos[i]) >= int64_t(s) + w;
      if (!beyond) continue;
      const int32_t next = SpanNextOpen(spanCount, k + 1);
      if (i > from) AlignSpan(from, i, s, w);
      if (next < 0) {
        // No open span is left, so the remaining cells all stand at the end of the one before
        // them.
        const int32_t at = i > 0 ? WrapAdd(pos[i - 1], adv[i - 1]) : pos[0];
        for (int32_t j = i; j <= count; j++) pos[j] = at;
        break;
      }
      from = i;
      k = next;
      SpanAt(k, &s, &w);
      s = WrapSub(s, origin);
      // Stepping back makes the loop test the same cell against the span just chosen. If it lies
      // past that one too, i equals from, so no empty run is aligned and the search goes on to the
      // next span.
      if (i < count && int64_t(pos[i]) >= int64_t(s) + w) i--;  // the cell may belong to a later span still
    }
  }
  // The position after a closing form feed is held at the span's far edge.
  if (IsTextCode(node->LastCell(), kCodeFormFeed) && int64_t(pos[count]) > int64_t(s) + w) pos[count] = WrapAdd(s, w);
}
