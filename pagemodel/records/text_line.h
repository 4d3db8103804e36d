#pragma once
// Text line records ('^'): ready glyph bitmaps of the document's glyph list
// with their offsets and the characters they stand for.
#include "pagemodel/core/pm_array.h"
#include "pagemodel/records/page_record.h"

struct GlyphOffset {
  int16_t x;  // twips from the record's x, y
  int16_t y;
};

struct GlyphPair {
  uint16_t first;
  uint16_t second;
};

class TextLineItem : public EngineHeapObject {
 public:
  uint32_t Glyphs() const { return chars.Count() < 0x7FFF ? chars.Count() : 0x7FFF; }

  int16_t glyphCount = 0;       // set from chars' count when written
  uint32_t colour = 0;          // 0x00BBGGRR
  PmArray<uint16_t> glyphs;     // into the document's glyph bitmaps
  PmArray<GlyphOffset> positions;
  PmArray<GlyphPair> pairs;     // carried, not drawn
  PmArray<uint16_t> chars;
  uint32_t textStyleIndex = 0;  // for the text view, never stored
  PmArray<uint8_t> marks;       // never stored
};

// Most items a line carries: the count is a signed byte.
constexpr uint32_t kMaxTextLineItems = 127;

class TextLineRecord : public PageRecord {
 public:
  ~TextLineRecord() override;
  uint8_t Tag() const override { return kTagTextLine; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override;

  PmArray<TextLineItem*> items;
  int16_t linkIndex = -1;
  uint16_t value = 0;  // carried
};

uint32_t TextLineCharCount(const TextLineRecord* rec);
void TextLineItemResizeMarks(TextLineItem* item);
// 1 when the unit separates words for whole-word search.
int32_t IsWordDelimiter(uint16_t unit);
