#pragma once
// The text view mode's line player: the current page fitted to the screen,
// its text played line by line through a bar along the bottom of the
// screen, a red dot on the page where the playing line comes from.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/pm_array.h"
#include "runtime/base/geometry.h"
#include "runtime/text/engine_string.h"

class PageRecord;
struct DibImage;
struct EngineObject;

enum : int16_t {
  kPlayIdle = 100,  // no lines collected
  kPlayPaused = 200,
  kPlayPlaying = 300,
  kPlayFinished = 400,
};

// Font sizes of the bar and its speed levels (the bar moves 6 - level
// pixels per tick).
constexpr int16_t kTickerFontSmallest = 20;
constexpr int16_t kTickerFontLargest = 30;
constexpr int16_t kTickerFontStep = 2;
constexpr int16_t kTickerLevelFastest = 1;
constexpr int16_t kTickerLevelSlowest = 5;
// Lines are cut to what the bar's 16-bit counters and a bounded bitmap hold.
constexpr uint32_t kMaxPlayerLineChars = 1000;
constexpr int32_t kMaxBarTextWidth = 16384;
constexpr uint32_t kMaxPlayerLines = 10000;

struct TickerRecord {
  EngineRect box;  // the bar's extent on the screen, both edges counted
  DibImage* bitmap;
  EngineString text;
  int16_t charWidth;
  int16_t charsLeft;
  int16_t pixelOffset;
  EngineRect textRect;
};

struct PlayerLine {
  EngineString text;
  PageRecord* source;  // the record the line came from
  uint8_t ownsSource;  // a text block made for a grid cell
};

struct TextViewBlock : EngineHeapObject {
  int16_t playState = kPlayIdle;
  int16_t currentLine = 0;
  int16_t barHeight = 0;
  PmArray<PlayerLine> lines;
  TickerRecord* ticker = nullptr;
  // The view before entering, put back on exit.
  uint16_t savedViewFlags = 0;
  int16_t savedZoom = 0;
  int16_t savedRotation = 0;
  int16_t savedGridRow = 0, savedGridCol = 0;
  int32_t savedScrollX = 0, savedScrollY = 0;
  uint8_t tickerActive = 0;
  int16_t tickerX = -1, tickerY = -1;
};

int TextViewEnter(EngineObject* obj);
// Advances the play state; 1 when it plays now.
int TextViewPlayPause(EngineObject* obj);
int TextViewExit(EngineObject* obj);
void TickerFontLarger(EngineObject* obj);
void TickerFontSmaller(EngineObject* obj);
void TickerFaster(EngineObject* obj);
void TickerSlower(EngineObject* obj);
// 0 nothing, 1 moved, 2 already there.
int TextViewSkipLines(EngineObject* obj, int32_t delta);
int TextViewStartAt(EngineObject* obj, int32_t x, int32_t y);
// One tick: 1 the bar moved, 2 the next line started, -1 nothing plays.
int TickerTick(EngineObject* obj);
void DrawTickerBar(EngineObject* obj, DibImage* screen);
void DrawTickerSourceMark(EngineObject* obj, DibImage* screen);
// After a page change in the mode: idle, no lines.
void TextViewReset(EngineObject* obj);
// A new page in the mode: fitted to the whole screen, the lines reset.
void LinePlayerPageChanged(EngineObject* obj);
// 1 when lines were collected or a start was found at the tap.
int TextViewCollectLines(EngineObject* obj, int32_t x, int32_t y, int countOnly);
