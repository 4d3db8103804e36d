// Run and paragraph properties into the engine's interned character and
// paragraph formats, with the line spacing chosen by the paragraph's fonts,
// its script and the section's document grid.
#include <cmath>
#include <cstring>

#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/props/docx_limits.h"
#include "graphics/text/cp949.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/ops/run_faces.h"
#include "runtime/base/numbers.h"

namespace {

// The Korean "Malgun Gothic" face name as the program holds it: code page
// 949 bytes.
constexpr uint8_t kMalgunCp949[] = {0xB8, 0xBC, 0xC0, 0xBA, 0x20, 0xB0, 0xED, 0xB5, 0xF1};

const uint16_t* MalgunName() {
  static uint16_t name[kDocxFontNameUnits + 1] = {};
  static bool made = false;
  if (!made) {
    Cp949ToUnicodeBuffer(kMalgunCp949, int32_t(sizeof kMalgunCp949), name, kDocxFontNameUnits);
    made = true;
  }
  return name;
}

// Latin letters and spaces only; withLetter asks for at least one letter.
bool LatinName(const uint16_t* name, bool withLetter) {
  bool letter = false;
  for (int32_t i = 0; i < kDocxFontNameUnits && name[i]; i++) {
    uint16_t u = name[i];
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) letter = true;
    else if (u != ' ') return false;
  }
  return letter || !withLetter;
}

constexpr int32_t kAutoLine = 240;
constexpr double kGridLimit = 155.6;
constexpr int32_t kMaxGridPitches = 64;

// A Latin face's single line (percent) when its own metrics are unknown.
constexpr int32_t kLatinLineFactor = 115;

// The single-line factor of a paragraph by its script and fonts (percent).
// Latin text in Latin-named fonts takes its face's own line: the office
// faces (Liberation) have 115 %, but a fixed 115 % made DejaVu Sans text
// (116 %) too short and Liberation Mono (113 %) too tall.
int32_t SingleLineFactor(const DocxBodyHandler* b) {
  const int32_t latin = b->lineFaceThousandths > 0 ? (b->lineFaceThousandths + 5) / 10 : kLatinLineFactor;
  if (b->basicTextOnly) return b->latinFontsLatin ? latin : b->latinFontIsMalgun ? 170 : 130;
  return b->eastFontIsLatin ? kLatinLineFactor : b->eastFontIsMalgun ? 170 : 130;
}

}  // namespace

const uint16_t* DocxRunFontName(const DocxBodyHandler* b, const DocxRunProps* r, bool eastAsian,
                                uint16_t scratch[kDocxFontNameUnits + 1]) {
  const uint16_t* own = eastAsian ? r->eastAsiaFont : r->asciiFont;
  const uint8_t ref = eastAsian ? r->eastAsiaTheme : r->asciiTheme;
  const DmlTheme* theme = b && b->partHandler ? b->partHandler->theme : nullptr;
  if (ref == kDocxNoThemeFont || !theme) return own;
  // The theme lists its major fonts first, then its minor ones.
  const bool major = ref == kDocxMajorLatin || ref == kDocxMajorEastAsia || ref == kDocxMajorComplex;
  const bool complex = ref == kDocxMajorComplex || ref == kDocxMinorComplex;
  const DmlFontCollection* fonts = theme->fonts[major ? 0 : 1];
  const std::string* typeface = !fonts ? nullptr : complex ? &fonts->cs : eastAsian ? &fonts->ea : &fonts->latin;
  // An empty typeface (East Asian ones often are) keeps the run's own name.
  if (!typeface || typeface->empty()) return own;
  DocxFontName(typeface->c_str(), scratch);
  return scratch[0] ? scratch : own;
}

uint16_t DocxEngineFontIndex(DocxBodyHandler* b, const uint16_t* name) {
  if (!b || !b->engine || !name || !name[0]) return 0;
  int32_t n = 0;
  while (n < kDocxFontNameUnits && name[n]) n++;
  int32_t i = b->engine->fonts.FontIndexByName(name, n);
  if (i < 0 && !DocxFontNameEqual(name, DocxDefaultFontName())) {
    // A font the font table does not list (a theme's, or a table left out)
    // gets a record of its own, so that its name chooses its face, not the
    // table's first font. Text that names no font keeps the table's first.
    uint8_t record[kFontRecordSize] = {};
    // Index 0 stands for text that names no font: without a font table it
    // stays a record without name or family (the sans faces).
    if (b->engine->fonts.Count() == 0) b->engine->fonts.Append(record);
    for (int32_t k = 0; k < n && k < kFontRecordNameUnits; k++) {
      record[kFontRecordNameOffset + 2 * k] = uint8_t(name[k]);
      record[kFontRecordNameOffset + 2 * k + 1] = uint8_t(name[k] >> 8);
    }
    i = b->engine->fonts.Append(record);
  }
  return i > 0 ? uint16_t(i) : 0;
}

