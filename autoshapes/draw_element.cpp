/*
 * Manages the line, fill and optional shadow of a drawing element. Arrowheads and the shadow are
 * separate heap records created when needed, and a null pointer means there are none. Clearing and
 * copying delete or replace these records, so a pointer taken earlier from LineEndsCreate or Fill
 * can go stale.
 */
#include "autoshapes/draw_element.h"

#include "runtime/base/numbers.h"

// Overwrites lineEnds without freeing it, so this is for a new record; ElementLineClear resets a
// used one.
void ElementLineInit(ElementLine* line) {
  line->width = kDefaultLineWidth;
  line->flag1 = 1;
  line->flag2 = 1;
  line->color = 0;
  for (int32_t& w : line->words) w = 0;
  line->lineEnds = nullptr;
  line->tail1 = 0;
  line->tail2 = -1;
}

void ElementLineDestroy(ElementLine* line) {
  delete line->lineEnds;
  line->lineEnds = nullptr;
}

void ElementLineClear(ElementLine* line) {
  line->width = kDefaultLineWidth;
  line->flag1 = 1;
  line->flag2 = 1;
  line->color = 0;
  ElementLineDestroy(line);
  line->tail1 = 0;
  line->tail2 = -1;
}

void ElementLineAssign(ElementLine* dst, ElementLine* src) {
  // Self-assignment would delete the arrowheads and then clone from the freed record.
  if (dst == src) return;
  dst->width = src->width;
  dst->flag1 = src->flag1;
  dst->flag2 = src->flag2;
  dst->color = src->color;
  if (src->lineEnds && src->lineEnds->IsNone()) {
    delete src->lineEnds;
    src->lineEnds = nullptr;
  }
  delete dst->lineEnds;
  dst->lineEnds = src->lineEnds ? src->lineEnds->CloneClamped() : nullptr;
}

LineEnds* LineEndsCreate(ElementLine* line) {
  if (!line->lineEnds) line->lineEnds = new LineEnds;
  return line->lineEnds;
}

void LineEndsSetStart(ElementLine* line, int32_t kind) {
  LineEndsCreate(line)->startKind = kind;
  // Setting one end back to none frees the record once the other end has none too.
  if (line->lineEnds->IsNone()) ElementLineDestroy(line);
}

void LineEndsSetEnd(ElementLine* line, int32_t kind) {
  LineEndsCreate(line)->endKind = kind;
  if (line->lineEnds->IsNone()) ElementLineDestroy(line);
}

DrawElementBase::DrawElementBase() {
  ElementLineInit(&line);
  DrawAttrInit(&attr);
}

DrawElementBase::~DrawElementBase() {
  delete effect;
  ElementLineDestroy(&line);
}

void DrawElementBase::Clear() {
  DrawAttrReset(&attr);
  ElementLineClear(&line);
  delete effect;
  effect = nullptr;
}

ShadowAttr* DrawElementBase::Fill() {
  if (!effect) {
    effect = new ShadowAttr;
    ShadowAttrInit(effect);
  }
  return effect;
}

void DrawElementCopyProperties(DrawElement* dst, DrawElement* src) {
  DrawAttrCopy(&dst->attr, &src->attr);
  ElementLineAssign(&dst->line, &src->line);
  // dst and src must differ, since the old shadow is deleted before src's is read. The new one
  // starts from the defaults because ShadowAttrCopy fills in just part of it.
  delete dst->effect;
  dst->effect = nullptr;
  if (src->effect) {
    dst->effect = new ShadowAttr;
    ShadowAttrInit(dst->effect);
    ShadowAttrCopy(dst->effect, src->effect);
  }
}

void DrawElement::CopyProperties(DrawElement* src) { DrawElementCopyProperties(this, src); }

void DrawElement::InflateBounds(EngineRect* rect) const {
  if (line.color == kNoLine) return;
  int32_t grow = line.width;
  if (line.lineEnds) grow = WrappingAdd(grow, line.lineEnds->ArrowSize());
  RectInflate(rect, grow, grow);
}

