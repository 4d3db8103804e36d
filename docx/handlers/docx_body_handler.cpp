// The body handler: paragraphs and runs of the document part into nodes of
// cells, page breaks, and the page estimate that decides where a step stops.
#include <cstring>

#include "docx/drawing/docx_drawing.h"
#include "docx/drawing/docx_vml.h"
#include "docx/handlers/docx_fields.h"
#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_list_labels.h"
#include "docx/handlers/docx_notes.h"
#include "docx/props/docx_table_props.h"
#include "autoshapes/auto_shape.h"
#include "richtext/layout/section_bands.h"
#include "richtext/page/page_setup.h"
#include "docx/handlers/docx_states.h"
#include "ooxml/walks/part_walks.h"
#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/notes/note_items.h"
#include "richtext/notes/page_separator.h"
#include "richtext/style/style_sheet.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/numbers.h"
#include "runtime/text/code_pages.h"
#include "runtime/text/engine_string.h"
#include "runtime/text/string_format.h"

namespace {

// A node holds about one line; a run that starts on a longer one starts a
// new node.
constexpr int32_t kNodeCellLimit = 128;
// A paragraph whose estimated height is many pages adds at most this many
// pages at its end, so that a height the file asks for cannot make pages
// without end.
constexpr int32_t kMaxPagesAtOnce = 64;
constexpr int32_t kNoTarget = 0x7FFFFFFF;
constexpr uint16_t kCodeTab = 9;
constexpr uint16_t kCodeParagraphEnd = 10;
constexpr uint16_t kCodeLineBreak = 11;
constexpr uint16_t kCodeCarriageReturn = 13;

constexpr int32_t kHalfPointTwips = 10;
// A cell's paragraphs are measured against its width less its margins.
constexpr int32_t kCellTextMargins = 198;

DocNodeList* EnsureNodeList(DocFrame* f) {
  if (!f || !DocFrameIsText(f->kind)) return nullptr;
  if (!f->content) {
    auto* list = new DocNodeList;
    list->ownerFrame = f;
    f->content = list;
  }
  return f->NodeList();
}

DocFrame* LastTextFrame(DocPage* page) {
  if (!page) return nullptr;
  for (DocFrame* f = page->flowFrames->Last(); f; f = page->flowFrames->Prev(f))
    if (DocFrameIsText(f->kind)) return f;
  return nullptr;
}

}  // namespace

DocxBodyHandler::DocxBodyHandler() = default;

DocxBodyHandler::~DocxBodyHandler() {
  XmlEndParse(this);
  while (pending) {
    DocxRecord* r = pending;
    pending = r->nextPending;
    delete r;
  }
  DocxDrawingFree(this);
  delete paraProps;
  delete currentSection;
  delete heldNotes;
}

void DocxBodyHandler::Adopt(DocxRecord* r) {
  r->nextPending = pending;
  pending = r;
}

void DocxBodyHandler::Release(DocxRecord* r) {
  for (DocxRecord** p = &pending; *p; p = &(*p)->nextPending)
    if (*p == r) {
      *p = r->nextPending;
      r->nextPending = nullptr;
      return;
    }
}

void DocxBodyHandler::AddPage() { DocxAddPage(this, currentSection); }

DocNodeList* DocxBodyHandler::CurrentNodeList() {
  if (nestedList) return nestedList;
  if (!currentFrame && engine) {
    currentPage = engine->pages->PageAt(engine->pages->PageCount());
    currentFrame = LastTextFrame(currentPage);
    DocNodeList* list = EnsureNodeList(currentFrame);
    if (list) nodesBefore = list->Count();
    return list;
  }
  return EnsureNodeList(currentFrame);
}

DocNode* DocxBodyHandler::CurrentParagraph() {
  DocNodeList* list = CurrentNodeList();
  return list ? list->Last() : nullptr;
}

DocNode* DocxBodyHandler::NewParagraph(DocNodeList* list) {
  if (!list) return nullptr;
  auto* n = new DocNode;
  n->paraFormat = -1;
  n->EnsureCells();
  if (!list->Append(n)) {
    delete n;
    return nullptr;
  }
  return n;
}

int DocxBodyHandler::CellFormat(int kind, int subKind) {
  uint16_t base = DocxCharFormatIndex(this, partHandler ? partHandler->runPropTable.At(runProps == 0xFFFF ? 0 : runProps)
                                                        : nullptr);
  DocCell cell = {base, 0};
  DocCellSetKind(&cell, uint8_t(kind), uint8_t(subKind));
  return cell.format;
}

// The text of a shaded table cell takes a copy of its run properties, white
// on a dark shading, interned like any run's properties.
void DocxBodyHandler::ShadedCellRunProps() {
  if (!partHandler) return;
  DocxRecordArray<DocxRunProps>& table = partHandler->runPropTable;
  const DocxRunProps* current = table.At(runProps == 0xFFFF ? 0 : runProps);
  auto* copy = new DocxRunProps(nullptr);
  copy->CopyFrom(current);
  if (DocxIsDarkShading(&cellShading)) copy->color.Assign("FFFFFF");
  int32_t found = -1;
  for (int32_t i = 0; i < table.Count() && found < 0; i++)
    if (DocxRunPropsEqual(table.At(i), copy)) found = i;
  if (found >= 0) {
    delete copy;
  } else if (table.Count() >= 0xFFFF) {
    delete copy;
    return;
  } else if (table.Add(copy)) {  // Add deletes the copy when it fails
    found = table.Count() - 1;
  } else {
    return;
  }
  runProps = uint16_t(found);
}

// The 1-based index of the first engine style named name, or 1.
int32_t DocxBodyHandler::EngineStyleIndex(const OoxText& name) {
  if (!engine || name.Empty()) return 1;
  for (int32_t i = 0; i < engine->styles.Size(); i++) {
    DocStyle* s = engine->styles.At(i);
    if (s && StrEqualsCString(&s->name, name.Data())) return i + 1;
  }
  return 1;
}

