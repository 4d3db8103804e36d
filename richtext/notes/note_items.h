#pragma once
// Note items of a document (comments and hyperlinks, and tags), kept by the
// DocEngine in one list ordered by id. The list always starts with one plain
// item of id 0; Insert places an item at the first position whose item has
// a larger id and gives it that position as its id.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/owning_ptr_array.h"
#include "runtime/text/engine_string.h"

enum : int32_t {
  kNoteKindBase = 28,
  kNoteKindItem = 43,  // '+': comment or hyperlink
  kNoteKindTag = 58,   // ':'
};

// linkKind of a DocNoteItem
enum : int32_t {
  kLinkOther = 0,
  kLinkHttp = 2,
  kLinkMailto = 3,
  kLinkComment = 4,
};

// The labels the readers give their items.
inline constexpr char kNoteLabelMemo[] = "Memo";
inline constexpr char kNoteLabelHyperlink[] = "HyperLink";
inline constexpr char kHyperlinkFrameBlank[] = "_blank";

struct DocNoteBase : EngineHeapObject {
  DocNoteBase();
  virtual ~DocNoteBase();
  virtual int32_t FirstQuery() const { return 0; }
  virtual int32_t SecondQuery() const { return 1; }
  // The class's copy from an item of the same class.
  virtual void CopyFrom(const DocNoteBase* src);

  int32_t noteKind = kNoteKindBase;
  int32_t noteId = 0;
  EngineString label;
  uint16_t* labelCodes = nullptr;  // owned, terminated
  int32_t labelCount = 0;
};

struct DocNoteItem : DocNoteBase {
  DocNoteItem();
  ~DocNoteItem() override;
  // Base, both numbers, display and target text; the frame text stays.
  void CopyFrom(const DocNoteBase* src) override;

  // Link kind and frame, the 8-bit display and frame texts one unit per
  // byte, the target from CP949; the label codes from the display text
  // (kept as they were when it gives none).
  void Set(int32_t kind, int32_t frame, const char* display, const char* target, const char* frameName);
  // The same with a 16-bit target stored as it is (a comment's text).
  void Set(int32_t kind, int32_t frame, const char* display, const uint16_t* target, int32_t targetUnits,
           const char* frameName);

  int32_t linkKind = 0;   // 4 comment; 2 http, 3 mailto, 0 other links
  int32_t frameLink = 0;  // id of the frame a comment belongs to
  EngineString displayText;
  EngineString targetText;
  EngineString frameText;
};

struct DocNoteTag : DocNoteBase {
  DocNoteTag();
  ~DocNoteTag() override;
  void CopyFrom(const DocNoteBase* src) override;

  uint16_t tagValue = 0;
  EngineString tagText;
};

// The link kind a hyperlink target gives: "http://" 2, else "mailto:" 3, else 0.
int32_t NoteLinkKindForTarget(const EngineString* target);

// By kind character: '+' an item, ':' a tag, anything else a plain item.
DocNoteBase* NoteItemCreate(int32_t kind);
DocNoteBase* NoteItemClone(const DocNoteBase* item);

class NoteItemList : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;

  void InitList();
  void Reset();
  void DestroyList();
  DocNoteBase* At(int32_t index) const;
  DocNoteBase* FindById(int32_t id) const;
  int32_t MaxId() const;
  // The item's position, which becomes its id; the list owns the item.
  int32_t Insert(DocNoteBase* item);
};
