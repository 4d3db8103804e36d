#include "pdf/core/pdf_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "pdf/core/pdf_packed_file.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"

PdfGlobalParams* g_PdfConfig = nullptr;

namespace {

struct GlyphName {
  const char* name;
  uint32_t unicode;
};
constexpr GlyphName kGlyphNames[] = {
#include "pdf/core/pdf_glyph_names.inc"
};

constexpr int32_t kListGrowth = 8;
constexpr int32_t kDefaultPsLevel = 2;
constexpr int32_t kNameLineSize = 256;

// --- lists and tables ---------------------------------------------------

PdfString* Text(const char* s) { return PdfStringNewCString(s); }

void ListAppend(PdfConfigList* l, PdfString* s) {
  if (l->count == l->capacity) {
    l->capacity += kListGrowth;
    l->items = static_cast<PdfString**>(MemRealloc(l->items, size_t(l->capacity) * sizeof(PdfString*)));
  }
  l->items[l->count++] = s;
}
void ListDestroy(PdfConfigList* l) {
  for (int32_t i = 0; i < l->count; i++) PdfStringFree(l->items[i]);
  MemFree(l->items);
  *l = {nullptr, 0, 0};
}

void FreeString(void* v) { PdfStringFree(static_cast<PdfString*>(v)); }
void FreeList(void* v) {
  ListDestroy(static_cast<PdfConfigList*>(v));
  MemFree(v);
}
void FreeDisplayFont(void* v) {
  auto* p = static_cast<PdfDisplayFontParam*>(v);
  for (PdfString* s : {p->name, p->xName, p->encoding, p->file}) PdfStringFree(s);
  MemFree(p);
}
void FreePsFont(void* v) {
  auto* p = static_cast<PdfPsFontParam*>(v);
  for (PdfString* s : {p->pdfName, p->psName, p->encoding}) PdfStringFree(s);
  MemFree(p);
}

void TableInit(PdfConfigTable* t, void (*freeValue)(void*)) { *t = {nullptr, 0, 0, freeValue}; }
int32_t TableIndex(const PdfConfigTable* t, const char* key) {
  for (int32_t i = t->count - 1; i >= 0; i--)
    if (std::strcmp(t->pairs[i].key->buffer, key) == 0) return i;
  return -1;
}
void* TableFind(const PdfConfigTable* t, const char* key) {
  int32_t i = TableIndex(t, key);
  return i < 0 ? nullptr : t->pairs[i].value;
}
// Adds {key, value}; with replace an earlier entry of the key goes first.
void TableAdd(PdfConfigTable* t, const char* key, void* value, bool replace) {
  int32_t i = replace ? TableIndex(t, key) : -1;
  if (i >= 0) {
    t->freeValue(t->pairs[i].value);
    t->pairs[i].value = value;
    return;
  }
  if (t->count == t->capacity) {
    t->capacity += kListGrowth;
    t->pairs = static_cast<PdfConfigPair*>(MemRealloc(t->pairs, size_t(t->capacity) * sizeof(PdfConfigPair)));
  }
  t->pairs[t->count++] = {Text(key), value};
}
void TableDestroy(PdfConfigTable* t) {
  for (int32_t i = 0; i < t->count; i++) {
    PdfStringFree(t->pairs[i].key);
    t->freeValue(t->pairs[i].value);
  }
  MemFree(t->pairs);
  t->pairs = nullptr;
  t->count = t->capacity = 0;
}

void Replace(PdfString** field, const char* text) {
  PdfStringFree(*field);
  *field = Text(text);
}

// --- keyword handlers ---------------------------------------------------

using Tokens = const char* const*;

bool YesNo(const char* t, int32_t* out) {
  if (std::strcmp(t, "yes") == 0) *out = 1;
  else if (std::strcmp(t, "no") == 0) *out = 0;
  else return false;
  return true;
}

void ReadNameToUnicodeFile(PdfGlobalParams* p, const char* path) {
  EngineFile* f = EngineFileOpen(path, "rb");
  if (!f) return;
  // Lines of "hex-value name"; longer lines are cut.
  char line[kNameLineSize];
  int32_t n = 0;
  for (;;) {
    char c;
    int32_t got = EngineFileRead(f, &c, 1);
    if (got == 1 && c != '\n' && c != '\r') {
      if (n < kNameLineSize - 1) line[n++] = c;
      continue;
    }
    line[n] = 0;
    char* save = nullptr;
    char* hex = strtok_r(line, " \t", &save);
    char* name = hex ? strtok_r(nullptr, " \t", &save) : nullptr;
    if (hex && name) {
      uint32_t* value = static_cast<uint32_t*>(MemNew(sizeof(uint32_t)));
      *value = uint32_t(std::strtoul(hex, nullptr, 16));
      TableAdd(&p->addedNames, name, value, true);
    }
    n = 0;
    if (got != 1) break;
  }
  EngineFileClose(f);
}

void DisplayFont(PdfConfigTable* table, Tokens t, int32_t count, int32_t kind) {
  if (kind == 0 ? count != 4 : count != 3) return;
  auto* p = static_cast<PdfDisplayFontParam*>(MemNew(sizeof(PdfDisplayFontParam)));
  *p = {Text(t[1]), kind, nullptr, nullptr, nullptr};
  if (kind == 0) {
    p->xName = Text(t[2]);
    p->encoding = Text(t[3]);
  } else {
    p->file = Text(t[2]);
  }
  TableAdd(table, t[1], p, true);
}

struct Keyword {
  const char* word;
  void (*handle)(PdfGlobalParams* p, Tokens t, int32_t n);
};

#define FLAG_KEYWORD(word, field) \
  {word, [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 2) YesNo(t[1], &p->field); }}
