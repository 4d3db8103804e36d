/*
 * Sets up the glyph names, Unicode map and advances of a font with one-byte codes, then turns text
 * bytes into them. InitSimpleFont works in a fixed order: named encoding, embedded program,
 * fallback encoding, "Differences", Unicode, widths. The order matters because the last two can be
 * derived from the finished names. An entry in names is either borrowed or the font's own copy, as
 * ownsName records, and SetName, PdfSimpleFontCopy and Destroy all rely on that mark. GetNextChar
 * needs a font that has been through InitSimpleFont.
 */
#include "pdf/render/pdf_simple_font.h"

#include <cstring>

#include "graphics/canvas/canvas.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_to_unicode.h"
#include "pdf/render/pdf_kept_encodings.h"
#include "pdf/render/pdf_simple_font_encodings.h"
#include "pdf/render/pdf_standard_widths.h"
#include "runtime/memory/heap.h"

namespace {

// "Widths" entries count thousandths of text space, so 500 becomes an advance of 0.5.
constexpr double kMilli = 0.001;
constexpr int32_t kDeviceTextFirstChar = 32;
constexpr int32_t kMeasureSize = 18;
constexpr double kMeasuredNameScale = 0.05;
constexpr uint32_t kSpace = 32;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsHexLetter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The callers test IsHex first; for other characters the result means nothing.
int32_t HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Digits from s up to the first non-digit, read in decimal (saturating).
int32_t Decimal(const char* s) {
  // Stopping above 0xFFFF keeps the next multiplication by ten far from overflow, however long the
  // run of digits is.
  int32_t v = 0;
  for (; IsDigit(*s); s++) {
    v = v * 10 + (*s - '0');
    if (v > 0xFFFF) return v;
  }
  return v;
}

// A name of a letter and two hex digits with a hex letter among them, or
// two hex digits with a hex letter: the font numbers its glyphs in hex.
bool LooksHex(const char* n, size_t len) {
  // The hex letter is what decides: "g4A" can only be hex, while "g41" could be either and does
  // not count as evidence.
  if (len == 3) return IsLetter(n[0]) && IsHex(n[1]) && IsHex(n[2]) && (IsHexLetter(n[1]) || IsHexLetter(n[2]));
  if (len == 2) return IsHex(n[0]) && IsHex(n[1]) && (IsHexLetter(n[0]) || IsHexLetter(n[1]));
  return false;
}

// The value a numeric glyph name stands for, or -1.
int32_t NumericName(const char* n, bool hex) {
  size_t len = std::strlen(n);
  // Hex readings come first, so once the font counts as hex "g41" gives 0x41 = 65; otherwise it
  // falls through to the decimal cases and gives 41.
  if (hex && len == 3 && IsLetter(n[0]) && IsHex(n[1]) && IsHex(n[2]))
    return HexDigit(n[1]) * 16 + HexDigit(n[2]);
  if (hex && len == 2 && IsHex(n[0]) && IsHex(n[1])) return HexDigit(n[0]) * 16 + HexDigit(n[1]);
  // The decimal cases allow a prefix of none, one or two characters before at least two digits:
  // "65", "C065" and "ab65" all give 65. Decimal ignores whatever follows the digits.
  if (len >= 2 && len <= 4 && IsDigit(n[0]) && IsDigit(n[1])) return Decimal(n);
  if (len >= 3 && len <= 5 && IsDigit(n[1]) && IsDigit(n[2])) return Decimal(n + 1);
  if (len >= 4 && len <= 6 && IsDigit(n[2]) && IsDigit(n[3])) return Decimal(n + 2);
  return -1;
}

// With own set the font keeps a heap copy, so the caller may free its string. Without it the
// pointer is stored as it is and must outlive the font, as the built-in encoding tables do. A copy
// held before at this code is freed first.
void SetName(PdfSimpleFont* f, int32_t code, const char* name, bool own) {
  if (f->ownsName[code]) MemFree(const_cast<char*>(f->names[code]));
  f->names[code] = own ? MemStrDup(name) : name;
  f->ownsName[code] = own ? 1 : 0;
}

// Null for a name not listed here, which InitSimpleFont then treats as if no encoding had been
// named.
const char* const* NamedEncoding(const PdfObject* name) {
  if (PdfObjectIsName(name, "MacRomanEncoding")) return kPdfMacRomanEncoding;
  if (PdfObjectIsName(name, "MacExpertEncoding")) return kPdfMacExpertEncoding;
  if (PdfObjectIsName(name, "WinAnsiEncoding")) return kPdfWinAnsiEncoding;
  if (PdfObjectIsName(name, "StandardEncoding")) return kPdfStandardEncoding;
  return nullptr;
}

// Takes the program's own name and, when no named encoding was chosen,
// its encoding.
void TakeProgram(PdfSimpleFont* f, const char* name, int32_t encoded, const char* const* names,
                 const char* const** base) {
  if (name) {
    PdfStringFree(f->embeddedName);
    f->embeddedName = PdfStringNewCString(name);
  }
  // An encoding named in the PDF wins over the program's. The strings belong to the caller, hence
  // the copies.
  if (!*base && encoded) {
    for (int32_t i = 0; i < kPdfSimpleCodes; i++) {
      if (names[i]) SetName(f, i, names[i], true);
    }
    *base = f->names;  // the names are in place already
  }
}

// Gets the program's name and encoding from the kept results when there are any, else by parsing
// the embedded file. It may also correct the font's type, so it has to run before anything that
// depends on the type, such as the choice of fallback encoding.
void ReadProgram(PdfSimpleFont* f, PdfXrefTable* xref, const char* const** base) {
  if ((f->type != kPdfFontType1 && f->type != kPdfFontType1C) || f->embeddedNumber < 0) return;
  // Results are kept under the type the font came in with, since that is what the next lookup will
  // ask for; the corrected type is stored beside it and restored on a hit.
  const PdfFontType typeRead = f->type;
  if (const PdfKeptEncoding* kept = PdfKeptEncodingFind(xref, f->embeddedNumber, f->embeddedGeneration, typeRead)) {
    // These pointers still belong to the kept entry; TakeProgram copies what the font needs.
    const char* names[kPdfSimpleCodes];
    for (int32_t i = 0; i < kPdfSimpleCodes; i++) names[i] = PdfKeptEncodingGlyph(kept, i);
    f->type = kept->type;
    TakeProgram(f, PdfKeptEncodingName(kept), kept->encoded, names, base);
    return;
  }
  PdfFontFileData* file = PdfFontReadEmbeddedFile(f, xref);
  if (!file) return;
  // A program announced as CFF but starting with "%!" is Type 1 text and is parsed as such.
  if (f->type == kPdfFontType1C && file->length >= 2 && file->bytes[0] == '%' && file->bytes[1] == '!')
    f->type = kPdfFontType1;
  PdfString* name = nullptr;
  int32_t encoded = 0;
  char* names[kPdfSimpleCodes];
  if (PdfSimpleFontProgramEncoding(f->type, file->bytes, file->length, &name, &encoded, names)) {
    const char* ownName = name ? name->buffer : nullptr;
    // Only a successful parse is kept; after a failure the next font with this program reads the
    // file again.
    PdfKeptEncodingKeep(xref, f->embeddedNumber, f->embeddedGeneration, typeRead, f->type, ownName, encoded, names);
    TakeProgram(f, ownName, encoded, names, base);
    // TakeProgram has made its own copies by now, so the parser's strings can go.
    for (char* n : names) MemFree(n);
  }
  PdfStringFree(name);
  PdfFontFileDataRelease(file);
}

// Overrides single codes of the base encoding. A number sets the code and each name takes the next
// one: [65 /A /B 97 /x] puts A at 65, B at 66 and x at 97.
void ApplyDifferences(PdfSimpleFont* f, const PdfDictionary* encoding) {
  PdfObject diffs;
  if (!PdfObjectIs(PdfDictLookup(encoding, "Differences", &diffs), PdfObjectKind::Array)) {
    PdfObjectFree(&diffs);
    return;
  }
  f->hasEncoding = 1;
  int64_t code = 0;
  for (int32_t i = 0; i < PdfArrayLength(diffs.array); i++) {
    PdfObject e;
    PdfArrayGet(diffs.array, i, &e);
    if (PdfObjectIs(&e, PdfObjectKind::Integer)) {
      code = e.integer;
    } else if (PdfObjectIs(&e, PdfObjectKind::Name)) {
      // Names outside 0 to 255 are dropped but still counted, so the later ones keep their places.
      // The copy is needed because e is freed below.
      if (code >= 0 && code < kPdfSimpleCodes) SetName(f, int32_t(code), e.name, true);
      code++;
    }
    PdfObjectFree(&e);
  }
  PdfObjectFree(&diffs);
}

// Looks up each glyph name in the configuration's map, then reads numbers out of names it does not
// know, if the configuration allows that. Codes left without a value stay 0 in the table.
void BuildUnicodeFromNames(PdfSimpleFont* f) {
  uint32_t table[kPdfSimpleCodes] = {};
  bool missing = false, hex = false;
  for (int32_t i = 0; i < kPdfSimpleCodes; i++) {
    const char* n = f->names[i];
    if (!n) continue;
    table[i] = g_PdfConfig ? PdfConfigMapNameToUnicode(g_PdfConfig, n) : 0;
    if (table[i] == 0 && std::strcmp(n, ".notdef") != 0) {
      missing = true;
      // One clearly hex name switches the whole font to hex. That is why numeric names wait for a
      // second pass: "g41" can be read only after every name has been seen.
      if (LooksHex(n, std::strlen(n))) hex = true;
    }
  }
  if (missing && g_PdfConfig && PdfConfigGetMapNumericCharNames(g_PdfConfig)) {
    for (int32_t i = 0; i < kPdfSimpleCodes; i++) {
      const char* n = f->names[i];
      if (!n || table[i] || std::strcmp(n, ".notdef") == 0) continue;
      int32_t v = NumericName(n, hex);
      if (v >= 0 && v <= 255) table[i] = uint32_t(v);
    }
  }
  f->toUnicode = PdfCharCodeToUnicodeMake8Bit(table);
}

// Fills widths from "Widths", else from the standard font's table, else by measuring. It needs
// names, fontMatrix and the final type, so it comes last in InitSimpleFont.
void ReadWidths(PdfSimpleFont* f, const PdfDictionary* dict) {
  // Codes that nothing below sets keep the missing width.
  for (double& w : f->widths) w = f->missingWidth * kMilli;
  int32_t first = 0, last = kPdfSimpleCodes - 1;
  PdfObject o;
  if (PdfObjectIs(PdfDictLookup(dict, "FirstChar", &o), PdfObjectKind::Integer)) first = o.integer;
  PdfObjectFree(&o);
  if (PdfObjectIs(PdfDictLookup(dict, "LastChar", &o), PdfObjectKind::Integer)) last = o.integer;
  PdfObjectFree(&o);
  // Type 3 widths are in glyph space: the font matrix takes them to text
  // space, where the glyphs drawn by their procedures advance by them.
  double scale = f->type == kPdfFontType3 ? f->fontMatrix[0] : kMilli;
  // Tests the declared range, before last is cut to the length of the array.
  if (first == kDeviceTextFirstChar && last < kPdfSimpleCodes) f->deviceText = 1;
  PdfObject widths;
  if (PdfObjectIs(PdfDictLookup(dict, "Widths", &widths), PdfObjectKind::Array)) {
    // Assumed fixed until some width differs from that of the first code.
    f->flags |= kPdfFontFixedPitch;
    int32_t n = PdfArrayLength(widths.array);
    // A short array ends the range early: FirstChar 32 with three entries gives last = 34,
    // whatever "LastChar" says. The 64-bit sums keep extreme values from overflowing.
    if (int64_t(n) < int64_t(last) - first + 1) last = int32_t(int64_t(first) + n - 1);
    for (int64_t code = first; code <= last; code++) {
      // Codes outside the table are skipped one by one, so the index code - first still matches
      // the right entry.
      if (code < 0 || code >= kPdfSimpleCodes) continue;
      PdfObject e;
      if (PdfObjectIsNumber(PdfArrayGet(widths.array, int32_t(code - first), &e))) {
        double w = PdfObjectGetNumber(&e) * scale;
        f->widths[code] = w;
        if (first >= 0 && first < kPdfSimpleCodes && w != f->widths[first]) f->flags &= ~kPdfFontFixedPitch;
      }
      PdfObjectFree(&e);
    }
  } else if (const PdfStandardFont* standard =
                 f->embeddedNumber < 0 && f->baseName ? PdfStandardFontFind(f->baseName->buffer, f->baseName->length)
                                                      : nullptr) {
    // A standard font without "Widths" takes the standard widths; a name
    // the font does not have keeps the missing width.
    for (int32_t i = 0; i < kPdfSimpleCodes; i++) {
      int32_t w = PdfStandardFontWidth(standard, f->names[i]);
      if (w >= 0) f->widths[i] = w * kMilli;
    }
    // Code 32 still gets the width of a space when the encoding names no glyph there.
    if (!f->names[kSpace]) {
      int32_t w = PdfStandardFontWidth(standard, "space");
      if (w >= 0) f->widths[kSpace] = w * kMilli;
    }
  } else {
    Canvas canvas;
    canvas.SelectFont(kMeasureSize, 0, 0, 0, 0, 0);
    f->widths[kSpace] = canvas.GetCodeWidth(uint16_t(kSpace)) * kMilli;
    // An estimate from the first character of the glyph name; it also replaces the space width set
    // above when code 32 has a name.
    for (int32_t i = 0; i < kPdfSimpleCodes; i++)
      if (f->names[i]) f->widths[i] = canvas.GetCodeWidth(uint8_t(f->names[i][0])) * kMeasuredNameScale;
  }
  PdfObjectFree(&widths);
}

}  // namespace

