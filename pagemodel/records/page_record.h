#pragma once
// Page records: the tagged display-list entries of a page. Every record is
// framed by a 4-byte header (payload length in bits 0-23, tag in 24-31).
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/stream/payload_reader.h"

class PageModelPage;

// Tags of the page record list.
enum : uint8_t {
  kTagTextBlock = '7',
  kTagImage = '8',
  kTagBox = '9',
  kTagGrid = ':',
  kTagGraphics = '@',
  kTagTextNote = 'N',
  kTagLinkArea = 'O',
  kTagTextLine = '^',
  kTagPagePicture = 0x60,
  kTagSharedPicture = 'b',
  kTagShape = 'e',
  kTagShapeGroup = 'f',
  kTagPageValue = 'i',
};

class PageRecord : public EngineHeapObject {
 public:
  PageRecord() = default;
  PageRecord(const PageRecord&) = delete;
  PageRecord& operator=(const PageRecord&) = delete;
  virtual ~PageRecord();

  virtual uint8_t Tag() const = 0;
  // Reads the payload at the stream's position; returns the payload bytes
  // consumed and leaves the stream at the payload's end.
  virtual uint32_t Read(EngineStream* s, uint32_t length) = 0;
  // Writes header and payload; returns 4 + payload.
  virtual uint32_t Write(EngineStream* s) = 0;
  // Adds exactly what Write returns.
  virtual void AddSize(uint32_t* total) const = 0;

  int32_t x = 0;
  int32_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t state[3] = {0, 0, 0};  // viewer working bytes, never stored
};

// The 12-byte head (x, y, width, height) of the positioned records.
constexpr uint32_t kCommonHeadSize = 12;
void ReadCommonHead(PayloadReader* r, PageRecord* rec);
void WriteCommonHead(EngineStream* s, const PageRecord* rec);

// A new empty record of the tag's class, or null for another tag.
PageRecord* PageRecordFactory(uint8_t tag);
// Makes a record by tag and appends it to the page; null (nothing appended)
// for a null page or an unknown tag.
PageRecord* PageAddRecord(PageModelPage* page, uint8_t tag);
// Reads a page's record list of listLength bytes into its records.
uint32_t PageRecordParser(PageModelPage* page, EngineStream* s, uint32_t listLength);

// Pixels at 96 dpi to twips.
int32_t PixelsToTwips(int32_t n);
float PixelsToTwipsF(float n);
