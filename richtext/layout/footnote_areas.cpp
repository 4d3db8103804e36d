// Footnote areas: placing a line's notes, making and dropping areas, and
// moving notes on with the text that refers to them.
#include "richtext/layout/footnote_areas.h"

#include "richtext/draw/frame_elements.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/format_table.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/layout_pages.h"
#include "richtext/notes/page_separator.h"
#include "richtext/ops/labels.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/style_by_name.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint32_t kAreaFlagsCleared = 0x10;
constexpr uint32_t kAreaFlagsSet = 0x21;
// A move-on step takes at least one node or ends; the bound only guards
// against a flow that cycles.
constexpr int32_t kMaxMoveSteps = 100000;
// Layout rounds that pages whose notes wait for later references may ask
// for in one document: each round lays the flow out again from such a page.
constexpr int32_t kMaxNotesRedoRounds = 8;
const uint16_t kFootnoteStyleName[] = {0xAC01, 0xC8FC};  // "각주"

// Edges along the flow: horizontal text runs down from the top, vertical
// text leftwards from the right edge.
int32_t StartEdge(const DocFrame* f) { return f->vertical ? f->rect.right : f->rect.top; }
int32_t EndEdge(const DocFrame* f) { return f->vertical ? f->rect.left : f->rect.bottom; }
// Areas stand in their page's wrap list: every change of one rebuilds it.
void SetStartEdge(DocFrame* f, int32_t v) {
  (f->vertical ? f->rect.right : f->rect.top) = v;
  DocPageRebuildWrapList(f->page);
}
int32_t Toward(const DocFrame* f, int32_t from, int32_t by) { return f->vertical ? WrapSub(from, by) : WrapAdd(from, by); }
// How far b lies past a along the flow.
int64_t Past(const DocFrame* f, int32_t a, int32_t b) { return f->vertical ? int64_t(a) - b : int64_t(b) - a; }

bool IsLaidOut(const DocNode* n) { return n->baseLine != kNotLaidOut && !(n->flags & kNodeNeedsLayout); }

// The separator settings live in the footnote settings: the space before
// notes is their millimetre, the switch their separator flag, the first
// allowance their second metric.
int32_t SpaceBefore(const DocEngine* e) { return e->notes.footnotes.sepMetric; }
bool SeparatorOn(const DocEngine* e) { return e->notes.footnotes.sepFlag != 0; }
int32_t FirstAllowance(const DocEngine* e) { return e->notes.footnotes.sepMetric2; }
int32_t SecondAllowance(const DocEngine* e) { return e->notes.footnotes.sepAllowance2; }

void EndPlacement(DocEngine* engine) {
  if (g_LayoutMetrics) {
    g_LayoutMetrics->inNotePlacement = 0;
    g_LayoutMetrics->noteLimit = 0;
  }
  if (engine) engine->noteLimit = 0;
}

DocFrame* ColumnOfArea(const DocFrame* area) {
  if (!area || !area->page || !area->pairedId) return nullptr;
  DocFrameList* columns = area->page->flowFrames;
  for (DocFrame* c = columns->First(); c; c = columns->Next(c))
    if (c->id == area->pairedId) return c;
  return nullptr;
}

void DestroyArea(DocFrame* area) {
  if (!area) return;
  if (DocFrame* column = ColumnOfArea(area))
    if (column->pairedId == area->id) column->pairedId = 0;
  DocPage* page = area->page;
  DocFrameDelete(area);
  DocPageRebuildWrapList(page);
}

// The area ends where its content up to keep ends; when its start moved
// down the objects anchored in it follow.
void ShrinkToContent(DocEngine* engine, DocFrame* area, DocNode* keep) {
  const int32_t old = StartEdge(area);
  const int32_t bottom = keep ? DocFrameNodeBottom(area, keep) : 0;
  SetStartEdge(area, Toward(area, EndEdge(area), -bottom));
  const int32_t moved = StartEdge(area) - old;
  if (moved != 0) DocEngineShiftFrameContent(engine, area, area->vertical ? moved : 0, area->vertical ? 0 : moved);
}

