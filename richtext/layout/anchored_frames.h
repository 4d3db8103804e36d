#pragma once
// Frames anchored in the text (pictures, text boxes, tables): where their
// anchor mode puts them, and how they move when the text or the frame that
// holds them moves.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocFrameList;
class DocNode;
struct DocPage;

// Anchor modes
enum : uint8_t {
  kAnchorPage = 0,       // offsets from the page's top-left corner
  kAnchorMargins = 1,    // from the page's top and left margins
  kAnchorParagraph = 2,  // from the paragraph that holds the anchor
};

// The rectangle of frame anchored in node; 1 when the anchor gave one, else
// 0 with *out the frame's stored rectangle. withPadding widens it by the
// frame's paddings.
int DocEngineAnchoredRect(DocEngine* engine, DocNode* node, EngineRect* out, DocFrame* frame, int withPadding);
// The page column that holds frame's anchor, directly or through the frames
// it is anchored in; node and index receive the anchor that led there.
DocFrame* DocEngineAnchorColumn(DocFrame* frame, DocNode** node, int32_t* index);
// Moves frame and what it holds (child frames, table cells, objects anchored
// in its text) by dx, dy, onto page when it is on another.
void DocEngineMoveFrameBy(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t dx, int32_t dy);
void DocEngineMoveFrameTo(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t x, int32_t y);
// A frame anchored to a paragraph goes where its anchor now puts it.
void DocEngineReanchor(DocEngine* engine, DocPage* page, DocFrame* frame);
void DocEngineShiftFramesInList(DocEngine* engine, DocPage* page, DocFrameList* list, int32_t dx, int32_t dy);
// The objects anchored in frame's laid-out lines follow a move of its text:
// floating ones by dx, dy, the others re-anchored.
void DocEngineShiftFrameContent(DocEngine* engine, DocFrame* frame, int32_t dx, int32_t dy);
// The text round a floating frame is laid out again after the frame
// changed; deferNotes leaves pages whose notes are placed again later.
void DocEngineRelayoutAroundFrame(DocEngine* engine, DocFrame* frame, int deferNotes);
