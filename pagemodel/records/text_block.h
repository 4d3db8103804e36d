#pragma once
// Text block records ('7'): characters in runs of one text style each, with
// language spans, a link, rotation and a placeholder category.
#include "pagemodel/core/pm_array.h"
#include "pagemodel/core/pm_text.h"
#include "pagemodel/records/page_record.h"

// Search marks of a character: none, one of all hits, the current hit.
enum : uint8_t { kMarkNone = 0, kMarkHit = 1, kMarkCurrent = 2 };

class TextRun : public EngineHeapObject {
 public:
  uint16_t styleIndex = 0;         // into the document's text styles
  uint16_t length = 0;             // kept equal to chars' count when written
  PmArray<uint16_t> chars;         // UTF-16 units
  PmArray<int32_t> layout;         // per character: its box on screen as drawn, never stored
  int32_t box[4] = {0, 0, 0, 0};   // left, top, right, bottom on screen after layout
  PmArray<uint8_t> marks;          // one search mark per character, never stored
};

struct CharSpan {
  uint16_t langId;
  uint16_t first;  // character indexes over the whole block
  uint16_t last;
};

// Language id with which readers record a right-to-left run.
constexpr uint16_t kLangRtlRun = 0x0401;
// Most runs a block carries: the count is a signed byte.
constexpr uint32_t kMaxTextRuns = 127;

class TextBlockRecord : public PageRecord {
 public:
  ~TextBlockRecord() override;
  uint8_t Tag() const override { return kTagTextBlock; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override;

  uint8_t alignment = 0;  // 3 = justified
  PmArray<TextRun*> runs;
  int16_t linkIndex = -1;
  uint8_t rightToLeft = 0;
  PmArray<CharSpan> spans;
  uint16_t scale = 1000;  // horizontal character scale per 1000
  uint16_t rotation = 0;  // degrees
  int32_t centreX = 0;    // both 0: no separate rotation centre
  int32_t centreY = 0;
  uint8_t spare = 0;
  uint8_t category = 0;   // placeholder category 0-3
};

TextBlockRecord* TextBlockInit();
TextRun* TextRunInit();
// Frees the runs and spans (the record itself stays).
void TextBlockFree(TextBlockRecord* block);
TextRun* TextBlockAddRun(TextBlockRecord* block);
void TextBlockAddCharRange(TextBlockRecord* block, uint16_t langId, uint16_t first, uint16_t last);
void TextBlockAppendRange(TextBlockRecord* block, const CharSpan* span);
uint32_t TextBlockRunCount(const TextBlockRecord* block);
uint32_t TextBlockCharCount(const TextBlockRecord* block);
// New strings the caller releases.
EngineString TextBlockGetText(const TextBlockRecord* block);
EngineString TextRunGetText(const TextRun* run);
void TextRunResizeMarks(TextRun* run);
// Marks characters first..last of every run (indexes within each run).
void TextBlockMarkRange(TextBlockRecord* block, uint32_t first, uint32_t last, int32_t all);
int32_t TextBlockIsRightToLeft(TextBlockRecord* block);
void TextBlockSetRotationCentre(TextBlockRecord* block, int32_t x, int32_t y);
// 1 for a right-to-left language id of a span.
int32_t IsRtlSpanLanguage(uint16_t langId);
