#pragma once
// Text nodes: one line's worth of a paragraph, an array of cells, in a ring
// list with a sentinel (DocNodeList) that is the content of a text frame.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/ring_list.h"
#include "runtime/containers/byte_buffer.h"

class DocEngine;
class DocFrame;
class DocNodeList;
struct DocPage;

// Flag word bits
enum : uint32_t {
  kNodeHoldsAnchor = 0x00000001,
  kNodeHoldsMark = 0x00000002,
  kNodeHoldsFootnoteRef = 0x00000004,
  kNodeHoldsEndnoteRef = 0x00000008,
  kNodeSpecialMarks = 0x00000030,
  kNodeStartsParagraph = 0x00000040,
  kNodeEndsParagraph = 0x00000080,
  kNodeGroupByte = 0x0000FF00,
  kNodeNeedsLayout = 0x00010000,
  kNodeMoved = 0x00020000,
  kNodeCellXValid = 0x00040000,
  kNodeReaderValue = 0x00F00000,
  kNodeDropSpaceBefore = 0x10000000,
  kNodeDropSpaceAfter = 0x20000000,
};

constexpr int32_t kNotLaidOut = -1;

class DocNode : public EngineHeapObject {
 public:
  DocNode();
  virtual ~DocNode();

  int32_t CellCount() const { return cells ? cells->CellCount() : 0; }
  DocCell* CellAt(int32_t i) const { return cells ? cells->CellAt(i) : nullptr; }
  DocCell* FirstCell() const { return CellAt(0); }
  DocCell* LastCell() const { return CellAt(CellCount() - 1); }
  // Gives the node an array when it has none.
  DocCellArray* EnsureCells();

  // Flag fields 1..13 by number; others read 0 and write nothing.
  uint32_t GetFlag(int32_t field) const;
  void SetFlag(int32_t field, uint32_t value);

  DocFrame* Frame() const;
  DocPage* Page() const;
  DocEngine* Engine() const;
  int NeedsScan() const;
  // With objects on the line the largest size among its cells, else its text
  // height plus depth (also known as the node's natural height).
  int32_t LineHeight() const;
  int32_t NaturalHeight() const { return LineHeight(); }
  // The line holds nothing but table anchors, objects out of line and line
  // ends (also known as a table-only line).
  int AnchorsOnly() const;
  int TableOnlyLine() const { return AnchorsOnly(); }
  // The first anchor of a table frame (also known as the node's first table);
  // anchors of frames that are gone are removed.
  DocFrame* FirstGroupAnchor(DocEngine* engine, int all);
  DocFrame* FirstTable(DocEngine* engine, int all) { return FirstGroupAnchor(engine, all); }
  int32_t GroupAnchorIndexes(DocEngine* engine, DynArray* out, int all);
  void MoveGroupAnchorFirst(DocEngine* engine, uint8_t group);
  int HasWrappedAnchor() const;

  // Cuts the node at cell index: the cells from index on move to the front
  // of target, or without one into a new node linked after this one (also
  // known as SplitInto). Returns the node that took the cells; null when
  // index is not inside the node or target is this node.
  DocNode* SplitAt(int32_t index, DocNode* target = nullptr);

  // Reading order across frames and pages.
  DocNode* NextInFlow() const;
  DocNode* PrevInFlow() const;
  DocNode* LastInFlow() const;

  void Destroy();

  DocNodeList* owner = nullptr;
  DocNode* next;
  DocNode* prev;
  DocCellArray* cells = nullptr;
  int32_t paraFormat = 0;
  int32_t paraWord = 1;
  int32_t baseLine = 0;
  int32_t textHeight = 0;
  int32_t extraDepth = 0;
  uint32_t flags = kNodeNeedsLayout;
  int32_t noteNumber = 0;
  int32_t paraWord2 = 0;
  int32_t listNumber = 0;
  DynArray cellX;  // int32 x per cell and one more, valid with kNodeCellXValid
};

// A new unlinked node with from's attributes; it shares from's cells until
// the caller gives it its own.
DocNode* DocNodeCopy(const DocNode* from);
void DocNodeCopyAttributes(DocNode* to, const DocNode* from);
// Unlinks and deletes.
void DocNodeDelete(DocNode* node);

class DocNodeList : public EngineHeapObject, public RingList<DocNode, DocNodeList> {
 public:
  DocNodeList();
  virtual ~DocNodeList();

  DocNode* Nth(int32_t n, int32_t* passed) const;
  int IndexOf(const DocNode* node, int32_t* position) const;
  uint16_t Count() const;

  bool Linkable(const DocNode* node) const { return node && !node->owner && node != &sentinel; }
  void Clear();
  void MoveAllBefore(DocNode* at, DocNodeList* from);
  void MoveAllAfter(DocNode* at, DocNodeList* from);
  void PrependAll(DocNodeList* from) { MoveAllBefore(nullptr, from); }
  void AppendAll(DocNodeList* from) { MoveAllAfter(nullptr, from); }
  void InsertListAt(DocNode* node, int32_t index, DocNodeList* from);

  DocFrame* ownerFrame = nullptr;
  mutable DocNode sentinel;
};
