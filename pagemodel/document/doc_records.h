#pragma once
// Document-level records: the tables that page records refer to by index
// ('2' information, '3' text styles, '4' line styles, '5' cell formats,
// 'M' strings, 'S' word pairs, '_' glyph bitmaps) and the 'Q' blob of an
// encoded picture.
#include "pagemodel/core/pm_array.h"
#include "pagemodel/core/pm_text.h"
#include "pagemodel/stream/payload_reader.h"

enum : uint8_t {
  kTagDocInfo = '2',
  kTagTextStyle = '3',
  kTagLineStyle = '4',
  kTagCellFormat = '5',
  kTagString = 'M',
  kTagWordPair = 'S',
  kTagGlyphBitmap = '_',
  kTagSharedPictures = 'a',
  kTagBlob = 'Q',
  kTagPageHeader = '6',
};

// One encoded picture or blob.
class ImageData : public EngineHeapObject {
 public:
  ImageData() = default;
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;
  ~ImageData();

  // The 'Q' record: payload length n (4), then n bytes and the transparent
  // colour when n > 0.
  uint32_t Read(EngineStream* s, uint32_t length);
  uint32_t Write(EngineStream* s) const;
  uint32_t Size() const { return (data && length) ? 12 + length : 8; }
  // Takes a copy of n bytes; false when the block cannot be allocated.
  bool SetData(const void* bytes, uint32_t n);

  uint32_t length = 0;
  uint8_t* data = nullptr;
  uint32_t owns = 1;              // 1: data is freed with the object
  int32_t transparent = -1;       // 0x00BBGGRR, -1 none
  // Animation frame data of picture documents, never stored.
  uint32_t frameDelay = 0;
  int32_t frameX = 0;
  int32_t frameY = 0;
  uint32_t disposal = 0;
  uint8_t decoded = 0;            // data is an already decoded bitmap
};

ImageData* ImageDataInit();
void ImageDataFree(ImageData* d);

// Reads a 16-bit count and that many 'Q' records (each stepped over by its
// header's length) into the list, within 'limit' bytes; returns the bytes
// walked.
uint32_t ReadBlobList(EngineStream* s, PmArray<ImageData*>* list, uint32_t limit, uint32_t growStep = 1);
uint32_t WriteBlobList(EngineStream* s, const PmArray<ImageData*>* list);
uint32_t BlobListSize(const PmArray<ImageData*>* list);  // 2 + the records
void FreeBlobList(PmArray<ImageData*>* list);

struct DocInfoRecord {
  DocInfoRecord() { PmStrInit(&encoding); }
  ~DocInfoRecord() { PmStrDrop(&encoding); }
  DocInfoRecord(const DocInfoRecord&) = delete;
  DocInfoRecord& operator=(const DocInfoRecord&) = delete;

  uint8_t sourceKind = 0;   // kSource* (pagemodel/document/source_kinds.h)
  uint16_t pageCount = 0;
  uint16_t dpi = 0;
  uint16_t value = 0;
  EngineString encoding;    // "KSC-5601" or "UNICODE"

  uint32_t Read(EngineStream* s, uint32_t length);
  uint32_t Write(EngineStream* s) const;
  uint32_t Size() const { return 13 + 2 * Units(); }
  uint32_t Units() const;
};

// A text style colour's high byte of 1: the text's ink is drawn by other
// records (a PDF page's glyph images), so its runs are laid out, searched
// and read out but not painted on the page. Other high bytes (0xFF, the
// readers' "automatic") keep their meaning.
constexpr uint32_t kTextColourInkElsewhere = 0x01000000;
constexpr uint32_t kTextColourHighByte = 0xFF000000;
inline bool TextColourInkElsewhere(uint32_t colour) {
  return (colour & kTextColourHighByte) == kTextColourInkElsewhere;
}

