// Page loading: page n of the open document becomes the engine object's
// current page, from the page file (class 0), the picture (class 16) or,
// through the page cache, the converter of the document's class. A page that
// cannot be loaded leaves the previous one current.
#include <cstring>

#include "engine/convert/doc_cache.h"
#include "engine/event/engine_globals.h"
#include "engine/view/animated_picture.h"
#include "engine/view/page_cache.h"
#include "engine/view/sheet_bridge.h"
#include "engine/view/text_layout_mode.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_front_end.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/stream/engine_stream.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "engine/worker/jobs.h"
#include "runtime/text/engine_string.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

// The cache window: pages around the current one that keep every cached
// page, by the heap's size.
constexpr int32_t kLargeCacheHeap = 8388608;
constexpr int32_t kMediumCacheHeap = 5242880;
constexpr uint32_t kWideCacheWindow = 9, kMediumCacheWindow = 5, kNarrowCacheWindow = 3;

constexpr int32_t kStatusUnreadable = -4;
constexpr int32_t kStatusNoMemory = -1;
constexpr int32_t kFirstDecodePercent = 100;
constexpr int32_t kDecodePercentStep = 5;
constexpr int32_t kLowestDecodePercent = 10;
constexpr int32_t kDefaultDecodePercent = 80;
constexpr int32_t kPictureProgressTotal = 100;
constexpr int32_t kMinPagePixels = 5;
constexpr double kScaleGrowth = 0.001;
constexpr uint16_t kDefaultStyleSize = 200;

bool FromMemory() {
  return g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data;
}

// Callers test both the result and its stream, since a page file object may come back without a
// stream.
PageFile* OpenPageFile() {
  if (FromMemory()) {
    auto* ms = new MemStream(const_cast<uint8_t*>(g_OpenMemoryImage.data), g_OpenMemoryImage.size);
    if (!ms) return nullptr;
    return PageFileOpenStream(ms);
  }
  return PageFileOpen(GetDocumentPath(), 0);
}

// The page file's highest page number (page entries 1..N), at most the
// document page limit; beyond it the page-limit flag is set.
uint32_t NumberedPageCount(PageFile* pf) {
  PmArray<PageFileEntryInfo> entries;
  PageFileListEntries(pf, &entries);
  // This is the highest number, not a count: entries 1, 2 and 7 give 7. Entries of other kinds are
  // passed over, and 0 means there are no pages.
  uint32_t highest = 0;
  for (const PageFileEntryInfo& e : entries)
    if (e.kind == kEntryPage && e.number > highest) highest = e.number;
  if (highest <= kMaxDocumentPages) return highest;
  g_Engine.pageLimit = 1;
  return kMaxDocumentPages;
}

// Reads the raw page bytes, closes the file, then parses them in a temporary document, so the open
// document's page list is not touched. obj->document must exist, because its source kind is
// needed.
PageModelPage* LoadPageFilePage(EngineObject* obj, uint32_t n) {
  PageFile* pf = OpenPageFile();
  if (!pf || !pf->stream) {
    delete pf;
    g_EngineStatus = kStatusUnreadable;
    return nullptr;
  }
  uint32_t length = 0;
  uint8_t* data = PageFileReadPage(pf, n, &length);
  // The bytes are a separate allocation, so the file can go before they are parsed.
  delete pf;
  if (!data) {
    g_EngineStatus = kStatusUnreadable;
    return nullptr;
  }
  PageModelDocument* temp = DocumentObjectInit(nullptr);
  PageModelPage* page = nullptr;
  if (temp) {
    // Set before DocReadPage, so the source kind is in place while the records are read.
    temp->info.sourceKind = obj->document->info.sourceKind;
    MemStream ms(data, length);
    DocReadPage(temp, &ms, length);
    page = DocFirstPage(temp);
    DocPageListResize(temp, 0);  // the page is ours now
    delete temp;
  }
  MemFree(data);
  // The bytes were there but no page came out, which is reported as lack of memory rather than as
  // an unreadable file.
  if (!page) {
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  g_ViewSettings.sourceKind = obj->document->info.sourceKind;
  return page;
}

// Rows are rounded up to whole 32-bit words. A 16-bit bitmap of 100x50 without palette entries has
// 50 words a row, so 4 * (50 * 50 + 10) = 10040 bytes, plus 12 gives 10052.
uint32_t DibBlockLength(const DibImage* dib) {
  uint32_t palette = uint32_t(DibPaletteCount(dib));
  uint32_t rowWords = (uint32_t(dib->biBitCount) * uint32_t(dib->biWidth) + 31) / 32;
  uint32_t length = 4 * (palette + uint32_t(dib->biHeight) * rowWords + 10);
  return dib->biBitCount == 16 ? length + 12 : length;
}

DibImage* DecodeAt(int32_t width, int32_t height, int32_t percent, ColourKey* key) {
  if (FromMemory())
    return ImageDecodeMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size), width,
                             height, 0, key, nullptr, nullptr, percent, 0);
  return ImageDecodeFile(GetDocumentPath(), width, height, 0, key, nullptr, percent);
}