// A link's start cell names the note item that its end will append; a link
// without a relationship (an anchor only) gets its start cell alone.
void DocxBodyHandler::HyperlinkStart(XmlHandlerContext* c) {
  c->flags |= XmlFlagWantEnd;
  hyperlinkPending = 0;
  hyperlinkTarget.Assign("");
  hyperlinkDisplay.Assign("");
  if (const char* id = DocxAttribute(c, "r:id")) {
    hyperlinkTarget = DocxGetHyperlinkTarget(package, id);
    hyperlinkPending = 1;
  }
  DocNode* p = CurrentParagraph();
  if (!p || !engine) return;
  DocCell cell = {DocxCharFormatIndex(this, nullptr), uint16_t(engine->noteItems.Size())};
  DocCellSetKind(&cell, 4, 193);
  DocCellArrayAppend(p->EnsureCells(), &cell);
}

// Closes the link at its element's end, so that it covers exactly its own
// runs: the end cell and the note item.
void DocxBodyHandler::HyperlinkEnd() {
  DocNode* p = CurrentParagraph();
  const char* target = hyperlinkTarget.Data();
  if (std::strncmp(target, "word/", 5) == 0) target += 5;
  int32_t kind = DocxLinkKind(target);
  if (p && engine) {
    DocCell cell = {DocxCharFormatIndex(this, nullptr), uint16_t(engine->noteItems.Size())};
    DocCellSetKind(&cell, 4, 194);
    DocCellArrayAppend(p->EnsureCells(), &cell);
    if (auto* item = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem))) {
      item->Set(kind, 0, hyperlinkDisplay.Data(), target, kHyperlinkFrameBlank);
      StrAssignCString(&item->label, kNoteLabelHyperlink);
      engine->noteItems.Insert(item);
    }
  }
  hyperlinkPending = 0;
  hyperlinkTarget.Assign("");
  hyperlinkDisplay.Assign("");
}

uint16_t DocxBodyHandler::ComplexScriptFormat(const DocxRunProps* props) {
  DocxRunProps complex;
  DocxComplexScriptProps(props, &complex);
  const uint16_t format = DocxCharFormatIndex(this, &complex);
  const CharFormat* cf = FormatTableAt(&engine->charFormats, format);
  if (cf && cf->latinSize / kHalfPointTwips > maxFontSize) maxFontSize = cf->latinSize / kHalfPointTwips;
  DocxNoteLineFace(this, cf);
  return format;
}

void DocxBodyHandler::AppendText(DocNode* node, const char* utf8) {
  if (!node || !utf8 || !*utf8) return;
  DocNodeList* list = node->owner;
  const DocxRunProps* props = partHandler ? partHandler->runPropTable.At(runProps == 0xFFFF ? 0 : runProps) : nullptr;
  // Hidden text is not shown.
  if (props && props->effects[DocxRunProps::kVanish]) return;
  auto startNode = [&]() {
    auto* n = new DocNode;
    DocNodeCopyAttributes(n, node);
    n->cells = nullptr;
    n->EnsureCells();
    if (list && list->Append(n)) {
      node = n;
    } else {
      delete n;
    }
  };
  if (node->CellCount() > kNodeCellLimit ||
      (node->LastCell() && node->LastCell()->code == kCodeCarriageReturn))
    startNode();
  int32_t bytes = int32_t(std::strlen(utf8));
  int32_t units = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, nullptr, 0);
  if (units <= 0) return;
  auto* wide = static_cast<uint16_t*>(MemAlloc(size_t(units + 1) * 2));
  if (!wide) return;
  units = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, wide, units + 1);
  uint16_t format = DocxCharFormatIndex(this, props);
  paraMarkFormat = format;
  const CharFormat* cf = FormatTableAt(&engine->charFormats, format);
  int32_t size = cf ? cf->latinSize : kDefaultTextSize;
  if (size / kHalfPointTwips > maxFontSize) maxFontSize = size / kHalfPointTwips;
  DocxNoteLineFace(this, cf);
  if (cf) {
    if (!latinFontIsMalgun && (cf->fontFlags & kDocxFontLatinMalgun)) latinFontIsMalgun = 1;
    if (!eastFontIsMalgun && (cf->fontFlags & kDocxFontEastMalgun)) eastFontIsMalgun = 1;
    if (!eastFontIsLatin && (cf->fontFlags & kDocxFontEastLatin)) eastFontIsLatin = 1;
    if (!(cf->fontFlags & kDocxFontLatinLatin)) latinFontsLatin = 0;
  }
  bool upper = props && (props->effects[DocxRunProps::kCaps] || props->effects[DocxRunProps::kSmallCaps]);
  // Right-to-left and other complex-script text has a format of its own,
  // made when the run first needs it.
  int32_t complexFormat = -1;
  int32_t sum = 0;
  for (int32_t i = 0; i < units && wide[i]; i++) {
    uint16_t u = wide[i];
    if (upper) u = StrCharToUpper(u);
    if (u >= 0x1000) basicTextOnly = 0;
    uint16_t cellFormat = format;
    if (props && DocxUsesComplexScript(props, u)) {
      if (complexFormat < 0) complexFormat = ComplexScriptFormat(props);
      cellFormat = uint16_t(complexFormat);
    }
    DocCell cell = {cellFormat, u};
    if (hyperlinkPending) {
      DocCellSetKind(&cell, 4, 196);
      char byte = char(u & 0xFF);
      if (byte) hyperlinkDisplay.Append(&byte, 1);
    }
    DocCellArrayAppend(node->cells, &cell);
    sum += size;
    if ((columnWidth > 0 && sum >= columnWidth) || u == kCodeCarriageReturn) {
      if (u == kCodeCarriageReturn && list) FinishParagraph(list);
      if (i + 1 < units && wide[i + 1]) startNode();
      sum = 0;
    }
  }
  MemFree(wide);
}

