#pragma once
// Finding text across the pages of the document and selecting words: the
// page model searches and selects on one page; this walks the pages in
// either direction with wrap-around, keeps the search cycle that tells when
// the whole document was passed, follows the hit with zoom and scroll, and
// clears it all when the search ends.
#include <cstdint>

struct EngineObject;
struct EngineRequest;

// Units the search text can give: 127 bytes make at most 127 units.
constexpr int32_t kSearchUnitsMax = 128;

// Types of the search notices besides the result.
constexpr int32_t kSearchNoticeStarted = 3;
constexpr int32_t kSearchNoticeProgress = 32;
constexpr int32_t kSearchNoticeError = 17;

// FindText's result bits.
constexpr int kFindShown = 1;
constexpr int kFindPassedDocument = 0x10;

// The 8-bit search text as UTF-16: read as UTF-8, else in the ANSI code
// page, else as code page 949. The units written (0: empty or none).
int32_t SearchTextUnits(const char* text, uint16_t out[kSearchUnitsMax]);

// Searches from the current page on: 1 when a hit was shown; otherwise 0,
// or 0x10 when the cycle passed the whole document after showing a hit.
// Yields once per page; the request receives the progress notices.
int FindText(EngineObject* obj, const char* text, int wholeWord, int matchCase, int backward,
             const EngineRequest* request);
// Puts the cycle and the view back after an error ended a search: the
// current page loaded again, scrolled to its content origin and drawn.
void EndSearchAfterError(EngineObject* obj);
// Marks every occurrence of the last search text on the current page.
void MarkSearchHitsOnPage(EngineObject* obj);
// Switches the selection mode and selects the next, previous or tapped word
// (x and y both non-zero: a tap on the screen). 1 or 0.
int SelectText(EngineObject* obj, int mode, int forward, int32_t x, int32_t y);
// Marks the selected word again after the page was reflowed.
void RefreshSelection(EngineObject* obj);
// Scroll the view to the current hit (mark 2): page layouts, text layouts.
void ScrollToSearchHit(EngineObject* obj);
void ScrollToSearchHitText(EngineObject* obj);
// The current hit of the last frame in frame pixels (x, y, width, height);
// 0 when none was drawn.
int SearchHitInFrame(EngineObject* obj, int32_t rect[4]);
