#pragma once
// Frames: the boxes of the document tree. A frame's content depends on its
// kind: a container holds a frame list, the text kinds a node list, a table
// frame a table, a drawing frame a drawing element. Frames live in ring
// lists with a sentinel (DocFrameList); a frame is in at most one list.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/tree/ring_list.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/base/geometry.h"
#include "runtime/text/engine_string.h"

class AutoShape;
class DocEngine;
class DocFrameList;
class DocNode;
class DocNodeList;
class DrawElement;
struct DocPage;
struct DocTable;
struct DocTableCell;

// Frame kinds
enum : uint8_t {
  kFrameContainer = 1,
  kFrameColumn = 2,
  kFrameTextBox = 3,
  kFrameLine = 4,
  kFrameRect = 6,
  kFrameEllipse = 7,
  kFrameFreeform = 8,
  kFrameQuarterArc = 9,
  kFrameArc = 10,
  kFrameTable = 15,
  kFrameCell = 16,
  kFrameNoteArea = 18,
  kFrameHeader = 19,
  kFrameFooter = 20,
};

// Frame flags
enum : uint32_t {
  kFrameWrapMask = 0x30,
  kFrameAnchoredMask = 0x300,
  kFrameWordArt = 0x3000,  // both bits: the frame's text is decorative text (WordArt), turned with its outline
  kFrameLaidOut = 0x4000,
  kFramePicture = 0x8000,
  kFrameBorderedText = 0x100000,
  kFrameMemo = 0x1000000,
  kFrameMayOverrun = 0x10000000,
  kFramePageOnly = 0x20000000,
  kFrameTableTaken = 0x40000000,
};

// SetPage flags
enum : uint32_t {
  kSetPageTableCells = 0x1,
  kSetPageAnchored = 0x2,
  kSetPageChildren = 0x4,
  kSetPageAll = 0x7,
};

constexpr int32_t kNoOrderKey = -99999;
constexpr int32_t kBoundsMargin = 452;  // twips round a frame in the outer bounds mode

bool DocFrameIsText(uint8_t kind);
bool DocFrameIsDrawing(uint8_t kind);

class DocFrame : public EngineHeapObject {
 public:
  DocFrame();
  virtual ~DocFrame();
  // A copy of this frame's fields into into (a new frame when null).
  virtual DocFrame* Clone(DocFrame* into) const;

  // Shallow: links, owner, page, content and outline are shared; bit 14 cleared.
  void CopyFrom(const DocFrame* src);
  // A clone with its own drawing element and outline; text, children and
  // tables stay shared.
  DocFrame* Duplicate() const;
  // The content that a kind calls for (not stored).
  void* CreateContent(uint8_t forKind);

  int32_t Width(int withPadding, int withBorder) const;
  int32_t Height(int withPadding, int withBorder) const;
  int32_t ChildBorderWidth() const;
  // The border that Width and Height add once: a container's child border,
  // else the outline's line width.
  int32_t BorderWidth() const;
  void OuterRect(EngineRect* out) const;
  // Mode 0 the rectangle; 2 what it covers when drawn; other modes also the
  // padding and 452 twips round.
  void Bounds(EngineRect* out, int32_t mode) const;
  void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int remap);
  void SetRectRelayout(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void MapTextInsets(int always);

  void SetPage(DocPage* page, uint32_t setFlags);
  DocEngine* Engine() const;
  int32_t TableId() const;  // -1 for a frame without a table
  int ContentOverflows() const;
  // The id of the comment the frame belongs to (flag 0x1000000), or 0.
  int32_t MemoNumber() const;
  void DetachAnchor();
  void ToFrameCoords(EngineRect* r) const;
  void ToPageCoords(EnginePoint* p) const;

  // Typed views of the content (null for another kind).
  DocFrameList* ChildList() const;
  DocNodeList* NodeList() const;
  DrawElement* Element() const;
  DocTable* Table() const;
  DocNode* FirstNode() const;
  DocNode* LastNode() const;

  // The frame flow of columns, footnote areas and merged cells.
  DocFrame* NextInFlow() const;
  DocFrame* PrevInFlow() const;

  // Drops the content and the outline (deleting them).
  void ClearContent();

  EngineString name;
  DocFrameList* owner = nullptr;
  DocFrame* next;
  DocFrame* prev;
  int32_t sourceId = 0;
  int32_t id = 0;
  int32_t originId = 0;
  uint8_t kind = 0;
  uint8_t vertical = 0;
  uint8_t placement = 0;
  uint32_t flags = 0;
  void* content = nullptr;
  DocPage* page = nullptr;
  AutoShape* outline = nullptr;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  EngineRect rect = {0, 0, 0, 0};
  int32_t padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
  EngineRect insets = {0, 0, 0, 0};
  DocTableCell* cell = nullptr;
  DocNode* anchorNode = nullptr;
  uint16_t anchorIndex = 0;
  int32_t orderKey = kNoOrderKey;
  int32_t words[2] = {0, 0};
  int32_t linkId = 0;
  // A page column and its footnote area name each other's id here; 0 none.
  int32_t pairedId = 0;
  // A picture frame's style number and the word tied to it; a clone into
  // another document part remaps the number and clears the word.
  int32_t styleNumber = 0;
  int32_t styleWord = 0;

 protected:
  struct SentinelTag {};
  explicit DocFrame(SentinelTag);
  friend class DocFrameList;
};

