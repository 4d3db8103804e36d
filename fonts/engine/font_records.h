#pragma once
// Records of opened fonts: the common font header, the stream a font is read
// through, the variants of a family and the store that holds them all.
#include <cstdint>

struct EngineFile;
struct GlyphCacheBlock;

// Longest family or full name kept, in UTF-16 units.
constexpr int kFontNameUnits = 32;

// Magic bytes: "UTF" then 0 for the engine's own format, 1 for TrueType.
constexpr uint8_t kMagicOwnFormat = 0;
constexpr uint8_t kMagicTrueType = 1;

struct FontHeader {
  uint8_t magic[4];
  int32_t length;  // own format: bytes to the next font; TrueType: 1 = more members follow
  int32_t fontId;  // -1 for TrueType
  uint16_t pixelSize;  // 0 = scalable
  uint8_t weight;      // 10 bold, 0 regular
  uint8_t italic;
  uint8_t reserved;
  uint8_t levelCount;  // glyph parts of one glyph (component depth + 1)
  uint16_t maxContours;
  uint16_t maxPoints;
  uint16_t widthKey;
  int32_t optionOffset;
  int32_t dataSize;
  int32_t levelDataSize;
  int32_t interpreterSizes[4];
  int32_t functionDefs;
  int32_t instructionDefs;
  int32_t ascent;   // 1/10000 em
  int32_t descent;  // 1/10000 em, negative below the base line
  int32_t reservedValue;
  uint16_t familyName[kFontNameUnits];
  uint16_t fullName[kFontNameUnits];
  int32_t reservedWord;
  int32_t unitsPerEm;
  int32_t xMin, yMin, xMax, yMax;
  int32_t lineGap;
  int32_t advanceWidthMax;
  uint8_t autoHintMin;
  uint8_t autoHintMax;
  // TrueType limits the glyph loader checks against.
  uint16_t maxInstructionBytes;
  uint16_t glyphCount;
};

struct FontStream;
// Reads n bytes at an absolute position of the source; returns the bytes read.
using FontReadFn = int32_t (*)(FontStream* stream, uint32_t position, void* out, int32_t n);
using FontCloseFn = void (*)(FontStream* stream);

struct FontStream {
  const uint8_t* memory;  // base of a font in memory
  EngineFile* file;       // or the file it is read from
  uint32_t memorySize;    // bytes of the memory base
  int32_t baseOffset;     // where the font being read starts (80 after "WTF")
  int32_t fontIndex;      // fonts read so far; the member of a collection
  FontReadFn read;        // null: the data lies in memory and is used in place
  FontCloseFn close;
  uint8_t* firstBlock;    // the first character block once the data is loaded
  uint32_t blockLimit;    // bytes from the first block to the end of its data
  FontStream* next;       // the next font of one variant
  int32_t slotBase;       // -1 for an empty instance slot
  int32_t trueType;       // 1 when firstBlock is the pseudo block of loaded TrueType tables
};

struct FontVariant {
  int32_t allocated;
  FontStream stream;
  FontVariant* nextInChain;
  FontVariant* nextVariant;
  FontVariant* nextFamily;
  FontHeader header;
};

using StoreAllocFn = void* (*)(int32_t n);
using StoreFreeFn = void (*)(void* p);

struct GlyphFontStore {
  StoreAllocFn alloc;
  StoreFreeFn release;
  FontVariant* pool;
  int32_t poolCount;
  FontVariant* families;
  FontVariant* defaultFamily;
  int32_t reserved;
  GlyphCacheBlock* cache;
};

inline bool HeaderIsTrueType(const FontHeader& h) { return h.magic[3] == kMagicTrueType; }