void DocxCharFormatFromRunProps(DocxBodyHandler* b, CharFormat* cf, const DocxRunProps* r) {
  if (!cf || !r) return;
  uint16_t latinScratch[kDocxFontNameUnits + 1], eastScratch[kDocxFontNameUnits + 1];
  const uint16_t* latin = DocxRunFontName(b, r, false, latinScratch);
  const uint16_t* east = DocxRunFontName(b, r, true, eastScratch);
  uint16_t flags = 0;
  if (DocxFontNameEqual(east, MalgunName())) flags |= kDocxFontEastMalgun;
  if (DocxFontNameEqual(latin, MalgunName())) flags |= kDocxFontLatinMalgun;
  if (LatinName(east, true)) flags |= kDocxFontEastLatin;
  if (LatinName(latin, false)) flags |= kDocxFontLatinLatin;
  cf->eastAsianFont = DocxEngineFontIndex(b, east);
  cf->latinFont = DocxEngineFontIndex(b, latin);
  int32_t size = MulDivRoundF(r->size, 20, 2);
  if (size < 0) size = 0;
  if (size > 0xFFFF) size = 0xFFFF;
  cf->eastAsianSize = cf->latinSize = uint16_t(size);
  uint16_t a = 0;
  if (r->vertAlign == 1) a |= kAttrSuperscript;
  if (r->vertAlign == 2) a |= kAttrSubscript;
  if (r->effects[DocxRunProps::kImprint]) a |= kAttrImprint;
  if (r->effects[DocxRunProps::kEmboss]) a |= kAttrEmboss;
  if (r->effects[DocxRunProps::kOutline]) a |= kAttrOutline;
  if (r->effects[DocxRunProps::kShadow]) a |= kAttrShadow;
  if (r->effects[DocxRunProps::kStrike]) a |= kAttrStrike;
  if (r->effects[DocxRunProps::kUnderlined]) a |= kAttrUnderline;
  if (r->effects[DocxRunProps::kItalic]) a |= kAttrItalic;
  if (r->effects[DocxRunProps::kBold]) a |= kAttrBold;
  cf->attributes = a;
  int32_t scale = r->widthScale < 0 ? 0 : r->widthScale > 0xFFFF ? 0xFFFF : r->widthScale;
  cf->eastAsianScale = cf->latinScale = uint16_t(scale);
  cf->letterSpacing = 0;
  cf->spareWord = 0;
  cf->backColor = kNoBackColor;
  cf->hasBackColor = 0;
  uint32_t colour = DocxColorFromName(r->color.Data());
  // "auto" is black text on the page.
  if (colour == kDocxColorAuto) colour = 0;
  if (colour == 0xFFFFFF && (a & (kAttrEmboss | kAttrImprint))) colour = 0;
  cf->color = int32_t(colour);
  cf->spareByte3 = cf->spareByte4 = 0;
  if (r->effects[DocxRunProps::kRightToLeft]) flags |= kFontFlagRightToLeft;
  cf->fontFlags = flags;
}

int16_t DocxInternCharFormat(DocxBodyHandler* b, const CharFormat* cf) {
  return int16_t(b->engine->charFormats.Intern(cf));
}

int16_t DocxInternParaFormat(DocxBodyHandler* b, const ParaFormat* pf) {
  return int16_t(b->engine->paraFormats.Intern(pf));
}

uint16_t DocxCharFormatIndex(DocxBodyHandler* b, const DocxRunProps* r) {
  if (!b || !b->engine) return 0;
  CharFormat cf;
  CharFormatCopy(&cf, &b->engine->charFormats.defaults);
  cf.kind = 0;
  cf.subKind = 0;
  DocxCharFormatFromRunProps(b, &cf, r);
  return uint16_t(DocxInternCharFormat(b, &cf));
}

uint16_t DocxCharFormatWithSize(DocxBodyHandler* b, uint16_t index, int32_t halfPoints) {
  const CharFormat* from = FormatTableAt(&b->engine->charFormats, index);
  CharFormat cf;
  CharFormatCopy(&cf, from);
  int32_t size = MulDivRoundF(halfPoints, 20, 2);
  if (size < 0) size = 0;
  if (size > 0xFFFF) size = 0xFFFF;
  cf.eastAsianSize = cf.latinSize = uint16_t(size);
  return uint16_t(DocxInternCharFormat(b, &cf));
}

