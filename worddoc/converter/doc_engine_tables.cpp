/*
 * Carries a .doc file's fonts and styles into the engine's tables and answers which engine entry
 * stands for a .doc one. The two sides are matched by name, never by position, so a look-up
 * succeeds only once the engine table holds the name. Style conversion therefore runs in two
 * passes: the first appends the styles and fixes their numbers, the second resolves the links
 * between them. The remaining functions read or intern character and paragraph formats in the
 * engine held by the context, and fall back to a neutral result when there is no engine.
 */
#include "worddoc/converter/doc_engine_tables.h"

#include <cstring>

#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/style/font_descriptions.h"
#include "worddoc/style/doc_styles.h"
#include "richtext/engine/doc_engine.h"

namespace {

constexpr int32_t kNoEngineStyle = 1;
constexpr uint32_t kEveryBit = 0xFFFFFFFFu;
constexpr uint16_t kSerif[] = {'S', 'e', 'r', 'i', 'f'};
constexpr uint16_t kWingdings[] = {'W', 'i', 'n', 'g', 'd', 'i', 'n', 'g', 's'};
constexpr uint16_t kSymbol[] = {'S', 'y', 'm', 'b', 'o', 'l'};

// The length test comes first, so a negative length from a failed name look-up is simply no match
// and memcmp stays within the word.
template <size_t N>
bool Is(const uint16_t* name, int32_t n, const uint16_t (&word)[N]) {
  return n == int32_t(N) && std::memcmp(name, word, sizeof word) == 0;
}

bool SameName(const EngineString* a, const uint16_t* b, int32_t n) {
  if (!a || StrLength(a) != n) return false;
  return n == 0 || std::memcmp(StrData(a), b, sizeof(uint16_t) * size_t(n)) == 0;
}

// The engine style number of the style of that name, 0 when none.
int32_t EngineStyleByName(const DocEngine* engine, const uint16_t* name, int32_t n) {
  // The earliest style in the sheet wins when two share a name. Numbers start at 1, which leaves 0
  // free to mean none.
  for (int32_t i = 0, count = engine->styles.Size(); i < count; ++i) {
    const DocStyle* s = engine->styles.At(i);
    if (s && SameName(&s->name, name, n)) return i + 1;
  }
  return 0;
}

// Replaces whatever out held, so out must already be a valid string. A missing file or a font
// without a name leaves it empty.
void FontName(DocFile* file, int32_t fontIndex, EngineString* out) {
  uint16_t name[kFontRecordNameUnits];
  int32_t n = file ? DocFontFaceName(file, fontIndex, name, kFontRecordNameUnits) : -1;
  StrRelease(out);
  if (n > 0) StrFromUnits(out, name, uint32_t(n));
  else StrEmpty(out);
}

}  // namespace

uint16_t DocEngineFontIndex(const DocFormatContext* c, int32_t fontIndex) {
  if (!c->file || !c->engine) return 0;
  uint16_t name[kFontRecordNameUnits];
  int32_t n = DocFontFaceName(c->file, fontIndex, name, kFontRecordNameUnits);
  if (n < 0) return 0;
  int32_t i = c->engine->fonts.FontIndexByName(name, n);
  // The result has 16 bits; an index that does not fit counts as not found rather than being cut
  // to another font's index.
  return i > 0 && i <= 0xFFFF ? uint16_t(i) : 0;
}

int16_t DocEngineStyleNumber(const DocFormatContext* c, int32_t istd) {
  if (!c->file || !c->engine) return kNoEngineStyle;
  const DocStyleEntry* entry = DocStyleByIstd(c->file, istd);
  if (!entry || !entry->name || entry->nameLength <= 0) return kNoEngineStyle;
  int32_t number = EngineStyleByName(c->engine, entry->name, entry->nameLength);
  return number > 0 && number <= 0x7FFF ? int16_t(number) : kNoEngineStyle;
}

uint16_t DocSymbolFontChar(const DocFormatContext* c, uint16_t ch, uint16_t cellFormatIndex) {
  if (!c->engine) return ch;
  const CharFormat* cf = FormatTableAt(&c->engine->charFormats, cellFormatIndex);
  uint16_t name[kFontRecordNameUnits];
  int32_t n = c->engine->fonts.Name(cf->latinFont, name, kFontRecordNameUnits);
  // Symbol text may carry the face's 8-bit code in the low byte: 0xF0B7 becomes 0xB7.
  if (n > 0 && (Is(name, n, kWingdings) || Is(name, n, kSymbol))) return ch & 0xFF;
  return ch;
}

bool DocFormatInSymbolFace(const DocFormatContext* c, uint16_t cellFormatIndex) {
  if (!c->engine) return false;
  const CharFormat* cf = FormatTableAt(&c->engine->charFormats, cellFormatIndex);
  uint16_t name[kFontRecordNameUnits];
  const int32_t n = c->engine->fonts.Name(cf->latinFont, name, kFontRecordNameUnits);
  return n > 0 && Is(name, n, kSymbol);
}

uint8_t DocCellKind(const DocFormatContext* c, const DocCell* cell, bool whole) {
  if (!c->engine || !cell) return 0;
  const CharFormat* cf = FormatTableAt(&c->engine->charFormats, cell->format);
  return whole ? cf->kind : cf->subKind;
}

