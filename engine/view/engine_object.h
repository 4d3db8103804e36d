#pragma once
// The object of the open document's view: made when a document opens, freed
// when it closes. The dispatcher and the worker read and drive many of its
// fields; construction, release and the bitmaps are the view controller's.
#include <cstdint>

#include "graphics/bitmap/bitmap_holder.h"
#include "pagemodel/document/page_view.h"

class PageModelDocument;
class PageModelPage;
struct PageCacheEntry;
struct DibImage;
struct FontEngineHolder;
struct ClipStackNode;
struct TextViewBlock;

constexpr int kMasterPageSlots = 32;
constexpr int kPageTableEntries = 2000;

// Document classes: which page loader serves the document. The 0x1000 bit
// marks the Office Open XML form of a class (0x1001 .docx, 0x1002 .xlsx,
// 0x1004 .pptx); the class proper is the low 12 bits.
enum : uint16_t {
  kDocClassPageModel = 0,
  kDocClassWord = 1,
  kDocClassSheet = 2,
  kDocClassSlides = 4,
  kDocClassPdf = 8,
  kDocClassPicture = 16,
  kDocClassOpenXml = 0x1000,
  kDocClassMask = 0x0FFF,
};

// View flag bits.
enum : uint16_t {
  kViewPageLayout = 0x01,
  kViewTextLayout = 0x02,
  kViewNoPictures = 0x04,
  kViewPageLayout2 = 0x08,
  kViewThumbnail = 0x10,
  kViewPlayMode = 0x20,
};

// The view part (resolutions, zoom, canvas) is what the page model draws for.
struct EngineObject : PageView {
  ClipStackNode* clipStack;
  uint8_t clipFailed;
  int32_t viewRect[4];
  PageModelDocument* document;
  PageModelPage* page;
  PageModelPage** masterPages;
  int32_t masterCount;
  uint32_t currentPage;
  int32_t gridPageWidth, gridPageHeight;
  int32_t pageWidth100, pageHeight100;
  uint16_t documentNumber;
  char displayName[256];
  PageCacheEntry* pageCache;  // kPageTableEntries entries, page 1 first
  uint8_t viewMode;
  void* bitmapBlock;
  BitmapHolder pageBitmap;  // the page is drawn into it (inside bitmapBlock)
  DibImage* screenBitmap;
  uint8_t externalScreen;
  int32_t blockWidth, blockHeight;
  int32_t scrollX, scrollY;
  int32_t rotation;
  uint8_t quickFlag;
  uint8_t noContentOrigin;
  int32_t savedScrollX, savedScrollY;
  // The page layout's zoom while a text layout shows the page (savedZoom is
  // the zoom before the last zoom change).
  int16_t layoutSavedZoom;
  int32_t gridRow, gridCol;
  int32_t gridWords[2];
  int32_t gridWordsKept[2];
  int32_t gridRowLimit, gridColLimit;
  int32_t gridOffsetX, gridOffsetY;
  int32_t gridContentHeight, gridContentWidth;
  int32_t gridRows, gridCols;
  int16_t zoomStep;
  int16_t savedZoom;
  uint8_t drawingOverview;
  DibImage* overviewBitmap;
  DibImage* thumbnailBitmap;
  int32_t thumbnailRect[4];
  int32_t markerRect[4];
  double thumbnailScale;
  int32_t thumbnailPosition;
  uint8_t thumbnailPlain;
  uint8_t thumbnailAlways;
  uint16_t thumbnailMarginX, thumbnailMarginY;
  uint16_t viewFlags;
  uint16_t savedViewFlags;
  uint16_t docClass;
  TextViewBlock* textView;
  int16_t tickerFontSize, tickerLevel;
  uint8_t searchWholeWord, searchMatchCase, searchBackward;
  char lastSearchText[256];
  int32_t searchStartPage;
  uint8_t searchState;
  FontEngineHolder* fontEngine;
  uint8_t infoEntryCount, infoEntryIndex;
  uint8_t drawAt50;
  uint8_t drawFitted;
  // The view saved by the view lock, put back when it is released.
  uint8_t viewLocked;
  int32_t lockedRotation;
  int16_t lockedZoom;
  int32_t lockedScrollX, lockedScrollY;
  // Progressive redraw, driven by the worker.
  uint32_t redrawStartTick;
  uint8_t redrawOn;
  uint8_t firstPageDone;
  uint8_t redrawSuspended;
  uint8_t loadingJobQueued;
  uint8_t firstInterval;
  uint8_t prefetchState;  // 1 done, 2 more to cache, 0 failed
  DibImage* pageImageBuffer;
  uint16_t quickZoomState;
  uint8_t linkMode, linkHighlightStyle;
  int32_t selectedLink;
  char* selectedText;
  int32_t selectedTextLength;
  uint8_t loadingFrame;  // the loading animation's next frame
  int16_t pendingZoom;   // set by the resize placeholder for the next frame; 0 none
  // The union of the current hit's character boxes in the last page draw,
  // in page-bitmap pixels before the turn; left -1: none drawn.
  int32_t hitBox[4];
  uint8_t printJob;  // 1 while the print request builds and lays out its own object
  // With TV-out: the size of the page drawn into the middle of the fixed
  // page bitmap by the last canvas preparation; 0 when it fills the bitmap.
  int32_t tvOutPageWidth, tvOutPageHeight;
  // The page bitmap was handed over as the frame with its bytes swapped
  // (TV-out, a locked view); the next draw fills it afresh.
  uint8_t pageBitmapSwapped;
};

// The open view's object; null before the first open builds one and after
// the document is closed.
EngineObject* GetEngineObject();
void SetEngineObject(EngineObject* object);

// The format id of the document being opened (0 page-model file, 1 .ppt,
// 2 .doc, 5 .xls, 6 PDF, 18 .docx, 19 .pptx, 20 .xlsx, 21-30 pictures);
// reset with the engine's state words.
uint8_t GetOpenFormatId();
void SetOpenFormatId(uint8_t formatId);

// Sets view flag bit 4 (mode > 0), clears it (0) or toggles it (-1);
// thumbnailAlways becomes 1 exactly for mode 2.
void SetThumbnailShown(EngineObject* obj, int mode);
// The page is laid out by the sheet view (source kinds 10, 1 and 14).
int IsGridView(const EngineObject* obj);
// The play mode of the text view is on.
int InPlayMode(const EngineObject* obj);