struct TextStyleRecord {
  uint16_t fontName[32];  // zero-padded; 32 units carry no terminator
  uint16_t size;          // twips
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint8_t strike;
  uint32_t colour;
  uint8_t extraFlag;      // not stored
  uint16_t scale;         // percent, not stored
  uint32_t background;    // not stored
  // Not stored: the installed face that draws the style, 0 the UI font,
  // else kTextFaceKnown with the face finder's class (bits 0-2) and script
  // (bits 3-4); the name's own weight and slant in kTextFaceBold/Italic.
  uint8_t face;
};
constexpr uint8_t kTextFaceKnown = 0x80;
constexpr uint8_t kTextFaceClassMask = 0x07;
constexpr uint8_t kTextFaceScriptShift = 3;
constexpr uint8_t kTextFaceScriptMask = 0x03;
constexpr uint8_t kTextFaceBold = 0x20;
constexpr uint8_t kTextFaceItalic = 0x40;
void TextStyleRecordInit(TextStyleRecord* style);
uint32_t TextStyleRead(TextStyleRecord* style, EngineStream* s, uint32_t length);
uint32_t TextStyleWrite(const TextStyleRecord* style, EngineStream* s);

struct LineStyleRecord {
  uint16_t width;       // twips
  uint8_t capKind;      // 1-5, the pen's dash kind
  uint32_t lineColour;  // -1 no line
  uint32_t fillColour;  // -1 no fill
  uint16_t edgeMask;    // 0x0FFF from every creator
  uint8_t dashStyle;    // 1 solid, 2+ dashed, 255 no line
};
uint32_t LineStyleRead(LineStyleRecord* style, EngineStream* s, uint32_t length);
uint32_t LineStyleWrite(const LineStyleRecord* style, EngineStream* s);

struct CellFormatRecord {
  uint8_t align1;
  uint8_t align2;
  uint16_t fillPattern;
  uint16_t numberFormat;
  uint8_t formatByte1;
  uint8_t formatByte2;
  uint32_t fillColour;
  uint32_t fillBackground;
  uint8_t spare;
  uint8_t borderStyles[4];
  uint8_t diagonalFlags;
  uint8_t diagonalStyle;
  uint32_t borderColours[4];
  uint32_t diagonalColour;
  uint16_t value16;
  uint8_t value8;
};
void CellFormatInitDefault(CellFormatRecord* f);
void CellFormatCopy(CellFormatRecord* target, const CellFormatRecord* source);
uint32_t CellFormatRead(CellFormatRecord* f, EngineStream* s, uint32_t length);
uint32_t CellFormatWrite(const CellFormatRecord* f, EngineStream* s);

class StringRecord : public EngineHeapObject {
 public:
  StringRecord();
  ~StringRecord();
  StringRecord(const StringRecord&) = delete;
  StringRecord& operator=(const StringRecord&) = delete;
  uint32_t Read(EngineStream* s, uint32_t length);
  uint32_t Write(EngineStream* s);
  uint32_t Size() const { return 9 + 2 * Units(); }
  uint32_t Units() const;

  EngineString text;
  uint16_t length = 0;  // recomputed from the text when written
  uint8_t kind = 0;
  uint16_t value = 0xFFFF;
};
StringRecord* StringRecordInit();
// The record's text is these length units.
bool StringRecordHasText(const StringRecord* record, const uint16_t* units, uint32_t length);

struct WordPairRecord {
  uint16_t first;
  uint16_t second;
};

class GlyphBitmapRecord : public EngineHeapObject {
 public:
  uint32_t Read(EngineStream* s, uint32_t length);
  uint32_t Write(EngineStream* s) const;
  uint32_t Size() const { return 10 + Bytes(); }
  uint32_t Bytes() const { return bits.Count() < 0xFFFF ? bits.Count() : 0xFFFF; }

  uint16_t width = 0;   // pixels
  uint16_t height = 0;
  PmArray<uint8_t> bits;  // one bit per pixel, rows padded to 16 bits
  uint16_t work[2] = {0, 0};  // never stored
};

// Page header record '6': page size, master mask, background, master id.
struct PageHeaderRecord {
  uint32_t width = 0;    // twips
  uint32_t height = 0;
  uint8_t masterMask = 7;     // bit 0: draw the master's records
  uint32_t background = 0xFFFFFFFF;  // -1 none
  int32_t masterId = -1;

  uint32_t Read(EngineStream* s);  // header included; returns 4 + payload
  uint32_t Write(EngineStream* s) const;
  void AddSize(uint32_t* total) const { *total += 21; }
};
