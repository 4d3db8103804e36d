// Footnote and endnote references and the notes parts.
#include "docx/handlers/docx_notes.h"

#include <algorithm>
#include <cstring>

#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "ooxml/walks/part_walks.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/list/list_label.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"

namespace {

// Note numbers live in 16-bit cell codes.
constexpr int32_t kMaxNotes = 0xFFFF;

// Separator notes are never shown, whatever their ids.
bool IsSeparatorNote(const XmlHandlerContext* c) {
  const char* type = DocxAttribute(c, "w:type");
  return XmlIs(type, "separator") || XmlIs(type, "continuationSeparator") || XmlIs(type, "continuationNotice");
}

DocNode* NodeAfter(DocNodeList* list, DocNode* before) {
  if (!list) return nullptr;
  return before ? list->Next(before) : list->First();
}

// The notes of a part follow one another in the order of their references,
// whatever order the part gives them.
void SortNotes(DocNodeList* list, DocNode* before) {
  int32_t count = 0;
  for (DocNode* n = NodeAfter(list, before); n; n = list->Next(n)) count++;
  if (count < 2) return;
  auto* nodes = static_cast<DocNode**>(MemAlloc(size_t(count) * sizeof(DocNode*)));
  if (!nodes) return;
  int32_t i = 0;
  for (DocNode* n = NodeAfter(list, before); n && i < count; n = list->Next(n)) nodes[i++] = n;
  std::stable_sort(nodes, nodes + i, [](const DocNode* a, const DocNode* b) { return a->noteNumber < b->noteNumber; });
  for (int32_t k = 0; k < i; k++) {
    list->Unlink(nodes[k]);
    list->Append(nodes[k]);
  }
  MemFree(nodes);
}

}  // namespace

DocxNoteIds::~DocxNoteIds() {
  MemFree(ids_);
  MemFree(slots_);
}

DocxNoteColumns::~DocxNoteColumns() { MemFree(places_); }

void DocxNoteColumns::Set(int32_t number, DocFrame* column, DocPage* page) {
  if (number < 1 || number > kMaxNotes) return;
  if (number > capacity_) {
    int32_t grown = capacity_ ? capacity_ * 2 : 16;
    while (grown < number) grown *= 2;
    void* block = MemRealloc(places_, size_t(grown) * sizeof(Place));
    if (!block) return;
    places_ = static_cast<Place*>(block);
    capacity_ = grown;
  }
  for (int32_t i = count_; i < number; i++) places_[i] = {nullptr, nullptr};
  if (number > count_) count_ = number;
  places_[number - 1] = {column, page};
}

DocFrame* DocxNoteColumns::Column(int32_t number) const {
  return number >= 1 && number <= count_ ? places_[number - 1].column : nullptr;
}

DocPage* DocxNoteColumns::Page(int32_t number) const {
  return number >= 1 && number <= count_ ? places_[number - 1].page : nullptr;
}

namespace {

uint32_t SlotOf(int32_t id, int32_t slotCount) {
  // Fibonacci hashing; slotCount is a power of two.
  return (uint32_t(id) * 2654435769u) & uint32_t(slotCount - 1);
}

}  // namespace

bool DocxNoteIds::Index(int32_t id, int32_t number) {
  // Kept at most half full.
  if (int64_t(count_) * 2 >= slotCount_) {
    const int32_t grown = slotCount_ ? slotCount_ * 2 : 32;
    auto* slots = static_cast<int32_t*>(MemAlloc(size_t(grown) * sizeof(int32_t)));
    if (!slots) return false;
    std::memset(slots, 0, size_t(grown) * sizeof(int32_t));
    for (int32_t i = 0; i < count_; i++) {
      uint32_t k = SlotOf(ids_[i], grown);
      while (slots[k]) k = (k + 1) & uint32_t(grown - 1);
      slots[k] = i + 1;
    }
    MemFree(slots_);
    slots_ = slots;
    slotCount_ = grown;
  }
  uint32_t k = SlotOf(id, slotCount_);
  while (slots_[k]) k = (k + 1) & uint32_t(slotCount_ - 1);
  slots_[k] = number;
  return true;
}

