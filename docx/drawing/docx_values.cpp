/*
 * Turns attribute texts into the numbers of the document tree, mostly by a linear search of small
 * constant tables with a fallback chosen by each function, so an unlisted text still gives a
 * usable value. Colours arrive as RRGGBB hexadecimal and leave with red in the low byte, while the
 * darkness test works on the value before that swap. DocxShadingFill decides between solid colour,
 * pattern and alpha for a cell, and DocxShadingToAutoShape puts its answer on a new rectangle.
 * Nothing is remembered between calls, so their order does not matter.
 */
#include "docx/drawing/docx_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "autoshapes/auto_shape.h"
#include "ooxml/xml/xml_handler.h"

namespace {

// One row of a lookup table; the first row whose name matches decides.
struct NameValue {
  const char* name;
  int32_t value;
};

// Folds ASCII letters only, independent of the locale. The loop stops at the shorter text, and the
// last comparison is true only when both ended together, so "dash" does not match "dashDot". A
// null a matches nothing; b must not be null.
bool IsNoCase(const char* a, const char* b) {
  if (!a) return false;
  for (; *a && *b; a++, b++) {
    char x = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// The hexadecimal digits at the start of text, as "%x" reads them; preset
// is kept when there is none.
uint32_t ReadHex(const char* text, uint32_t preset) {
  // "%x" stops at the first character that is no hexadecimal digit, so a text with a suffix such
  // as "4F81BD [3204]" still gives 0x4F81BD.
  unsigned int v = preset;
  if (!text || std::sscanf(text, "%x", &v) != 1) return preset;
  return uint32_t(v);
}

// Bytes 1 and 3 stay, bytes 0 and 2 change places: 0xFF8000 becomes 0x0080FF. Applying it twice
// gives the value back.
uint32_t SwapRedBlue(uint32_t v) { return (v & 0xFF00FF00u) | ((v & 0xFF) << 16) | ((v >> 16) & 0xFF); }

// The number after "pct", or -1.
int32_t PercentOf(const char* pattern) {
  // "pct" without digits gives 0, which callers still treat as a percentage because they test for
  // >= 0.
  if (!pattern || std::strncmp(pattern, "pct", 3) != 0) return -1;
  return std::atoi(pattern + 3);
}

// Callers for whom 0 is a real result pass -1 as fallback, so that a miss can be told from a hit.
int32_t Lookup(const NameValue* table, size_t n, const char* text, int32_t fallback) {
  for (size_t i = 0; i < n; i++)
    if (XmlIs(text, table[i].name)) return table[i].value;
  return fallback;
}

// Several names share one number. DocxListFormatKind gives names outside the table 0, the same as
// "decimal".
constexpr NameValue kListKinds[] = {
    {"decimal", 0},       {"ordinal", 0},        {"cardinalText", 0},  {"ordinalText", 0},
    {"upperRoman", 1},    {"lowerRoman", 2},     {"upperLetter", 3},   {"lowerLetter", 4},
    {"ganada", 5},        {"koreanDigital", 5},  {"koreanDigital2", 5}, {"koreanLegal", 5},
    {"decimalEnclosedCircle", 7}, {"chosung", 8}, {"bullet", 127},
};

// These values already have red in the low byte (red is 0x0000FF, navy 0x800000), so they must not
// pass through SwapRedBlue.
constexpr NameValue kColorNames[] = {
    {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
    {"maroon", 0x000080}, {"red", 0x0000FF},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x008080},  {"yellow", 0x00FFFF},
    {"navy", 0x800000},   {"blue", 0xFF0000},   {"teal", 0x808000},   {"aqua", 0xFFFF00},
    {"fill lighten(51)", 0xFFFFFF}, {"fill darken(153)", 0x000000},
};

// Grey levels in thousandths of white for the "pct" shadings on "auto".
constexpr NameValue kGreyLevels[] = {
    {"5", 950},  {"10", 900}, {"12", 875}, {"15", 850}, {"20", 800}, {"25", 750}, {"30", 700}, {"35", 650},
    {"37", 625}, {"40", 600}, {"45", 550}, {"50", 500}, {"55", 450}, {"60", 400}, {"62", 375}, {"65", 350},
    {"70", 300}, {"75", 250}, {"80", 200}, {"85", 150}, {"87", 125}, {"90", 100}, {"95", 50},
};

// Pattern numbers for "pct" shadings with a colour of their own, keyed by the digits as text. 35,
// 37, 85 and 87 have no row: DocxShadingFill keeps those solid and lowers the alpha instead.
constexpr NameValue kPctPatterns[] = {
    {"5", 1},  {"10", 2},  {"12", 2},  {"15", 2},  {"20", 3},  {"25", 4},  {"30", 5},  {"40", 6}, {"45", 6},
    {"50", 7}, {"55", 7},  {"60", 26}, {"62", 26}, {"65", 26}, {"70", 8},  {"75", 27}, {"80", 28},
    {"90", 29}, {"95", 29},
};

constexpr NameValue kNamedPatterns[] = {
    {"horzStripe", 10},        {"vertStripe", 11},      {"reverseDiagStripe", 39}, {"diagStripe", 40},
    {"horzCross", 14},         {"diagCross", 15},       {"thinHorzStripe", 16},    {"thinVertStripe", 17},
    {"thinReverseDiagStripe", 18}, {"thinDiagStripe", 19}, {"thinHorzCross", 20},  {"thinDiagCross", 21},
};

struct BorderStyleEntry {
  const char* name;
  uint8_t dash;
  uint8_t compound;
};

// Dash and compound numbers follow the same numbering as DocxDashStyle and DocxCompoundStyle, so
// borders and VML lines agree. A style without a row is drawn as one solid line (1, 1).
constexpr BorderStyleEntry kBorderStyles[] = {
    {"dotted", 2, 1},           {"dashed", 4, 1},          {"dashSmallGap", 4, 1},
    {"dotDash", 5, 1},          {"dashDotStroked", 5, 1},  {"dotDotDash", 9, 1},
    {"double", 1, 2},           {"doubleWave", 1, 2},      {"triple", 1, 2},
    {"thickThinSmallGap", 1, 3}, {"thickThinMediumGap", 1, 3}, {"thickThinLargeGap", 1, 3},
    {"thinThickSmallGap", 1, 4}, {"thinThickMediumGap", 1, 4}, {"thinThickLargeGap", 1, 4},
    {"thinThickThinSmallGap", 1, 5}, {"thinThickThinMediumGap", 1, 5}, {"thinThickThinLargeGap", 1, 5},
};

}  // namespace

void DocxCopyBounded(char* out, uint32_t capacity, const char* text) {
  if (!out || capacity == 0) return;
  uint32_t n = text ? uint32_t(std::strlen(text)) : 0;
  // text[n] is the first byte dropped; while it is a continuation byte the cut would split a
  // character. With capacity 4, "ab" followed by a two-byte character starts at n = 3, steps back
  // to 2 and keeps "ab".
  if (n >= capacity) {
    n = capacity - 1;
    // Never half a UTF-8 character.
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) n--;
  }
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

int32_t DocxListFormatKind(const char* numFmt) {
  return Lookup(kListKinds, sizeof kListKinds / sizeof kListKinds[0], numFmt, 0);
}

// The order is "auto", then names, then hexadecimal. Only "auto" returns a value with the high
// byte set, because each other path is masked or comes from the table. Null, or text without
// hexadecimal digits, gives white.
uint32_t DocxColorFromName(const char* text) {
  if (XmlIs(text, "auto")) return kDocxColorAuto;
  int32_t named = Lookup(kColorNames, sizeof kColorNames / sizeof kColorNames[0], text, -1);
  // Black is 0 in the table, hence the -1 fallback and the test for >= 0.
  if (named >= 0) return uint32_t(named);
  if (!text) return SwapRedBlue(0xFFFFFFFFu) & 0x00FFFFFFu;
  char digits[7];
  const char* p = text;
  if (p[0] == '#') {
    if (std::strlen(p) == 4) {
      // The short form doubles each digit: "#F80" becomes "FF8800", which returns 0x0088FF after
      // the swap.
      for (int i = 0; i < 3; i++) digits[2 * i] = digits[2 * i + 1] = p[1 + i];
      digits[6] = 0;
      p = digits;
    } else {
      p++;
    }
  }
  return SwapRedBlue(ReadHex(p, 0xFFFFFFFFu)) & 0x00FFFFFFu;
}

// Dark means near black (all parts below 61), blue with little red and green whatever its strength
// (0x0000FF is dark), or pure red below 204 (0xC00000 is dark, 0xFF0000 is not).
int DocxIsDarkColor(uint32_t value) {
  uint32_t r = (value >> 16) & 0xFF, g = (value >> 8) & 0xFF, b = value & 0xFF;
  if (r < 61 && g < 61 && b < 61) return 1;
  if ((r < 36 && g < 36) || (r < 204 && g == 0 && b == 0)) return 1;
  // Nearly pure greens count as dark up to 103: 0x006400 passes with g = 100, 0x008000 does not
  // with g = 128.
  if (g < 104) return (r == 0 && (b == 0 || b == 1)) || (r == 1 && b == 0);
  return 0;
}

// A percentage pattern is judged by its pattern colour alone, without mixing in the fill; with
// "auto" it is dark from 80 percent up. Other patterns are judged by the fill. The hexadecimal
// values stay in RRGGBB order here, as DocxIsDarkColor expects.
int DocxIsDarkShading(const ShadingSpec* s) {
  if (!s) return 0;
  int32_t pct = PercentOf(s->pattern);
  if (pct >= 0) {
    if (XmlIs(s->color, "auto")) return pct >= 80;
    return DocxIsDarkColor(ReadHex(s->color, 0) & 0x00FFFFFFu);
  }
  if (XmlIs(s->fill, "auto")) return 0;
  return DocxIsDarkColor(ReadHex(s->fill, 0) & 0x00FFFFFFu);
}

// Case is ignored, and null or an unlisted name gives 1, the solid line.
uint8_t DocxDashStyle(const char* name) {
  static constexpr NameValue kDashes[] = {
      {"1 1", 2},  {"longDashDotDot", 8}, {"longDashDot", 7},  {"dashDot", 5},        {"longDash", 6},
      {"dash", 4}, {"shortDash", 4},      {"shortDot", 2},     {"shortDashDot", 5},   {"shortDashDotDot", 9},
      {"dot", 2},
  };
  for (const NameValue& d : kDashes)
    if (IsNoCase(name, d.name)) return uint8_t(d.value);
  return 1;
}

uint8_t DocxCompoundStyle(const char* name) {
  if (IsNoCase(name, "thinThin")) return 2;
  if (IsNoCase(name, "thinThick")) return 4;
  if (IsNoCase(name, "thickThin")) return 3;
  if (IsNoCase(name, "thickBetweenThin")) return 5;
  return 1;
}

// 0 stands for no arrow head and is also the answer for an unlisted name.
uint8_t DocxArrowHead(const char* name) {
  static constexpr NameValue kHeads[] = {{"block", 1}, {"open", 2}, {"classic", 3}, {"diamond", 4}, {"oval", 5}};
  return uint8_t(Lookup(kHeads, sizeof kHeads / sizeof kHeads[0], name, 0));
}

// "nil" and "none" also return 1: the line is filled in, and its width of -1 tells the caller that
// nothing is drawn.
int DocxBorderLine(const BorderSpec* border, BorderLine* line) {
  if (!border || !line) return 0;
  if (XmlIs(border->style, "nil") || XmlIs(border->style, "none")) {
    line->width = -1;
    line->dash = 0;
    line->compound = 1;
    line->color = 0xFFFFFF;
    return 1;
  }
  line->dash = 1;
  line->compound = 1;
  for (const BorderStyleEntry& e : kBorderStyles)
    if (XmlIs(border->style, e.name)) {
      line->dash = e.dash;
      line->compound = e.compound;
    }
  // "auto" stays kDocxColorAuto here, so whoever reads the line must handle that value.
  line->color = DocxColorFromName(border->color);
  // Eighths of a point to twips, rounded half away from zero.
  int64_t t = int64_t(border->size) * 20;
  // Size 4 (half a point) gives 80, then 84 / 8 = 10 twips; size 1 gives 20, then 24 / 8 = 3. The
  // 64-bit product keeps a huge size from overflowing before the division.
  line->width = int32_t(t >= 0 ? (t + 4) / 8 : (t - 4) / 8);
  return 1;
}

// All fields get a default first (solid, opaque, the pattern colour), so each early return leaves
// a complete fill. Without a shading the colour is white; an unlisted pattern stays solid in its
// pattern colour.
void DocxShadingFill(const ShadingSpec* s, ShadingFill* out) {
  out->color = DocxColorFromName(s ? s->color : nullptr);
  out->secondColor = 0xFFFFFF;
  out->kind = 1;
  out->pattern = 0;
  out->alpha = 255;
  if (!s) return;
  if (XmlIs(s->pattern, "clear")) {
    // A fill of "auto", or none given, paints no colour: the cell stays
    // white whatever its pattern colour.
    bool noFill = XmlIs(s->fill, "auto") || s->fill[0] == 0;
    out->color = noFill ? 0xFFFFFFu : DocxColorFromName(s->fill);
    return;
  }
  if (PercentOf(s->pattern) >= 0) {
    const char* number = s->pattern + 3;
    if (XmlIs(s->color, "auto")) {
      int32_t g = Lookup(kGreyLevels, sizeof kGreyLevels / sizeof kGreyLevels[0], number, -1);
      if (g >= 0) {
        // Thousandths of white scaled to 0-255 and rounded: "pct20" has level 800, so (204000 +
        // 500) / 1000 = 204 and the colour is 0xCCCCCC. An unlisted percentage keeps
        // kDocxColorAuto.
        uint32_t v = uint32_t((255 * g + 500) / 1000);
        out->color = v | (v << 8) | (v << 16);
      }
      return;
    }
    int32_t pattern = Lookup(kPctPatterns, sizeof kPctPatterns / sizeof kPctPatterns[0], number, -1);
    if (pattern >= 0) {
      out->kind = 2;
      out->pattern = uint8_t(pattern);
    } else if (XmlIs(number, "35") || XmlIs(number, "37")) {
      out->alpha = XmlIs(number, "35") ? 35 : 38;
    } else if (XmlIs(number, "85") || XmlIs(number, "87")) {
      out->alpha = 85;
    }
    return;
  }
  int32_t named = Lookup(kNamedPatterns, sizeof kNamedPatterns / sizeof kNamedPatterns[0], s->pattern, -1);
  if (named >= 0) {
    out->kind = 2;
    out->pattern = uint8_t(named);
  }
}

// 0 means no known type; "media/image1.png" gives 3.
int32_t DocxPictureType(const char* target) {
  const char* dot = target ? std::strchr(target, '.') : nullptr;
  if (!dot) return 0;
  static constexpr NameValue kTypes[] = {{"emf", 11}, {"wmf", 10}, {"jpeg", 1}, {"png", 3}, {"gif", 2}};
  return Lookup(kTypes, sizeof kTypes / sizeof kTypes[0], dot + 1, 0);
}

// A zero leaves adjustSet clear as well, so the shape does not count the value as given.
void DocxSetAdjustValue(int32_t value, int32_t index, AutoShape* shape) {
  if (!shape || value == 0 || index < 0 || index >= kAutoShapeAdjusts) return;
  shape->adjust[index] = value;
  shape->adjustSet[index] = 1;
}

AutoShape* DocxShadingToAutoShape(const ShadingSpec* shading) {
  constexpr int32_t kRectangle = 1;
  AutoShape* s = AutoShapeFactory(kRectangle, 0, 0, 1000, 1000, 0, 0);
  if (!s) return nullptr;
  s->line.width = 0;
  s->line.color = kNoLine;
  s->lineCompound = 0;
  ShadingFill f;
  // f needs no initial values, since DocxShadingFill sets all its fields even for a null shading.
  DocxShadingFill(shading, &f);
  // "auto" is black here; the fill would read its bits as a system colour.
  s->attr.SetColor(f.color == kDocxColorAuto ? 0 : int32_t(f.color));
  s->attr.SetBackColor(int32_t(f.secondColor));
  if (f.kind == 2) s->attr.SetPattern(f.pattern);
  s->attr.fillAlpha = f.alpha;
  return s;
}
