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

// FindAnchor flags
enum : uint32_t {
  kFindFrameItself = 0x1,    // a frame of the id in a frame list ends the search, without a position
  kFindInColumns = 0x2,      // each page's column list is searched
  kFindLaidOutList = 0x200,  // the laid-out page list
  kFindOnlyLaidOut = 0x800,  // the laid-out page list only
  kFindOnPage = 0x1FF,
  kFindEverywhere = 0x7FF,
};

struct AnchorPosition {
  DocNode* node;
  int32_t index;
};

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
// The anchor cell of frame id id in the pages' text, at any depth of
// frames anchored there; 1 when found (*position set when a cell was).
int DocEngineFindAnchor(DocEngine* engine, int32_t id, AnchorPosition* position, uint32_t flags);
// A floating frame's anchor looked up again: on its own page first, then
// everywhere. 1 when found and stored in the frame.
int DocEngineFindFrameAnchor(DocEngine* engine, DocFrame* frame);
