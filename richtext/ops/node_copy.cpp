#include "richtext/ops/node_copy.h"

#include <cstring>

#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/ops/paragraph.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint16_t kSpace = 32;
constexpr uint16_t kLineFeed = 10;
constexpr uint8_t kOpeningBit = 0x01;
constexpr uint8_t kClosingSubKind = 0x02;
constexpr uint32_t kFirstNodeFlags = 0x100C0;
constexpr uint8_t kHighFlagBits = 0xF0;
constexpr uint8_t kLowFlagBits = 0x0F;
constexpr int32_t kMaxNotePairs = 64;

// Old and new numbers of the note items copied for one node list.
struct NotePairs {
  int32_t count = 0;
  int32_t from[kMaxNotePairs];
  int32_t to[kMaxNotePairs];
  void Add(int32_t a, int32_t b) {
    if (count == kMaxNotePairs) {
      // The oldest pairing goes first; a closing mark that far away keeps
      // its number.
      std::memmove(from, from + 1, sizeof(int32_t) * (kMaxNotePairs - 1));
      std::memmove(to, to + 1, sizeof(int32_t) * (kMaxNotePairs - 1));
      count--;
    }
    from[count] = a;
    to[count] = b;
    count++;
  }
  int32_t Find(int32_t a) const {
    for (int32_t i = count - 1; i >= 0; i--)
      if (from[i] == a) return to[i];
    return -1;
  }
};

// The frames being cloned, outermost first.
struct CloneChain {
  const DocFrame* frames[kMaxCloneDepth];
  int32_t depth = 0;
  bool Holds(const DocFrame* f) const {
    for (int32_t i = 0; i < depth; i++)
      if (frames[i] == f) return true;
    return false;
  }
};

DocFrame* CloneFrameIn(DocEngine* engine, const DocFrame* frame, CloneOptions* options, CloneChain* chain);

bool GivesNewIds(const CloneOptions* options) { return !options || options->mode == kCloneNewIds; }

void MakePlainSpace(DocCell* cell) {
  DocCellSetKind(cell, kCellText, 0);
  cell->code = kSpace;
}

void RewriteAnchor(DocEngine* engine, DocCell* cell, CloneOptions* options, CloneChain* chain) {
  DocFrame* source = DocCellAnchorFrame(cell, engine);
  DocFrame* clone = source ? CloneFrameIn(engine, source, options, chain) : nullptr;
  if (!clone) {
    MakePlainSpace(cell);
    return;
  }
  if (options && options->targetFrames) {
    if (!options->targetFrames->Append(clone)) {
      delete clone;
      MakePlainSpace(cell);
      return;
    }
    cell->code = uint16_t(clone->id);
  } else {
    // In this engine's anchored list the clone needs an id of its own, or
    // the cell would name the original.
    if (engine->anchoredFrames && engine->anchoredFrames->FindById(clone->id)) clone->id = engine->NextFrameId();
    DocCellAnchor(cell, engine, clone);
    if (!clone->owner) {
      delete clone;
      MakePlainSpace(cell);
    }
  }
}

void RewriteNoteMark(DocEngine* engine, DocCell* cell, uint8_t sub, CloneOptions* options, NotePairs* pairs) {
  if (sub == kClosingSubKind) {
    int32_t renamed = pairs->Find(cell->code);
    if (renamed >= 0) cell->code = uint16_t(renamed);
    return;
  }
  if (!(sub & kOpeningBit)) return;
  DocNoteBase* item = engine->noteItems.FindById(cell->code);
  DocNoteBase* copy = item ? NoteItemClone(item) : nullptr;
  if (!copy) return;
  if (options && options->collectedNotes) {
    if (!options->collectedNotes->Append(copy)) delete copy;
    return;
  }
  int32_t renamed = engine->noteItems.Insert(copy);
  if (renamed < 0) {
    delete copy;
    return;
  }
  pairs->Add(cell->code, renamed);
  cell->code = uint16_t(renamed);
}