// Builds the whole font from its dictionary; it returns 1 even when entries are absent or of the
// wrong kind, as each has a fallback.
int32_t PdfSimpleFont::InitSimpleFont(PdfXrefTable* xref, const char* t, int32_t number, int32_t generation,
                                      PdfString* baseFont, PdfFontType fontType, const PdfDictionary* dict) {
  SetBase(t, number, generation, baseFont);
  type = fontType;
  ascent = 0.95;
  descent = -0.35;
  toUnicode = nullptr;
  deviceText = 0;
  PdfObjectInitNone(&charProcs);
  PdfObjectInitNone(&resources);
  PdfFontReadDescriptor(this, xref, dict);

  PdfObject o;
  // Read before ReadWidths, which scales Type 3 advances by fontMatrix[0]: with 0.01 there, a
  // width of 50 becomes 0.5. Entries that are not numbers leave their element unchanged.
  if (PdfObjectIs(PdfDictLookup(dict, "FontMatrix", &o), PdfObjectKind::Array)) {
    for (int32_t i = 0; i < 6 && i < PdfArrayLength(o.array); i++) {
      PdfObject e;
      if (PdfObjectIsNumber(PdfArrayGet(o.array, i, &e))) fontMatrix[i] = PdfObjectGetNumber(&e);
      PdfObjectFree(&e);
    }
  }
  PdfObjectFree(&o);
  if (type == kPdfFontType3) {
    if (PdfObjectIs(PdfDictLookup(dict, "FontBBox", &o), PdfObjectKind::Array)) {
      for (int32_t i = 0; i < 4 && i < PdfArrayLength(o.array); i++) {
        PdfObject e;
        if (PdfObjectIsNumber(PdfArrayGet(o.array, i, &e))) fontBox[i] = PdfObjectGetNumber(&e);
        PdfObjectFree(&e);
      }
    }
    PdfObjectFree(&o);
    // On a match the font takes over the object and Destroy frees it, so o must not be freed here
    // as well.
    if (PdfObjectIs(PdfDictLookup(dict, "CharProcs", &o), PdfObjectKind::Dictionary)) charProcs = o;
    else PdfObjectFree(&o);
    if (PdfObjectIs(PdfDictLookup(dict, "Resources", &o), PdfObjectKind::Dictionary)) resources = o;
    else PdfObjectFree(&o);
  }

  const char* const* base = nullptr;
  PdfObject encoding;
  PdfDictLookup(dict, "Encoding", &encoding);
  if (PdfObjectIs(&encoding, PdfObjectKind::Name)) {
    base = NamedEncoding(&encoding);
  } else if (PdfObjectIs(&encoding, PdfObjectKind::Dictionary)) {
    PdfDictLookup(encoding.dict, "BaseEncoding", &o);
    if (PdfObjectIs(&o, PdfObjectKind::Name)) base = NamedEncoding(&o);
    PdfObjectFree(&o);
  }
  if (base) hasEncoding = 1;
  // May point base at this font's own names, or leave it null for the fallbacks below.
  ReadProgram(this, xref, &base);
  const PdfStandardFont* standard =
      !base && embeddedNumber < 0 && baseName ? PdfStandardFontFind(baseName->buffer, baseName->length) : nullptr;
  if (standard && standard->builtInEncoding) {
    // Symbol and ZapfDingbats without a program or "Encoding" use their own
    // encoding (StandardEncoding names glyphs they do not have).
    base = standard->builtInEncoding;
    hasEncoding = 1;
  } else if (!base) {
    if (type == kPdfFontTrueType) {
      // hasEncoding stays 0 here, unlike in the StandardEncoding case.
      base = kPdfWinAnsiEncoding;
    } else {
      base = kPdfStandardEncoding;
      hasEncoding = 1;
    }
  }
  // When the program supplied the encoding, base is names itself and there is nothing to copy.
  // Otherwise the static tables are borrowed, not duplicated.
  if (base != names)
    for (int32_t i = 0; i < kPdfSimpleCodes; i++) SetName(this, i, base[i], false);
  // Has to follow the base encoding, which would otherwise overwrite these names.
  if (PdfObjectIs(&encoding, PdfObjectKind::Dictionary)) ApplyDifferences(this, encoding.dict);
  PdfObjectFree(&encoding);

  toUnicode = PdfFontReadToUnicode(dict, 8);
  // The names are only a fallback: a "ToUnicode" map in the dictionary replaces them entirely.
  if (!toUnicode) BuildUnicodeFromNames(this);
  ReadWidths(this, dict);
  ok = 1;
  return 1;
}

