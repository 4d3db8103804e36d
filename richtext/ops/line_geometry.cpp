#include "richtext/ops/line_geometry.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/ops/char_width.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint32_t kFrameVerticalAlign = 0xC;
constexpr uint32_t kNodeLaidOut = kNodeCellXValid;

DocEngine* EngineOf(const DocFrame* frame, DocEngine* engine) {
  if (engine) return engine;
  DocEngine* e = frame ? frame->Engine() : nullptr;
  return e ? e : g_DocEngine;
}

const ParaFormat* FormatOf(DocEngine* engine, const DocNode* node) {
  return engine ? FormatTableAt(&engine->paraFormats, node->paraFormat) : nullptr;
}

bool SpacingLeftOut(DocEngine* engine) { return engine && (engine->flags & kEngineNoParaSpacing); }

int32_t LineGap(DocEngine* engine, DocNode* node) {
  const ParaFormat* pf = FormatOf(engine, node);
  return pf ? ParaFormatLineExtra(pf, node, 1) : 0;
}

bool StartsLine(DocNode* node) {
  DocNode* prev = node->PrevInFlow();
  return !prev || (prev->flags & kNodeEndsParagraph);
}

}  // namespace

int32_t DocEngineNodeGap(DocEngine* engine, DocNode* node, int noAfter) {
  if (!node) return 0;
  engine = EngineOf(node->Frame(), engine);
  const ParaFormat* pf = FormatOf(engine, node);
  if (!pf) return 0;
  int32_t gap = ParaFormatLineExtra(pf, node, 1);
  if ((node->flags & kNodeEndsParagraph) && !noAfter) gap = SaturatingAdd(gap, pf->spaceAfter);
  return gap;
}

int32_t DocFrameNodeBottom(const DocFrame* frame, DocNode* node) {
  if (!node) return 0;
  DocEngine* engine = EngineOf(frame, nullptr);
  int32_t bottom = SaturatingAdd(node->baseLine, node->extraDepth);
  if (!SpacingLeftOut(engine)) bottom = SaturatingAdd(bottom, DocEngineNodeGap(engine, node, 0));
  return bottom;
}

int32_t DocEngineNextBaseLine(DocNode* node) {
  DocNode* prev = node && node->owner ? node->owner->Prev(node) : nullptr;
  if (!prev) return 0;
  DocEngine* engine = EngineOf(node->Frame(), nullptr);
  int32_t base = SaturatingAdd(prev->baseLine, LineGap(engine, prev));
  if (prev->flags & kNodeEndsParagraph) {
    const ParaFormat* before = FormatOf(engine, prev);
    const ParaFormat* own = FormatOf(engine, node);
    if (before) base = SaturatingAdd(base, before->spaceAfter);
    if (own) base = SaturatingAdd(base, own->spaceBefore);
  }
  return base;
}

int DocEngineNodeRect(DocEngine* engine, const DocFrame* frame, DocNode* node, EngineRect* out) {
  if (!frame || !node || !out || node->baseLine == kNotLaidOut || node->baseLine == 0) return 0;
  engine = EngineOf(frame, engine);
  int32_t top = SaturatingSub(node->baseLine, node->textHeight);
  int32_t bottom = SaturatingAdd(node->baseLine, node->extraDepth);
  if (frame->kind == kFrameColumn) {
    bottom = SaturatingAdd(bottom, kColumnLineSlack);
  } else {
    bottom = SaturatingAdd(bottom, LineGap(engine, node));
    const ParaFormat* pf = FormatOf(engine, node);
    DocNodeList* list = frame->NodeList();
    bool aligned = frame->flags & kFrameVerticalAlign;
    if (pf && (node->flags & kNodeStartsParagraph) && !(aligned && list && list->First() == node))
      top = SaturatingSub(top, pf->spaceBefore);
    if (pf && (node->flags & kNodeEndsParagraph) && !(list && list->Last() == node))
      bottom = SaturatingAdd(bottom, pf->spaceAfter);
  }
  RectSet(out, frame->rect.left, SaturatingAdd(top, frame->rect.top), frame->rect.right,
          SaturatingAdd(bottom, frame->rect.top));
  RectNormalize(out);
  return 1;
}

int DocEngineLineIndents(DocEngine* engine, const DocFrame* frame, DocNode* node, int32_t* start, int32_t* width) {
  if (!frame || !node || !start || !width) return 0;
  engine = EngineOf(frame, engine);
  const ParaFormat* pf = FormatOf(engine, node);
  if (!pf) return 0;
  bool vertical = frame->vertical;
  int32_t extent = vertical ? frame->Height(0, 0) : frame->Width(0, 0);
  int32_t s = SaturatingAdd(pf->leftIndent, vertical ? frame->insets.top : frame->insets.left);
  bool first = StartsLine(node);
  if (pf->firstIndent > 0 && first) s = SaturatingAdd(s, pf->firstIndent);
  if (pf->firstIndent < 0 && !first) s = SaturatingSub(s, pf->firstIndent);
  if (s > extent) s = extent;
  int32_t w = SaturatingSub(SaturatingSub(SaturatingSub(extent, s), vertical ? frame->insets.bottom : frame->insets.right),
                            pf->rightIndent);
  *start = s;
  *width = w < 1 ? 1 : w;
  return 1;
}

bool DocEngineNodeMirrored(DocEngine* engine, const DocFrame* frame, const DocNode* node) {
  if (!frame || !node || frame->vertical) return false;
  engine = EngineOf(frame, engine);
  const ParaFormat* pf = engine ? FormatTableAt(&engine->paraFormats, node->paraFormat) : nullptr;
  return pf && pf->paraExtra;
}

int32_t DocFrameMirrorAxis(const DocFrame* frame) {
  if (!frame) return 0;
  return SaturatingSub(SaturatingAdd(frame->insets.left, frame->Width(0, 0)), frame->insets.right);
}

int32_t DocFrameContentBottom(const DocFrame* frame) {
  if (!frame) return 0;
  int32_t inset = frame->insets.bottom;
  DocNodeList* list = frame->NodeList();
  DocNode* last = list ? list->Last() : nullptr;
  if (!last) return inset;
  DocEngine* engine = EngineOf(frame, nullptr);
  int32_t bottom = SaturatingAdd(last->baseLine, last->extraDepth);
  if (!SpacingLeftOut(engine)) bottom = SaturatingAdd(bottom, LineGap(engine, last));
  return SaturatingAdd(bottom, inset);
}

int32_t DocFrameUsedHeight(DocEngine* engine, const DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  DocNode* first = list ? list->First() : nullptr;
  if (!first || !(first->flags & kNodeLaidOut)) return 0;
  engine = EngineOf(frame, engine);
  int32_t top = SaturatingSub(first->baseLine, first->textHeight);
  const ParaFormat* pf = FormatOf(engine, first);
  if (pf && (first->flags & kNodeStartsParagraph) && !(frame->flags & kFrameVerticalAlign))
    top = SaturatingSub(top, pf->spaceBefore);
  if (top < 0) top = 0;
  DocNode* last = list->Last();
  while (last && last->baseLine <= 0) last = list->Prev(last);
  if (!last) return 0;
  int32_t height = SaturatingSub(DocFrameNodeBottom(frame, last), top);
  return height < 0 ? 0 : height;
}