int32_t DocxGridLineHeight(DocxBodyHandler* b, const DocxSectionProps* s, int32_t size, double factor,
                           uint8_t* spans, int32_t f) {
  if (b->inTableCell) return int32_t(int64_t(size) * f / 100);
  int32_t p = s->linePitch;
  if (p <= 0) return size;
  int64_t usable = int64_t(s->pageHeight) - s->bottomMargin - s->topMargin;
  int32_t n = int32_t(usable / p);
  double t = size * factor + size;
  if (t * 100.0 / p + 0.05 <= kGridLimit || n <= 0) return p;
  // Whole pitches: k pitches of the page's line grid. A page of fewer
  // lines than k, or a size no pitch count fits, stops the search.
  for (int32_t k = 2; k <= kMaxGridPitches && k <= n; k++) {
    int32_t per = n / k;
    if (per <= 0) break;
    float candidate = std::floor(float(double(p) * n / per));
    if (candidate <= 0) break;
    if (t * 100.0 / candidate + 0.05 <= kGridLimit) {
      if (spans) *spans = 1;
      return int32_t(candidate);
    }
  }
  if (spans) *spans = 1;
  return int32_t(int64_t(p) * (n < kMaxGridPitches ? n : kMaxGridPitches));
}

int DocxGridLineSpacing(DocxBodyHandler* b, ParaFormat* pf, const DocxParaProps* pp, const DocxSectionProps* s,
                        int32_t halfPoints, uint8_t* mode) {
  if (!pp || !s || s->linePitch <= 0) return 0;
  int32_t size = halfPoints * 10;
  if (size <= 0) size = kDefaultTextSize;
  int32_t f = SingleLineFactor(b);
  double r = double(pp->lineSpacing) / kAutoLine;
  int32_t value = 0;
  if (pp->lineRule == 0) {
    if (b->inHeaderFooter || !pp->snapToGrid || s->gridType == 0) {
      if (pp->lineSpacing % kAutoLine == 0)
        value = int32_t(int64_t(f) * pp->lineSpacing / kAutoLine);
      else
        value = TruncDoubleToInt32(std::round(std::floor(double(f) * size / 100.0) * r * 100.0 / size));
    } else {
      uint8_t spans = 0;
      int32_t g = DocxGridLineHeight(b, s, size, 1.0, &spans, f);
      if (r == 1.0 || r == 1.5 || r == 2.0) {
        value = spans ? TruncDoubleToInt32(std::round(double(g) * 100.0 / size))
                      : TruncDoubleToInt32(std::floor(g * r) * 100.0 / size);
      } else {
        double larger = std::fmax(double(g), std::floor(g * r));
        value = TruncDoubleToInt32(std::round(larger * 100.0 / size));
      }
    }
  } else if (pp->lineRule == 1) {
    // Off the grid the paragraph's own minimum holds; on it a line takes at
    // least one pitch.
    *mode = kLineRuleAtLeast;
    bool onGrid = !b->inHeaderFooter && pp->snapToGrid && s->gridType != 0;
    value = onGrid && s->linePitch > pp->lineSpacing ? s->linePitch : pp->lineSpacing;
  } else {
    *mode = kLineRuleExact;
    value = pp->lineSpacing < 0 ? -pp->lineSpacing : pp->lineSpacing;
  }
  pf->lineRule = *mode;
  pf->lineSpacing = value > kDocxMaxLinePercent ? kDocxMaxLinePercent : value;
  return 1;
}

void DocxNoteLineFace(DocxBodyHandler* b, const CharFormat* cf) {
  if (!b || !b->engine || !cf) return;
  const int32_t size = cf->latinSize;
  if (size < b->lineFaceSize) return;
  RunFaces* faces = DocEngineRunFaces(b->engine);
  const int32_t line = faces ? faces->LineThousandths(b->engine, cf->latinFont, cf->attributes & kAttrBold,
                                                      cf->attributes & kAttrItalic)
                             : 0;
  if (size > b->lineFaceSize || line > b->lineFaceThousandths) b->lineFaceThousandths = line;
  b->lineFaceSize = size;
}

