#pragma once
// The property records of the reader: element handlers made at their
// element's start, that keep what the file gives for their children and are
// handed to the body or part handler at the element's end. Values are kept
// as the file writes them (twips, half-points); inheritance is by copying:
// a record made for the body starts as a copy of the document defaults, and
// a w:pStyle or w:rStyle copies the named style's record over it. Ids and
// names are heap texts, so a long id still matches in full.
#include <cstdint>

#include "docx/drawing/docx_values.h"
#include "ooxml/core/oox_text.h"
#include "ooxml/dml/dml_colour.h"
#include "ooxml/xml/xml_handler.h"

class DocxBodyHandler;
class DocxPartHandler;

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

// A record that someone must delete: the body handler keeps the ones made at
// an element's start in a chain until their element's end takes them, so
// that a parse cut off inside the element leaks nothing.
class DocxRecord : public XmlElementHandler {
 public:
  DocxRecord* nextPending = nullptr;
};

// w:headerReference and w:footerReference.
struct DocxHeaderFooterRef {
  char type[10];  // "default", "first", "even"
  OoxText id;     // r:id, kept whole so that a long id still matches
};

// w:footnotePr, w:endnotePr.
struct DocxNoteNumbering {
  int16_t kind = 0;  // 0 footnotes, 1 endnotes
  OoxText numFmt;
  OoxText numRestart;
  int32_t numStart = 1;
};

// Section columns are bounded by what a page band holds.
constexpr int32_t kDocxMaxColumns = 14;
constexpr int32_t kDocxMaxReferences = 6;

class DocxSectionProps : public DocxRecord {
 public:
  DocxSectionProps();
  ~DocxSectionProps() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // Folds a newly read section into this (the current) one: page geometry,
  // grid, columns count and space, title page and header and footer
  // references by type.
  void Merge(const DocxSectionProps* source);
  void CopyFrom(const DocxSectionProps* source);

  OoxText revisionId;
  int32_t pageWidth = 11906;
  int32_t pageHeight = 16838;
  int32_t headerDistance = 851;
  int32_t footerDistance = 992;
  int32_t gutter = 0;
  uint8_t gridType = 0;  // 1 lines, 2 linesAndChars, 3 snapToChars
  int32_t linePitch = 0;
  int32_t charSpace = 0;
  int32_t columnCount = 1;
  int32_t columnSpace = 425;
  int32_t leftMargin = 1440;
  int32_t topMargin = 1701;
  int32_t rightMargin = 1440;
  int32_t bottomMargin = 1440;
  DocxHeaderFooterRef headerRefs[kDocxMaxReferences] = {};
  int32_t headerCount = 0;
  DocxHeaderFooterRef footerRefs[kDocxMaxReferences] = {};
  int32_t footerCount = 0;
  int32_t columnWidths[kDocxMaxColumns] = {};
  int32_t columnSpaces[kDocxMaxColumns] = {};
  int32_t columnsGiven = 0;  // w:col entries read
  int32_t equalWidth = 1;
  DocxNoteNumbering* footnoteNumbering = nullptr;  // owned
  DocxNoteNumbering* endnoteNumbering = nullptr;   // owned
  uint8_t titlePage = 0;
  uint8_t continuous = 0;  // w:type "continuous": the section starts on the same page
  uint8_t inNotePr = 0;  // 0 none, 1 w:footnotePr, 2 w:endnotePr open
};

// The reference of the given type ("default", "first", "even"), the first
// reference when none has type "default" and that type is asked for, or null.
const DocxHeaderFooterRef* DocxFindReference(const DocxHeaderFooterRef* refs, int32_t count, const char* type);

class DocxRunProps : public DocxRecord {
 public:
  // A record for owner (null for styles, levels and the defaults): a copy of
  // the document defaults' run properties when owner has them.
  explicit DocxRunProps(DocxBodyHandler* owner = nullptr);
  int StartElement(XmlHandlerContext* c) override;
  // Every field but the owner.
  void CopyFrom(const DocxRunProps* other);
  void SetDefaults();

  enum Effect : int {
    kSmallCaps = 2,
    kCaps = 3,
    kVanish = 4,
    kStrike = 7,
    kShadow = 9,
    kEmboss = 13,
    kImprint = 14,
    kBold = 17,
    kItalic = 18,
    kOutline = 22,
    kUnderlined = 23,
    kEffectCount = 24,
  };
  uint16_t asciiFont[kDocxFontNameUnits + 1] = {};
  uint16_t eastAsiaFont[kDocxFontNameUnits + 1] = {};
  OoxText fontHint;
  OoxText color;  // w:color w:val: hexadecimal RRGGBB or "auto"
  int32_t size = 20;
  int32_t widthScale = 100;
  int16_t vertAlign = 0;  // 1 superscript, 2 subscript
  uint8_t effects[kEffectCount] = {};
  OoxText underline;
  OoxText styleId;
  DocxBodyHandler* owner = nullptr;
};
int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b);