void DocxBodyHandler::FinishParagraph(DocNodeList* list) {
  if (!list || !engine) return;
  int32_t passed = 0;
  DocNode* first = list->Nth(nodesBefore + 1, &passed);
  (void)passed;
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  if (first && first->owner == list) {
    const ParaFormat* own = FormatTableAt(&engine->paraFormats, first->paraFormat);
    if (first->paraFormat >= 0 && own) ParaFormatCopy(&pf, own);
  }
  DocxParaProps empty(this);
  const DocxParaProps* pp = paraProps ? paraProps : &empty;
  DocxParaFormatFromParaProps(this, &pf, pp, 1);
  // In a table cell automatic spaces stop at the cell's edges, as web
  // margins do in a box: none before its first paragraph (or the first of a
  // nested table's cell), and none after its last (taken when the table is
  // built, or the nested cell ends, since only the cell's end knows it).
  if (inTableCell && currentCell && list == currentCell->content) {
    if (pp->beforeAutospacing && (nodesBefore == 0 || currentCell->nestedCellStart)) pf.spaceBefore = 0;
    currentCell->nestedCellStart = 0;
    currentCell->autoSpaceAfterFrom = pp->afterAutospacing ? nodesBefore : -1;
  }
  // Automatic spaces of neighbouring paragraphs collapse as between web
  // paragraphs: the larger of the two stands. In the body the later
  // paragraph gives up what the earlier one's space after covers (a page
  // that the earlier one ends begins the later one without space); in a
  // cell the earlier one does, so that the part of a row carried to the
  // next page begins with the later one's space, as the reference suite
  // shows them.
  const uint8_t inFlow = InBodyFlow() ? 1 : 0;
  const bool overPages = inFlow && autoSpaceInFlow;
  const bool neighbours = autoSpaceList == list || overPages;
  DocNode* own = first && first->owner == list ? first : nullptr;
  if (pp->beforeAutospacing && neighbours && autoSpaceAfter >= 0 &&
      !(inTableCell && ShortenSpaceAfter(list, own, pf.spaceBefore)))
    pf.spaceBefore = pf.spaceBefore > autoSpaceAfter ? pf.spaceBefore - autoSpaceAfter : 0;
  autoSpaceList = list;
  autoSpaceInFlow = inFlow;
  autoSpaceAfter = pp->afterAutospacing ? pf.spaceAfter : -1;
  // Paragraphs that name no style have the default one.
  OoxText style = pp->styleId.Empty() && partHandler ? partHandler->defaultParaStyle : pp->styleId;
  const uint8_t contextual = pp->contextualSpacing;
  ContextualSpacing(list, own, overPages, style, contextual, &pf);
  int32_t index = DocxInternParaFormat(this, &pf);
  const ParaFormat* f = FormatTableAt(&engine->paraFormats, index);
  paraFormat = int16_t(index);
  int32_t size = (maxFontSize > 0 ? maxFontSize : runFontSize) * kHalfPointTwips;
  if (size <= 0) size = kDefaultTextSize;
  int32_t line = f->lineRule == kLineRuleProportional ? int32_t((int64_t(size) * f->lineSpacing + 50) / 100)
                                                      : f->lineSpacing;
  if (line <= 0) line = size;
  int32_t i = 0;
  for (DocNode* n = list->First(); n; n = list->Next(n), i++) {
    if (i < nodesBefore) continue;
    n->paraFormat = index;
    int64_t h = int64_t(heightSinceBreak) + f->spaceBefore + f->spaceAfter + line;
    heightSinceBreak = h > 0x3FFFFFFF ? 0x3FFFFFFF : int32_t(h);
  }
  basicTextOnly = 1;
  latinFontsLatin = 1;
  latinFontIsMalgun = eastFontIsMalgun = eastFontIsLatin = 0;
  maxFontSize = 0;
  lineFaceSize = lineFaceThousandths = 0;
  if (!keepParagraphProps) {
    delete paraProps;
    paraProps = nullptr;
  }
  spacingNeighbour.list = list;
  spacingNeighbour.last = list->Last();
  spacingNeighbour.nodes = list->Count() - nodesBefore;
  spacingNeighbour.style = style;
  spacingNeighbour.contextual = contextual;
  spacingNeighbour.paraFormat = index;
  nodesBefore = list->Count();
}

DocNode* DocxBodyHandler::NeighbourBefore(DocNodeList* list, DocNode* first, bool overPages) {
  const DocxSpacingNeighbour& before = spacingNeighbour;
  if (!first || !before.last) return nullptr;
  DocNode* prev = list->Prev(first);
  if (before.list == list) return prev == before.last ? prev : nullptr;
  // A page the reader's estimate began: the body's text flows on from the
  // last node of the page before, found through the flow.
  if (prev || !overPages) return nullptr;
  prev = first->PrevInFlow();
  return prev && prev == before.last && prev->paraFormat == before.paraFormat ? prev : nullptr;
}

void DocxBodyHandler::GiveFormatToParagraphBefore(DocNode* last, int32_t index) {
  DocxSpacingNeighbour& before = spacingNeighbour;
  for (int32_t k = 0; last && k < before.nodes && last->paraFormat == before.paraFormat; k++, last = last->PrevInFlow())
    last->paraFormat = index;
  before.paraFormat = index;
}

bool DocxBodyHandler::ShortenSpaceAfter(DocNodeList* list, DocNode* first, int32_t spaceBefore) {
  DocxSpacingNeighbour& before = spacingNeighbour;
  DocNode* prev = NeighbourBefore(list, first, false);
  if (!prev) return false;
  const ParaFormat* old = FormatTableAt(&engine->paraFormats, before.paraFormat);
  if (!old) return false;
  const int32_t after = old->spaceAfter > spaceBefore ? old->spaceAfter - spaceBefore : 0;
  if (after == old->spaceAfter) return true;
  ParaFormat copy;
  ParaFormatCopy(&copy, old);
  copy.spaceAfter = after;
  const int32_t index = DocxInternParaFormat(this, &copy);
  if (index < 0) return false;
  heightSinceBreak = SaturatingSub(heightSinceBreak, old->spaceAfter - after);
  if (heightSinceBreak < 0) heightSinceBreak = 0;
  GiveFormatToParagraphBefore(prev, index);
  return true;
}

// Between neighbours of one style (Word's contextual spacing, used by list
// paragraphs), a paragraph that asks for it has no space before and the one
// before it, when it asks, no space after: lists had stood twice as tall.
// The paragraph before is given a format without its space after; its nodes
// are found back from this paragraph's first node, so a list or node freed
// since (a table's cells, a step's layout) is never read.
void DocxBodyHandler::ContextualSpacing(DocNodeList* list, DocNode* first, bool overPages, const OoxText& style,
                                        uint8_t contextual, ParaFormat* pf) {
  DocxSpacingNeighbour& before = spacingNeighbour;
  DocNode* prev = NeighbourBefore(list, first, overPages);
  if (!prev || !before.style.Equals(style)) return;
  if (contextual) pf->spaceBefore = 0;
  const ParaFormat* old = FormatTableAt(&engine->paraFormats, before.paraFormat);
  if (!before.contextual || !old || old->spaceAfter == 0) return;
  ParaFormat copy;
  ParaFormatCopy(&copy, old);
  copy.spaceAfter = 0;
  const int32_t index = DocxInternParaFormat(this, &copy);
  if (index < 0) return;
  heightSinceBreak = heightSinceBreak > old->spaceAfter ? heightSinceBreak - old->spaceAfter : 0;
  GiveFormatToParagraphBefore(prev, index);
}

