#pragma once
#include <cstdint>

#include "ooxml/dml/dml_colour.h"
#include "ooxml/xml/xml_handler.h"

// The settings part as far as the reader uses it: the colour-scheme mapping,
// which replaces the theme's, and whether even pages take their own headers.
class DocxSettings : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  ThemeColourMap colourMap = {};  // entry i from the mapping's attribute i
  uint8_t evenAndOddHeaders = 0;
};