struct DocxTabStop {
  char kind[10];
  char leader[11];
  int32_t position;
};

// w:framePr: a text frame or drop cap of a paragraph.
struct DocxFrameProps {
  void ReadAttributes(const XmlHandlerContext* c);
  uint8_t anchorLock = 0;
  int32_t lines = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t vertSpace = 0;
  int32_t horzSpace = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t horzAnchor = -1;  // 0 margin, 1 page, 2 text
  int32_t vertAnchor = -1;
  char dropCap[10] = {};
  char wrap[10] = {};
  char xAlign[10] = {};
  char yAlign[10] = {};
  char heightRule[10] = {};
};

// w:numPr: the list a paragraph belongs to.
struct DocxNumPr {
  int32_t level = 0;
  int32_t numId = -1;
};

constexpr int32_t kDocxMaxTabStops = 32;

// w:pBdr: the sides of a paragraph's border, as the file gives them.
struct DocxParaBorders {
  enum Side : int { kTop, kLeft, kBottom, kRight, kSides };
  BorderSpec sides[kSides] = {};
  uint8_t present[kSides] = {};
};

bool DocxFramePropsEqual(const DocxFrameProps* a, const DocxFrameProps* b);
bool DocxParaBordersEqual(const DocxParaBorders* a, const DocxParaBorders* b);

class DocxParaProps : public DocxRecord {
 public:
  // A record for owner (null for styles, levels and the defaults): a copy of
  // the document defaults' paragraph properties when owner has them.
  explicit DocxParaProps(DocxBodyHandler* owner = nullptr);
  ~DocxParaProps() override;
  int StartElement(XmlHandlerContext* c) override;
  void SetDefaults();
  void CopyFrom(const DocxParaProps* source);

  uint8_t alignment = 3;  // 1 right, 2 centre, 3 both, 6 distribute
  OoxText styleId;
  int32_t leftIndent = 0;
  int32_t rightIndent = 0;
  int32_t firstLineIndent = 0;
  int32_t hangingIndent = 0;
  uint8_t firstLineSet = 0, firstLineCharsSet = 0, leftSet = 0, leftCharsSet = 0;
  uint8_t rightSet = 0, rightCharsSet = 0, hangingSet = 0, hangingCharsSet = 0;
  uint8_t snapToGrid = 1;
  uint8_t beforeAutospacing = 0;
  uint8_t afterAutospacing = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t lineSpacing = 240;
  uint8_t lineRule = 0;  // 0 auto, 1 atLeast, 2 exact
  uint8_t kinsoku = 1;
  uint8_t wordWrap = 0;  // keep Korean words whole: w:wordWrap gives it
  uint8_t overflowPunct = 1;
  uint8_t widowControl = 0;
  uint8_t keepNext = 0;
  uint8_t keepLines = 0;
  uint8_t pageBreakBefore = 0;
  uint8_t suppressLineNumbers = 0;
  uint8_t autoHyphenation = 1;
  uint8_t mirrorIndents = 0;
  uint8_t adjustRightIndent = 1;
  char textAlignment[10] = "auto";
  DocxTabStop tabStops[kDocxMaxTabStops] = {};
  int32_t tabCount = 0;
  DocxSectionProps* section = nullptr;    // owned
  DocxNumPr* numbering = nullptr;         // owned
  DocxRunProps* markRunProps = nullptr;   // owned
  DocxFrameProps* frameProps = nullptr;   // owned
  DocxParaBorders borders;
  DocxBodyHandler* owner = nullptr;

 private:
  void Indents(const XmlHandlerContext* c);
  void BorderSides(const XmlHandlerContext* c);
  void FreeOwned();
};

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

class DocxStyleRecord : public XmlElementHandler {
 public:
  explicit DocxStyleRecord(DocxPartHandler* parts = nullptr) : partHandler(parts) {}
  ~DocxStyleRecord() override;
  // Reads the child, then looks for a based-on style that came earlier.
  int StartElement(XmlHandlerContext* c) override;
  void InheritFrom(const DocxStyleRecord* base);
  OoxText styleId;
  OoxText basedOn;
  int32_t rsid = 0;
  OoxText type;
  OoxText name;
  uint8_t semiHidden = 0;
  uint8_t basePending = 0;  // from w:basedOn until the base is found
  DocxRunProps* runProps = nullptr;    // owned, or null
  DocxParaProps* paraProps = nullptr;  // owned, or null
  DocxPartHandler* partHandler = nullptr;
};

// The settings part as far as the reader uses it: the colour-scheme mapping,
// which replaces the theme's, and whether even pages take their own headers.
class DocxSettings : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  ThemeColourMap colourMap = {};  // entry i from the mapping's attribute i
  uint8_t evenAndOddHeaders = 0;
};
