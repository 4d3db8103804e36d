#pragma once
// w:rPr: the run properties record.
#include <cstdint>

#include "docx/props/docx_attributes.h"
#include "docx/props/docx_record.h"
#include "ooxml/core/oox_text.h"

class DocxBodyHandler;

// The theme font a w:rFonts theme attribute names: the major (headings) or
// minor (body) collection's Latin, East Asian or complex-script typeface.
enum DocxThemeFont : uint8_t {
  kDocxNoThemeFont = 0,
  kDocxMajorLatin,
  kDocxMinorLatin,
  kDocxMajorEastAsia,
  kDocxMinorEastAsia,
  kDocxMajorComplex,
  kDocxMinorComplex,
};
// "majorAscii", "majorHAnsi", "minorEastAsia", "majorBidi", ...;
// kDocxNoThemeFont for other values.
DocxThemeFont DocxThemeFontOf(const char* value);

// w:szCs not given anywhere: complex-script text takes the run's w:sz.
constexpr int32_t kDocxNoComplexSize = -1;

// The name both font slots have when nothing names a font.
const uint16_t* DocxDefaultFontName();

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
    kComplexScript = 16,  // w:cs: every character takes the complex-script properties
    kBold = 17,
    kItalic = 18,
    kBoldComplex = 19,    // w:bCs
    kItalicComplex = 20,  // w:iCs
    kRightToLeft = 21,    // w:rtl: the run reads right to left
    kOutline = 22,
    kUnderlined = 23,
    kEffectCount = 24,
  };
  uint16_t asciiFont[kDocxFontNameUnits + 1] = {};
  uint16_t eastAsiaFont[kDocxFontNameUnits + 1] = {};
  // A theme font that stands in for asciiFont or eastAsiaFont: resolved when
  // the record becomes a format, the theme part being read after the styles.
  uint8_t asciiTheme = kDocxNoThemeFont;
  uint8_t eastAsiaTheme = kDocxNoThemeFont;
  // w:rFonts w:cs (or w:cstheme): the face of right-to-left and other
  // complex-script text; empty keeps the run's other faces.
  uint16_t complexFont[kDocxFontNameUnits + 1] = {};
  uint8_t complexTheme = kDocxNoThemeFont;
  OoxText fontHint;
  OoxText color;  // w:color w:val: hexadecimal RRGGBB or "auto"
  int32_t size = 20;
  int32_t complexSize = kDocxNoComplexSize;  // w:szCs, half-points
  int32_t widthScale = 100;
  int16_t vertAlign = 0;  // 1 superscript, 2 subscript
  uint8_t effects[kEffectCount] = {};
  OoxText underline;
  OoxText styleId;
  // A paragraph mark's properties only: the mark is a tracked deletion
  // (w:del, w:moveFrom), so its paragraph joins the next. Not inherited.
  uint8_t deleted = 0;
  DocxBodyHandler* owner = nullptr;
};
int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b);

// Whether the run's character code takes the complex-script properties: every
// character of a run marked right to left (w:rtl) or complex script (w:cs),
// and the letters of the right-to-left scripts in any run.
bool DocxUsesComplexScript(const DocxRunProps* r, uint16_t code);
// The run's properties as its complex-script text shows them: the
// complex-script size, bold, italic and face in the ordinary slots.
void DocxComplexScriptProps(const DocxRunProps* r, DocxRunProps* out);
