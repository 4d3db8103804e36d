/*
 * Owns the memory behind a page's lists and adds up the bytes its body will take. AddSize sums the
 * header and five sub-entries, each counted with its own entry header, and the page writer also
 * calls some of the single-list methods to size its buffers. The lists hold raw pointers, so items
 * are freed before their slots go; the destructor runs the same PageObjectFree that empties a
 * living page.
 */
#include "pagemodel/document/page.h"

PageModelPage::~PageModelPage() { PageObjectFree(this); }

void PageModelPage::AddSize(uint32_t* total) const {
  AddHeaderSize(total);
  AddRecordsSize(total);
  AddImagesSize(total);
  AddPicturesSize(total);
  AddPageBlobSize(total);
  AddBlobsSize(total);
}

void PageModelPage::AddRecordsSize(uint32_t* total) const {
  *total += kEntryHeaderSize;
  for (const PageRecord* r : records)
    if (r) r->AddSize(total);
}

void PageModelPage::AddImagesSize(uint32_t* total) const { *total += kEntryHeaderSize + BlobListSize(&images); }

void PageModelPage::AddPicturesSize(uint32_t* total) const {
  *total += kEntryHeaderSize + BlobListSize(&pictures);
}

// The 2 is the 16-bit flag PageWrite puts before the blob; it is there even when the page has no
// blob.
void PageModelPage::AddPageBlobSize(uint32_t* total) const {
  *total += kEntryHeaderSize + 2 + (pageBlob ? pageBlob->Size() : 0);
}

void PageModelPage::AddBlobsSize(uint32_t* total) const { *total += kEntryHeaderSize + BlobListSize(&blobs); }

PageModelPage* PageObjectInit() { return new PageModelPage; }

void PageFreeRecords(PageModelPage* page) {
  for (PageRecord* r : page->records) delete r;
  page->records.Clear();
}

void PageObjectFree(PageModelPage* page) {
  PageFreeRecords(page);
  FreeBlobList(&page->images);
  FreeBlobList(&page->pictures);
  FreeBlobList(&page->blobs);
  delete page->pageBlob;
  page->pageBlob = nullptr;
  for (void*& b : page->workBuffer) {
    MemFree(b);
    b = nullptr;
  }
  page->workValue[0] = page->workValue[1] = 0;
  page->gridIndex = -1;
}

uint32_t PageRecordCount(const PageModelPage* page) { return page->records.Count(); }

bool PageRecordResize(PageModelPage* page, uint32_t n) {
  // Frees the tail before the array shrinks and nulls each slot, so a failing Resize leaves no
  // dangling pointers. Growing skips this loop.
  for (uint32_t i = n; i < page->records.Count(); i++) {
    delete page->records[i];
    page->records[i] = nullptr;
  }
  return page->records.Resize(n);
}

uint32_t PageImageCount(const PageModelPage* page) { return page->images.Count(); }
uint32_t PagePictureCount(const PageModelPage* page) { return page->pictures.Count(); }

ImageData* PageImageAt(PageModelPage* page, uint32_t index) {
  return index < page->images.Count() ? page->images[index] : nullptr;
}

ImageData* PageAddImageData(PageModelPage* page) {
  ImageData* d = new ImageData;
  if (!page->images.Append(d)) {
    delete d;
    return nullptr;
  }
  return d;
}

// An empty record list gives -1, the same value as a page without a grid index.
void PageSetGridIndexToLast(PageModelPage* page) { page->gridIndex = int32_t(page->records.Count()) - 1; }