int ReadPictureInfo(ImageInfo* info) {
  std::memset(info, 0, sizeof *info);
  if (FromMemory()) return ImageGetInfoMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size), info);
  return ImageGetInfoFile(GetDocumentPath(), info);
}

// Decodes the picture, retrying smaller while the decoder runs short.
DibImage* DecodePicture(ColourKey* key) {
  ImageInfo info;
  if (!ReadPictureInfo(&info) || info.width < 1 || info.height < 1) {
    // Status 1 means no step has named a cause yet; a more precise status is kept.
    if (g_EngineStatus == 1) g_EngineStatus = kStatusUnreadable;
    return nullptr;
  }
  int32_t width = info.width, height = info.height;
  // Metafiles can be drawn larger without loss, so they are fitted to twice the screen, but only
  // when both sides grow by it. Other types start from their own size.
  if (info.type == kImageWmf || info.type == kImageEmf) {
    ImageSize fitted{};
    ImageFitScale(&fitted, info.width, info.height, 2 * ScreenWidth(), 2 * ScreenHeight());
    if (fitted.width > info.width && fitted.height > info.height) {
      width = fitted.width;
      height = fitted.height;
    }
  }
  // Only a limit strictly between 0 and 1 shrinks the picture: 0.5 turns 3000x2000 into 1500x1000.
  // Other values leave the size alone.
  double limit = ImageDecodeScaleLimit(width, height, kDocClassPicture, info.type);
  if (limit > 0.0 && limit < 1.0) {
    width = int32_t(width * limit);
    height = int32_t(height * limit);
  }
  g_LoadProgress.done = 0;
  int32_t percent = kFirstDecodePercent;
  g_DecodePercent = percent;
  DibImage* dib = nullptr;
  // Each retry shrinks the previous size, not the first one, so the reduction compounds: a width
  // of 1000 becomes 950 at 95 percent, 855 at 90 and 726 at 85. The last attempt is made at 15
  // percent, as reaching 10 ends the loop.
  for (;;) {
    // Reset for each attempt, so the test below judges this attempt alone: status 0 or -1 allows a
    // smaller retry, anything else ends the loop.
    g_EngineStatus = 1;
    dib = DecodeAt(width, height, percent, key);
    if (dib) break;
    if (g_EngineStatus != 0 && g_EngineStatus != kStatusNoMemory) break;
    percent -= kDecodePercentStep;
    if (percent <= kLowestDecodePercent) break;
    width = width * percent / 100;
    height = height * percent / 100;
    if (width < 1 || height < 1) break;
    g_DecodePercent = percent;
    if (g_LoadProgress.done < kPictureProgressTotal) ++g_LoadProgress.done;
    EngineYieldOnce();
  }
  // Restored on success and failure alike, so the percentage of this picture does not carry over
  // to later decoding.
  g_DecodePercent = kDefaultDecodePercent;
  // Only 16-bit bitmaps and those of at most 8 bits go on to the page; other depths are dropped
  // and count as a failed decode.
  if (dib && dib->biBitCount != 16 && dib->biBitCount > 8) {
    MemFree(dib);
    dib = nullptr;
  }
  if (!dib && (g_EngineStatus == 1 || g_EngineStatus == 16)) g_EngineStatus = 0;
  return dib;
}