#define TEXT_KEYWORD(word, field) \
  {word, [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 2) Replace(&p->field, t[1]); }}
#define MEMBER_KEYWORD(word, table) \
  {word, [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 3) TableAdd(&p->table, t[1], Text(t[2]), true); }}
#define DISPLAY_KEYWORD(word, table, kind) \
  {word, [](PdfGlobalParams* p, Tokens t, int32_t n) { DisplayFont(&p->table, t, n, kind); }}
#define CONTROL_KEYWORD(word, field) \
  {word, [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 2) PdfConfigParseControl(t[1], &p->field); }}

void PsFont16(PdfConfigTable* table, Tokens t, int32_t n) {
  if (n != 5) return;
  int32_t mode;
  if (std::strcmp(t[2], "H") == 0) mode = 0;
  else if (std::strcmp(t[2], "V") == 0) mode = 1;
  else return;
  auto* f = static_cast<PdfPsFontParam*>(MemNew(sizeof(PdfPsFontParam)));
  *f = {Text(t[1]), mode, Text(t[3]), Text(t[4])};
  TableAdd(table, t[1], f, false);
}

const Keyword kKeywords[] = {
    {"nameToUnicode", [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 2) ReadNameToUnicodeFile(p, t[1]); }},
    MEMBER_KEYWORD("cidToUnicode", cidToUnicode),
    MEMBER_KEYWORD("cidToMulticode", cidToMulticode),
    MEMBER_KEYWORD("unicodeMap", unicodeMaps),
    {"cMapDir", [](PdfGlobalParams* p, Tokens t, int32_t n) {
       if (n != 3) return;
       auto* list = static_cast<PdfConfigList*>(TableFind(&p->cMapDirs, t[1]));
       if (!list) {
         list = static_cast<PdfConfigList*>(MemNew(sizeof(PdfConfigList)));
         *list = {nullptr, 0, 0};
         TableAdd(&p->cMapDirs, t[1], list, false);
       }
       ListAppend(list, Text(t[2]));
     }},
    {"toUnicodeDir", [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 3) ListAppend(&p->toUnicodeDirs, Text(t[2])); }},
    DISPLAY_KEYWORD("displayFontX", displayFonts, 0),
    DISPLAY_KEYWORD("displayFontT1", displayFonts, 1),
    DISPLAY_KEYWORD("displayFontTT", displayFonts, 2),
    DISPLAY_KEYWORD("displayCIDFontX", displayCidFonts, 0),
    DISPLAY_KEYWORD("displayCIDFontT1", displayCidFonts, 1),
    DISPLAY_KEYWORD("displayCIDFontTT", displayCidFonts, 2),
    DISPLAY_KEYWORD("displayNamedCIDFontX", displayNamedCidFonts, 0),
    DISPLAY_KEYWORD("displayNamedCIDFontT1", displayNamedCidFonts, 1),
    DISPLAY_KEYWORD("displayNamedCIDFontTT", displayNamedCidFonts, 2),
    TEXT_KEYWORD("psFile", psFile),
    {"psFont", [](PdfGlobalParams* p, Tokens t, int32_t n) {
       if (n != 3) return;
       auto* f = static_cast<PdfPsFontParam*>(MemNew(sizeof(PdfPsFontParam)));
       *f = {Text(t[1]), 0, Text(t[2]), nullptr};
       TableAdd(&p->psFonts, t[1], f, false);
     }},
    {"psNamedFont16", [](PdfGlobalParams* p, Tokens t, int32_t n) { PsFont16(&p->psNamedFonts16, t, n); }},
    {"psFont16", [](PdfGlobalParams* p, Tokens t, int32_t n) { PsFont16(&p->psFonts16, t, n); }},
    {"psPaperSize", [](PdfGlobalParams* p, Tokens t, int32_t n) {
       struct Size { const char* name; int32_t w, h; };
       static const Size kSizes[] = {{"match", -1, -1}, {"letter", 612, 792}, {"legal", 612, 1008},
                                     {"A4", 595, 842}, {"A3", 842, 1190}};
       if (n == 2) {
         for (const Size& s : kSizes)
           if (std::strcmp(t[1], s.name) == 0) {
             p->psPaperWidth = s.w;
             p->psPaperHeight = s.h;
           }
       } else if (n == 3) {
         p->psPaperWidth = std::atoi(t[1]);
         p->psPaperHeight = std::atoi(t[2]);
       }
     }},
    {"psLevel", [](PdfGlobalParams* p, Tokens t, int32_t n) {
       static const char* const kLevels[] = {"level1", "level1sep", "level2", "level2sep", "level3", "level3Sep"};
       if (n != 2) return;
       for (int32_t i = 0; i < 6; i++)
         if (std::strcmp(t[1], kLevels[i]) == 0) p->psLevel = i;
     }},
    FLAG_KEYWORD("psDuplex", psDuplex),
    FLAG_KEYWORD("psEmbedType1Fonts", psEmbedType1),
    FLAG_KEYWORD("psEmbedTrueTypeFonts", psEmbedTrueType),
    FLAG_KEYWORD("psEmbedCIDPostScriptFonts", psEmbedCidPostScript),
    FLAG_KEYWORD("psEmbedCIDTrueTypeFonts", psEmbedCidTrueType),
    FLAG_KEYWORD("psOPI", psOpi),
    FLAG_KEYWORD("psASCIIHex", psAsciiHex),
    TEXT_KEYWORD("textEncoding", textEncoding),
    {"textEOL", [](PdfGlobalParams* p, Tokens t, int32_t n) {
       static const char* const kEols[] = {"unix", "dos", "mac"};
       if (n != 2) return;
       for (int32_t i = 0; i < 3; i++)
         if (std::strcmp(t[1], kEols[i]) == 0) p->textEol = i;
     }},
    FLAG_KEYWORD("textKeepTinyChars", textKeepTinyChars),
    {"fontDir", [](PdfGlobalParams* p, Tokens t, int32_t n) { if (n == 2) ListAppend(&p->fontDirs, Text(t[1])); }},
    TEXT_KEYWORD("initialZoom", initialZoom),
    CONTROL_KEYWORD("t1libControl", t1libControl),
    CONTROL_KEYWORD("freetypeControl", freetypeControl),
    TEXT_KEYWORD("urlCommand", urlCommand),
    TEXT_KEYWORD("movieCommand", movieCommand),
    FLAG_KEYWORD("mapNumericCharNames", mapNumericCharNames),
    FLAG_KEYWORD("printCommands", printCommands),
    FLAG_KEYWORD("errQuiet", errQuiet),
};
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 40);

