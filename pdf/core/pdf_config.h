#pragma once
// The PDF layer's configuration: built-in defaults and the 32 built-in
// configuration lines, read through accessors by the font layer, the
// page-model device and the text collector. One per process (g_PdfConfig).
#include <cstdint>

#include "pdf/core/pdf_cmap.h"
#include "pdf/core/pdf_string.h"
#include "pdf/core/pdf_to_unicode.h"
#include "pdf/core/pdf_unicode_map.h"

// A list of texts, or of {key, value} pairs with owned texts.
struct PdfConfigList {
  PdfString** items;
  int32_t count;
  int32_t capacity;
};
struct PdfConfigPair {
  PdfString* key;
  void* value;
};
struct PdfConfigTable {
  PdfConfigPair* pairs;
  int32_t count;
  int32_t capacity;
  void (*freeValue)(void* value);
};

enum PdfFontEngineControl : int32_t {
  kPdfControlNone = 0,
  kPdfControlPlain = 1,
  kPdfControlLow = 2,
  kPdfControlHigh = 3,
};

struct PdfDisplayFontParam {
  PdfString* name;
  int32_t kind;  // 0 X font, 1 Type 1 file, 2 TrueType file
  PdfString* xName;
  PdfString* encoding;
  PdfString* file;
};

struct PdfPsFontParam {
  PdfString* pdfName;
  int32_t writingMode;  // 0 horizontal, 1 vertical
  PdfString* psName;
  PdfString* encoding;  // null for psFont
};

constexpr int32_t kPdfResidentMapCount = 6;

struct PdfGlobalParams {
  PdfConfigTable addedNames;  // nameToUnicode additions, searched before the built-in table
  PdfConfigTable cidToUnicode;
  PdfConfigTable cidToMulticode;
  PdfUnicodeMap residentMaps[kPdfResidentMapCount];
  PdfConfigTable unicodeMaps;
  PdfConfigTable cMapDirs;  // collection -> PdfConfigList of directories
  PdfConfigList toUnicodeDirs;
  PdfConfigTable displayFonts;
  PdfConfigTable displayCidFonts;
  PdfConfigTable displayNamedCidFonts;
  PdfString* psFile;
  int32_t psPaperWidth;
  int32_t psPaperHeight;
  int32_t psDuplex;
  int32_t psLevel;
  PdfConfigTable psFonts;
  PdfConfigTable psNamedFonts16;
  PdfConfigTable psFonts16;
  int32_t psEmbedType1;
  int32_t psEmbedTrueType;
  int32_t psEmbedCidPostScript;
  int32_t psEmbedCidTrueType;
  int32_t psOpi;
  int32_t psAsciiHex;
  PdfString* textEncoding;
  int32_t textEol;
  int32_t textKeepTinyChars;
  PdfConfigList fontDirs;
  PdfString* initialZoom;
  int32_t t1libControl;
  int32_t freetypeControl;
  PdfString* urlCommand;
  PdfString* movieCommand;
  int32_t mapNumericCharNames;
  int32_t printCommands;
  int32_t errQuiet;
  PdfString* codeDataFile;  // the packed data file; null: "krxcode.dat" beside the program
  PdfCMapCache cMapCache;
  PdfCidToUnicodeCache cidToUnicodeCache;
  PdfUnicodeMapCache unicodeMapCache;
};

extern PdfGlobalParams* g_PdfConfig;

void PdfGlobalParamsInit(PdfGlobalParams* params);
void PdfGlobalParamsDestroy(PdfGlobalParams* params);
void PdfGlobalParamsParseBuiltinConfig(PdfGlobalParams* params);
// One configuration line of tokens (token 0 the keyword); unknown keywords
// and wrong token counts are ignored.
void PdfGlobalParamsParseLine(PdfGlobalParams* params, const char* const* tokens, int32_t count);

int32_t PdfConfigGetT1libControl(const PdfGlobalParams* params);
int32_t PdfConfigGetFreetypeControl(const PdfGlobalParams* params);
int32_t PdfConfigGetTextKeepTinyChars(const PdfGlobalParams* params);
int32_t PdfConfigGetMapNumericCharNames(const PdfGlobalParams* params);
// Unicode value of a glyph name, or 0.
uint32_t PdfConfigMapNameToUnicode(const PdfGlobalParams* params, const char* name);
// The map of the text encoding (reference added): a resident one, else one
// read from its unicodeMap member through the cache; null when none.
PdfUnicodeMap* PdfConfigGetTextEncoding(PdfGlobalParams* params);
// The CMap of (collection, name) through the CMap cache, with a reference
// for the caller; null when there is none.
PdfCMap* PdfConfigGetCMap(PdfGlobalParams* params, const char* collection, const char* name);
// The collection's cidToUnicode map through its cache, or null.
PdfCharCodeToUnicode* PdfConfigGetCidToUnicode(PdfGlobalParams* params, const char* collection);
// "none" "plain" "low" "high" -> 0..3; false for anything else.
bool PdfConfigParseControl(const char* text, int32_t* out);

// Packed-file members named by the tables; null when not configured or absent.
uint8_t* PdfConfigFindCidToUnicodeFile(const PdfGlobalParams* params, const char* collection, uint32_t* size);
uint8_t* PdfConfigFindCidToMulticodeFile(const PdfGlobalParams* params, const char* collection, uint32_t* size);
uint8_t* PdfConfigFindUnicodeMapFile(const PdfGlobalParams* params, const char* encoding, uint32_t* size);
uint8_t* PdfConfigFindCMapFile(const PdfGlobalParams* params, const char* collection, const char* cMap, uint32_t* size);
uint8_t* PdfConfigReadCMapMember(const PdfGlobalParams* params, const char* cMap, uint32_t* size);
// The path of the first existing font file in the font directories, or
// null. Names that could lead outside a directory are refused.
PdfString* PdfConfigFindFontFile(const PdfGlobalParams* params, const char* fontName,
                                 const char* const* extensions, int32_t extensionCount);