PdfSimpleFont* PdfSimpleFontCopy(const PdfSimpleFont* from, const char* tag) {
  // Every field by value, then what the font owns duplicated; a field that
  // owns memory must be added here.
  auto* f = PdfNew<PdfSimpleFont>(*from);
  if (!f) return nullptr;
  // After the copy by value this pointer is still the source's, so it is overwritten, not freed.
  // The strings below are replaced in the same way.
  f->tag = PdfStringNewCString(tag);
  for (PdfString** s : {&f->baseName, &f->embeddedName, &f->externalFile})
    if (*s) *s = PdfStringDuplicate(*s);
  for (int32_t i = 0; i < kPdfSimpleCodes; i++)
    if (f->ownsName[i]) f->names[i] = MemStrDup(from->names[i]);
  if (f->toUnicode) PdfCharCodeToUnicodeAddRef(f->toUnicode);
  // Cleared so that Destroy on the copy does not free the source's objects.
  PdfObjectInitNone(&f->charProcs);
  PdfObjectInitNone(&f->resources);
  return f;
}

// Frees only names marked as owned; the others point into the static encoding tables.
void PdfSimpleFont::Destroy(int32_t f) {
  for (int32_t i = 0; i < kPdfSimpleCodes; i++)
    if (ownsName[i]) MemFree(const_cast<char*>(names[i]));
  PdfCharCodeToUnicodeRelease(toUnicode);
  toUnicode = nullptr;
  PdfObjectFree(&charProcs);
  PdfObjectFree(&resources);
  PdfFont::Destroy(f);
}