void DocxBodyHandler::PageEstimate() {
  if (pageHeight > 0 && heightSinceBreak >= pageHeight) {
    int32_t add = heightSinceBreak / pageHeight;
    if (add > kMaxPagesAtOnce) add = kMaxPagesAtOnce;
    for (int32_t k = 0; k < add; k++) AddPage();
    heightSinceBreak = 0;
  }
  if (targetPage == kNoTarget || !engine) return;
  if (int64_t(engine->pages->PageCount()) <= int64_t(targetPage) + 2) return;
  if (!parseState) return;
  // The step ends here: its pages are laid out with the notes in place.
  DocxReadFootnotes(this);
  currentFrame = nullptr;
  heightSinceBreak = 0;
  // The part name of the parse call does not outlive the call.
  if (parseState->partName && !savedPartName.Equals(parseState->partName)) savedPartName.Assign(parseState->partName);
  if (XmlSuspendParse(this)) {
    suspended = 1;
    // The layout may move frames between steps, and lays out the nodes
    // read so far: they keep their formats.
    lastParagraphFrame = nullptr;
    spacingNeighbour = DocxSpacingNeighbour();
  }
}

void DocxBodyHandler::StartParagraphAfterBreak() {
  DocNodeList* list = CurrentNodeList();
  DocNode* before = list ? list->Last() : nullptr;
  DocNode* n = NewParagraph(list);
  if (!n) return;
  if (paraFormat < 0) {
    paraFormat = DocxParaFormatIndex(this, nullptr);
    for (DocNode* p = before; p && p->paraFormat < 0; p = list->Prev(p)) p->paraFormat = paraFormat;
  }
  n->paraFormat = before && before->paraFormat >= 0 ? before->paraFormat : paraFormat;
}

void DocxBodyHandler::Break(XmlHandlerContext* c, int rendered) {
  DocNode* p = CurrentParagraph();
  if (!p) return;
  int kind = 0, sub = 0;
  uint16_t code = kCodeLineBreak;
  bool page = false;
  if (rendered) {
    // Where the file's last layout broke the page: kept only at the start of
    // a paragraph that has no break of its own yet.
    bool wanted = !breakSinceText && atParagraphStart && !pageBreakInParagraph && !inTableCell && !inHeaderFooter &&
                  !nestedList && !inNotes;
    breakSinceText = 0;
    if (!wanted) return;
    // Where another program's layout last broke the page is no break of the
    // text: the paragraph only starts on a page of its own in the reader's
    // pages, so that steps keep pace with the file's pages, and the layout
    // still flows the text over them as its own lines fall.
    if (p->CellCount() == 0 && p->owner && p->owner->Last() == p) {
      int16_t format = int16_t(p->paraFormat);
      DocNodeList* old = p->owner;
      old->Unlink(p);
      delete p;
      nodesBefore = old->Count();
      // The paragraph stood at the top of a page there: the space after the
      // one before it is not on that page, its own space before stands.
      autoSpaceInFlow = 0;
      AddPage();
      if (DocNode* n = NewParagraph(CurrentNodeList())) n->paraFormat = format;
    }
    return;
  } else if (InBodyFlow()) {
    const char* type = DocxAttribute(c, "w:type");
    if (XmlIs(type, "page")) {
      pageBreakInParagraph = 1;
      breakSinceText = 1;
      code = kCodeParagraphEnd;
      sub = kTextPageBreak;
      page = true;
    } else if (XmlIs(type, "column")) {
      breakSinceText = 1;
      code = kCodeParagraphEnd;
      sub = kTextColumnBreak;
    }
  }
  DocCell cell = {uint16_t(CellFormat(kind, sub)), code};
  DocCellArrayAppend(p->cells, &cell);
  // In a table cell, a header, a note or a frame the break stays in its
  // paragraph.
  if (!InBodyFlow()) return;
  // The text after the break is still the paragraph's: it keeps its
  // properties (alignment, style, the style's run properties) for its runs
  // and its end. They had been dropped, so the lines after a break fell to
  // the default style, left aligned in the default size.
  keepParagraphProps = 1;
  FinishParagraph(p->owner);
  keepParagraphProps = 0;
  joinedFirst = nullptr;  // the text after the break is a paragraph of its own
  if (page) {
    autoSpaceInFlow = 0;
    AddPage();
  }
  StartParagraphAfterBreak();
}

int DocxBodyHandler::StartElement(XmlHandlerContext* c) {
  switch (c->stateB) {
    case kDocxStateBody:
      BodyChildElement(c);
      break;
    case kDocxStateParagraph:
    case kDocxStateHeaderParagraph:
    case kDocxStateFooterParagraph:
      ParagraphChildElement(c);
      break;
    case kDocxStateRun:
      RunChildElement(c);
      break;
    case kDocxStateDrawing:
      DocxDrawingElement(this, c);
      break;
    case kDocxStateVml:
      DocxVmlElement(this, c);
      break;
    default:
      break;
  }
  if (XmlIs(c->element.name, "w:body")) {
    c->stateB = kDocxStateBody;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
  }
  return 1;
}

void DocxBodyHandler::StartTable(XmlHandlerContext* c) {
  lastParagraphFrame = nullptr;
  auto* t = new DocxTable(this);
  Adopt(t);
  c->handler = t;
  c->stateB = kDocxStateTable;
  c->flags |= XmlFlagWantEnd;
  tableDepth++;
}

void DocxBodyHandler::BodyChildElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (XmlIs(name, "w:p")) {
    // A paragraph after one whose mark was deleted goes on in it.
    if (!joinNextParagraph) NewParagraph(CurrentNodeList());
    joinNextParagraph = 0;
    runProps = 0;
    c->stateB = kDocxStateParagraph;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
    atParagraphStart = 1;
  } else if (XmlIs(name, "w:tbl")) {
    CloseJoinedParagraph();
    StartTable(c);
  } else if (XmlIs(name, "w:sectPr")) {
    // The body's own section was read by the first pass with every other.
    c->flags |= XmlFlagSkip;
  } else if (XmlIs(name, "w:sdtPr") || XmlIs(name, "w:sdtEndPr")) {
    c->flags |= XmlFlagSkip;
  }
}

