#pragma once
// The property records of the reader: element handlers made at their
// element's start, that keep what the file gives for their children and are
// handed to the body or part handler at the element's end. Ids and names are
// heap texts, so a long id still matches in full.
#include <cstdint>

#include "ooxml/core/oox_text.h"
#include "ooxml/dml/dml_colour.h"
#include "ooxml/xml/xml_handler.h"

// The value of an attribute (qualified name compared exactly), or null.
const char* DocxAttribute(const XmlHandlerContext* c, const char* name);
// An on/off element: on unless its w:val is "off", "0" or "false".
int DocxOnOff(const XmlHandlerContext* c);
int32_t DocxDecimal(const char* text);
// Hexadecimal like "%x" into a value preset to -1.
int32_t DocxHexadecimal(const char* text);

// A record that someone must delete: the body handler keeps the ones made at
// an element's start in a chain until their element's end takes them, so
// that a parse cut off inside the element leaks nothing.
class DocxRecord : public XmlElementHandler {
 public:
  DocxRecord* nextPending = nullptr;
};

class DocxSectionProps : public DocxRecord {
 public:
  // Stand-in: the section's page size, margins, columns, headers and title
  // page are read by the section-properties handler of the second .docx
  // issue; here the record takes nothing from its children.
  int StartElement(XmlHandlerContext* c) override;
  OoxText revisionId;
  uint8_t titlePage = 0;
};

class DocxParaProps : public DocxRecord {
 public:
  ~DocxParaProps() override;
  // Stand-in: only the paragraph style and a w:sectPr inside the paragraph
  // properties are read; indents, spacing, alignment, numbering and frames
  // come with the second .docx issue.
  int StartElement(XmlHandlerContext* c) override;
  OoxText styleId;
  DocxSectionProps* section = nullptr;  // owned
};

class DocxRunProps : public DocxRecord {
 public:
  // Stand-in: only caps, small caps, the size, the colour text and the
  // character style are read; fonts and the rest come with the second .docx
  // issue.
  int StartElement(XmlHandlerContext* c) override;
  void CopyFrom(const DocxRunProps* other);
  int8_t caps = -1;       // -1 unset
  int8_t smallCaps = -1;
  int32_t size = -1;      // half-points, -1 unset
  OoxText color;          // w:color w:val, empty unset
  OoxText styleId;
};
int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b);

class DocxFontRecord : public XmlElementHandler {
 public:
  // The name comes from the w:font element itself; its children give the
  // character set, the PANOSE text, the family and the pitch.
  int StartElement(XmlHandlerContext* c) override;
  uint16_t name[33] = {};  // UTF-16, at most 32 units, 0-terminated
  uint8_t charset = 129;   // low byte of w:charset; 255 when not hexadecimal
  OoxText panose;
  uint8_t family = 0;      // 0x10 roman, 0x20 swiss, 0x30 modern, 0x40 script
  uint8_t pitch = 0;       // 1 fixed, 2 variable
};

class DocxStyleRecord : public XmlElementHandler {
 public:
  ~DocxStyleRecord() override;
  // Stand-in: the name and the based-on id are read; the style's own
  // paragraph and run properties come with the second .docx issue.
  int StartElement(XmlHandlerContext* c) override;
  OoxText type;
  OoxText styleId;
  OoxText name;
  OoxText basedOn;
  DocxRunProps* runProps = nullptr;  // owned, or null
};

// The settings part as far as the reader uses it: the colour-scheme mapping,
// which replaces the theme's, and whether even pages take their own headers.
class DocxSettings : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  ThemeColourMap colourMap = {};  // entry i from the mapping's attribute i
  uint8_t evenAndOddHeaders = 0;
};