// The page's size in pixels: the picture scaled down to the screen, or
// grown until one side meets it.
void PicturePageSize(const DibImage* dib, int32_t* width, int32_t* height) {
  // The smaller ratio wins, so both sides fit. On a 480x800 screen a 960x800 picture gets 0.5 and
  // becomes 480x400. A picture smaller than the screen on both sides grows in steps of 0.001
  // instead: 240x200 ends at about 480x400.
  double scale = 1.0;
  int32_t sw = ScreenWidth(), sh = ScreenHeight();
  if (dib->biWidth >= sw) scale = double(sw) / dib->biWidth;
  if (dib->biHeight >= sh && double(sh) / dib->biHeight < scale) scale = double(sh) / dib->biHeight;
  while (dib->biWidth * scale < sw && dib->biHeight * scale < sh) scale += kScaleGrowth;
  auto w = int32_t(dib->biWidth * scale), h = int32_t(dib->biHeight * scale);
  *width = w > kMinPagePixels ? w : kMinPagePixels;
  *height = h > kMinPagePixels ? h : kMinPagePixels;
}

// Builds a page holding a single image record at the origin that covers the whole page. Nothing in
// the engine object changes until the decode and the allocations have succeeded.
PageModelPage* LoadPicturePage(EngineObject* obj) {
  ColourKey key = kNoColourKey;
  DibImage* dib = DecodePicture(&key);
  if (!dib) return nullptr;
  PageModelDocument* doc = obj->document ? obj->document : DocumentObjectInit(nullptr);
  // Each step yields null when the one before it failed, so testing rec alone covers the whole
  // chain.
  PageModelPage* page = doc ? new PageModelPage : nullptr;
  ImageData* image = page ? PageAddImageData(page) : nullptr;
  ImageRecord* rec = image ? static_cast<ImageRecord*>(PageAddRecord(page, kTagImage)) : nullptr;
  if (!rec) {
    // The bitmap is not attached to the page yet and has to be freed on its own. The document is
    // deleted only if it was made here.
    MemFree(dib);
    delete page;
    if (doc && doc != obj->document) delete doc;
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  AdoptPictureDocument(obj, doc);
  int32_t pw = 0, ph = 0;
  PicturePageSize(dib, &pw, &ph);
  // The pixel size is turned into document units at the current zoom, and dpiX serves both sides.
  page->header.width = uint32_t(ScreenToDocUnits(pw, obj->dpiX, obj->zoom));
  page->header.height = uint32_t(ScreenToDocUnits(ph, obj->dpiX, obj->zoom));
  // From here the page's image data owns the bitmap, so it must not be freed separately any more.
  image->data = reinterpret_cast<uint8_t*>(dib);
  image->length = DibBlockLength(dib);
  image->owns = 1;
  image->transparent = key;
  rec->imageIndex = 0;
  rec->x = rec->y = 0;
  // The record's sides are 16 bits wide. Without the cap a width of 70000 would wrap to 4464; with
  // it, it becomes 65535.
  rec->width = static_cast<uint16_t>(page->header.width < 0xFFFF ? page->header.width : 0xFFFF);
  rec->height = static_cast<uint16_t>(page->header.height < 0xFFFF ? page->header.height : 0xFFFF);
  g_LoadProgress.done = kPictureProgressTotal;
  return page;
}

}  // namespace