// Anchored frames and note items of the copied nodes of list.
void RewriteCopiedNodes(DocEngine* engine, DocNodeList* list, CloneOptions* options, CloneChain* chain) {
  NotePairs pairs;
  for (DocNode* n = list->First(); n; n = list->Next(n)) {
    if (options && !options->labelSeen && options->mode != kCloneNewIds) {
      const DocCell* first = n->FirstCell();
      if (first && DocCellKind(first) == kCellText && DocCellSubKind(first) == kTextListLabel) options->labelSeen = 1;
    }
    bool rewrite = n->baseLine == kNotLaidOut || (n->flags & kNodeNeedsLayout) || DocNodeHasSpecial(n);
    if (!rewrite || !n->cells) continue;
    n->cells->MakeUnique();
    for (int32_t i = 0; i < n->CellCount(); i++) {
      DocCell* c = n->CellAt(i);
      uint8_t kind = DocCellKind(c);
      if (kind == kCellAnchor)
        RewriteAnchor(engine, c, options, chain);
      else if (kind == kCellSpecial)
        RewriteNoteMark(engine, c, DocCellSubKind(c), options, &pairs);
    }
  }
}

void CloneTextContent(DocEngine* engine, DocFrame* copy, CloneOptions* options, CloneChain* chain) {
  DocNodeList* nodes = copy->NodeList();
  if (!nodes) return;
  RewriteCopiedNodes(engine, nodes, options, chain);
  if (GivesNewIds(options)) DocFrameStripMarks(copy);
}

// A picture copied into another part takes that part's style number.
void RemapStyle(DocFrame* f, const CloneOptions* options) {
  if (!(f->flags & kFramePicture)) return;
  int32_t n = f->styleNumber;
  if (options->styleMap && n >= 0 && n < options->styleMapCount) f->styleNumber = options->styleMap[n];
  f->styleWord = 0;
}

// Every frame of the copied subtree: new ids, and text processed.
void FinishClone(DocEngine* engine, DocFrame* root, CloneOptions* options, CloneChain* chain) {
  for (DocFrame* f = root; f; f = DocFrameNextInSubtree(f, root, true)) {
    if (GivesNewIds(options))
      f->id = engine->NextFrameId();
    else
      RemapStyle(f, options);
    if (DocFrameIsText(f->kind)) CloneTextContent(engine, f, options, chain);
    DocTable* table = f->kind == kFrameTable ? f->Table() : nullptr;
    for (int32_t r = 0; table && r < table->RowCount(); r++) {
      DocTableRow* row = table->RowAt(r);
      for (int32_t c = 0; row && c < row->cells.Size(); c++) {
        DocTableCell* cell = row->CellAt(c);
        if (!cell || !cell->frame) continue;
        if (GivesNewIds(options)) cell->frame->id = engine->NextFrameId();
        CloneTextContent(engine, cell->frame, options, chain);
      }
    }
  }
}

DocFrame* CloneFrameIn(DocEngine* engine, const DocFrame* frame, CloneOptions* options, CloneChain* chain) {
  // An anchor that leads back into a frame being cloned, or too deep, is not
  // followed: the copy would never end.
  if (!engine || !frame || chain->depth >= kMaxCloneDepth || chain->Holds(frame)) return nullptr;
  DocFrame* copy = DocFrameDeepCopy(frame);
  if (!copy) return nullptr;
  chain->frames[chain->depth++] = frame;
  FinishClone(engine, copy, options, chain);
  chain->depth--;
  return copy;
}

}  // namespace

DocNodeList* DocNodeListCopy(const DocNodeList* list) {
  if (!list) return nullptr;
  DocNodeList* copy = new DocNodeList;
  if (!copy) return nullptr;
  for (DocNode* n = list->First(); n; n = list->Next(n)) {
    DocNode* c = DocNodeCopy(n);
    if (!c) break;
    copy->Append(c);
  }
  return copy;
}

DocNodeList* DocEngineCloneNodeList(DocEngine* engine, const DocNodeList* list, CloneOptions* options) {
  DocNodeList* copy = DocNodeListCopy(list);
  if (!copy || !engine) return copy;
  CloneChain chain;
  RewriteCopiedNodes(engine, copy, options, &chain);
  return copy;
}

DocFrame* DocEngineCloneFrame(DocEngine* engine, const DocFrame* frame, CloneOptions* options) {
  CloneChain chain;
  return CloneFrameIn(engine, frame, options, &chain);
}