// first and the later nodes of holder go to the front of target; holder
// shrinks to what it keeps, or goes when that is nothing.
void MoveOnFrom(DocEngine* engine, DocNode* first, DocFrame* holder, DocFrame* target) {
  DocNodeMoveToFrame(first, target);
  if (DocNode* last = holder->LastNode())
    ShrinkToContent(engine, holder, last);
  else
    DestroyArea(holder);
}

// The page after page that has columns; a page is added after the last one
// when there is none. Null when that fails.
DocPage* NextPageWithColumns(DocEngine* engine, DocPage* page) {
  DocPageList* list = page ? page->owner : nullptr;
  if (!list) return nullptr;
  for (int32_t n = page->pageNumber + 1; n <= list->PageCount(); n++)
    if (DocPage* p = list->PageAt(n))
      if (p->flowFrames->First()) return p;
  DocFrame* first = DocEngineInsertPage(engine, list->PageCount(), 0);
  return first ? first->page : nullptr;
}

// The column that follows column in the flow: the next one of its page, or
// the first of the next page with columns (made when missing).
DocFrame* NextColumn(DocEngine* engine, DocFrame* column) {
  DocPage* page = column->page;
  if (column->owner == page->flowFrames)
    if (DocFrame* next = page->flowFrames->Next(column)) return next;
  DocPage* next = NextPageWithColumns(engine, page);
  return next ? next->flowFrames->First() : nullptr;
}

DocFrame* AreaFor(DocEngine* engine, DocFrame* column) {
  if (DocFrame* area = DocFrameFootnoteArea(column)) return area;
  EngineRect r;
  DocEngineNoteAreaRect(engine, column, &r);
  return DocEngineNewFootnoteArea(engine, column, &r);
}

// The column text after node, up to the last node of column until, is laid
// out again: the walk that placed node goes on through it.
void MarkColumnsAfter(DocNode* node, DocFrame* until) {
  DocNode* last = until ? until->LastNode() : nullptr;
  if (node && last && node != last)
    for (DocNode* n = node->NextInFlow(); n; n = n->NextInFlow()) {
      n->flags |= kNodeNeedsLayout;
      if (n == last) break;
    }
}

// Notes waiting for later references: the page is laid out again from its
// first node once the walk is over (DocEngineTakeNotesRedo). The node is
// marked only then: the walk under way has passed it and would leave it
// marked though placed.
void MarkNotesRedo(DocEngine* engine, DocPage* page) {
  if (!page || page->pageNumber < 1) return;
  if (engine->notesRedoPage != 0 && page->pageNumber >= engine->notesRedoPage) return;
  engine->notesRedoPage = page->pageNumber;
}

int32_t NoteStyleSize(DocEngine* engine) {
  EngineString name;
  StrFromUnits(&name, kFootnoteStyleName, 2);
  uint16_t charFormat = 0;
  int32_t paraFormat = 0;
  int32_t size = 0;
  if (DocEngineStyleByName(engine, &name, &charFormat, &paraFormat) >= 0)
    if (const CharFormat* f = FormatTableAt(&engine->charFormats, charFormat)) size = f->eastAsianSize;
  StrRelease(&name);
  return size;
}

int32_t NoteRefFrom(DocNode* node, DocNodeList* list) {
  for (DocNode* n = node; n; n = list->Next(n)) {
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) == kCellNote && DocCellSubKind(c) == kNoteFootnoteRef) return c->code;
    }
  }
  return 0;
}

// The note nodes from `from` on move to target's front, and target is laid
// out from there with the notes up to lastNote. The node that stays last,
// or null when none could stay.
DocNode* LayOutMoved(DocEngine* engine, DocFrame* target, DocNode* from, int32_t lastNote) {
  DocNodeMoveToFrame(from, target);
  if (DocNode* first = target->FirstNode()) DocEngineLayoutOnward(engine, first);
  return DocFrameNoteNodeUpTo(target, lastNote);
}

