/*
 * Makes records from their tags and reads a page's whole record list. PageRecordFactory is the one
 * place here that ties a tag to a class, and both the single append and the list parser go through
 * it, so a new record type needs a case there before either can make it.
 */
#include "pagemodel/records/page_record.h"

#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "pagemodel/stream/payload_reader.h"

PageRecord::~PageRecord() = default;

void ReadCommonHead(PayloadReader* r, PageRecord* rec) {
  r->I32(&rec->x);
  r->I32(&rec->y);
  r->U16(&rec->width);
  r->U16(&rec->height);
}

void WriteCommonHead(EngineStream* s, const PageRecord* rec) {
  StreamWriteI32(s, rec->x);
  StreamWriteI32(s, rec->y);
  StreamWriteU16(s, rec->width);
  StreamWriteU16(s, rec->height);
}

PageRecord* PageRecordFactory(uint8_t tag) {
  switch (tag) {
    case kTagTextBlock: return new TextBlockRecord;
    case kTagImage: return new ImageRecord;
    case kTagBox: return new BoxRecord;
    case kTagGrid: return new GridRecord;
    case kTagGraphics: return new GraphicsRecord;
    case kTagTextNote: return new TextNoteRecord;
    case kTagLinkArea: return new LinkAreaRecord;
    case kTagTextLine: return new TextLineRecord;
    case kTagPagePicture: return new PagePictureRecord;
    case kTagSharedPicture: return new SharedPictureRecord;
    case kTagShape: return new ShapeRecord;
    case kTagShapeGroup: return new ShapeGroupRecord;
    case kTagPageValue: return new PageValueRecord;
    default: return nullptr;
  }
}

PageRecord* PageAddRecord(PageModelPage* page, uint8_t tag) {
  if (!page) return nullptr;
  PageRecord* rec = PageRecordFactory(tag);
  if (!rec) return nullptr;
  if (!page->records.Append(rec)) {
    delete rec;
    return nullptr;
  }
  return rec;
}

uint32_t PageRecordParser(PageModelPage* page, EngineStream* s, uint32_t listLength) {
  uint32_t start = s->Tell();
  PageFreeRecords(page);
  PmArray<PageRecord*>& list = page->records;
  uint32_t used = 0;
  const uint64_t count = ForEachListRecord(s, listLength, [&](uint8_t tag, uint32_t len) {
    PageRecord* rec = PageRecordFactory(tag);
    if (!rec) return;
    rec->Read(s, len);
    // The list grows by 100 slots at a time while used counts the filled ones; the Resize after
    // the loop cuts off the spare slots. A record that finds no room is freed.
    if (used == list.Count() && !list.Resize(used + 100)) {
      delete rec;
    } else {
      list[used++] = rec;
    }
  });
  list.Resize(used);
  // Ends at the list's stated end, however many bytes the records took.
  s->SetPosition(start + listLength);
  return uint32_t(count < listLength ? count : listLength);
}

int32_t PixelsToTwips(int32_t n) {
  // The ratio 144000 / 9600 is 15 twips per pixel, so 10 pixels give 150. The product needs 64
  // bits: 20000 pixels already make 2880000000, too large for int32_t.
  int64_t p = int64_t(n) * 144000;
  // Nearest integer, halves away from zero.
  int64_t q = p >= 0 ? (p + 4800) / 9600 : -((-p + 4800) / 9600);
  return int32_t(q);
}

float PixelsToTwipsF(float n) { return n * 144000.0f * (1.0f / 9600.0f); }
