#pragma once
// The vertical arithmetic of laid-out lines (gaps, bottoms, boxes, the used
// height of a frame) and the horizontal start and width of a line.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocNode;

constexpr int32_t kColumnLineSlack = 60;  // twips below a page column's line box

// The line-spacing gap of the node's paragraph, and its space after when
// the node ends the paragraph and noAfter is 0.
int32_t DocEngineNodeGap(DocEngine* engine, DocNode* node, int noAfter);
// Base line + depth, and the gap unless paragraph spacing is left out.
int32_t DocFrameNodeBottom(const DocFrame* frame, DocNode* node);
// The base line node takes under its predecessor in the list.
int32_t DocEngineNextBaseLine(DocNode* node);
// The line box of a laid-out node in page coordinates; 0 when not laid out.
int DocEngineNodeRect(DocEngine* engine, const DocFrame* frame, DocNode* node, EngineRect* out);
// Where the node's line starts and how wide it may be; 0 without a frame.
int DocEngineLineIndents(DocEngine* engine, const DocFrame* frame, DocNode* node, int32_t* start, int32_t* width);
// A right-to-left paragraph is laid out as the mirror image of its page
// lines: start indent, first-line indent, list label and start alignment at
// the left. Its line positions x (from the frame's left) stand at axis - x
// on the page, the axis being the sum of the text area's two edges.
bool DocEngineNodeMirrored(DocEngine* engine, const DocFrame* frame, const DocNode* node);
int32_t DocFrameMirrorAxis(const DocFrame* frame);
int32_t DocFrameContentBottom(const DocFrame* frame);
// From the top of the first line to the bottom of the last; 0 unless the
// first node is laid out.
int32_t DocFrameUsedHeight(DocEngine* engine, const DocFrame* frame);