int32_t DocxNoteIds::Add(int32_t id, bool* fresh) {
  if (fresh) *fresh = false;
  if (const int32_t known = NumberOf(id)) return known;
  if (count_ >= kMaxNotes) return 0;
  if (count_ == capacity_) {
    int32_t grown = capacity_ ? capacity_ * 2 : 16;
    void* block = MemRealloc(ids_, size_t(grown) * sizeof(int32_t));
    if (!block) return 0;
    ids_ = static_cast<int32_t*>(block);
    capacity_ = grown;
  }
  if (!Index(id, count_ + 1)) return 0;
  ids_[count_++] = id;
  if (fresh) *fresh = true;
  return count_;
}

int32_t DocxNoteIds::NumberOf(int32_t id) const {
  if (!slotCount_) return 0;
  for (uint32_t k = SlotOf(id, slotCount_); slots_[k]; k = (k + 1) & uint32_t(slotCount_ - 1))
    if (ids_[slots_[k] - 1] == id) return slots_[k];
  return 0;
}

namespace {

// Footnote numbers restart on every page when the section says so, or, where
// it says nothing, the document's settings.
bool FootnotesRestartEachPage(const DocxBodyHandler* b, const DocxNoteNumbering* section) {
  if (section && !section->numRestart.Empty()) return XmlIs(section->numRestart.Data(), "eachPage");
  const DocxSettings* settings = b->partHandler ? b->partHandler->settings : nullptr;
  return settings && settings->footnotesRestartEachPage;
}

}  // namespace

void DocxNoteReference(DocxBodyHandler* b, DocCell* cell, int counting, uint8_t subKind, int32_t number) {
  DocEngine* e = b->engine;
  if (counting && e) {
    const bool footnote = subKind == kDocxFootnoteReference;
    const DocxSectionProps* s = b->partHandler ? b->partHandler->finalSection : nullptr;
    const DocxNoteNumbering* n = s ? (footnote ? s->footnoteNumbering : s->endnoteNumbering) : nullptr;
    NoteSettings& settings = footnote ? e->notes.footnotes : e->notes.endnotes;
    settings.numberKind = uint8_t(n ? DocxListFormatKind(n->numFmt.Data()) : footnote ? kLabelDecimal
                                                                                       : kLabelLowerRoman);
    if (footnote) settings.restartPerPage = FootnotesRestartEachPage(b, n) ? 1 : 0;
    // Marks show their bare number, raised in the text and in the note.
    StrTruncate(&settings.prefix, 0);
    StrTruncate(&settings.suffix, 0);
    settings.numbersRaised = 1;
    // The footnote count reaches the engine once the notes are read, so
    // that the layout never looks for note text that is not there yet.
    if (!footnote) settings.settingsWord++;
  }
  DocCellSetKind(cell, kCellNote, subKind);
  cell->code = uint16_t(number);
}

void DocxNoteReferenceElement(DocxBodyHandler* b, XmlHandlerContext* c, int footnote) {
  const char* idText = DocxAttribute(c, "w:id");
  int32_t id = idText ? DocxDecimal(idText) : -1;
  DocxNoteIds& ids = footnote ? b->footnoteIds : b->endnoteIds;
  bool fresh = false;
  int32_t number = ids.Add(id, &fresh);
  DocNode* p = b->CurrentParagraph();
  // A note's text goes with its first reference only.
  if (footnote && fresh && !b->inHeaderFooter && !b->inNotes) {
    // The note goes in a footnote area of its reference's column.
    DocNodeList* nested = b->nestedList;
    b->nestedList = nullptr;
    b->CurrentNodeList();
    b->nestedList = nested;
    b->footnoteColumns.Set(number, b->currentFrame, b->currentPage);
  }
  if (number > 0 && p && b->partHandler) {
    const DocxRunProps* props = b->partHandler->runPropTable.At(b->runProps == 0xFFFF ? 0 : b->runProps);
    DocCell cell = {DocxCharFormatIndex(b, props), 0};
    // Counted once per note: a later reference to it adds no note.
    DocxNoteReference(b, &cell, fresh ? 1 : 0, footnote ? kDocxFootnoteReference : kDocxEndnoteReference, number);
    DocCellArrayAppend(p->EnsureCells(), &cell);
    if (footnote)
      b->footnotesUsed = 1;
    else
      b->endnotesUsed = 1;
  }
  // The reference's character style stops at the mark.
  if (b->runPropsBeforeStyle != -2) b->runProps = uint16_t(b->runPropsBeforeStyle);
}

