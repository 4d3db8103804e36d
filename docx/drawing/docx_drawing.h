#pragma once
// Drawings in runs: w:drawing's wp:inline and wp:anchor with their picture
// (pic:pic) or drawing canvas, placed in the line or on the page by their
// anchor, wrap and distances; and the picture frame made from an image
// relationship, which the VML shapes share.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocFrame;
class DocxBodyHandler;
class DmlShapeNode;
class XmlElementHandler;
struct XmlHandlerContext;

// The placement a drawing collects until its picture or canvas ends.
struct DocxDrawingPlacement {
  uint8_t anchored = 0;        // 0 wp:inline, 1 wp:anchor
  int32_t horzRelative = 0;    // 0 page, 1 margin, column or character
  int32_t vertRelative = 0;    // 0 page, 1 margin, 2 paragraph or line
  int32_t horzOffset = 0;      // twips
  int32_t vertOffset = 0;
  uint8_t horzPending = 0;     // a wp:positionH waits for its offset or alignment
  uint8_t vertPending = 0;
  int32_t horzAlign = 0;       // kDocxAlign*: wp:align in place of an offset
  int32_t vertAlign = 0;
  int32_t wrapMode = 0;        // 0 none given, 1 top and bottom, 2 square, 3 none, 4 tight, 5 through
  int32_t behindDoc = 0;
  int32_t distLeft = 180, distTop = 0, distRight = 180, distBottom = 0;
  int32_t effectLeft = 0, effectTop = 0, effectRight = 0, effectBottom = 0;
  int32_t extentWidth = 0, extentHeight = 0;  // twips
};

// Alignments of a drawing in its reference (wp:align).
enum : int32_t {
  kDocxAlignByOffset = 0,
  kDocxAlignStart = 1,   // left, inside; top
  kDocxAlignCentre = 2,
  kDocxAlignEnd = 3,     // right, outside; bottom
};

// Wrap modes of a drawing.
enum : int32_t {
  kDocxWrapNotGiven = 0,
  kDocxWrapTopAndBottom = 1,
  kDocxWrapSquare = 2,
  kDocxWrapNone = 3,
  kDocxWrapTight = 4,
  kDocxWrapThrough = 5,
};

// Frame flag bits of drawn frames.
constexpr uint32_t kDocxFrameBehindText = 0x2;
constexpr uint32_t kDocxFrameWrapShift = 4;
constexpr uint32_t kDocxFrameInlineBits = 0x300;
constexpr uint32_t kDocxFrameInline = 0x100;
constexpr uint32_t kDocxFrameTextAnchorMask = 0xC;
constexpr uint32_t kDocxFrameTextAnchorShift = 2;
constexpr uint32_t kDocxFrameAlignMask = 0xC00;
constexpr uint32_t kDocxFrameAlignShift = 10;
// Wrap classes of a frame.
enum : uint32_t { kDocxWrapClassNone = 0, kDocxWrapClassAround = 1, kDocxWrapClassTopBottom = 2 };

// What the body handler keeps of drawings and VML shapes: the placement,
// the picture node or canvas being read, the VML records that are open.
struct DocxDrawing;

// The body handler's drawing record, made on first use (null without memory).
DocxDrawing* DocxDrawingOf(DocxBodyHandler* body);
DocxDrawingPlacement* DocxPlacementOf(DocxBodyHandler* body);
// Frees the record and whatever it still holds (a parse cut short).
void DocxDrawingFree(DocxBodyHandler* body);

// EMU to twips, rounded (saturated to 32 bits).
int32_t DocxEmuToTwips(int64_t emu);

// A start element below w:drawing: 1.
int DocxDrawingElement(DocxBodyHandler* body, XmlHandlerContext* c);
// An end element below w:drawing (wp:posOffset, pic:pic, lc:lockedCanvas).
void DocxDrawingEnd(DocxBodyHandler* body, XmlHandlerContext* c);

// The anchor position of the placement's offsets in the current page.
void DocxAnchorPosition(DocxBodyHandler* body, int32_t horzOffset, int32_t vertOffset, int32_t vertRelative,
                        int32_t horzRelative, int32_t* x, int32_t* y);
// Position, wrapping and distances of the placement applied to frame.
void DocxApplyAnchor(DocxBodyHandler* body, DocFrame* frame);

// The picture frame of a DrawingML picture node over box (twips), or null
// when the node holds no picture.
DocFrame* DocxBuildPictureFrame(DocxBodyHandler* body, DmlShapeNode* picture, const EngineRect& box, int inlineFlag);
// A picture frame for the image relationship id of the part partName over
// box: without a target a frame without picture; a target that is no
// picture leaves the frame empty. Null only without memory.
DocFrame* DocxNewPictureFrame(DocxBodyHandler* body, const EngineRect& box, const char* partName, const char* id,
                              int inlineFlag);
