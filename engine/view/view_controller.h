#pragma once
// The view controller: the engine object's life, the open, page loading,
// zoom and rotation, scrolling, the page draw and the frames. All of it runs
// on the thread that holds the scheduler's run lock.
#include <cstddef>
#include <cstdint>

#include "engine/view/engine_object.h"

class PageModelPage;
struct DibImage;

struct ClipMask;
// A saved clip of the '@' records' push and pop.
struct ClipStackNode {
  ClipMask* saved;
  ClipStackNode* next;
};

// One page-table entry: page n at index n - 1.
struct CachedPageBlock;
struct PageCacheEntry {
  CachedPageBlock* cachedPage;  // null: not cached
  DibImage* thumbnail;
  int32_t thumbnailRect[4];
};

// Screen capacity below which the bitmap block keeps its minimum size.
constexpr int32_t kMinBlockWidth = 400;
constexpr int32_t kMinBlockHeight = 481;
constexpr int32_t kPictureMaxZoom = 400;
constexpr int32_t kDocumentMaxZoom = 200;
constexpr uint32_t kMaxDocumentPages = 1999;

// ---- engine object ----
// Constructs in place; 0 when the canvas or the view bitmaps cannot be had.
int EngineObjectInit(EngineObject* obj);
void EngineObjectRelease(EngineObject* obj);
void CloseDocument(EngineObject* obj);
int AllocViewBitmaps(EngineObject* obj, int first, int32_t width, int32_t height);
DibImage* GetScreenBitmap(EngineObject* obj);
int PrepareCanvas(EngineObject* obj);
void ClipStackClear(EngineObject* obj);
void SwapPixelBytes(DibImage* bitmap);
// The extension from the last '.', at most 7 characters with the dot,
// lower-cased into out (8 bytes); 0 when there is none.
int FileExtLower(const char* path, char out[8]);

// ---- open ----
int OpenFormatFromExt(const char* path);
int OpenDocument(const char* path, int16_t openSourceMode, const void* memoryCopy,
                 uint32_t memoryLength, uint32_t startPage, uint32_t startZoom,
                 uint32_t startRotation, int32_t startScrollX, int32_t startScrollY);
int OpenDocumentVariant(const char* path, const char* displayName);
// The page-model document of a page file (the other classes get theirs
// from their converter with the first page): 1, or 0 with the status set.
int CreatePageModelDocument(EngineObject* obj);
// The open mode of the current open (0 normal, 1 memory copy, 2 text only).
int16_t OpenSourceMode();

// ---- page loading ----
PageModelPage* LoadPage(EngineObject* obj, uint32_t n);
int ReadPageFileDocument(EngineObject* obj);
int BuildPageTable(EngineObject* obj);
void TrimPageCache(EngineObject* obj, uint32_t n);
void FreePageTable(EngineObject* obj);
void MasterPageFindOrAdd(EngineObject* obj, PageModelPage* page);
void EnsureDefaultTextStyle(EngineObject* obj);

// ---- zoom and rotation ----
int32_t PageWidthAtZoom(const EngineObject* obj, int32_t zoom);
int32_t PageHeightAtZoom(const EngineObject* obj, int32_t zoom);
void ComputePageSize(EngineObject* obj);
void ZoomLimits(EngineObject* obj);
void FitOnOpen(EngineObject* obj);
int SetZoom(EngineObject* obj, int32_t percent);
int SetFitZoom(EngineObject* obj, int kind);
int ZoomToRect(EngineObject* obj, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t ZoomStateMask(EngineObject* obj);
int RotateView(EngineObject* obj, int32_t angle, int relative);
int32_t MaxZoomOf(const EngineObject* obj);

// ---- scrolling and pages ----
void PanBy(EngineObject* obj, int32_t dx, int32_t dy);
void ClampScrollToOrigin(EngineObject* obj, int32_t x0, int32_t y0);
void ContentOrigin(EngineObject* obj, int32_t* x, int32_t* y);
void ScrollToContentOrigin(EngineObject* obj);
int ScrollStep(EngineObject* obj, int command);
int ScrollByCommand(int32_t out[2], EngineObject* obj, int command);
int PanView(int32_t out[2], EngineObject* obj, int32_t dx, int32_t dy);
int GoToPage(EngineObject* obj, uint32_t page, int resetScroll);

// ---- drawing ----
int DrawCurrentPage(EngineObject* obj, int forOverview);
// The current page's visible records at the scroll position, text whose
// ink other records put drawn after them (DrawCurrentPage's record pass,
// which the sheet view's pass calls over the cells).
void DrawPageRecords(EngineObject* obj);
// Half the shadow width away from the shadow, across and down, by the
// shadow's placement (0 for placements of 4 and more).
int32_t ShadowShiftAcross();
int32_t ShadowShiftDown();
int RedrawPageAndOverview(EngineObject* obj, int first);
void DrawPageShadow(DibImage* target, int32_t screenWidth, int32_t screenHeight,
                    int32_t pageWidth, int32_t pageHeight, int32_t pageX, int32_t pageY);
// The progress screen's box for a screen width and height.
int32_t ProgressBoxWidth(int32_t screenWidth);
int32_t ProgressBoxHeight(int32_t screenHeight);
uint16_t* ComposeViewFrame(EngineObject* obj, int swap, int32_t* width, int32_t* height);

// ---- loading animation ----
constexpr int32_t kLoadingFrameCount = 14;
constexpr int32_t kLoadingFrameWidth = 100;
constexpr int32_t kLoadingFrameHeight = 14;
constexpr size_t kLoadingFrameBytes = 2478;  // one whole 8-bit BMP file
constexpr uint32_t kLoadingFrameTransparent = 0xFFFFFF;
// The BMP file of frame n (0 to 13), or null.
const uint8_t* LoadingFrameFile(int32_t n);
// The next frame of the loading animation, decoded (the caller frees it
// with MemFree), its size and its transparent colour; the object's frame
// number advances, from 13 back to 0. Null when it cannot be decoded.
DibImage* NextLoadingFrame(EngineObject* obj, int32_t* width, int32_t* height, uint32_t* transparent);
