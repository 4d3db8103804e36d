/*
 * Reads the attributes of one frame element into a plain struct and compares two such structs.
 * Reading is a single pass over the name and value pairs, and an attribute that is absent leaves
 * its field as it was. Lengths go through DocxTwips and so stay within 31680 either way, while
 * w:lines takes the full decimal range.
 */
#include "docx/props/docx_frame_props.h"

#include "docx/drawing/docx_values.h"
#include "docx/props/docx_attributes.h"
#include "docx/props/docx_limits.h"

void DocxFrameProps::ReadAttributes(const XmlHandlerContext* c) {
  const char** a = c ? c->element.attributes : nullptr;
  for (; a && a[0] && a[1]; a += 2) {
    const char* n = a[0];
    const char* v = a[1];
    // An unlisted anchor word writes nothing, so a fresh record keeps -1, which stays distinct
    // from 0 for margin.
    auto anchor = [v](int32_t* field) {
      if (XmlIs(v, "margin")) *field = 0;
      else if (XmlIs(v, "page")) *field = 1;
      else if (XmlIs(v, "text")) *field = 2;
    };
    if (XmlIs(n, "w:anchorLock")) anchorLock = DocxBoolean(v, 0) ? 1 : 0;
    else if (XmlIs(n, "w:lines")) lines = DocxDecimal(v);
    else if (XmlIs(n, "w:w")) width = DocxTwips(v);
    else if (XmlIs(n, "w:h")) height = DocxTwips(v);
    else if (XmlIs(n, "w:vSpace")) vertSpace = DocxTwips(v);
    else if (XmlIs(n, "w:hSpace")) horzSpace = DocxTwips(v);
    else if (XmlIs(n, "w:x")) x = DocxTwips(v);
    else if (XmlIs(n, "w:y")) y = DocxTwips(v);
    else if (XmlIs(n, "w:hAnchor")) anchor(&horzAnchor);
    else if (XmlIs(n, "w:vAnchor")) anchor(&vertAnchor);
    else if (XmlIs(n, "w:dropCap")) DocxCopyBounded(dropCap, sizeof dropCap, v);
    else if (XmlIs(n, "w:wrap")) DocxCopyBounded(wrap, sizeof wrap, v);
    else if (XmlIs(n, "w:xAlign")) DocxCopyBounded(xAlign, sizeof xAlign, v);
    else if (XmlIs(n, "w:yAlign")) DocxCopyBounded(yAlign, sizeof yAlign, v);
    else if (XmlIs(n, "w:hRule")) DocxCopyBounded(heightRule, sizeof heightRule, v);
  }
}

bool DocxFramePropsEqual(const DocxFrameProps* a, const DocxFrameProps* b) {
  // Two null pointers compare as different, so a missing frame never equals another missing one.
  if (!a || !b) return false;
  // Every field takes part, so a field added to the struct has to be added here as well.
  return a->anchorLock == b->anchorLock && a->lines == b->lines && a->width == b->width && a->height == b->height &&
         a->vertSpace == b->vertSpace && a->horzSpace == b->horzSpace && a->x == b->x && a->y == b->y &&
         a->horzAnchor == b->horzAnchor && a->vertAnchor == b->vertAnchor && XmlIs(a->dropCap, b->dropCap) &&
         XmlIs(a->wrap, b->wrap) && XmlIs(a->xAlign, b->xAlign) && XmlIs(a->yAlign, b->yAlign) &&
         XmlIs(a->heightRule, b->heightRule);
}