// The built-in lines: CMap and ToUnicode directories, and the multicode maps.
constexpr const char* kCMapCollections[] = {"Identity-H", "Identity-V", "Adobe-Korea1", "Adobe-Japan1", "Adobe-GB1"};
constexpr char kCMapDirectory[] = "Resource/cmap/";
constexpr const char* kMulticodeMaps[] = {
    "Adobe-Korea1-KSCms-UHC", "Adobe-Korea1-KSCpc-EUC", "Adobe-Korea1-H-CID", "Adobe-Korea1-H-Host",
    "Adobe-Korea1-H-Mac",     "Adobe-Korea1-UCS2",      "Adobe-GB1-GBK-EUC",  "Adobe-GB1-GBpc-EUC",
    "Adobe-GB1-H-CID",        "Adobe-GB1-H-Host",       "Adobe-GB1-H-Mac",    "Adobe-GB1-UCS2",
    "Adobe-Japan1-90ms-RKSJ", "Adobe-Japan1-90pv-RKSJ", "Adobe-Japan1-H-CID", "Adobe-Japan1-H-Host",
    "Adobe-Japan1-H-Mac",     "Adobe-Japan1-PS-H",      "Adobe-Japan1-PS-V",  "Adobe-Japan1-UCS2",
    "Adobe-CNS1-B5pc",        "Adobe-CNS1-ETen-B5",     "Adobe-CNS1-H-CID",   "Adobe-CNS1-H-Host",
    "Adobe-CNS1-H-Mac",       "Adobe-CNS1-UCS2"};

