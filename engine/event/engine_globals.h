#pragma once
// Engine globals of the event interface, the request queue and the worker:
// the dispatcher's flags, the job handles, the state words and the status
// report. All are touched only by the thread holding the scheduler's run lock.
#include <cstdint>

#include "engine/event/engine_event.h"
#include "runtime/state/engine_state.h"

// State words (the operation state word's values, kOp*, are the runtime's).
enum : int32_t {
  kSearchIdle = 0x2000,
  kSearchBegun = 0x2001,
  kSearchRuns = 0x2002,
  kSearchCancelling = 0x2003,
  kSearchEnded = 0x2004,
  kSearchFinishing = 0x2005,
  kPrintIdle = 0x3000,
  kPrintRuns = 0x3001,
  kPrintObjectMade = 0x3002,
  kPrintEnded = 0x3004,
  kFourthState = 0x4000,
};

struct EngineGlobals {
  uint8_t paused;
  uint32_t tickBase;          // set when a worker starts, at resume, at each animation step
  uint32_t driverSlice;       // ms a tick lends for a driver without a screen; 0: the handset's slice
  uint32_t pendingTargetPage;  // 0: none yet, taken from the current page
  uint8_t openFailurePending;  // deferred open failure, reported by the tick
  uint8_t reportedMark;        // the status has been reported in this operation
  uint8_t pageLimit;           // loading stopped at the page limit or for memory
  uint8_t byteSwap;
  uint8_t printFlag;
  uint8_t chooserSwitch;
  int16_t chooserMode;
  int32_t chooserCount;
  int32_t pageImageWidth, pageImageHeight;
  uint8_t chooserPickPending;
  uint8_t pendingPageState;
  int32_t prefetchWindow;
  int32_t searchState;
  int32_t printState;
  int32_t searchResult;  // 255 while a search runs
  int32_t printResult;   // 255 while a print runs
  uint16_t printQuality;
  uint32_t printFirstPage, printLastPage;
  char printPath[1024];
  uint16_t printDocClass;
  char searchText[128];
  int32_t searchPage;
  int32_t selectionMode;  // word selection: 0 off
  uint8_t tempFolderMade;
};

extern EngineGlobals g_Engine;

// The fourth state word: kFourthState from the engine's initialisation and
// every open on; the page bitmap is lent only while it is 0x4000 or 0x4004.
extern int32_t g_EngineState;

// Clears the globals above and sets the state words to their start values.
void EngineGlobalsReset();
// Not paused, an engine object holding a page-model document and a page.
int DocumentReady();
// The search state word says a search runs (neither idle nor ended).
int SearchRunning();
