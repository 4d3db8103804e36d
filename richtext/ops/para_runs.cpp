#include "richtext/ops/para_runs.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr uint8_t kNoPattern = 0xFF;

bool LaidOut(const DocNode* n) { return n->flags & kNodeCellXValid; }

const ParaFormat* Format(DocEngine* engine, const DocNode* n) {
  return FormatTableAt(&engine->paraFormats, n->paraFormat);
}

bool SameBackground(const ParaFormat* a, const ParaFormat* b) {
  return a->shadingPattern == b->shadingPattern && a->shadingBackColor == b->shadingBackColor &&
         a->shadingForeColor == b->shadingForeColor;
}

bool SameBorder(const ParaFormat* a, const ParaFormat* b) {
  return a->borderSides == b->borderSides && a->borderStyle == b->borderStyle && a->borderLines == b->borderLines &&
         a->borderWidth == b->borderWidth && a->borderColor == b->borderColor;
}

void NoteBorder(DocFrame* frame, const ParaFormat* pf) {
  if (frame && pf->borderSides) frame->flags |= kFrameBorderedText;
}

}  // namespace

DocNode* DocEngineNextBackgroundNode(DocEngine* engine, DocFrame* frame, DocNodeList* list, DocNode* node) {
  if (!engine || !list) return nullptr;
  for (DocNode* n = node; n && LaidOut(n); n = list->Next(n)) {
    const ParaFormat* pf = Format(engine, n);
    NoteBorder(frame, pf);
    if (pf->shadingPattern != kNoPattern) return n;
  }
  return nullptr;
}

DocNode* DocEngineBackgroundRunEnd(DocEngine* engine, DocFrame* frame, DocNodeList* list, DocNode* node) {
  if (!engine || !list || !node) return nullptr;
  const ParaFormat* first = Format(engine, node);
  DocNode* last = node;
  for (DocNode* n = list->Next(node); n && LaidOut(n); n = list->Next(n)) {
    const ParaFormat* pf = Format(engine, n);
    if (n->paraFormat != node->paraFormat && !SameBackground(pf, first)) break;
    NoteBorder(frame, pf);
    last = n;
  }
  NoteBorder(frame, first);
  return last;
}

DocNode* DocEngineNextBorderedNode(DocEngine* engine, DocNodeList* list, DocNode* node) {
  if (!engine || !list) return nullptr;
  for (DocNode* n = node; n && LaidOut(n); n = list->Next(n))
    if (Format(engine, n)->borderSides) return n;
  return nullptr;
}

DocNode* DocEngineBorderRunEnd(DocEngine* engine, DocNodeList* list, DocNode* node) {
  if (!engine || !list || !node) return nullptr;
  const ParaFormat* first = Format(engine, node);
  DocNode* last = node;
  for (DocNode* n = list->Next(node); n && LaidOut(n); n = list->Next(n)) {
    if (n->paraFormat != node->paraFormat && !SameBorder(Format(engine, n), first)) break;
    last = n;
  }
  return last;
}
