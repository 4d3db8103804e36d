#pragma once
// Copies of node lists and frames: plain duplicates, and clones for another
// part of the document whose anchored frames and inline note items are
// copied with them. Also the clean-up of a cloned frame's marks and a
// frame's first node.
#include <cstdint>

class DocEngine;
class DocFrame;
class DocFrameList;
class DocNodeList;
class OwningPtrArray;

enum : int32_t { kCloneNewIds = 1 };

struct CloneOptions {
  OwningPtrArray* collectedNotes = nullptr;  // copies of inline note items go here
  DocFrameList* targetFrames = nullptr;      // copies of anchored frames go here
  // Style numbers of copied picture frames (flag 0x8000) in the target part:
  // number n becomes styleMap[n]; numbers outside the map stay. Not used in
  // mode kCloneNewIds.
  const int32_t* styleMap = nullptr;
  int32_t styleMapCount = 0;
  int32_t mode = 0;                          // kCloneNewIds: copies get new ids
  int32_t labelSeen = 0;                     // set when a list-number label was met
};

// Anchored frames cloned inside anchored frames at most this deep; deeper
// (or circular) anchors become plain spaces.
constexpr int32_t kMaxCloneDepth = 32;

// A new list with a copy of every node and its cells.
DocNodeList* DocNodeListCopy(const DocNodeList* list);
// A copy whose anchored frames are cloned and whose note items are copied
// (options may be null).
DocNodeList* DocEngineCloneNodeList(DocEngine* engine, const DocNodeList* list, CloneOptions* options);
DocFrame* DocEngineCloneFrame(DocEngine* engine, const DocFrame* frame, CloneOptions* options);
DocFrameList* DocEngineCloneFrameList(DocEngine* engine, const DocFrameList* list, CloneOptions* options);
// The frame with a deep copy of its content.
DocFrame* DocFrameDuplicateDeep(const DocFrame* frame);
// to's content and outline replaced by deep copies of from's (frames of one kind).
void DocFrameDuplicateContent(DocFrame* to, const DocFrame* from);
DocFrameList* DocFrameListDuplicate(const DocFrameList* list);
// Removes the kind-1 marks that carry a sub-kind from a text frame's nodes.
void DocFrameStripMarks(DocFrame* frame);
// Gives a text frame a node list and a first node holding a line feed (a
// page break in a page column when asked). 1.
int DocFrameEnsureFirstNode(DocEngine* engine, DocFrame* frame, int pageBreak);