int32_t DocEngineCharFormatIndex(const DocFormatContext* c, const CharFormat* cf) {
  if (!c->engine || !cf) return -1;
  const CharFormatTable& table = c->engine->charFormats;
  // Linear search over the whole table, so the cost grows with the number of formats; the first
  // equal record is the answer.
  for (int32_t i = 0, n = table.RecordCount(); i < n; ++i)
    if (CharFormatEqual(FormatTableAt(&table, i), cf)) return i;
  return -1;
}

int32_t DocEngineParaFormatIndex(const DocFormatContext* c, const ParaFormat* pf) {
  if (!c->engine || !pf) return -1;
  const ParaFormatTable& table = c->engine->paraFormats;
  for (int32_t i = 0, n = table.RecordCount(); i < n; ++i)
    if (ParaFormatEqual(FormatTableAt(&table, i), pf)) return i;
  return -1;
}

uint16_t DocInternCharFormat(const DocFormatContext* c, const CharFormat* cf) {
  // Without an engine the result is 0, which a caller cannot tell from a real index 0.
  return c->engine ? c->engine->charFormats.Intern(cf) : 0;
}

int32_t DocInternParaFormat(const DocFormatContext* c, const ParaFormat* pf) {
  return c->engine ? c->engine->paraFormats.Intern(pf) : 0;
}

void DocAddSerifFonts(const DocFormatContext* c) {
  if (!c->file || !c->engine) return;
  for (int32_t i = 0, count = c->file->fonts.Size(); i < count; ++i) {
    const uint8_t* description = DocFontDescription(c->file, i);
    if (!description) continue;
    // The description is the first 92 bytes of an engine font record.
    uint8_t record[kFontRecordSize] = {};
    // Only the leading part of the record comes from the file; the zeroed rest stays 0.
    std::memcpy(record, description, kFontDescriptionSize);
    uint16_t name[kFontRecordNameUnits];
    int32_t n = DocFontFaceName(c->file, i, name, kFontRecordNameUnits);
    if (Is(name, n, kSerif)) continue;
    // A failed append ends the loop; the fonts added before it stay in the table.
    if (c->engine->fonts.Append(record) < 0) return;
  }
}

void DocConvertStyle(const DocFormatContext* c, DocStyle* style, const DocStyleEntry* entry, int32_t number) {
  StrRelease(&style->name);
  if (entry->name && entry->nameLength > 0) StrFromUnits(&style->name, entry->name, uint32_t(entry->nameLength));
  else StrEmpty(&style->name);
  FontName(c->file, entry->chp.farEastFont, &style->eastAsianFontName);
  // The East Asian name must be filled first, because it is reused here when both slots name the
  // same .doc font.
  if (entry->chp.asciiFont == entry->chp.farEastFont) StrAssign(&style->latinFontName, &style->eastAsianFontName);
  else FontName(c->file, entry->chp.asciiFont, &style->latinFontName);
  style->styleId = number;
  // Both conversions update the formats in place and keep some of what was there, so style must
  // come in with initialised formats.
  DocPapToParaFormat(c, &style->paraFormat, &entry->pap);
  DocChpToCharFormat(c, &style->charFormat, &entry->chp);
  style->charMask = kEveryBit;
  style->paraMask = kEveryBit;
}

void DocConvertStyles(const DocFormatContext* c) {
  DocFile* file = c->file;
  if (!file || !c->engine) return;
  StyleSheet& sheet = c->engine->styles;
  int32_t count = g_DocCur.stshi ? g_DocCur.stshi->styleCount : 0;
  // The header's count is capped by the entries really held; without a header no style is
  // appended.
  if (count > file->styles.Size()) count = file->styles.Size();
  for (int32_t i = 0; i < count; ++i) {
    auto* entry = static_cast<const DocStyleEntry*>(file->styles.Get(i));
    if (!entry) continue;
    DocStyle* style = DocStyleNew();
    // The number is the place the style is about to take. Empty entries use up none: with an empty
    // sheet and entry 1 missing, entries 0 and 2 become styles 1 and 2, so an istd cannot serve as
    // an engine number.
    DocConvertStyle(c, style, entry, sheet.Size() + 1);
    if (!sheet.Append(style)) {
      // A style that was not appended still belongs to this function and is freed here. The links
      // are then left unset for the styles already in the sheet.
      DocStyleFree(style);
      return;
    }
  }
  // Bases and next styles by name, now that every style has its number.
  for (int32_t i = 0; i < file->styles.Size(); ++i) {
    auto* entry = static_cast<const DocStyleEntry*>(file->styles.Get(i));
    if (!entry || !entry->name || entry->nameLength <= 0) continue;
    int32_t number = EngineStyleByName(c->engine, entry->name, entry->nameLength);
    if (number <= 0) continue;
    DocStyle* style = sheet.At(number - 1);
    // A style without a base keeps the basedOn it was created with, while an unresolved base or
    // next style becomes style 1.
    if (entry->istdBase != kNoBaseStyle) style->basedOn = DocEngineStyleNumber(c, entry->istdBase);
    style->nextStyle = DocEngineStyleNumber(c, entry->istdNext);
  }
}