// The new page is complete before the old one is deleted, which is what keeps the previous page
// current on failure. Callers find the outcome in g_OpenResult as well as in g_EngineStatus.
PageModelPage* LoadPage(EngineObject* obj, uint32_t n) {
  g_OpenResult = g_EngineStatus = 1;
  PageModelPage* page = nullptr;
  switch (obj->docClass) {
    case kDocClassPageModel:
      if (obj->document) page = LoadPageFilePage(obj, n);
      break;
    case kDocClassPicture:
      // A still picture leaves page null and the status at 1, so it takes the same route to
      // LoadPicturePage as an animation that did not fit.
      page = IsAnimatedPicture() ? LoadAnimatedPicture(obj) : nullptr;
      // An animation whose frames do not all fit shows its first frame.
      if (!page && (g_EngineStatus == 1 || g_EngineStatus == kStatusNoMemory)) {
        g_EngineStatus = 1;
        page = LoadPicturePage(obj);
      }
      break;
    default:
      page = LoadConvertedPage(obj, n);
      break;
  }
  if (!page) {
    // A failure that named no cause must not leave the status at 1, the value set at the start.
    if (g_EngineStatus == 1) g_EngineStatus = 0;
    g_OpenResult = g_EngineStatus;
    return nullptr;
  }
  if (obj->page) delete obj->page;
  obj->page = page;
  // The grid position and extent belong to the page just deleted; they are cleared before the
  // sheet code sees the new page.
  obj->gridRow = obj->gridCol = obj->gridWords[0] = obj->gridWords[1] = 0;
  obj->gridOffsetX = obj->gridOffsetY = obj->gridContentHeight = obj->gridContentWidth = 0;
  EngineSheetPageLoaded(obj);
  if (obj->docClass != kDocClassPicture) ReflowForTextLayout(obj);
  TrimPageCache(obj, n);
  g_OpenResult = g_EngineStatus;
  return page;
}

// Fills the document object that obj already holds, which must therefore exist. On failure the
// view settings and the document stay as they were.
int ReadPageFileDocument(EngineObject* obj) {
  PageFile* pf = OpenPageFile();
  if (!pf || !pf->stream) {
    delete pf;
    g_EngineStatus = kStatusUnreadable;
    return 0;
  }
  uint32_t length = 0;
  uint8_t* content = PageFileReadDocument(pf, &length);
  // Pages are counted while the file is still open, and only if the document record could be read.
  uint32_t pages = content ? NumberedPageCount(pf) : 0;
  delete pf;
  if (!content || pages == 0) {
    // A page file without a document record or pages is damaged.
    if (content) MemFree(content);
    g_EngineStatus = kStatusUnreadable;
    return 0;
  }
  {
    // The inner scope ends the stream before the bytes it reads from are freed.
    MemStream ms(content, length);
    ReadDocumentHeader(obj->document, &ms, length);
  }
  MemFree(content);
  obj->document->documentNumber = obj->documentNumber;
  StrRelease(&obj->document->pageFilePath);
  StrFromCString(&obj->document->pageFilePath, GetDocumentPath());
  // The count comes from the numbered page entries of the file, not from the header just read.
  g_ViewSettings.pageCount = pages;
  g_ViewSettings.sourceKind = obj->document->info.sourceKind;
  return 1;
}

// The array keeps the pointer itself, not a copy, so an added page must stay alive as long as the
// array is used. A page whose masterId is already listed is not taken. If the array cannot be
// allocated, nothing is added.
void MasterPageFindOrAdd(EngineObject* obj, PageModelPage* page) {
  if (!obj->masterPages) {
    obj->masterPages = static_cast<PageModelPage**>(MemAlloc(sizeof(PageModelPage*) * kMasterPageSlots));
    if (!obj->masterPages) return;
    obj->masterCount = 0;
  }
  for (int32_t i = 0; i < obj->masterCount; ++i)
    if (obj->masterPages[i]->header.masterId == page->header.masterId) return;
  // The array holds a fixed number of masters; later ones are not shown.
  if (obj->masterCount < kMasterPageSlots) obj->masterPages[obj->masterCount++] = page;
}

// Collects the resident pages of a page file as masters. Other classes, and an object without a
// document, have nothing to collect and count as success.
int BuildPageTable(EngineObject* obj) {
  if (obj->docClass != kDocClassPageModel || !obj->document) return 1;
  // A page file held in memory has no path to read the resident pages from.
  if (FromMemory()) return 0;
  PmArray<PageModelPage*>* resident = DocReadAllPages(obj->document);
  if (!resident || resident->Count() == 0) return 0;
  for (PageModelPage* page : *resident)
    if (page) MasterPageFindOrAdd(obj, page);
  return 1;
}