// The column's lines after line, from the first that refers to a note from
// number on, are laid out again through the column's end. Lines up to line
// are left alone: the walk that laid line out has passed them and would
// leave them marked though placed (references out of order, or two to one
// note, put such lines before line).
void MarkReferringLines(DocFrame* column, const DocNode* line, int32_t number) {
  DocNodeList* list = column ? column->NodeList() : nullptr;
  if (!list || !line || line->owner != list) return;
  bool marking = false;
  for (DocNode* n = list->Next(line); n; n = list->Next(n)) {
    for (int32_t i = 0; i < n->CellCount() && !marking; i++) {
      const DocCell* c = n->CellAt(i);
      marking = DocCellKind(c) == kCellNote && DocCellSubKind(c) == kNoteFootnoteRef && c->code >= number;
    }
    if (marking) n->flags |= kNodeNeedsLayout;
  }
}


// 1 when one of column's nodes refers to note number.
bool ColumnRefersTo(const DocFrame* column, int32_t number) {
  DocNodeList* list = column ? column->NodeList() : nullptr;
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) == kCellNote && DocCellSubKind(c) == kNoteFootnoteRef && c->code == number) return true;
    }
  return false;
}

// True when a lies before b in the page order (a page's areas in their
// columns' order).
bool AreaBefore(const DocFrame* a, const DocFrame* b) {
  if (!a->page || !b->page) return false;
  if (a->page != b->page) return a->page->pageNumber < b->page->pageNumber;
  DocFrameList* areas = a->page->marginFrames;
  for (DocFrame* f = areas->Next(a); f; f = areas->Next(f))
    if (f == b) return true;
  return false;
}

// The note area before area that holds the text of note number, or null
// when it is in area or later, or nowhere.
DocFrame* EarlierHolder(DocEngine* engine, const DocFrame* area, int32_t number) {
  DocNode* first = DocEngineFindNoteNode(engine, kNoteKindFootnote, number);
  DocFrame* holder = first ? first->Frame() : nullptr;
  if (!holder || holder == area || holder->kind != kFrameNoteArea || !AreaBefore(holder, area)) return nullptr;
  return holder;
}

// The note number's nodes go from `from` to `to`, in the order of their
// numbers there.
void MoveNoteNodes(DocFrame* fromArea, DocFrame* toArea, int32_t number) {
  DocNodeList* from = fromArea->NodeList();
  if (!toArea->content) toArea->content = toArea->CreateContent(toArea->kind);
  DocNodeList* to = toArea->NodeList();
  if (!from || !to) return;
  for (DocNode* n = from->First(); n;) {
    DocNode* next = from->Next(n);
    if (n->noteNumber == number) {
      from->Unlink(n);
      n->baseLine = 0;
      n->flags |= kNodeNeedsLayout;
      DocNode* before = to->First();
      while (before && before->noteNumber <= number) before = to->Next(before);
      if (before)
        to->InsertBefore(before, n);
      else
        to->Append(n);
    }
    n = next;
  }
}

// Notes line refers to that wait in an earlier area whose column no longer
// refers to them (the layout took their reference further on than the
// reader guessed) come to area. A note whose earlier column still refers
// to it stays: it is shown there, with its first reference. The page that
// gave notes up is laid out again for the room they leave. True when every
// note of the line is shown with an earlier reference, so that nothing is
// to be placed.
bool TakeEarlierNotes(DocEngine* engine, DocFrame* area, const DocNode* line) {
  bool any = false, allEarlier = true;
  for (int32_t i = 0; i < line->CellCount(); i++) {
    const DocCell* c = line->CellAt(i);
    if (DocCellKind(c) != kCellNote || DocCellSubKind(c) != kNoteFootnoteRef || c->code == 0) continue;
    const int32_t number = c->code;
    any = true;
    DocFrame* holder = EarlierHolder(engine, area, number);
    if (!holder) {
      allEarlier = false;
      continue;
    }
    if (ColumnRefersTo(ColumnOfArea(holder), number)) continue;
    allEarlier = false;
    MoveNoteNodes(holder, area, number);
    DocPage* gave = holder->page;
    if (DocNode* last = holder->LastNode())
      ShrinkToContent(engine, holder, last);
    else
      DestroyArea(holder);
    MarkNotesRedo(engine, gave);
  }
  return any && allEarlier;
}

}  // namespace