DocFrameList* DocEngineCloneFrameList(DocEngine* engine, const DocFrameList* list, CloneOptions* options) {
  if (!list) return nullptr;
  DocFrameList* copy = new DocFrameList;
  if (!copy) return nullptr;
  for (DocFrame* f = list->First(); f; f = list->Next(f))
    if (DocFrame* c = DocEngineCloneFrame(engine, f, options)) copy->Append(c);
  return copy;
}

DocFrame* DocFrameDuplicateDeep(const DocFrame* frame) { return DocFrameDeepCopy(frame); }

void DocFrameDuplicateContent(DocFrame* to, const DocFrame* from) {
  // Content is read by kind: another kind would misread it.
  if (!to || !from || to == from || to->kind != from->kind) return;
  DocFrame* copy = DocFrameDeepCopy(from);
  if (!copy) return;
  to->ClearContent();
  to->content = copy->content;
  to->outline = copy->outline;
  copy->content = nullptr;
  copy->outline = nullptr;
  if (DocFrameList* children = to->ChildList()) {
    children->owner = to;
    children->ownerKind = kListOwnerFrame;
  } else if (DocNodeList* nodes = to->NodeList()) {
    nodes->ownerFrame = to;
  } else if (DocTable* table = to->Table()) {
    table->frame = to;
  }
  delete copy;
}

DocFrameList* DocFrameListDuplicate(const DocFrameList* list) {
  if (!list) return nullptr;
  DocFrameList* copy = new DocFrameList;
  if (!copy) return nullptr;
  for (DocFrame* f = list->First(); f; f = list->Next(f))
    if (DocFrame* c = DocFrameDeepCopy(f)) copy->Append(c);
  return copy;
}

void DocFrameStripMarks(DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  if (!list) return;
  for (DocNode* n = list->First(); n; n = list->Next(n)) {
    if (!n->GetFlag(2) || !n->cells) continue;
    bool keepPositions = (n->flags & kNodeCellXValid) && !(n->flags & kNodeNeedsLayout);
    for (int32_t i = n->CellCount() - 1; i >= 0; i--) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) != kCellMark || DocCellSubKind(c) == 0) continue;
      DocCellArrayRemove(n->cells, i, 1);
      int32_t xs = n->cellX.Count<int32_t>();
      if (keepPositions && i < xs) {
        n->cellX.MakeUnique();
        int32_t* x = &n->cellX.Item<int32_t>(0);
        std::memmove(x + i, x + i + 1, size_t(xs - i - 1) * sizeof(int32_t));
        n->cellX.Resize((xs - 1) * int32_t(sizeof(int32_t)));
      }
    }
    if (!keepPositions) n->flags |= kNodeNeedsLayout;
  }
}

int DocFrameEnsureFirstNode(DocEngine* engine, DocFrame* frame, int pageBreak) {
  if (!engine || !frame || !DocFrameIsText(frame->kind)) return 0;
  if (!frame->content) {
    DocNodeList* list = new DocNodeList;
    if (!list) return 0;
    list->ownerFrame = frame;
    frame->content = list;
  }
  DocNodeList* list = frame->NodeList();
  DocNode* first = list->First();
  if (!first) {
    first = new DocNode;
    if (!first) return 0;
    list->Append(first);
  }
  if (first->cells) return 1;
  DocCell cell;
  uint8_t sub = pageBreak && frame->kind == kFrameColumn ? kTextPageBreak : 0;
  DocCellMake(&cell, kLineFeed, 0, kCellText, sub);
  first->EnsureCells();
  DocCellArrayAppend(first->cells, &cell);
  ParaFormat pf;
  ParaFormatClear(&pf);
  ParaFormatCopy(&pf, &engine->paraFormats.defaults);
  if (frame->kind == kFrameCell) {
    // A cell's alignment bits come from the document defaults.
    const uint8_t low = g_DocDefaults ? g_DocDefaults->cellParaFlags : 0;
    pf.flags = uint8_t((pf.flags & kHighFlagBits) | (low & kLowFlagBits));
  }
  first->paraFormat = engine->paraFormats.Intern(&pf);
  first->textHeight = FormatTableAt(&engine->charFormats, 0)->eastAsianSize;
  first->extraDepth = 0;
  first->flags |= kFirstNodeFlags;
  return 1;
}