uint8_t* ReadMember(const PdfGlobalParams* p, const char* name, uint32_t* size) {
  if (p->codeDataFile) return PdfReadPackedMemberAt(p->codeDataFile->buffer, name, size);
  return PdfConfigReadPackedMember(name, size);
}

uint8_t* MemberNamedBy(const PdfGlobalParams* p, const PdfConfigTable* t, const char* key, uint32_t* size) {
  auto* member = static_cast<PdfString*>(TableFind(t, key));
  return member ? ReadMember(p, member->buffer, size) : nullptr;
}

// Font names come from documents: only a plain file name may be joined to
// a font directory.
bool PlainFileName(const char* name) {
  if (!name[0] || name[0] == '.') return false;
  for (const char* c = name; *c; c++)
    if (*c == '/' || *c == '\\' || uint8_t(*c) < 0x20) return false;
  return true;
}

}  // namespace

bool PdfConfigParseControl(const char* text, int32_t* out) {
  static const char* const kControls[] = {"none", "plain", "low", "high"};
  for (int32_t i = 0; i < 4; i++)
    if (std::strcmp(text, kControls[i]) == 0) {
      *out = i;
      return true;
    }
  return false;
}

void PdfGlobalParamsParseLine(PdfGlobalParams* p, const char* const* tokens, int32_t count) {
  if (count < 1 || tokens[0][0] == '#') return;
  for (const Keyword& k : kKeywords)
    if (std::strcmp(tokens[0], k.word) == 0) {
      k.handle(p, tokens, count);
      return;
    }
}

void PdfGlobalParamsParseBuiltinConfig(PdfGlobalParams* p) {
  for (const char* collection : kCMapCollections) {
    const char* line[] = {"cMapDir", collection, kCMapDirectory};
    PdfGlobalParamsParseLine(p, line, 3);
  }
  const char* toUnicode[] = {"toUnicodeDir", "toUnicodeDir", kCMapDirectory};
  PdfGlobalParamsParseLine(p, toUnicode, 3);
  for (const char* map : kMulticodeMaps) {
    const char* line[] = {"cidToMulticode", map, map};
    PdfGlobalParamsParseLine(p, line, 3);
  }
}

void PdfGlobalParamsInit(PdfGlobalParams* p) {
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  TableInit(&p->addedNames, MemFree);
  for (PdfConfigTable* t : {&p->cidToUnicode, &p->cidToMulticode, &p->unicodeMaps})
    TableInit(t, FreeString);
  TableInit(&p->cMapDirs, FreeList);
  for (PdfConfigTable* t : {&p->displayFonts, &p->displayCidFonts, &p->displayNamedCidFonts})
    TableInit(t, FreeDisplayFont);
  for (PdfConfigTable* t : {&p->psFonts, &p->psNamedFonts16, &p->psFonts16}) TableInit(t, FreePsFont);
  p->psLevel = kDefaultPsLevel;
  p->psEmbedType1 = p->psEmbedTrueType = p->psEmbedCidPostScript = p->psEmbedCidTrueType = 1;
  p->textEncoding = Text("Latin1");
  p->initialZoom = Text("1");
  p->t1libControl = kPdfControlPlain;
  p->freetypeControl = kPdfControlPlain;
  p->mapNumericCharNames = 1;
  PdfUnicodeMapInitResident(&p->residentMaps[0], "Latin1", kLatin1Ranges, kLatin1RangeCount);
  PdfUnicodeMapInitResident(&p->residentMaps[1], "ASCII7", kAscii7Ranges, kAscii7RangeCount);
  PdfUnicodeMapInitResident(&p->residentMaps[2], "Symbol", kSymbolRanges, kSymbolRangeCount);
  PdfUnicodeMapInitResident(&p->residentMaps[3], "ZapfDingbats", kZapfDingbatsRanges, kZapfDingbatsRangeCount);
  PdfUnicodeMapInitFunction(&p->residentMaps[4], "UTF-8", UnicodeMapEncodeUtf8);
  PdfUnicodeMapInitFunction(&p->residentMaps[5], "UCS-2", UnicodeMapEncodeUcs2);
  PdfCMapCacheInit(&p->cMapCache, p);
  PdfCidToUnicodeCacheInit(&p->cidToUnicodeCache);
  PdfUnicodeMapCacheInit(&p->unicodeMapCache);
  PdfGlobalParamsParseBuiltinConfig(p);
}