void DocEngineSetFootnoteCount(DocEngine* engine, int32_t count) {
  if (!engine) return;
  engine->notes.footnotes.settingsWord = count < 0 ? 0 : count;
  engine->footnotesOn = count > 0;
}

DocFrame* DocFrameFootnoteArea(const DocFrame* column) {
  if (!column || !column->page || !column->pairedId) return nullptr;
  DocFrame* area = column->page->NoteAreaById(column->pairedId);
  return area && area->pairedId == column->id ? area : nullptr;
}

DocFrame* DocFramePrevFootnoteArea(const DocFrame* column) {
  if (!column || !column->page || column->owner != column->page->flowFrames) return nullptr;
  DocFrameList* columns = column->page->flowFrames;
  for (DocFrame* c = columns->Prev(column); c; c = columns->Prev(c))
    if (DocFrame* area = DocFrameFootnoteArea(c)) return area;
  return nullptr;
}

int DocEngineNoteAreaRect(DocEngine* engine, DocFrame* column, EngineRect* out) {
  if (!out) return 0;
  RectSet(out, 0, 0, 0, 0);
  if (!engine || !column) return 0;
  *out = column->rect;
  DocPage* page = column->page;
  DocFrame* footer = page ? page->FooterFrame() : nullptr;
  if (footer && page->setup.BandCount() == 1) {
    // Above the footer, its gap and, when its line is drawn, the line's width.
    const PageSeparator& settings = page->bottomSeparator;
    out->bottom = WrapSub(footer->rect.top, settings.gap);
    if (settings.bytes[0] && settings.line) out->bottom = WrapSub(out->bottom, settings.line->line.width);
  }
  out->top = WrapSub(out->bottom, NoteStyleSize(engine));
  return 1;
}

DocFrame* DocEngineNewFootnoteArea(DocEngine* engine, DocFrame* column, const EngineRect* rect) {
  if (!engine || !column || !column->page || !rect) return nullptr;
  DocPage* page = column->page;
  DocFrame* area = DocFrameNew(kFrameNoteArea);
  if (!area) return nullptr;
  if (!area->id) area->id = engine->NextFrameId();
  // Pairing goes by ids: a column made without one gets one.
  if (!column->id) column->id = engine->NextFrameId();
  area->flags = (area->flags & ~kAreaFlagsCleared) | kAreaFlagsSet;
  area->rect = *rect;
  area->vertical = column->vertical;
  area->pairedId = column->id;
  column->pairedId = area->id;
  int32_t space = SpaceBefore(engine);
  if (SeparatorOn(engine)) space = WrapAdd(space, WrapAdd(FirstAllowance(engine), SecondAllowance(engine)));
  area->padLeft = area->padBottom = 0;
  area->padTop = column->vertical ? 0 : space;
  area->padRight = column->vertical ? space : 0;
  if (DocFrame* before = DocFramePrevFootnoteArea(column))
    page->marginFrames->InsertAfter(before, area);
  else if (DocFrame* first = page->marginFrames->First())
    page->marginFrames->InsertBefore(first, area);
  else
    page->marginFrames->Append(area);
  area->SetPage(page, 0);
  DocPageRebuildWrapList(page);
  return area;
}

int32_t DocEngineFirstNoteRef(DocEngine* engine, DocFrame* column, DocNode* node) {
  if (!engine || !engine->footnotesOn || !column || !node) return 0;
  DocNodeList* list = column->NodeList();
  if (!list || node->owner != list) return 0;
  return NoteRefFrom(node, list);
}

int32_t DocEngineFirstNoteRefInColumns(DocEngine* engine, DocPage* page, DocFrame* column, DocNode* node) {
  if (!page || !column) return 0;
  if (int32_t n = DocEngineFirstNoteRef(engine, column, node)) return n;
  if (column->owner != page->flowFrames) return 0;
  for (DocFrame* c = page->flowFrames->Next(column); c; c = page->flowFrames->Next(c))
    if (int32_t n = DocEngineFirstNoteRef(engine, c, c->FirstNode())) return n;
  return 0;
}

