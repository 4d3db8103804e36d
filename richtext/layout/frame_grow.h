#pragma once
// Frames that grow with their text: a growing frame whose text does not
// fit is made as tall as its page first, and once its text is laid out it
// shrinks back to what the text needs.
class DocEngine;
class DocFrame;
class DocNode;

// Frame flag: the frame was grown to its page and waits to be fitted.
constexpr unsigned kFrameGrownToPage = 0x800000;

// 1 when the frame grew (its bottom now at the page height).
int DocFrameGrowToPage(DocEngine* engine, DocFrame* frame);
// A grown frame ends below its last line (plus its inset); the text round
// it follows when its rectangle changed.
void DocFrameFitHeight(DocEngine* engine, DocFrame* frame);
// The cell's text from start to stop is laid out and its row refitted
// (kRowFit* modes); the table follows: a floating one is placed again
// round its anchor, an in-line one's line laid out again.
void DocEngineRelayoutCellRow(DocEngine* engine, DocFrame* frame, DocNode* start, DocNode* stop, int mode);