void DocxBodyHandler::ParagraphChildElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (XmlIs(name, "w:pPr")) {
    auto* r = new DocxParaProps(this);
    Adopt(r);
    c->handler = r;
    c->stateB = kDocxStateParaProps;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:r")) {
    runProps = ParagraphRunProps();
    c->stateB = kDocxStateRun;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:hyperlink")) {
    HyperlinkStart(c);
  } else if (XmlIs(name, "w:bookmarkStart")) {
    DocxBookmarkStart(this, c);
  } else if (XmlIs(name, "w:bookmarkEnd")) {
    DocxBookmarkEnd(this);
  } else if (XmlIs(name, "w:fldSimple")) {
    DocxSimpleFieldStart(this, c);
  } else if (XmlIs(name, "w:del") || XmlIs(name, "w:moveFrom") || XmlIs(name, "w:customXmlDelRangeStart")) {
    // Deleted text is not shown.
    c->flags |= XmlFlagSkip;
  }
  // Simple fields keep the paragraph's state: their runs are read as
  // ordinary runs.
}

void DocxBodyHandler::RunChildElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (XmlIs(name, "w:rPr")) {
    auto* r = new DocxRunProps(this);
    Adopt(r);
    if (const DocxRunProps* style = ParagraphStyleRunProps()) r->CopyFrom(style);
    c->handler = r;
    c->stateB = kDocxStateRunProps;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:t")) {
    if (inTableCell && hasCellShading) ShadedCellRunProps();
    c->handler = this;
    c->stateB = kDocxStateText;
    c->flags |= XmlFlagWantEnd;
    breakSinceText = 0;
    atParagraphStart = 0;
  } else if (XmlIs(name, "w:tab")) {
    DocNode* p = CurrentParagraph();
    if (p) {
      const DocxRunProps* props = partHandler ? partHandler->runPropTable.At(runProps == 0xFFFF ? 0 : runProps) : nullptr;
      DocCell cell = {DocxCharFormatIndex(this, props), kCodeTab};
      DocCellArrayAppend(p->EnsureCells(), &cell);
    }
    breakSinceText = 0;
  } else if (XmlIs(name, "w:br") || XmlIs(name, "w:cr")) {
    Break(c, 0);
  } else if (XmlIs(name, "w:lastRenderedPageBreak")) {
    Break(c, 1);
  } else if (XmlIs(name, "w:instrText")) {
    c->handler = this;
    c->stateB = kDocxStateFieldCode;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:fldChar")) {
    DocxFieldChar(this, c);
  } else if (XmlIs(name, "w:footnoteReference") || XmlIs(name, "w:endnoteReference")) {
    DocxNoteReferenceElement(this, c, XmlIs(name, "w:footnoteReference"));
  } else if (XmlIs(name, "w:footnoteRef") || XmlIs(name, "w:endnoteRef")) {
    DocxNoteMarkElement(this, c, XmlIs(name, "w:footnoteRef"));
  } else if (XmlIs(name, "w:drawing")) {
    c->handler = this;
    c->stateB = kDocxStateDrawing;
  } else if (XmlIs(name, "w:pict") || XmlIs(name, "w:object")) {
    c->handler = this;
    c->stateB = kDocxStateVml;
  } else if (XmlIs(name, "w:delText")) {
    c->flags |= XmlFlagSkip;
  }
}

// A paragraph in a frame: a text frame of the paragraph's size anchored in
// the paragraph before it, whose own node list takes the paragraph's runs.
// Paragraphs framed alike one after the other share one frame, as they
// share one border.
void DocxBodyHandler::FrameParagraph(const DocxParaProps* r) {
  if (!engine || nestedList || inTableCell) return;
  const DocxFrameProps* fp = r->frameProps;
  DocFrame* frame = lastParagraphFrame;
  if (!frame || !DocxFramePropsEqual(&lastFrameProps, fp) || !DocxParaBordersEqual(&lastFrameBorders, &r->borders)) {
    frame = NewParagraphFrame(r);
    if (!frame) return;
  }
  framedParagraph = 1;
  lastParagraphFrame = frame;
  lastFrameProps = *fp;
  lastFrameBorders = r->borders;
  DocNodeList* list = EnsureNodeList(frame);
  if (!list) return;
  DocNode* n = NewParagraph(list);
  if (n) n->paraFormat = paraFormat;
  nestedList = list;
  nodesBefore = 0;
}

DocFrame* DocxBodyHandler::NewParagraphFrame(const DocxParaProps* r) {
  const DocxFrameProps* fp = r->frameProps;
  // A frame without a width is as wide as the column; without a height it
  // starts one line high and grows with its text.
  constexpr int32_t kFirstLine = 240;
  EngineRect rect = {0, 0, fp->width > 0 ? fp->width : columnWidth, fp->height > 0 ? fp->height : kFirstLine};
  // A drop cap and a frame locked to its anchor stay in the line; any
  // other frame is placed by w:x, w:y and its anchors.
  const bool inLine = fp->anchorLock || (fp->dropCap[0] && !XmlIs(fp->dropCap, "none"));
  DocFrame* frame =
      DocxCreateFrame(this, kFrameTextBox, rect, inLine ? 1 : 0, currentPage ? currentPage->pageNumber : 0, 1);
  if (!frame) return nullptr;
  if (fp->width <= 0) frame->flags |= kDocxFrameAutoWidth;
  if (fp->height <= 0) frame->flags |= kDocxFrameAutoHeight;
  // The paragraph node the runs would have gone to is the frame's anchor.
  DocxAnchorFrame(this, frame);
  if (AutoShape* shape = AutoShapeFactory(1, rect.left, rect.top, rect.right, rect.bottom, 0, 0)) {
    // The frame's box: the paragraph's border, else no line of its own.
    shape->line.width = 0;
    shape->line.color = kNoLine;
    DocxApplyParaBorder(&r->borders, frame, shape);
    delete frame->outline;
    frame->outline = shape;
  }
  if (!inLine) DocxPlaceFramedParagraph(this, frame, fp);
  return frame;
}

