#pragma once
// Headers, footers, dates and slide numbers: per master and per slide a
// header/footer record (flags and user texts), the master's four
// placeholder shapes brought onto slides that ask for them, and text fields
// replaced by their text, dates formatted with one of thirteen formats.
#include <cstdint>

#include "runtime/text/engine_string.h"
#include "slides/ppt/reader_context.h"

enum : uint32_t {
  kHfDateFormatMask = 0xFF,
  kHfHasDate = 0x10000,
  kHfTodayDate = 0x20000,
  kHfUserDate = 0x40000,
  kHfHasSlideNumber = 0x80000,
  kHfHasHeader = 0x100000,
  kHfHasFooter = 0x200000,
};

enum : int32_t {
  kFieldDate = 0,
  kFieldHeader = 1,
  kFieldFooter = 2,
  kFieldSlideNumber = 3,
  kFieldKinds = 4,
};

enum : int32_t {
  kHfTextDate = 0,
  kHfTextHeader = 1,
  kHfTextFooter = 2,
};

struct PptHeaderFooter;

struct PptPlaceholderSet {
  uint32_t diffMask;
  uint32_t offsets[kFieldKinds];  // stream offsets of the master's placeholder shape containers
  PptHeaderFooter** records;      // the master's first
  int32_t recordCount;
  int32_t recordCapacity;
};

struct PptHeaderFooter {
  PptPlaceholderSet* set;
  QbSlide* slide;
  uint32_t flags;
  EngineString texts[3];  // user date, header, footer
};

PptHeaderFooter* PptHeaderFooterNew(PptPlaceholderSet* set, QbSlide* slide);
// A copy of the master's record for a slide, registered in the set.
PptHeaderFooter* PptHeaderFooterCopy(const PptHeaderFooter* master, QbSlide* slide);
void PptHeaderFooterDestroy(PptHeaderFooter* record);
void PptPlaceholderSetsFree(PptReaderContext* ctx);
uint32_t PptFieldFlag(int32_t field);
uint32_t PptFieldClearMask(int32_t field);
// The set's offset for the field when the record asks for it, else 0.
uint32_t PptPlaceholderFieldOffset(PptPlaceholderSet* set, int32_t field, PptHeaderFooter* record);
void PptReadHeadersFooters(PptStream* s, const PptRecordHeader& container, PptHeaderFooter* record);
// A master shape's client data: registers date, header, footer and slide
// number placeholders of the master entry.
void PptRegisterMasterPlaceholder(PptReaderContext* ctx, PptStream* s, const PptRecordHeader& clientData,
                                  uint32_t shapeOffset, PptSlideEntry* entry);

// The date in a format index (above 12 uses 12) at the given time.
struct PptTime {
  int year, month, day, dayOfWeek, hour, minute, second;
};
void PptFormatDate(EngineString* out, int32_t formatIndex, const PptTime& time);
void PptCurrentTime(PptTime* time);
int32_t PptRepeatCount(const char* text, int32_t position);

struct PptSlideHolder;
// After a slide's own HeadersFooters: the master's placeholder shapes the
// slide's settings ask for, built into the slide.
void PptBringMasterPlaceholders(PptSlideHolder* holder, PptStream* s);
