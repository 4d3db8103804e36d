#pragma once
// Interim: the services of free spans and of pages in layout that the line
// builder and the driver call, in a plain form (one span over the line, a
// page copied from the page before it), until free_spans* and layout_pages*
// land with the full rules. This header and layout_interim.cpp go then.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

int32_t LineFreeSpans(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node, const EngineRect* lineRect);
int SpanSetSingle(int32_t start, int32_t end);
int32_t SpanNextOpen(int32_t count, int32_t from);
int SpanAt(int32_t index, int32_t* start, int32_t* width);
int32_t RoomBeforeFullWidthObject(int allowed, DocPage* page, DocFrame* frame, int32_t y);
int32_t DocPageHeaderOverlap(const DocPage* page, const DocFrame* frame);
int32_t DocPageFooterOverlap(const DocPage* page, const DocFrame* frame);
// A new page after page n (before it with before) made from its template;
// its first column, or null.
DocFrame* DocEngineInsertPage(DocEngine* engine, int32_t n, int before);