void DocxNoteMarkElement(DocxBodyHandler* b, XmlHandlerContext*, int footnote) {
  DocNode* p = b->CurrentParagraph();
  if (p && b->partHandler && b->noteNumber > 0) {
    const DocxRunProps* props = b->partHandler->runPropTable.At(b->runProps == 0xFFFF ? 0 : b->runProps);
    DocCell cell = {DocxCharFormatIndex(b, props), 0};
    DocxNoteReference(b, &cell, 0, footnote ? kDocxFootnoteMark : kDocxEndnoteMark, b->noteNumber);
    DocCellArrayAppend(p->EnsureCells(), &cell);
  }
  if (b->runPropsBeforeStyle != -2) b->runProps = uint16_t(b->runPropsBeforeStyle);
}

int DocxParseNotesPart(DocxPartHandler* parts, int footnotes) {
  if (!parts || !parts->package) return 0;
  return footnotes ? DocxParseFootnotes(parts->package, parts) : DocxParseEndnotes(parts->package, parts);
}

namespace {

DocNodeList* AreaNodes(DocFrame* area) {
  if (!area->content) {
    auto* list = new DocNodeList;
    list->ownerFrame = area;
    area->content = list;
  }
  return area->NodeList();
}

// The footnotes part into a list of its own: read into a footnote area of
// column, whose nodes are then taken and which is removed again.
DocNodeList* ReadHeldNotes(DocxBodyHandler* b, DocFrame* column, DocPage* page) {
  const uint32_t paired = column->pairedId;
  DocxParagraphState saved;
  b->SaveParagraphState(&saved);
  b->nestedList = nullptr;
  b->currentFrame = column;
  b->currentPage = page;
  DocxParseNotesPart(b->partHandler, 1);
  b->RestoreParagraphState(&saved);
  auto* held = new DocNodeList;
  if (DocFrame* area = DocFrameFootnoteArea(column)) {
    if (area->NodeList()) held->AppendAll(area->NodeList());
    DocFrameDelete(area);
  }
  column->pairedId = paired;
  return held;
}

// The footnote area of column, made when it has none.
DocFrame* ColumnArea(DocxBodyHandler* b, DocFrame* column, DocPage* page) {
  if (DocFrame* area = DocFrameFootnoteArea(column)) return area;
  DocFrame* frame = b->currentFrame;
  DocPage* current = b->currentPage;
  b->currentFrame = column;
  b->currentPage = page;
  DocFrame* area = DocxOpenNotesArea(b, 1) ? b->currentFrame : nullptr;
  b->currentFrame = frame;
  b->currentPage = current;
  return area;
}

}  // namespace

void DocxReadFootnotes(DocxBodyHandler* b) {
  DocEngine* e = b->engine;
  DocxPartHandler* parts = b->partHandler;
  const int32_t references = b->footnoteIds.Count();
  if (!e || !parts || !b->footnotesUsed || b->notesPlaced >= references) return;
  if (!b->footnotesRead) {
    int32_t first = b->notesPlaced + 1;
    while (first <= references && !b->footnoteColumns.Column(first)) first++;
    if (first > references) {
      b->notesPlaced = references;
      return;
    }
    b->footnotesRead = 1;
    b->heldNotes = ReadHeldNotes(b, b->footnoteColumns.Column(first), b->footnoteColumns.Page(first));
  }
  // Each note of the step's references goes to its reference's column; the
  // held notes are in the order of their numbers.
  DocNodeList* held = b->heldNotes;
  for (int32_t r = b->notesPlaced + 1; r <= references && held && held->First(); r++) {
    DocFrame* column = b->footnoteColumns.Column(r);
    if (!column || held->First()->noteNumber > r) continue;
    DocFrame* area = ColumnArea(b, column, b->footnoteColumns.Page(r));
    DocNodeList* to = area ? AreaNodes(area) : nullptr;
    if (!to) continue;
    while (DocNode* n = held->First()) {
      if (n->noteNumber > r) break;
      held->Unlink(n);
      to->Append(n);
    }
  }
  b->notesPlaced = references;
  // Note placement runs from the first line that refers to a note.
  e->notes.footnotes.settingsWord =
      parts->footnoteRefIds.Count() > references ? parts->footnoteRefIds.Count() : references;
}

