#pragma once
#include <cstdint>

#include "ooxml/dml/dml_colour.h"
#include "ooxml/xml/xml_handler.h"

// The settings part as far as the reader uses it: the colour-scheme mapping,
// which replaces the theme's, whether even pages take their own headers, and
// when the document's footnote numbers restart.
class DocxSettings : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  ThemeColourMap colourMap = {};  // entry i from the mapping's attribute i
  uint8_t evenAndOddHeaders = 0;
  uint8_t footnotesRestartEachPage = 0;  // w:footnotePr's w:numRestart is "eachPage"

 private:
  uint8_t inFootnotePr_ = 0;
};
