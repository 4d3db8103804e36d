/*
 * Fills the record from the children of w:font, one field for each known element; an unlisted
 * family or pitch value leaves the field unchanged.
 */
#include "docx/props/docx_font_record.h"

int DocxFontRecord::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (XmlIs(name, "w:charset")) {
    int32_t n = DocxHexadecimal(v);
    // Unreadable text arrives as -1 and gives 255; "1B2" keeps its low byte, 0xB2 or 178.
    charset = n < 0 ? 255 : uint8_t(n & 0xFF);
  } else if (XmlIs(name, "w:panose1")) {
    panose.Assign(v ? v : "");
  } else if (XmlIs(name, "w:family")) {
    if (XmlIs(v, "roman")) family = 0x10;
    else if (XmlIs(v, "swiss")) family = 0x20;
    else if (XmlIs(v, "modern")) family = 0x30;
    else if (XmlIs(v, "script")) family = 0x40;
  } else if (XmlIs(name, "w:pitch")) {
    if (XmlIs(v, "fixed")) pitch = 1;
    else if (XmlIs(v, "variable")) pitch = 2;
  }
  return 1;
}
