// Character backgrounds (highlight and character shading): a filled box
// behind each stretch of a line whose characters share a background
// colour. The renderer draws a text style's background nowhere, so the
// drawer puts the boxes on the page before the text.
#include "pagemodel/document/page.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/letter_scripts.h"
#include "richtext/format/char_format.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/pagedraw/draw_ops.h"
#include "richtext/pagedraw/page_draw.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint8_t kPlainCap = 1;
// The box spans the face's usual ascent and descent, as shares of the size.
constexpr int32_t kAscentPercent = 90;
constexpr int32_t kDescentPercent = 22;
constexpr int32_t kPercent = 100;

// The background a cell shows, or kNoBackColor.
int32_t CellBackground(const DocCell* cell) {
  if (!DocCellCountsAsText(cell)) return kNoBackColor;
  const CharFormat* f = DocCellFormat(cell);
  return f ? f->backColor : kNoBackColor;
}

void ShadeNode(PageDraw* pd, DocFrame* frame, DocNode* node) {
  const int32_t count = node->CellCount();
  const int32_t xCount = node->cellX.Size() / int32_t(sizeof(int32_t));
  // Without cell positions nothing says where a stretch ends.
  if (count == 0 || node->baseLine < 1 || !(node->flags & kNodeCellXValid) || xCount <= count) return;
  const int32_t* xs = reinterpret_cast<const int32_t*>(node->cellX.Data());
  const int32_t baseLine = frame->rect.top + node->baseLine + DocEngineNodeGap(g_DocEngine, node, 1) / 2;
  const bool mirrored = DocEngineNodeMirrored(g_DocEngine, frame, node);
  const int32_t axis = DocFrameMirrorAxis(frame);
  for (int32_t i = 0; i < count;) {
    const int32_t colour = CellBackground(node->CellAt(i));
    if (colour == kNoBackColor) {
      i++;
      continue;
    }
    int32_t end = i;
    int32_t size = 0;
    for (; end < count && CellBackground(node->CellAt(end)) == colour; end++) {
      const DocCell* c = node->CellAt(end);
      const int32_t s = FormatSize(DocCellFormat(c), UsesLatinFont(c->code));
      if (s > size) size = s;
    }
    // A line end or paragraph mark at a stretch's end takes no room.
    const int32_t right = xs[end];
    // A right-to-left paragraph's line stands mirrored on the page.
    const int32_t left = mirrored ? SaturatingSub(axis, right) : xs[i];
    if (right > xs[i] && size > 0)
      AddBox(pd->drawer, pd->page, frame->rect.left + left, baseLine - size * kAscentPercent / kPercent,
             frame->rect.left + left + (right - xs[i]), baseLine + size * kDescentPercent / kPercent, 0, kPlainCap, 0,
             kColourNone, uint32_t(colour));
    i = end;
  }
}

}  // namespace

void DrawCharacterShading(PageDraw* pd, DocFrame* frame) {
  if (!pd || !frame || !g_DocEngine) return;
  DocNodeList* list = frame->NodeList();
  if (!list) return;
  for (DocNode* n = list->First(); n; n = list->Next(n)) ShadeNode(pd, frame, n);
}