void DocxBodyHandler::ParagraphProperties(DocxParaProps* r) {
  delete paraProps;
  paraProps = r;
  paragraphRunProps = 0xFFFF;
  if (r->section) {
    sectionFromParagraph = 1;
    sectionBreakPending = 1;
    return;
  }
  // A paragraph whose mark was deleted has no label of its own (nor a place
  // in its list's count): what is left of it joins the next paragraph. A
  // hidden mark is not shown either, and its paragraph joins the next alike:
  // an empty one had stood as a blank line.
  markDeleted = r->markRunProps && (r->markRunProps->deleted || r->markRunProps->effects[DocxRunProps::kVanish]);
  if (r->numbering && !markDeleted) NumberedParagraph(r);
  paraFormat = DocxParaFormatIndex(this, r);
  if (DocNode* p = CurrentParagraph()) p->paraFormat = paraFormat;
  if (r->frameProps && !inHeaderFooter) FrameParagraph(r);
}

int DocxBodyHandler::EndElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (drawing) {
    DocxDrawingEnd(this, c);
    DocxVmlEnd(this, c);
  }
  if (c->stateB == kDocxStateBody && XmlIs(name, "w:body")) {
    CloseJoinedParagraph();
    DocxReadNotes(this);
  }
  if (XmlIs(name, "w:p") && c->stateB == kDocxStateParagraph) {
    ParagraphEnd();
  } else if (XmlIs(name, "w:pPr") && c->stateB == kDocxStateParaProps) {
    auto* r = static_cast<DocxParaProps*>(c->handler);
    Release(r);
    ParagraphProperties(r);
  } else if (XmlIs(name, "w:rPr") && c->stateB == kDocxStateRunProps) {
    auto* r = static_cast<DocxRunProps*>(c->handler);
    Release(r);
    runPropsBeforeStyle = -2;
    if (!r->styleId.Empty()) {
      // A character style names the paragraph's style; the properties in
      // effect before it are kept.
      if (DocNode* p = CurrentParagraph()) p->paraWord = EngineStyleIndex(r->styleId);
      runPropsBeforeStyle = int16_t(runProps == 0xFFFF ? 0 : runProps);
    }
    DocxRecordArray<DocxRunProps>& table = partHandler->runPropTable;
    int32_t found = -1;
    for (int32_t i = 0; i < table.Count() && found < 0; i++)
      if (DocxRunPropsEqual(table.At(i), r)) found = i;
    if (found >= 0) {
      delete r;
    } else if (table.Count() >= 0xFFFF) {
      delete r;  // a full table: the run takes the defaults
      found = 0;
    } else if (table.Add(r)) {  // Add deletes the record when it fails
      found = table.Count() - 1;
    } else {
      found = 0;
    }
    runProps = uint16_t(found);
  } else if (XmlIs(name, "w:t") && c->stateB == kDocxStateText) {
    DocNode* p = CurrentParagraph();
    if (p) {
      if (p->paraFormat < 0 && paraFormat < 0) {
        paraFormat = DocxParaFormatIndex(this, nullptr);
        p->paraFormat = paraFormat;
      }
      // A PAGE field's result is passed over: its cell shows the number.
      if (!pageField) {
        ApplyWaitingLabel(p);
        AppendText(CurrentParagraph(), c->element.text);
      }
    }
  } else if (XmlIs(name, "w:hyperlink")) {
    // A link whose text never came is dropped: its start cell stays alone.
    if (hyperlinkPending && !hyperlinkTarget.Empty() && !hyperlinkDisplay.Empty()) HyperlinkEnd();
    hyperlinkPending = 0;
    hyperlinkTarget.Assign("");
    hyperlinkDisplay.Assign("");
  } else if (XmlIs(name, "w:fldSimple")) {
    DocxSimpleFieldEnd(this);
  } else if (XmlIs(name, "w:instrText") && c->stateB == kDocxStateFieldCode) {
    DocxFieldCode(this, c->element.text);
  } else if (XmlIs(name, "w:tbl") && c->stateB == kDocxStateTable) {
    auto* t = static_cast<DocxTable*>(c->handler);
    Release(t);
    nestedList = nullptr;
    EndTable(t, CurrentNodeList());
    delete t;
  }
  c->stateB = 0;
  return 1;
}

void DocxBodyHandler::EndTable(DocxTable* t, DocNodeList* list) {
  if (tableDepth > 0) tableDepth--;
  if (!t || !list) return;
  // The table's rows count toward the page estimate: each row as high as
  // its tallest cell.
  int64_t height = 0;
  for (int32_t r = 0; r < t->rowCount; r++) {
    DocxTableRow* row = t->RowAt(r);
    int32_t tallest = row->height > 0 ? row->height : 0;
    for (int32_t k = 0; k < row->cellCount; k++)
      if (row->cells[k]->estimatedHeight > tallest && !row->exactHeight) tallest = row->cells[k]->estimatedHeight;
    height += tallest;
  }
  DocxBuildTable(this, t, list);
  nodesBefore = list->Count();
  if (inHeaderFooter) return;
  int64_t h = int64_t(heightSinceBreak) + height;
  heightSinceBreak = h > 0x3FFFFFFF ? 0x3FFFFFFF : int32_t(h);
  PageEstimate();
}

void DocxBodyHandler::SaveParagraphState(DocxParagraphState* s) {
  s->currentFrame = currentFrame;
  s->currentPage = currentPage;
  s->nestedList = nestedList;
  // The paragraph's properties are put aside: a header's paragraphs make
  // and delete their own.
  s->paraProps = paraProps;
  paraProps = nullptr;
  s->nodesBefore = nodesBefore;
  s->heightSinceBreak = heightSinceBreak;
  s->runFontSize = runFontSize;
  s->maxFontSize = maxFontSize;
  s->lineFaceSize = lineFaceSize;
  s->lineFaceThousandths = lineFaceThousandths;
  lineFaceSize = lineFaceThousandths = 0;
  s->paraFormat = paraFormat;
  s->runProps = runProps;
  s->paraMarkFormat = paraMarkFormat;
  s->framedParagraph = framedParagraph;
  s->breakSinceText = breakSinceText;
  s->atParagraphStart = atParagraphStart;
  s->inTableCell = inTableCell;
  s->hasCellShading = hasCellShading;
  s->basicTextOnly = basicTextOnly;
  s->latinFontIsMalgun = latinFontIsMalgun;
  s->eastFontIsMalgun = eastFontIsMalgun;
  s->eastFontIsLatin = eastFontIsLatin;
  s->latinFontsLatin = latinFontsLatin;
  s->hyperlinkPending = hyperlinkPending;
  // A header's paragraphs have labels and fields of their own.
  s->numId = numId;
  s->numLevel = numLevel;
  s->pageField = pageField;
  s->spacingNeighbour = spacingNeighbour;
  spacingNeighbour = DocxSpacingNeighbour();
  s->markDeleted = markDeleted;
  s->joinedFirst = joinedFirst;
  markDeleted = 0;
  joinedFirst = nullptr;
  numId = numLevel = -1;
  pageField = 0;
}

