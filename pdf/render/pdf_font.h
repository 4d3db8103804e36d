#pragma once
// Font objects of a page's resources: the base PdfFont, the fonts of one
// resource level (PdfFontDict), the font descriptor, the embedded font
// file (read once per page through a one-entry cache) and the reading of
// "ToUnicode". Simple fonts: pdf_simple_font.h; composite fonts:
// pdf_cid_font.h.
//
// The interpreter asks a font, character by character, for the code, its
// Unicode units and its advance (GetNextChar); the output device reads the
// fields below, the glyph names of a simple font and HasToUnicode.
#include <cstdint>

#include "pdf/core/pdf_object.h"
#include "pdf/core/pdf_string.h"

struct PdfXrefTable;
struct PdfCharCodeToUnicode;

enum PdfFontType : int32_t {
  kPdfFontOther = 0,
  kPdfFontType1 = 1,
  kPdfFontType1C = 2,
  kPdfFontType3 = 3,
  kPdfFontTrueType = 4,
  kPdfFontCidType0 = 5,
  kPdfFontCidType0C = 6,
  kPdfFontCidType2 = 7,
};

// Font-descriptor flag bits.
constexpr int32_t kPdfFontFixedPitch = 0x1;
constexpr int32_t kPdfFontSerif = 0x2;
constexpr int32_t kPdfFontSymbolic = 0x4;
constexpr int32_t kPdfFontItalic = 0x40;
constexpr int32_t kPdfFontForceBold = 0x40000;

// The reference generation of a font dictionary written inline.
constexpr int32_t kPdfInlineFontGeneration = 999999;
// Unicode slots the interpreter hands GetNextChar.
constexpr int32_t kPdfCharUnicodeSlots = 8;

class PdfFont {
 public:
  virtual int32_t InitCidFont(PdfXrefTable*, const char*, int32_t, int32_t, PdfString*, const PdfDictionary*) {
    return 0;
  }
  // Copies the tag; takes over baseName.
  virtual void SetBase(const char* tag, int32_t number, int32_t generation, PdfString* baseName);
  virtual int32_t InitSimpleFont(PdfXrefTable*, const char*, int32_t, int32_t, PdfString*, PdfFontType,
                                 const PdfDictionary*) {
    return 0;
  }
  // Frees what the font owns, and the object when bit 0 is set.
  virtual void Destroy(int32_t flags);
  virtual int32_t IsCidFont() { return 0; }
  virtual int32_t GetWMode() { return 0; }
  // Decodes the character at bytes (length >= 1): its code, Unicode units
  // (at most unicodeSize) and displacement and origin per unit of font
  // size. Returns the bytes used, at least 1.
  virtual int32_t GetNextChar(const uint8_t* bytes, int32_t length, uint32_t* code, uint32_t* unicode,
                              int32_t unicodeSize, int32_t* unicodeCount, double* dx, double* dy, double* originX,
                              double* originY) = 0;
  virtual int32_t HasToUnicode() = 0;

  PdfString* tag = nullptr;
  int32_t refNumber = 0;
  int32_t refGeneration = 0;
  PdfString* baseName = nullptr;  // "BaseFont", or null
  PdfFontType type = kPdfFontOther;
  int32_t flags = kPdfFontSerif;
  PdfString* embeddedName = nullptr;  // descriptor "FontName", then the program's own name
  int32_t embeddedNumber = -1;        // embedded font file reference; -1: none
  int32_t embeddedGeneration = -1;
  PdfString* externalFile = nullptr;  // always null: fonts come only from the document
  double fontMatrix[6] = {1, 0, 0, 1, 0, 0};
  double fontBox[4] = {0, 0, 0, 0};
  double missingWidth = 0;  // as written, not scaled
  double ascent = 0.95;
  double descent = -0.35;
  double weight = 0;        // "FontWeight", 0 when not given
  double stemV = 0;         // "StemV", 0 when not given
  double italicAngle = 0;   // "ItalicAngle" in degrees, negative leaning right
  int32_t ok = 0;
  // 1: the device may hand this font's characters to the text collector
  // (simple fonts with FirstChar 32 and LastChar at most 255).
  int32_t deviceText = 0;
  // 1 once no installed face could stand in for the missing program.
  int32_t noInstalledFace = 0;
};

// The fonts of one resource "Font" dictionary; slots of fonts that could
// not be made are null.
struct PdfFontDict {
  PdfFont** fonts;
  int32_t count;
};

int PdfFontDictInit(PdfFontDict* dict, PdfXrefTable* xref, const PdfDictionary* fontResources);
// The first font whose tag is the name, or null.
PdfFont* PdfFontDictFind(const PdfFontDict* dict, const char* tag);
// Destroys the fonts and empties the embedded font-file cache.
void PdfFontDictDestroy(PdfFontDict* dict);

// A new font (also one whose ok flag stayed 0); null only when allocation fails.
PdfFont* PdfFontMake(PdfXrefTable* xref, const char* tag, int32_t number, int32_t generation,
                     const PdfDictionary* fontDict);
// Flags, names, embedded file reference and metrics from the descriptor of
// fontDict (a composite font passes its descendant).
void PdfFontReadDescriptor(PdfFont* font, PdfXrefTable* xref, const PdfDictionary* fontDict);

// The bytes of an embedded font file. The block is shared: the one-entry
// cache holds one reference and every caller gets its own, so a block
// stays valid for its holder after the cache has moved on to another file.
struct PdfFontFileData {
  uint8_t* bytes;  // length bytes and a terminating zero
  int32_t length;
  int32_t refs;
};
// The font's embedded file with a reference for the caller, or null (the
// font is then marked as having none).
PdfFontFileData* PdfFontReadEmbeddedFile(PdfFont* font, PdfXrefTable* xref);
void PdfFontFileDataRelease(PdfFontFileData* data);
// Forgets the cached file (the document closes).
void PdfFontFileCacheReset();

// "ToUnicode" of fontDict at a code width of 8 (simple) or 16 (composite)
// bits, or null.
PdfCharCodeToUnicode* PdfFontReadToUnicode(const PdfDictionary* fontDict, int32_t codeBits);
