#pragma once
// A page of the page model: header fields, the record list in drawing
// order, and its lists of encoded pictures.
#include "pagemodel/core/pm_array.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/records/page_record.h"

class PageModelPage : public EngineHeapObject {
 public:
  PageModelPage() = default;
  PageModelPage(const PageModelPage&) = delete;
  PageModelPage& operator=(const PageModelPage&) = delete;
  virtual ~PageModelPage();

  // Bytes the page body takes with every sub-entry stored plain.
  virtual void AddSize(uint32_t* total) const;
  virtual void AddHeaderSize(uint32_t* total) const { header.AddSize(total); }
  virtual void AddRecordsSize(uint32_t* total) const;
  virtual void AddImagesSize(uint32_t* total) const;
  virtual void AddPicturesSize(uint32_t* total) const;
  virtual void AddPageBlobSize(uint32_t* total) const;
  virtual void AddBlobsSize(uint32_t* total) const;

  PageHeaderRecord header;
  PmArray<PageRecord*> records;
  PmArray<ImageData*> images;    // '8' records index it
  PmArray<ImageData*> pictures;  // 0x60 records index it
  PmArray<ImageData*> blobs;     // carried
  void* workBuffer[2] = {nullptr, nullptr};  // viewer working blocks, freed with the page
  uint32_t workValue[2] = {0, 0};
  uint8_t categoryFlags[3] = {0, 0, 0};  // placeholder categories 1-3 shown
  int32_t gridIndex = -1;
  uint8_t hitsMarked = 0;  // every search hit of the page carries its mark
  ImageData* pageBlob = nullptr;
  int32_t documentNumber = 0;
};

PageModelPage* PageObjectInit();
// Frees records, image data, pictures, blobs, the page blob and the working
// buffers; the page stays usable and empty.
void PageObjectFree(PageModelPage* page);
void PageFreeRecords(PageModelPage* page);
uint32_t PageRecordCount(const PageModelPage* page);
// Shrinking frees the records past n; growing adds empty slots.
bool PageRecordResize(PageModelPage* page, uint32_t n);
uint32_t PageImageCount(const PageModelPage* page);
uint32_t PagePictureCount(const PageModelPage* page);
ImageData* PageImageAt(PageModelPage* page, uint32_t index);
ImageData* PageAddImageData(PageModelPage* page);
void PageSetGridIndexToLast(PageModelPage* page);