// Makes sure the default style is the last one in the list. A list of 5 grows to 6 on the first
// call; the next call finds the match at the end and adds nothing.
void EnsureDefaultTextStyle(EngineObject* obj) {
  PageModelDocument* doc = obj->document;
  if (!doc) return;
  TextStyleRecord style;
  // memcmp looks at every byte, so fields and padding not set here must be zero for a later match.
  std::memset(&style, 0, sizeof style);
  style.fontName[0] = 0xBC14;  // "바탕"
  style.fontName[1] = 0xD0D5;
  style.size = kDefaultStyleSize;
  uint32_t n = DocTextStyleCount(doc);
  if (n && std::memcmp(DocTextStyleAt(doc, n - 1), &style, sizeof style) == 0) return;
  if (!DocTextStyleResize(doc, n + 1)) return;
  *DocTextStyleAt(doc, n) = style;
}

// The limits are exclusive: a heap of exactly 8388608 bytes gets 5 pages, not 9. Without a heap
// the total is 0 and the window is 3.
uint32_t PageCacheWindow() {
  int32_t total = g_EngineHeap ? g_EngineHeap->total : 0;
  return total > kLargeCacheHeap ? kWideCacheWindow : total > kMediumCacheHeap ? kMediumCacheWindow
                                                                               : kNarrowCacheWindow;
}

// Outside the window around page n, cached pages larger than a small page
// and the page images are freed. Near the end of the page table, and while
// a search walks the pages (it keeps the page it started from), nothing is
// trimmed.
void TrimPageCache(EngineObject* obj, uint32_t n) {
  if (!obj->pageCache) return;
  uint32_t window = PageCacheWindow();
  if (n >= uint32_t(kPageTableEntries) - window || SearchRunning()) return;
  // A window of 9 gives a half of 4, so around page 20 pages 16 to 24 are kept. The signed
  // arithmetic lets the lower bound fall below 1 near the start, where an unsigned one would wrap.
  int64_t half = window / 2;
  for (int32_t i = 0; i < kPageTableEntries; ++i) {
    int64_t page = i + 1;
    if (page >= int64_t(n) - half && page <= int64_t(n) + half) continue;
    PageCacheEntry* e = &obj->pageCache[i];
    // An entry with the not-cacheable mark holds no block, so its mark survives trimming.
    if (PageCacheHoldsBlock(e) && e->cachedPage->length > kSmallCachedPage) PageCacheDropBlock(e);
    if (obj->pageCache[i].thumbnail) {
      MemFree(obj->pageCache[i].thumbnail);
      // A null image is what allows MayMakeImage to have it made again later.
      obj->pageCache[i].thumbnail = nullptr;
    }
  }
}

// Dropping goes through PageCacheDropBlock because an entry may hold the mark instead of a block.
// The table pointer is nulled, so a second call does nothing.
void FreePageTable(EngineObject* obj) {
  if (!obj->pageCache) return;
  for (int32_t i = 0; i < kPageTableEntries; ++i) {
    PageCacheDropBlock(&obj->pageCache[i]);
    if (obj->pageCache[i].thumbnail) MemFree(obj->pageCache[i].thumbnail);
  }
  MemFree(obj->pageCache);
  obj->pageCache = nullptr;
}

// An entry marked not cacheable answers 0, just like an empty one.
int PageTableHolds(EngineObject* obj, uint32_t page) {
  if (!obj || !obj->pageCache || page < 1 || page > uint32_t(kPageTableEntries)) return 0;
  return PageCacheHoldsBlock(&obj->pageCache[page - 1]) ? 1 : 0;
}

// -1 stands for no document, which keeps it apart from a document reporting 0 pages.
int32_t DocumentPageCount(EngineObject* obj) {
  if (!obj || !obj->document) return -1;
  uint32_t count = obj->document->info.pageCount;
  return int32_t(count > kMaxDocumentPages ? kMaxDocumentPages : count);
}

// Under this same condition LoadConvertedPage refuses to keep pages and EnsurePageCached does no
// prefetch.
int PageCountPending(EngineObject* obj) {
  return obj && (obj->docClass & kDocClassMask) == kDocClassWord && !DocIsFullyLoaded();
}