void DocxBodyHandler::RestoreParagraphState(const DocxParagraphState* s) {
  // A paragraph property record a header left belongs to it.
  delete paraProps;
  currentFrame = s->currentFrame;
  currentPage = s->currentPage;
  nestedList = s->nestedList;
  paraProps = s->paraProps;
  nodesBefore = s->nodesBefore;
  heightSinceBreak = s->heightSinceBreak;
  runFontSize = s->runFontSize;
  maxFontSize = s->maxFontSize;
  lineFaceSize = s->lineFaceSize;
  lineFaceThousandths = s->lineFaceThousandths;
  paraFormat = s->paraFormat;
  runProps = s->runProps;
  paraMarkFormat = s->paraMarkFormat;
  framedParagraph = s->framedParagraph;
  breakSinceText = s->breakSinceText;
  atParagraphStart = s->atParagraphStart;
  inTableCell = s->inTableCell;
  hasCellShading = s->hasCellShading;
  basicTextOnly = s->basicTextOnly;
  latinFontIsMalgun = s->latinFontIsMalgun;
  eastFontIsMalgun = s->eastFontIsMalgun;
  eastFontIsLatin = s->eastFontIsLatin;
  latinFontsLatin = s->latinFontsLatin;
  hyperlinkPending = s->hyperlinkPending;
  numId = s->numId;
  numLevel = s->numLevel;
  pageField = s->pageField;
  spacingNeighbour = s->spacingNeighbour;
  markDeleted = s->markDeleted;
  joinedFirst = s->joinedFirst;
}

void DocxBodyHandler::StartCellParagraph(DocxTableCell* cell, XmlHandlerContext* c) {
  DocNodeList* list = cell->content;
  nodesBefore = list->Count();
  NewParagraph(list);
  nestedList = list;
  inTableCell = 1;
  currentCell = cell;
  hasCellShading = cell->shading ? 1 : 0;
  if (cell->shading) cellShading = *cell->shading;
  paragraphRunProps = 0xFFFF;
  runProps = 0;
  atParagraphStart = 1;
  cellHeight = heightSinceBreak;
  savedColumnWidth = columnWidth;
  bool twips = cell->widthUnit[0] == 0 || XmlIs(cell->widthUnit, "dxa");
  if (twips && cell->width > 2 * kCellTextMargins) columnWidth = cell->width - kCellTextMargins;
  c->handler = this;
  c->stateB = kDocxStateParagraph;
  c->flags |= XmlFlagWantEnd;
}

void DocxBodyHandler::CloseParagraph(DocNodeList* list) {
  DocNode* p = list ? list->Last() : nullptr;
  if (!p) return;
  DocCell* last = p->LastCell();
  if (!last || last->code != kCodeParagraphEnd) {
    uint16_t mark = paraMarkFormat == 0xFFFF ? 0 : paraMarkFormat;
    DocCell cell = {mark, kCodeParagraphEnd};
    // An empty paragraph is as high as its mark at the latest run size; a
    // mark whose fonts are both named in Latin letters is as high as its
    // face's line, as a line of Latin text (130 % had made blank lines of
    // Latin documents a fifth taller).
    if (!last && engine) {
      cell.format = DocxCharFormatWithSize(this, mark, runFontSize);
      const CharFormat* face = FormatTableAt(&engine->charFormats, DocxCharFormatWithSize(this, MarkFaceFormat(), runFontSize));
      const bool latinEast = face && (face->eastAsianFont == 0 || (face->fontFlags & kDocxFontEastLatin));
      if (face && latinEast && (face->fontFlags & kDocxFontLatinLatin))
        DocxNoteLineFace(this, face);
      else
        basicTextOnly = 0;
    }
    DocCellArrayAppend(p->EnsureCells(), &cell);
  }
  FinishParagraph(list);
}

uint16_t DocxBodyHandler::MarkFaceFormat() {
  if (paraMarkFormat != 0xFFFF) return paraMarkFormat;
  const DocxRunProps* own = paraProps ? paraProps->markRunProps : nullptr;
  if (own && own->asciiFont[0]) return DocxCharFormatIndex(this, own);
  const uint16_t style = ParagraphRunProps();
  return DocxCharFormatIndex(this, partHandler ? partHandler->runPropTable.At(style) : nullptr);
}

// The run properties of the paragraph's style (the default paragraph style
// for a paragraph that names none), or null.
const DocxRunProps* DocxBodyHandler::ParagraphStyleRunProps() {
  if (!partHandler) return nullptr;
  DocxStyleRecord* s = paraProps ? DocxFindStyleById(partHandler, paraProps->styleId) : nullptr;
  if (!s && (!paraProps || paraProps->styleId.Empty())) s = DocxFindStyleById(partHandler, partHandler->defaultParaStyle);
  return s ? s->runProps : nullptr;
}

// The run properties of a run without its own: the document defaults and
// the paragraph's style, interned once per paragraph.
uint16_t DocxBodyHandler::ParagraphRunProps() {
  if (paragraphRunProps != 0xFFFF) return paragraphRunProps;
  const DocxRunProps* style = ParagraphStyleRunProps();
  bool defaults = partHandler && partHandler->docDefaults && partHandler->docDefaults->runProps;
  if ((!style && !defaults) || !partHandler) return paragraphRunProps = 0;
  auto* r = new DocxRunProps(this);
  if (style) r->CopyFrom(style);
  r->styleId.Assign("");
  DocxRecordArray<DocxRunProps>& table = partHandler->runPropTable;
  int32_t found = -1;
  for (int32_t i = 0; i < table.Count() && found < 0; i++)
    if (DocxRunPropsEqual(table.At(i), r)) found = i;
  if (found >= 0) {
    delete r;
  } else if (table.Count() < 0xFFFF && table.Add(r)) {
    found = table.Count() - 1;
  } else {
    if (table.Count() >= 0xFFFF) delete r;
    found = 0;
  }
  return paragraphRunProps = uint16_t(found);
}