DocNode* DocEngineFindNoteNode(DocEngine* engine, int32_t kind, int32_t number) {
  DocPageList* pages = engine ? engine->pages : nullptr;
  if (!pages || number <= 0) return nullptr;
  if (kind == kNoteKindFootnote) {
    for (int32_t p = 1; p <= pages->PageCount(); p++) {
      DocPage* page = pages->PageAt(p);
      DocFrame* area = page ? page->NoteAreaFrame() : nullptr;
      if (!area) continue;
      for (DocNode* n = area->FirstNode(); n; n = n->NextInFlow())
        if (n->noteNumber == number) return n;
      return nullptr;
    }
    return nullptr;
  }
  if (kind != kNoteKindEndnote) return nullptr;
  DocNode* last = nullptr;
  for (int32_t p = pages->PageCount(); p >= 1 && !last; p--)
    if (DocPage* page = pages->PageAt(p)) last = page->LastNode();
  // Endnotes close the document: back over the notes' run of nodes.
  DocNode* found = nullptr;
  for (DocNode* n = last; n && n->noteNumber != 0; n = n->PrevInFlow()) {
    if (n->noteNumber == number)
      found = n;
    else if (found)
      break;
  }
  return found;
}

DocNode* DocFrameNoteNodeUpTo(const DocFrame* frame, int32_t number) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  DocNode* first = list ? list->First() : nullptr;
  if (!first || !IsLaidOut(first)) return nullptr;
  DocNode* unplaced = nullptr;
  for (DocNode* n = first; n && !unplaced; n = list->Next(n))
    if (!IsLaidOut(n)) unplaced = n;
  if (!unplaced) {
    for (DocNode* n = list->Last(); n; n = list->Prev(n))
      if (n->noteNumber <= number) return n;
    return nullptr;
  }
  if (unplaced->noteNumber > number) {
    for (DocNode* n = list->Prev(unplaced); n; n = list->Prev(n))
      if (n->noteNumber == number) return n;
    return nullptr;
  }
  return list->Prev(unplaced);
}

int DocEngineTakeNotesRedo(DocEngine* engine) {
  if (!engine || !engine->notesRedoPage) return 0;
  const int32_t page = engine->notesRedoPage;
  engine->notesRedoPage = 0;
  DocPage* marked = engine->pages ? engine->pages->PageAt(page) : nullptr;
  DocNode* first = marked ? marked->FirstNode() : nullptr;
  // Past the rounds the lines stand where they were placed.
  if (!first || engine->notesRedoRounds >= kMaxNotesRedoRounds) return 0;
  engine->notesRedoRounds++;
  first->flags |= kNodeNeedsLayout;
  if (!engine->relayoutPage || page < engine->relayoutPage) engine->relayoutPage = page;
  engine->layoutDone = 0;
  return 1;
}

void DocFrameDropEmptyNoteAreas(DocFrame* area) {
  for (DocFrame* a = area; a;) {
    DocFrame* next = a->NextInFlow();
    if (a->kind == kFrameNoteArea && !a->FirstNode()) DestroyArea(a);
    a = next;
  }
}