int DocxLineSpacing(DocxBodyHandler* b, ParaFormat* pf, const DocxParaProps* pp, int grid) {
  if (b->maxFontSize == 0) b->maxFontSize = b->runFontSize;
  const DocxSectionProps* s = b->partHandler ? b->partHandler->finalSection : nullptr;
  if (grid && s) {
    uint8_t mode = kLineRuleProportional;
    if (DocxGridLineSpacing(b, pf, pp, s, b->maxFontSize, &mode)) return 1;
  }
  int32_t factor = SingleLineFactor(b);
  if (pp->lineRule == 1) {
    pf->lineRule = kLineRuleAtLeast;
    pf->lineSpacing = pp->lineSpacing;
  } else if (pp->lineRule == 2) {
    pf->lineRule = kLineRuleExact;
    pf->lineSpacing = pp->lineSpacing < 0 ? -pp->lineSpacing : pp->lineSpacing;
  } else {
    pf->lineRule = kLineRuleProportional;
    pf->lineSpacing = int32_t(int64_t(pp->lineSpacing) * factor / kAutoLine);
  }
  return 1;
}

int DocxParaFormatFromParaProps(DocxBodyHandler* b, ParaFormat* pf, const DocxParaProps* pp, int lineSpacing) {
  if (!pf || !pp) return 0;
  // A right-to-left paragraph keeps its alignment and indents as the file
  // gives them, from its start: the page drawer mirrors its lines.
  pf->flags = uint8_t((pp->alignment & kParaAlignMask) | kParaKeepLatinWords |
                      (pp->wordWrap == 1 ? 0x80 : 0) | (pf->flags & 0x30));
  pf->paraExtra = pp->bidi;
  const char* ta = pp->textAlignment;
  if (XmlIs(ta, "top")) pf->textAlign = 3;
  else if (XmlIs(ta, "center")) pf->textAlign = 2;
  else if (XmlIs(ta, "bottom")) pf->textAlign = 0;
  else if (XmlIs(ta, "baseline") || XmlIs(ta, "auto")) pf->textAlign = 1;
  pf->firstIndent = pp->firstLineIndent;
  pf->leftIndent = pp->leftIndent;
  pf->rightIndent = pp->rightIndent;
  if (pp->hangingIndent && pp->leftIndent) {
    int32_t left = pp->leftIndent - pp->hangingIndent;
    pf->leftIndent = left < 0 || left > 15000 ? 0 : left;
    pf->firstIndent = -pp->hangingIndent;
  }
  const DocxSectionProps* fs = b && b->partHandler ? b->partHandler->finalSection : nullptr;
  int32_t pitch = fs ? fs->linePitch : 0;
  pf->spaceBefore = pp->beforeAutospacing ? int32_t(0.8 * pitch) : pp->spaceBefore;
  pf->spaceAfter = pp->afterAutospacing ? int32_t(0.8 * pitch) : pp->spaceAfter;
  if (lineSpacing && b) DocxLineSpacing(b, pf, pp, 1);
  uint16_t keep = 0;
  if (pp->snapToGrid) keep |= 0x01;
  if (pp->widowControl) keep |= 0x02;
  if (pp->keepNext) keep |= 0x04;
  if (pp->keepLines) keep |= 0x08;
  if (pp->pageBreakBefore) keep |= 0x10;
  pf->keepFlags = keep;
  for (int32_t i = 0; i < kTabStops; i++) {
    pf->tabPos[i] = 0;
    pf->tabLeader[i] = 0;
    pf->tabKind[i] = 0;
  }
  pf->defaultTab = 360;
  int32_t k = 0;
  for (int32_t i = 0; i < pp->tabCount && k < kTabStops; i++) {
    const DocxTabStop& t = pp->tabStops[i];
    // A cleared stop removes a stop of the style; it is no stop of its own.
    if (XmlIs(t.kind, "clear")) continue;
    pf->tabPos[k] = t.position;
    const char* l = t.leader;
    pf->tabLeader[k] = XmlIs(l, "dot") ? 46 : (XmlIs(l, "hyphen") || XmlIs(l, "hypen")) ? 45
                       : (XmlIs(l, "underscore") || XmlIs(l, "underScore")) ? 95 : XmlIs(l, "middleDot") ? 0xA1A4 : 0;
    const char* v = t.kind;
    if (XmlIs(v, "left") || XmlIs(v, "start")) pf->tabKind[k] = 0;
    else if (XmlIs(v, "center")) pf->tabKind[k] = 2;
    else if (XmlIs(v, "right") || XmlIs(v, "end")) pf->tabKind[k] = 1;
    else if (XmlIs(v, "decimal")) pf->tabKind[k] = 3;
    else if (XmlIs(v, "bar")) pf->tabKind[k] = 4;
    k++;
  }
  return 1;
}

int16_t DocxParaFormatIndex(DocxBodyHandler* b, const DocxParaProps* pp) {
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  DocxParaProps empty;
  DocxParaFormatFromParaProps(b, &pf, pp ? pp : &empty, 1);
  return DocxInternParaFormat(b, &pf);
}
