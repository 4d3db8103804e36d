#pragma once
// The layout driver: lays the node flow out node by node (each node one
// line, built by LineLayout), moves what does not fit to the next column or
// a new page, marks nodes for reflow, shifts unchanged nodes instead of
// measuring them again, and applies the paragraphs' keep rules. Results of
// one node are the kLine* codes of line_layout.h.
#include <cstdint>

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

// Passes of one node at most (restarts after moves, pulls and splits); a
// node that needs more is left unplaced and counted.
constexpr int32_t kMaxNodePasses = 64;
constexpr int32_t kYieldSteps = 50;        // layout steps between yields
constexpr int32_t kProgressSteps = 1000;   // layout steps between progress steps
constexpr int32_t kMeasureHeight = 3402;   // six centimetres: the trial height of MeasureContent

// One node; allowMove lets the line push text into the next node,
// allowPullBack lets the finish pull following content back. 0 without the
// program-wide layout metrics (g_LayoutMetrics), which hold the line's spans.
int DocEngineLayoutNode(DocEngine* engine, DocNode* node, int allowMove, int allowPullBack);
// From start in reading order; from watch on (none: never) the stop codes
// take effect; skipClean passes over unchanged nodes at the start; lastPage
// (0 none) stops before the first node on a later page. The node where it
// stopped, or null at the end of the flow.
DocNode* DocEngineLayoutFrom(DocEngine* engine, DocNode* start, DocNode* watch, int skipClean, int32_t lastPage);
DocNode* DocEngineLayoutOnward(DocEngine* engine, DocNode* start);
DocNode* DocEngineLayoutUntilPage(DocEngine* engine, DocNode* start, int32_t lastPage);
DocNode* DocEngineLayoutRange(DocEngine* engine, DocNode* start, DocNode* stop);
// The entry for editing and incremental loading.
void DocEngineRelayoutRange(DocEngine* engine, DocNode* start, DocNode* stop, int mode);
DocNode* DocEngineLayoutFrameContent(DocEngine* engine, DocFrame* frame);
// Shifts the still valid nodes after node to their new base lines; the
// first node that must be laid out again, or null.
DocNode* DocEngineSkipUnchanged(DocNode* node);
// node and every later node of the frame's list need layout again.
void DocEngineMarkForReflow(DocEngine* engine, DocFrame* frame, DocNode* node);
void DocEngineDeleteEmptyNode(DocEngine* engine, DocNode* node, int pullBack);
void DocEngineDeleteEmptyNodes(DocEngine* engine, DocNode* node, int pullBack);
int DocEngineMoveToNextColumn(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node);
int DocEngineMoveToNewPage(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node);
DocNode* DocEngineApplyKeepRules(DocEngine* engine, DocNode* start, DocNode* stop, int32_t lastPage);
DocNode* DocEngineCompactFrame(DocEngine* engine, DocFrame* frame);
void DocEngineLayoutCellInPlace(DocEngine* engine, DocFrame* frame);

// node and its followers in its list go in front of frame's nodes.
void DocNodeMoveToFrame(DocNode* node, DocFrame* frame);
DocNode* DocNodeNextWithCells(const DocNode* node);
// Moves the first node of from to the end of frame (cascading through page
// columns); 1 when a node moved.
int DocFramePullContentBack(DocFrame* frame, DocFrame* from);
DocFrame* DocFrameNextInDocument(const DocFrame* frame);
void DocFrameMeasureContent(DocFrame* frame);
int32_t DocFrameContentHeight(DocFrame* frame);
int32_t DocFrameContentOverflow(DocFrame* frame);
DocNode* DocFrameFirstUnplacedNode(const DocFrame* frame);

// A walk ended at unplaced text (a frame without a continuation could not
// take it): engine->unplacedNodes becomes the number of unplaced nodes from
// there to the end of its frame, and engine->statusCode 32 (the document is
// shown cut short) when it held success.
void DocEngineCountUnplaced(DocEngine* engine, DocNode* from);