int DocEnginePlaceNotes(DocEngine* engine, DocFrame* column, DocNode* node, int32_t lastNote, int32_t y) {
  if (!engine || !engine->footnotesOn) return 1;
  if (!column || column->kind != kFrameColumn || !column->page || !node) return 1;
  if (g_LayoutMetrics) {
    g_LayoutMetrics->inNotePlacement = 1;
    g_LayoutMetrics->noteLimit = lastNote;
  }
  engine->noteLimit = lastNote;

  // Where the text ends, and the space the notes keep below it.
  int32_t target = Toward(column, StartEdge(column), y ? y : DocFrameNodeBottom(column, node));
  int32_t space = SpaceBefore(engine);
  if (SeparatorOn(engine)) space = WrapAdd(space, FirstAllowance(engine));
  target = Toward(column, target, space);

  DocFrame* area = AreaFor(engine, column);
  if (!area) {
    EndPlacement(engine);
    return 0;
  }
  if (TakeEarlierNotes(engine, area, node)) {
    // Only later references to notes shown above: nothing to place here.
    if (!area->FirstNode()) DestroyArea(area);
    EndPlacement(engine);
    return 1;
  }
  if (!area->FirstNode()) {
    DocFrame* next = area->NextInFlow();
    DocFramePullContentBack(area, next);
    if (next && !next->FirstNode()) DestroyArea(next);
  }
  DocNode* first = area->FirstNode();
  if (!first) {
    DestroyArea(area);
    EndPlacement(engine);
    return 0;
  }

  // Nodes from moveFrom on go on to later areas; area stays while it holds
  // nodes (it is dropped at the end when it gave them all away).
  DocNode* moveFrom = nullptr;
  const int32_t firstHeight = IsLaidOut(first) ? first->textHeight + first->extraDepth : NoteStyleSize(engine);
  if (Past(area, Toward(area, EndEdge(area), -firstHeight), target) > 0) {
    moveFrom = first;
  } else {
    SetStartEdge(area, target);
    DocEngineMarkForReflow(engine, area, first);
    DocEngineLayoutOnward(engine, area->FirstNode());
    DocNode* keep = DocFrameNoteNodeUpTo(area, lastNote);
    if (keep) {
      ShrinkToContent(engine, area, keep);
      moveFrom = area->NodeList()->Next(keep);
    } else {
      moveFrom = area->FirstNode();
    }
  }

  DocFrame* current = area;
  DocFrame* currentColumn = column;
  for (int32_t step = 0; moveFrom && step < kMaxMoveSteps; step++) {
    if (moveFrom->noteNumber > lastNote) {
      // Notes of later references wait, empty, in the next area.
      DocFrameDropEmptyNoteAreas(current->NextInFlow());
      DocFrame* target = current->NextInFlow();
      if (!target) {
        DocFrame* nextColumn = NextColumn(engine, currentColumn);
        target = nextColumn ? AreaFor(engine, nextColumn) : nullptr;
        if (!target) {
          EndPlacement(engine);
          return 0;
        }
        SetStartEdge(target, EndEdge(target));
      }
      DocNodeMoveToFrame(moveFrom, target);
      MarkColumnsAfter(node, ColumnOfArea(target));
      MarkNotesRedo(engine, column->page);
      break;
    }
    // Notes of this line continue in the next column's area.
    DocFrame* nextColumn = NextColumn(engine, currentColumn);
    DocFrame* target = nextColumn ? AreaFor(engine, nextColumn) : nullptr;
    if (!target) {
      EndPlacement(engine);
      return 0;
    }
    int32_t start = Toward(nextColumn, StartEdge(nextColumn), SpaceBefore(engine));
    if (DocFrame* header = nextColumn->page->HeaderFrame())
      if (!nextColumn->vertical && start < header->rect.bottom) start = header->rect.bottom;
    SetStartEdge(target, start);
    DocNode* keep = LayOutMoved(engine, target, moveFrom, lastNote);
    if (keep) ShrinkToContent(engine, target, keep);
    MarkColumnsAfter(node, nextColumn);
    if (current != area && !current->FirstNode()) DestroyArea(current);
    current = target;
    currentColumn = nextColumn;
    moveFrom = keep ? target->NodeList()->Next(keep) : nullptr;
  }

  DocFrame* after = current->NextInFlow();
  DocPage* afterPage = after ? after->page : nullptr;
  DocFrameDropEmptyNoteAreas(after);
  if (!area->FirstNode()) DestroyArea(area);
  if (afterPage) DocEngineDropPagesFrom(engine, afterPage->pageNumber);
  EndPlacement(engine);
  return 1;
}

