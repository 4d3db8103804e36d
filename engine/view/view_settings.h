#pragma once
// Settings that outlast a document: one record for the whole run.
#include <cstdint>

// The values EngineGetViewInfo reports from the last ready document.
struct CachedViewInfo {
  int32_t pageShown;
  int32_t stillLoading;
  int16_t zoom;
  int32_t rotation;
  int32_t panToPage;
  int32_t edgeFlags;
  int32_t zoomLimitFlags;
  int32_t minZoom;
  int32_t maxZoom;
  int32_t textViewState;
};

struct ViewSettings {
  uint8_t thumbnailAuto;
  uint8_t progressActive;
  int16_t progressMode;  // 0 loading, 1 saving, 2 printing
  uint8_t rememberView;
  int32_t restoreFlags;
  uint16_t pagingOptions;
  int32_t scrollStep;
  uint8_t animationPending;
  uint8_t shadowWidth;
  uint8_t shadowPlacement;
  uint8_t pageFrameLines;
  uint32_t backgroundColour;
  uint32_t textColour;
  uint32_t screenColour;
  uint32_t shadowColour;
  uint32_t frameColour;
  uint32_t thumbnailFrameColour;
  uint32_t markerColour;
  uint8_t optionBytes[2];
  int32_t thumbnailPercent;
  int32_t markAllHits;
  CachedViewInfo viewInfo;
  uint32_t pageCount;
  uint8_t sourceKind;
  int32_t pageWidthTwips, pageHeightTwips;
  uint8_t formatId;
  uint16_t docClass;
};
// tvOut lives in g_TvOutMode, the deferred-close flag in g_OutOfMemoryPending
// and the document path in GetDocumentPath(): the runtime reads them too.

extern ViewSettings g_ViewSettings;

// Options an engine object copies at construction and writes back at release.
struct PersistentViewOptions {
  int32_t thumbnailPosition;
  uint8_t thumbnailPlain;
  int16_t tickerFontSize;
  int16_t tickerLevel;
};
extern PersistentViewOptions g_PersistentViewOptions;

// The start values of every field.
void ViewSettingsInit();
