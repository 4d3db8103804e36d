#pragma once
// The engine's event interface: the one entry through which the shell drives
// the engine, the event records it passes, and the notices it hears back.
//
// Records are plain C structs in the host's natural alignment; integers are
// little-endian, texts 8-bit (UTF-8 for paths) and NUL-terminated inside their
// fields. The shell zero-fills a record, sets the code first and passes it with
// its callback; the engine reads only the layout that belongs to the code.
#include <cstdint>

#include "engine/event/event_list.h"

// Immediate results of PostEngineEvent.
enum : int {
  kEventAccepted = 1,
  kEventNotInitialised = -256,
  kEventNotNow = -257,  // also: queued while a worker lives (treat as accepted)
  kEventPaused = -258,
  kEventNoSuchEvent = -259,  // or nothing to act on, or a malformed record
  kEventBlockedTvOut = -260,
  kEventQueueFull = -261,
};

// Path and text field sizes of the event records.
constexpr int kEventPathSize = 1024;
constexpr int kEventDisplayNameSize = 256;
constexpr int kEventInfoPathSize = 1026;
constexpr int kEventSearchTextSize = 130;
constexpr int kSearchTextMax = 127;  // bytes of search text that travel on

// Every record starts with the event code.
struct EngineEvent {
  uint16_t code;
};

// Plain layout (most codes).
struct EnginePlainEvent {
  uint16_t code;
  uint16_t v;
  int32_t a, b, c, d;
  uint8_t e;
};

// Code 0.
struct EngineInitEvent {
  uint16_t code;
  uint32_t bitsPerPixel;
  int32_t width;
  int32_t height;
  uint32_t rememberView;  // low byte used
  uint32_t restoreFlags;  // 0 is taken as 1
  uint16_t pagingOptions;
  uint32_t byteSwap;  // low byte used
};

// Code 2.
struct EngineOpenEvent {
  uint16_t code;
  char path[kEventPathSize];
  int16_t openSourceMode;
  const void* memoryCopy;
  uint32_t memoryLength;
  uint32_t backgroundColour;  // 0x00BBGGRR, open mode 2 only
  uint32_t textColour;
  uint32_t startPage;
  uint32_t startZoom;
  uint32_t startRotation;
  int32_t startScrollX;
  int32_t startScrollY;
};

// Code 3.
struct EngineNamedOpenEvent {
  uint16_t code;
  char path[kEventPathSize];
  char displayName[kEventDisplayNameSize];
};

// Code 37.
struct EngineInfoEntryEvent {
  uint16_t code;
  uint8_t mode;
  char path[kEventInfoPathSize];
};

// Code 40.
struct EnginePrintEvent {
  uint16_t code;
  uint16_t quality;  // 0 screen, 1 72 dpi, 2 300 dpi, 3 600 dpi, other: from the DPI
  uint32_t firstPage;
  uint32_t lastPage;
  char path[kEventPathSize];  // empty: the open document
};

// Codes 42 and 43: the plain layout's places with other types.
struct EngineThumbnailEvent {
  uint16_t code;
  uint16_t v;
  uint8_t redrawAndReport;  // in the place of a
  uint32_t placement;       // b
  uint32_t plainSwitch;     // c, stored negated
  int32_t showMode;         // d: -1 toggle, 0 hide, >0 show, 2 show even at the fit zoom
  uint8_t thumbnailAuto;    // e
  int32_t marginX;
  int32_t marginY;
};

// Code 45.
struct EngineSearchEvent {
  uint16_t code;
  char text[kEventSearchTextSize];
  uint32_t wholeWord;
  uint32_t matchCase;
  uint32_t direction;  // 0 down, 1 up
};

// A notice: valid only during the callback.
struct EngineNotice {
  uint32_t code;
  uint32_t kind;
  uint32_t value;
  void* data;
};

using EngineCallback = void (*)(EngineNotice* notice);

// Data record of notice kind 8.
struct EngineFrame {
  uint16_t* pixels;  // first row of a 16-bit frame; owned by the engine
  int32_t width;
  int32_t height;
  int32_t status;
  int16_t thumbnailFlag;
  int16_t rotation;
};

// The words EngineGetViewInfo fills, in order.
struct ViewInfo {
  int32_t pageShown;
  int32_t pageCount;
  int32_t stillLoading;
  int32_t zoom;
  int32_t zoomLimitFlags;
  int32_t edgeFlags;
  int32_t rotation;
  int32_t panToPage;
  int32_t minZoom;
  int32_t maxZoom;
  int32_t playState;
};

// Event codes (kEvInit, kEvGoToPage, ...), from the one list of events.
enum : uint16_t {
#define PL_EVENT_CODE(name, code, handler, tvOut, paused) kEv##name = code,
  PL_ENGINE_EVENTS(PL_EVENT_CODE)
#undef PL_EVENT_CODE
  kEventCodeCount = 56,
};

// The event's name in the list ("GoToPage"), or null for a code that names
// no event.
const char* EngineEventName(uint16_t code);

int PostEngineEvent(const EngineEvent* event, EngineCallback callback);
uint16_t* EngineAdjustScreenSize(int fromNotice, int32_t* width, int32_t* height,
                                 EngineCallback callback);
int EngineGetViewInfo(ViewInfo* info);
// 1 between an accepted initialisation and the end event: the engine's
// threads are running and only the end event joins them.
int EngineRunning();
void EngineGetPageRect(int32_t rect[8]);