int DocEngineMoveNoteWithText(DocEngine* engine, DocPage* page, DocFrame* column, int32_t number) {
  if (!engine || !page || !column || number <= 0) return 0;
  if (column->owner == page->flowFrames && page->flowFrames->Last() == column) {
    // A note that found no room moves on once per page: placing it again
    // on the next page must not send it back here.
    if (engine->movedNote == number && engine->movedNoteFrom == page->pageNumber) return 0;
    if (!DocEngineMoveNotesToNextPage(engine, page, number)) return 0;
    engine->movedNote = number;
    engine->movedNoteFrom = page->pageNumber;
    return 1;
  }
  DocNode* first = DocEngineFindNoteNode(engine, kNoteKindFootnote, number);
  DocFrame* holder = first ? first->Frame() : nullptr;
  if (holder && holder->kind == kFrameNoteArea && holder->page == page && holder == DocFrameFootnoteArea(column))
    return DocEngineMoveNotesToNextColumn(engine, page, column, number);
  return 0;
}

int DocEngineRemoveNoteContent(DocEngine* engine, DocPage* page, DocFrame* column, const DocNode* line,
                               int32_t number) {
  if (!engine || !engine->footnotesOn || !page || number <= 0) return 0;
  DocNode* first = DocEngineFindNoteNode(engine, kNoteKindFootnote, number);
  DocFrame* holder = first ? first->Frame() : nullptr;
  if (!holder || holder->kind != kFrameNoteArea || holder->page != page) return 0;
  DocFrame* target = holder->NextInFlow();
  if (!target) {
    DocFrame* own = ColumnOfArea(holder);
    DocFrame* nextColumn = own ? NextColumn(engine, own) : nullptr;
    target = nextColumn ? AreaFor(engine, nextColumn) : nullptr;
    if (!target) return 0;
    SetStartEdge(target, EndEdge(target));
  }
  MoveOnFrom(engine, first, holder, target);
  MarkReferringLines(column, line, number);
  return 1;
}

int DocEngineMoveNotesToNextPage(DocEngine* engine, DocPage* page, int32_t number) {
  DocNode* first = DocEngineFindNoteNode(engine, kNoteKindFootnote, number);
  DocFrame* holder = first ? first->Frame() : nullptr;
  if (!holder || holder->kind != kFrameNoteArea || holder->page != page) return 0;
  DocPage* next = NextPageWithColumns(engine, page);
  DocFrame* target = next ? AreaFor(engine, next->flowFrames->First()) : nullptr;
  if (!target) return 0;
  // The later areas of the page give their notes up first, from the last
  // one back, so that the order stays.
  DocFrameList* frames = page->marginFrames;
  for (DocFrame* a = frames->Last(); a && a != holder;) {
    DocFrame* prev = frames->Prev(a);
    if (a->kind == kFrameNoteArea) {
      if (DocNode* n = a->FirstNode()) DocNodeMoveToFrame(n, target);
      DestroyArea(a);
    }
    a = prev;
  }
  MoveOnFrom(engine, first, holder, target);
  return 1;
}

int DocEngineMoveNotesToNextColumn(DocEngine* engine, DocPage* page, DocFrame* column, int32_t number) {
  DocFrame* area = DocFrameFootnoteArea(column);
  DocNode* first = DocEngineFindNoteNode(engine, kNoteKindFootnote, number);
  if (!page || !area || !first || first->Frame() != area) return 1;
  DocFrame* nextColumn = column->NextInFlow();
  if (!nextColumn) nextColumn = DocEngineInsertPage(engine, page->owner ? page->owner->PageCount() : page->pageNumber, 0);
  DocFrame* target = nextColumn ? AreaFor(engine, nextColumn) : nullptr;
  if (!target) return 0;
  MoveOnFrom(engine, first, area, target);
  return 1;
}

void DocPagePlaceNoteAreasAbove(DocPage* page, int32_t y) {
  if (!page || page->setup.BandCount() != 1) return;
  DocFrameList* frames = page->marginFrames;
  for (DocFrame* a = frames->First(); a; a = frames->Next(a)) {
    if (a->kind != kFrameNoteArea) continue;
    if (DocFrame* column = ColumnOfArea(a))
      if (column->rect.bottom < y) y = column->rect.bottom;
    if (a->rect.bottom == y) continue;
    const int32_t height = a->rect.bottom - a->rect.top;
    a->rect.bottom = y;
    a->rect.top = WrapSub(y, height);
  }
  DocPageRebuildWrapList(page);
}
