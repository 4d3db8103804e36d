#pragma once
// The element handlers of the .xlsx reader on the XML handler stack: the
// workbook part handler (workbook, theme, styles and shared-strings roots),
// the shared-string reader, the four style handlers and the colour reader.
// Each small handler is made once and pointed at the record whose children
// come next, since the parse visits one record's children at a time.
#include <cstdint>

#include "ooxml/xml/xml_handler.h"
#include "runtime/text/engine_string.h"
#include "runtime/containers/typed_ptr_list.h"
#include "sheet/xlsx/xlsx_workbook.h"

class DmlTheme;
struct XlsRunBuffer;
struct XlsFont;
struct XlsFill;
struct XlsBorder;
struct XlsCellFormat;
class XlsPalette;

// Part kinds (state B of the workbook handler's frames).
enum : uint32_t {
  kXlsxPartRoot = 0,
  kXlsxPartWorkbook = 1,
  kXlsxPartStyles = 2,
  kXlsxPartStrings = 3,
};

// Sections of the styles part (state A below "styleSheet").
enum : uint32_t {
  kXlsxSectionNone = 0,
  kXlsxSectionFonts = 1,
  kXlsxSectionBorders = 2,
  kXlsxSectionFills = 3,
  kXlsxSectionNumFmts = 4,
  kXlsxSectionColours = 5,
  kXlsxSectionStyleXfs = 6,
  kXlsxSectionCellXfs = 7,
};

// Gradient kinds of a fill (the brush kinds of a gradient).
enum : uint8_t {
  kXlsxGradientVertical = 62,
  kXlsxGradientHorizontal = 63,
  kXlsxGradientDiagonal = 64,
  kXlsxGradientPath = 74,
};

// One shared string: its text and its rich-text runs, 4-byte entries
// {font index, first character} (null without runs).
struct XlsxStringItem : EngineHeapObject {
  XlsxStringItem() { StrEmpty(&text); }
  ~XlsxStringItem();
  EngineString text;
  XlsRunBuffer* runs = nullptr;
};

// Children of a "font" (and of a shared string's "rPr").
class XlsxFontHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  XlsPalette* palette = nullptr;
  XlsFont* font = nullptr;
};

class XlsxFillHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  XlsPalette* palette = nullptr;
  XlsFill* fill = nullptr;
  uint8_t gradientPending = 0;
};

class XlsxBorderHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  XlsPalette* palette = nullptr;
  XlsBorder* border = nullptr;
  int32_t* colourTarget = nullptr;  // filled by the next "color"
};

class XlsxAlignmentHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  XlsCellFormat* xf = nullptr;
};

// The children of one "si": its "t" texts at any depth and its run fonts.
class XlsxStringHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  XlsxDocument* doc = nullptr;
  XlsxStringItem* item = nullptr;
  XlsxFontHandler* fonts = nullptr;
};

class XlsxWorkbookPartHandler : public XmlElementHandler {
 public:
  XlsxWorkbookPartHandler(XlsxDocument* doc, OoxmlPackage* package);
  ~XlsxWorkbookPartHandler() override;
  int StartElement(XmlHandlerContext* c) override;

  XlsxDocument* doc;
  OoxmlPackage* package;
  TypedPtrList<XlsxStringItem> strings;  // owned
  int32_t counter = -1;
  DmlTheme* theme = nullptr;  // owned

 private:
  void SectionElement(XmlHandlerContext* c);
  void WorkbookElement(XmlHandlerContext* c);
  void StylesSection(XmlHandlerContext* c);
  void StylesItem(XmlHandlerContext* c);
  void NumberFormat(XmlHandlerContext* c);

  XlsxFontHandler fontHandler_;
  XlsxFillHandler fillHandler_;
  XlsxBorderHandler borderHandler_;
  XlsxAlignmentHandler alignmentHandler_;
  XlsxStringHandler stringHandler_;
};

// The palette index of a colour element: "theme" n is 66 + n, "rgb" and a
// "tint" append a new entry, "indexed" is the index itself, others 0.
int32_t XlsxReadColour(XlsPalette* palette, const XmlHandlerContext* c);
// Entry n from hexadecimal text (low 24 bits); n.
int32_t XlsPaletteSetHex(XlsPalette* palette, int32_t n, const char* hex);
// Border line style number of a style name (0 for null).
uint8_t XlsxBorderStyleFromName(const char* name);
// Fill pattern number of a patternType name (0 for none and unknown names).
uint8_t XlsxPatternFromName(const char* name);
// Gradient kind of a gradientFill's degree or type.
uint8_t XlsxGradientKind(const char* degree, const char* type);