void DocFrameInit(DocFrame* frame);
// A new frame of a kind with its content made (the frame id from the engine).
DocFrame* DocFrameNew(uint8_t kind);
// Gives a frame without content the content its kind calls for, owned by it.
void DocFrameMakeContent(DocFrame* frame);
// Unlinks and deletes.
void DocFrameDelete(DocFrame* frame);
// The frame after f in depth-first order within root's subtree (root
// included), or null at its end; descend: whether f's children are visited.
DocFrame* DocFrameNextInSubtree(DocFrame* f, const DocFrame* root, bool descend);
// A copy of the frame with its own outline and a deep copy of its content
// (nodes, children at any depth, drawing element, table).
DocFrame* DocFrameDeepCopy(const DocFrame* frame);

// DocPictureFrame::pictureFlags bit: the picture is the preview of an
// embedded object (a sheet, an equation); the words it draws are the
// object's, not page text of the document.
constexpr uint32_t kPictureOfObject = 0x100;

class DocPictureFrame : public DocFrame {
 public:
  DocPictureFrame();
  ~DocPictureFrame() override;
  DocFrame* Clone(DocFrame* into) const override;
  // The picture's encoded bytes from the engine's store, or null.
  const uint8_t* Picture(DocEngine* engine, int32_t* outSize) const;

  uint32_t pictureFlags = 0;
  uint16_t pictureIndex = 0;
  EngineString shapeName;
  uint16_t brightness = 0;
  uint16_t contrast = 0;
  EngineRect secondRect;
  int32_t pictureKind = -1;
  uint16_t carried = 0;
  int32_t sourceType = 0;
  int32_t sourceOffset = 0;
  int32_t sourceSize = 0;
  int32_t sourceFullSize = 0;
  uint8_t drawFromParts = 0;
};

// The owner of a frame list.
enum : uint8_t {
  kListOwnerNone = 0,
  kListOwnerFrame = 1,
  kListOwnerPage = 2,
  kListOwnerEngine = 3,
};

struct FrameOrderTable {
  const int32_t* linkIds;
  int32_t count;
};

class DocFrameList : public EngineHeapObject, public RingList<DocFrame, DocFrameList> {
 public:
  DocFrameList();
  virtual ~DocFrameList();

  int32_t Count() const;

  // A frame may join when it is in no list and the list is not inside it.
  bool Linkable(const DocFrame* frame) const;
  int InsertSorted(DocFrame* frame, int32_t key);
  int InsertInOrder(DocFrame* frame, const FrameOrderTable* table);
  // Deletes every frame, nested ones included, without recursion.
  void Clear();
  // Depth first through containers; compares the low 16 bits of ids.
  DocFrame* FindById(int32_t id) const;
  void RemoveForPage(DocPage* onPage);
  void SetPage(DocPage* onPage, DocFrame* ownerFrame, uint32_t setFlags);
  void Bounds(EngineRect* out, int32_t mode) const;

  DocFrame* OwnerFrame() const { return ownerKind == kListOwnerFrame ? static_cast<DocFrame*>(owner) : nullptr; }

  void* owner = nullptr;
  uint8_t ownerKind = kListOwnerNone;
  mutable DocFrame sentinel;
};

// A note reference mark met on a frame's lines.
struct NoteMark {
  uint16_t number;
  int32_t offset;
  DocNode* node;
  uint16_t index;
};

// Marks in ascending number order (equal numbers in the order met).
struct NoteMarkList {
  DynArray marks;
  int32_t Count() const { return marks.Size() / int32_t(sizeof(NoteMark)); }
  NoteMark* At(int32_t i) const { return reinterpret_cast<NoteMark*>(marks.Data()) + i; }
};

void NoteMarkListInit(NoteMarkList* list);
void NoteMarkListDestroy(NoteMarkList* list);
void NoteMarkListInsert(NoteMarkList* list, int32_t index, const NoteMark* mark);
void DocFrameCollectNoteMarks(DocFrame* frame, DocEngine* engine, const DocFrame* refFrame, NoteMarkList* list);