void DocxBodyHandler::EndPartParagraph(DocNodeList* list) {
  DocxEndPageField(this);
  CloseParagraph(list);
  ApplyWaitingLabel(list ? list->Last() : nullptr);
}

void DocxBodyHandler::ApplyWaitingLabel(DocNode* node) {
  if (numId < 0) return;
  int32_t id = numId, level = numLevel;
  numId = numLevel = -1;
  // A paragraph that others joined starts at their text.
  if (joinedFirst && node && joinedFirst->owner == node->owner) node = joinedFirst;
  DocxApplyNumbering(this, id, level, node);
}

// A numbered paragraph takes its level's indents; its label waits for its
// first text.
void DocxBodyHandler::NumberedParagraph(DocxParaProps* r) {
  DocxAbstractNum* a = DocxFindAbstractNumForNum(partHandler, r->numbering->numId);
  DocxNumLevel* level = a ? a->LevelFor(r->numbering->level) : nullptr;
  if (!level) return;
  if (const DocxParaProps* lp = level->paraProps) {
    r->leftIndent = lp->leftIndent;
    r->rightIndent = lp->rightIndent;
    r->firstLineIndent = lp->firstLineIndent;
    r->hangingIndent = lp->hangingIndent;
  }
  numId = r->numbering->numId;
  numLevel = r->numbering->level;
}

void DocxBodyHandler::DeletedMarkParagraphEnd(DocNodeList* list) {
  markDeleted = 0;
  bool empty = true;
  int32_t i = 0;
  for (DocNode* n = list->First(); n && empty; n = list->Next(n), i++)
    if (i >= nodesBefore && n->CellCount() > 0) empty = false;
  if (!empty) {
    // Its cells wait for the next paragraph's, under that one's properties.
    joinNextParagraph = 1;
    if (!joinedFirst) joinedFirst = list->Nth(nodesBefore + 1, &i);
    return;
  }
  // Wholly deleted: no line, no label.
  while (list->Count() > nodesBefore && list->Count() > 0) {
    DocNode* last = list->Last();
    if (!last || last->CellCount() > 0) break;
    DocNodeDelete(last);
  }
  delete paraProps;
  paraProps = nullptr;
  ResetParagraph();
  inTableCell = 0;
}

void DocxBodyHandler::CloseJoinedParagraph() {
  if (!joinNextParagraph) return;
  joinNextParagraph = 0;
  if (DocNodeList* list = CurrentNodeList()) CloseParagraph(list);
  if (!nestedList) PageEstimate();
  ResetParagraph();
}

void DocxBodyHandler::ResetParagraph() {
  markDeleted = 0;
  joinedFirst = nullptr;
  numId = numLevel = -1;
  pageField = 0;
  paragraphRunProps = 0xFFFF;
  pageBreakInParagraph = 0;
  sectionBreakPending = 0;
  runFontSize = 20;
  paraFormat = -1;
  paraMarkFormat = 0xFFFF;
}

void DocxBodyHandler::EndCellParagraph(DocxTableCell* cell) {
  int32_t before = cellHeight;
  // An empty paragraph whose mark is deleted or hidden leaves no line in
  // the cell either, unless it is the cell's only one.
  DocNodeList* list = cell->content;
  bool empty = markDeleted && list && nodesBefore > 0;
  int32_t i = 0;
  for (DocNode* n = list ? list->First() : nullptr; n && empty; n = list->Next(n), i++)
    if (i >= nodesBefore && n->CellCount() > 0) empty = false;
  if (empty) {
    while (list->Count() > nodesBefore && list->Last() && list->Last()->CellCount() == 0) DocNodeDelete(list->Last());
    delete paraProps;
    paraProps = nullptr;
  } else {
    EndPartParagraph(cell->content);
  }
  // A cell's height is its own; the row takes the tallest cell.
  cell->estimatedHeight = SaturatingAdd(cell->estimatedHeight, SaturatingSub(heightSinceBreak, before));
  heightSinceBreak = before;
  columnWidth = savedColumnWidth;
  ResetParagraph();
  inTableCell = 0;
  hasCellShading = 0;
  currentCell = nullptr;
  nestedList = nullptr;
}

void DocxBodyHandler::SectionEnds() {
  DocxRecordArray<DocxSectionProps>& all = partHandler->sections;
  const DocxSectionProps* next = all.At(sectionIndex + 1);
  if (!next) return;
  sectionIndex++;
  autoSpaceInFlow = 0;
  currentSection->Merge(next);
  if (next->titlePage) firstPageOfSection = 1;
  if (next->continuous) {
    // New columns go on below the text of the old ones: the section's text
    // starts a page of its columns that the layout joins to the page
    // before, as a band under the last line there.
    const int32_t bands = currentPage ? currentPage->setup.BandCount() : 0;
    const int32_t columns = bands > 0 ? currentPage->setup.ColumnCount(bands - 1) : 1;
    if (currentPage && DocxColumnCount(currentSection) != columns) {
      AddPage();
      if (currentPage) currentPage->pageFlags |= kPageContinuesSection;
    }
    return;
  }
  // The next section starts on a page of its own: the ended paragraph
  // breaks the page.
  if (DocNode* last = CurrentParagraph()) {
    DocCell cell = {uint16_t(CellFormat(0, kTextPageBreak)), kCodeParagraphEnd};
    DocCellArrayAppend(last->EnsureCells(), &cell);
  }
  firstPageOfSection = 1;
  AddPage();
}

void DocxBodyHandler::ParagraphEnd() {
  DocNodeList* list = CurrentNodeList();
  DocNode* p = list ? list->Last() : nullptr;
  if (!p) return;
  if (markDeleted && !inTableCell && !nestedList && !framedParagraph && !sectionBreakPending && !pageField &&
      !hyperlinkPending) {
    DeletedMarkParagraphEnd(list);
    return;
  }
  DocxEndPageField(this);
  CloseParagraph(list);
  ApplyWaitingLabel(list->Last());
  if (!framedParagraph) lastParagraphFrame = nullptr;
  if (framedParagraph) {
    // The framed paragraph is over: the flow goes on in the frame's page.
    nestedList = nullptr;
    framedParagraph = 0;
    if (DocNodeList* main = CurrentNodeList()) nodesBefore = main->Count();
  }
  if (sectionBreakPending && !nestedList) SectionEnds();
  if (!nestedList) PageEstimate();
  ResetParagraph();
  inTableCell = 0;
}