void PdfGlobalParamsDestroy(PdfGlobalParams* p) {
  PdfCMapCacheDestroy(&p->cMapCache);
  PdfCidToUnicodeCacheDestroy(&p->cidToUnicodeCache);
  PdfUnicodeMapCacheDestroy(&p->unicodeMapCache);
  for (PdfConfigTable* t : {&p->addedNames, &p->cidToUnicode, &p->cidToMulticode, &p->unicodeMaps,
                            &p->cMapDirs, &p->displayFonts, &p->displayCidFonts, &p->displayNamedCidFonts,
                            &p->psFonts, &p->psNamedFonts16, &p->psFonts16})
    TableDestroy(t);
  ListDestroy(&p->toUnicodeDirs);
  ListDestroy(&p->fontDirs);
  for (PdfString* s : {p->psFile, p->textEncoding, p->initialZoom, p->urlCommand, p->movieCommand, p->codeDataFile})
    PdfStringFree(s);
  std::memset(static_cast<void*>(p), 0, sizeof *p);
}

int32_t PdfConfigGetT1libControl(const PdfGlobalParams* p) { return p->t1libControl; }
int32_t PdfConfigGetFreetypeControl(const PdfGlobalParams* p) { return p->freetypeControl; }
int32_t PdfConfigGetTextKeepTinyChars(const PdfGlobalParams* p) { return p->textKeepTinyChars; }
int32_t PdfConfigGetMapNumericCharNames(const PdfGlobalParams* p) { return p->mapNumericCharNames; }

uint32_t PdfConfigMapNameToUnicode(const PdfGlobalParams* p, const char* name) {
  if (auto* added = static_cast<uint32_t*>(TableFind(&p->addedNames, name))) return *added;
  int32_t lo = 0, hi = int32_t(sizeof kGlyphNames / sizeof kGlyphNames[0]) - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    int c = std::strcmp(name, kGlyphNames[mid].name);
    if (c == 0) return kGlyphNames[mid].unicode;
    if (c < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return 0;
}

PdfCMap* PdfConfigGetCMap(PdfGlobalParams* p, const char* collection, const char* name) {
  return PdfCMapCacheGet(&p->cMapCache, collection, name);
}

PdfCharCodeToUnicode* PdfConfigGetCidToUnicode(PdfGlobalParams* p, const char* collection) {
  return PdfCidToUnicodeCacheGet(&p->cidToUnicodeCache, p, collection);
}

PdfUnicodeMap* PdfConfigGetTextEncoding(PdfGlobalParams* p) {
  for (PdfUnicodeMap& map : p->residentMaps)
    if (std::strcmp(map.name, p->textEncoding->buffer) == 0) {
      PdfUnicodeMapAddRef(&map);
      return &map;
    }
  return PdfUnicodeMapCacheGet(&p->unicodeMapCache, p, p->textEncoding->buffer);
}

uint8_t* PdfConfigFindCidToUnicodeFile(const PdfGlobalParams* p, const char* collection, uint32_t* size) {
  return MemberNamedBy(p, &p->cidToUnicode, collection, size);
}
uint8_t* PdfConfigFindCidToMulticodeFile(const PdfGlobalParams* p, const char* collection, uint32_t* size) {
  return MemberNamedBy(p, &p->cidToMulticode, collection, size);
}
uint8_t* PdfConfigFindUnicodeMapFile(const PdfGlobalParams* p, const char* encoding, uint32_t* size) {
  return MemberNamedBy(p, &p->unicodeMaps, encoding, size);
}
uint8_t* PdfConfigFindCMapFile(const PdfGlobalParams* p, const char* collection, const char* cMap, uint32_t* size) {
  if (!TableFind(&p->cMapDirs, collection)) return nullptr;
  return ReadMember(p, cMap, size);
}
uint8_t* PdfConfigReadCMapMember(const PdfGlobalParams* p, const char* cMap, uint32_t* size) {
  if (p->toUnicodeDirs.count == 0) return nullptr;
  return ReadMember(p, cMap, size);
}

PdfString* PdfConfigFindFontFile(const PdfGlobalParams* p, const char* fontName,
                                 const char* const* extensions, int32_t extensionCount) {
  if (!PlainFileName(fontName)) return nullptr;
  for (int32_t d = 0; d < p->fontDirs.count; d++) {
    for (int32_t e = 0; e < extensionCount; e++) {
      PdfString* path = PdfStringDuplicate(p->fontDirs.items[d]);
      if (path->length > 0 && path->buffer[path->length - 1] != '/') PdfStringAppendChar(path, '/');
      PdfStringAppendCString(path, fontName);
      PdfStringAppendCString(path, extensions[e]);
      if (EngineFile* f = EngineFileOpen(path->buffer, "rb")) {
        EngineFileClose(f);
        return path;
      }
      PdfStringFree(path);
    }
  }
  return nullptr;
}
