#pragma once
// Attribute values of WordprocessingML elements as the property records read
// them: on/off switches, numbers, and font names.
#include <cstdint>

#include "ooxml/xml/xml_handler.h"

// The value of an attribute (qualified name compared exactly), or null.
const char* DocxAttribute(const XmlHandlerContext* c, const char* name);
// The element's first attribute's name, or null.
const char* DocxFirstAttributeName(const XmlHandlerContext* c);
// An on/off element: on unless its w:val is "off", "0" or "false".
int DocxOnOff(const XmlHandlerContext* c);
// The same, with the value read only when w:val is the first attribute.
int DocxOnOffFirst(const XmlHandlerContext* c);
// A boolean attribute value: "1", "on", "true" 1; "0", "off", "false" 0;
// other numbers by their value; null gives fallback.
int DocxBoolean(const char* text, int fallback);
int32_t DocxDecimal(const char* text);
// Hexadecimal like "%x" into a value preset to -1.
int32_t DocxHexadecimal(const char* text);

// Font names as the records keep them: UTF-16, at most 32 units, 0-terminated.
constexpr int32_t kDocxFontNameUnits = 32;
void DocxFontName(const char* utf8, uint16_t out[kDocxFontNameUnits + 1]);
int DocxFontNameEqual(const uint16_t* a, const uint16_t* b);
