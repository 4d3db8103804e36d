#pragma once
// The free horizontal spans of a line beside the objects text flows around
// (the page's wrap records, the frames anchored in the text above), the
// page's wrap list, and the page-level limits of a column: how far header
// and footer reach into it and the room before an object text may not flow
// beside. Obstacles and spans live in the layout metrics (g_LayoutMetrics).
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

// The number of free spans for the line rectangle (its vertical extent in a
// vertical frame); 0 when the line is blocked or nothing is given.
int32_t LineFreeSpans(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node, const EngineRect* lineRect);
// The page's wrap records that overlap the line, as obstacles; a
// top-and-bottom record makes the line itself the only one.
int32_t PageWrapObstacles(DocPage* page, const EngineRect* lineRect);
// Obstacles of frames anchored in the text up to node appended after count.
int32_t AnchorObstacles(DocEngine* engine, DocFrame* frame, DocNode* node, const EngineRect* lineRect, int32_t count);
// The span start..end cut by the first count obstacles (their left and right
// edges, or top and bottom with vertical); spans of kMinSpanWidth or less
// are dropped. The number of spans.
int32_t SpansBetweenObstacles(int32_t count, int32_t start, int32_t end, int vertical = 0);
int SpanSetSingle(int32_t start, int32_t end);
int32_t SpanNextOpen(int32_t count, int32_t from);
int SpanAt(int32_t index, int32_t* start, int32_t* width);
int32_t RoomBeforeFullWidthObject(int allowed, DocPage* page, DocFrame* frame, int32_t y);

void DocPageRebuildWrapList(DocPage* page);
int32_t DocPageWrapCount(const DocPage* page);
// rect cut back by the header, footer and footnote areas it meets.
void DocPageClipByHeaderFooter(const DocFrame* frame, EngineRect* rect);
int32_t DocPageHeaderOverlap(const DocPage* page, const DocFrame* frame);
int32_t DocPageFooterOverlap(const DocPage* page, const DocFrame* frame);
