#pragma once
// w:font of the font table part.
#include <cstdint>

#include "docx/props/docx_attributes.h"
#include "ooxml/core/oox_text.h"
#include "ooxml/xml/xml_handler.h"

class DocxFontRecord : public XmlElementHandler {
 public:
  // The name comes from the w:font element itself; its children give the
  // character set, the PANOSE text, the family and the pitch.
  int StartElement(XmlHandlerContext* c) override;
  uint16_t name[kDocxFontNameUnits + 1] = {};
  uint8_t charset = 129;   // low byte of w:charset; 255 when not hexadecimal
  OoxText panose;
  uint8_t family = 0;      // 0x10 roman, 0x20 swiss, 0x30 modern, 0x40 script
  uint8_t pitch = 0;       // 1 fixed, 2 variable
};