// Consumes one byte and returns 1. The length is ignored, so the caller must have at least one
// byte left.
int32_t PdfSimpleFont::GetNextChar(const uint8_t* bytes, int32_t, uint32_t* code, uint32_t* u, int32_t size,
                                   int32_t* count, double* dx, double* dy, double* ox, double* oy) {
  uint32_t c = bytes[0];
  *code = c;
  int32_t n = PdfCharCodeToUnicodeMap(toUnicode, c, u, size);
  if (baseName) {
    // Ligatures split into their letters for the reader.
    static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl"};
    constexpr uint32_t kFirstLigature = 0xFB00;
    // U+FB03 becomes the three values f, f, i. Room for three is required whatever the ligature,
    // as that is the longest; with less room it stays one character.
    if (n == 1 && u[0] >= kFirstLigature && u[0] < kFirstLigature + 5 && size >= 3) {
      const char* letters = kLigatures[u[0] - kFirstLigature];
      n = 0;
      for (const char* l = letters; *l; l++) u[n++] = uint8_t(*l);
    }
  } else {
    constexpr uint32_t kFiCode = 12, kFlCode = 13, kDeleteCode = 127;
    // Without a base font name the code itself stands as the character, even where the map had a
    // value. Codes 12 and 13 become "fi" and "fl", and 127 yields no text.
    if (n == 0) n = 1;
    u[0] = c;
    if ((c == kFiCode || c == kFlCode) && size >= 2) {
      u[0] = 'f';
      u[1] = c == kFiCode ? 'i' : 'l';
      n = 2;
    }
    if (c == kDeleteCode) n = 0;
  }
  *count = n;
  *dx = widths[c];
  *dy = *ox = *oy = 0;
  return 1;
}