void DocxReadNotes(DocxBodyHandler* b) {
  DocEngine* e = b->engine;
  DocxReadFootnotes(b);
  if (e && b->partHandler && b->endnotesUsed) {
    // Endnotes follow the text of the last page.
    b->nestedList = nullptr;
    b->CurrentNodeList();
    DocFrame* bodyFrame = b->currentFrame;
    DocPage* bodyPage = b->currentPage;
    DocxParseNotesPart(b->partHandler, 0);
    b->currentFrame = bodyFrame;
    b->currentPage = bodyPage;
  }
  b->documentComplete = 1;
}

void DocxNotesRoot(DocxPartHandler* parts, XmlHandlerContext* c, int footnotes) {
  DocxBodyHandler* b = parts->body;
  if (!b || !b->engine || !DocxOpenNotesArea(b, footnotes)) {
    c->flags |= XmlFlagSkip;
    return;
  }
  b->inNotes = footnotes ? 1 : 2;
  b->nestedList = nullptr;
  DocNodeList* list = b->CurrentNodeList();
  b->notesBefore = list ? list->Last() : nullptr;
  c->stateB = kDocxStateNotes;
  c->flags |= XmlFlagWantEnd;
}

void DocxNotesContent(DocxPartHandler* parts, XmlHandlerContext* c) {
  DocxBodyHandler* b = parts->body;
  const char* name = c->element.name;
  if (XmlIs(name, "w:footnote") || XmlIs(name, "w:endnote")) {
    const char* idText = DocxAttribute(c, "w:id");
    parts->noteId = idText ? DocxDecimal(idText) : -1;
    // Footnotes are numbered by the references the first pass found (the
    // body may not have reached them all yet), else by the body's.
    const DocxNoteIds& first = b->partHandler->footnoteRefIds;
    const DocxNoteIds& ids = b->inNotes != 1 ? b->endnoteIds : first.Count() > 0 ? first : b->footnoteIds;
    // Only notes that the text refers to are shown.
    int32_t number = idText && !IsSeparatorNote(c) ? ids.NumberOf(parts->noteId) : 0;
    if (number <= 0) {
      c->flags |= XmlFlagSkip;
      return;
    }
    parts->notesEnabled = 1;
    b->noteNumber = number;
    DocNodeList* list = b->CurrentNodeList();
    b->noteBefore = list ? list->Last() : nullptr;
    c->flags |= XmlFlagWantEnd;
    return;
  }
  if (b->noteNumber > 0) parts->HeaderFooterContent(c, kDocxStateParagraph);
}

void DocxNotesEnd(DocxPartHandler* parts, XmlHandlerContext* c) {
  DocxBodyHandler* b = parts->body;
  const char* name = c->element.name;
  if (XmlIs(name, "w:footnote") || XmlIs(name, "w:endnote")) {
    // Every node of the note carries its number.
    DocNodeList* list = b->CurrentNodeList();
    for (DocNode* n = NodeAfter(list, b->noteBefore); n; n = list->Next(n)) n->noteNumber = b->noteNumber;
    b->noteNumber = 0;
    b->noteBefore = nullptr;
    parts->noteId = -1;
  } else if (XmlIs(name, "w:footnotes") || XmlIs(name, "w:endnotes")) {
    SortNotes(b->CurrentNodeList(), b->notesBefore);
    b->notesBefore = nullptr;
    b->inNotes = 0;
    b->noteNumber = 0;
    parts->noteId = -1;
  }
}
