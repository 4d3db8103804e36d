// The body handler: paragraphs and runs of the document part into nodes of
// cells, page breaks, and the page estimate that decides where a step stops.
#include <cstring>

#include "docx/handlers/docx_handlers.h"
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
#include "runtime/text/code_pages.h"
#include "runtime/text/engine_string.h"

namespace {

bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

bool HasAttributes(const XmlHandlerContext* c) { return c->element.attributes && c->element.attributes[0]; }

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

// Stand-in: run properties become the engine's default character format
// with the second .docx issue's format conversion.
uint16_t DocxCharFormatIndex(DocxBodyHandler*, const DocxRunProps*) { return 0; }

// Stand-in: paragraph properties become the engine's default paragraph
// format with the second .docx issue's format conversion.
int32_t DocxParaFormatIndex(DocxBodyHandler* b, const DocxParaProps*) {
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  return b->engine->paraFormats.Intern(&pf);
}

int32_t FrameWidth(const DocFrame* f) { return f ? f->rect.right - f->rect.left : 0; }
int32_t FrameHeight(const DocFrame* f) { return f ? f->rect.bottom - f->rect.top : 0; }

// Stand-in: the section's columns come with the second .docx issue; the
// page keeps the columns of its set-up (one column by default).
void DocxPageColumns(DocxBodyHandler* b, DocPage* page) {
  int32_t serial = b->engine->frameCounter;
  if (!page->flowFrames->First()) page->CreateColumnFrames();
  b->engine->frameCounter = serial;
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) f->id = b->engine->NextFrameId();
}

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
  delete paraProps;
  delete bodySection;
  delete defaultSection;
  delete defaults;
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

// Stand-in: the page of the section's set-up comes with the second .docx
// issue; every page is an A4 page of the engine's default set-up.
void DocxBodyHandler::AddPage() {
  if (!engine) return;
  DocPage* p = engine->pages->AppendPage();
  if (!p) return;
  if (!defaults && !g_DocDefaults) defaults = new DocDefaults;
  const DocDefaults* d = g_DocDefaults ? g_DocDefaults : defaults;
  p->pageSize = d->pageSize;
  PageSetupFromDefaults(&p->setup, d, 1);
  PageSeparatorSetOffset(&p->topSeparator, p->setup.topMargin);
  PageSeparatorSetOffset(&p->bottomSeparator, p->setup.bottomMargin);
  DocxPageColumns(this, p);
  currentPage = p;
  currentFrame = nullptr;
  heightSinceBreak = 0;
  pageHeight = 0;
  for (DocFrame* f = p->flowFrames->First(); f; f = p->flowFrames->Next(f)) {
    if (!DocFrameIsText(f->kind)) continue;
    if (!currentFrame) currentFrame = f;
    pageHeight += FrameHeight(f);
  }
  columnWidth = FrameWidth(LastTextFrame(p));
  if (DocNodeList* list = EnsureNodeList(currentFrame)) nodesBefore = list->Count();
  engine->pageExtentWidth = p->pageSize.width + 80;
}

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
  auto* copy = new DocxRunProps;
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

// Closes the link after its first text: the end cell and the note item.
void DocxBodyHandler::HyperlinkEnd() {
  DocNode* p = CurrentParagraph();
  const char* target = hyperlinkTarget.Data();
  if (std::strncmp(target, "word/", 5) == 0) target += 5;
  int32_t kind = std::strstr(target, "http://") ? kLinkHttp : std::strstr(target, "mailto:") ? kLinkMailto : kLinkOther;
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

void DocxBodyHandler::AppendText(DocNode* node, const char* utf8) {
  if (!node || !utf8 || !*utf8) return;
  DocNodeList* list = node->owner;
  const DocxRunProps* props = partHandler ? partHandler->runPropTable.At(runProps == 0xFFFF ? 0 : runProps) : nullptr;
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
  int32_t size = cf ? cf->latinSize : 200;
  if (size > maxFontSize) maxFontSize = size;
  bool upper = props && (props->caps == 1 || props->smallCaps == 1);
  int32_t sum = 0;
  for (int32_t i = 0; i < units && wide[i]; i++) {
    uint16_t u = wide[i];
    if (upper && u >= 'a' && u <= 'z') u = uint16_t(u - 'a' + 'A');
    if (u >= 0x1000) basicTextOnly = 0;
    DocCell cell = {format, u};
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
  int32_t index = paraFormat >= 0 ? paraFormat : DocxParaFormatIndex(this, paraProps);
  const ParaFormat* f = FormatTableAt(&engine->paraFormats, index);
  paraFormat = int16_t(index);
  int32_t size = maxFontSize > 0 ? maxFontSize : 200;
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
  maxFontSize = 0;
  delete paraProps;
  paraProps = nullptr;
  nodesBefore = list->Count();
}

void DocxBodyHandler::PageEstimate() {
  if (pageHeight > 0 && heightSinceBreak >= pageHeight) {
    int32_t add = heightSinceBreak / pageHeight;
    if (add > kMaxPagesAtOnce) add = kMaxPagesAtOnce;
    for (int32_t k = 0; k < add; k++) AddPage();
    heightSinceBreak = 0;
  }
  if (targetPage == kNoTarget || tableDepth > 0 || !engine) return;
  if (int64_t(engine->pages->PageCount()) <= int64_t(targetPage) + 2) return;
  if (!parseState) return;
  currentFrame = nullptr;
  heightSinceBreak = 0;
  // The part name of the parse call does not outlive the call.
  if (parseState->partName && !savedPartName.Equals(parseState->partName)) savedPartName.Assign(parseState->partName);
  if (XmlSuspendParse(this)) suspended = 1;
}

void DocxBodyHandler::StartParagraphAfterBreak() {
  DocNodeList* list = nestedList ? nestedList : CurrentNodeList();
  if (nestedList) list = nestedList;
  DocNode* before = list ? list->Last() : nullptr;
  DocNode* n = NewParagraph(list);
  if (!n) return;
  if (paraFormat < 0) {
    paraFormat = int16_t(DocxParaFormatIndex(this, nullptr));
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
    bool wanted = !breakSinceText && atParagraphStart && !pageBreakInParagraph && !inTableCell;
    breakSinceText = 0;
    if (!wanted) return;
    code = kCodeParagraphEnd;
    sub = kTextColumnBreak;
    page = true;
  } else if (!inTableCell) {
    const char* type = DocxAttribute(c, "w:type");
    if (Is(type, "page")) {
      pageBreakInParagraph = 1;
      breakSinceText = 1;
      code = kCodeParagraphEnd;
      sub = kTextPageBreak;
      page = true;
    } else if (Is(type, "column")) {
      breakSinceText = 1;
      code = kCodeParagraphEnd;
      sub = kTextColumnBreak;
    }
  }
  DocCell cell = {uint16_t(CellFormat(kind, sub)), code};
  DocCellArrayAppend(p->cells, &cell);
  // In a table cell the break stays in the cell's paragraph.
  if (inTableCell) return;
  FinishParagraph(p->owner);
  if (page) AddPage();
  StartParagraphAfterBreak();
}

int DocxBodyHandler::StartElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  // Only the fallback of alternate content is read.
  if (Is(name, "mc:Choice")) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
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
    case kDocxStateCellProps:
      if (Is(name, "w:shd")) {
        DocxCopyBounded(cellShading.pattern, sizeof cellShading.pattern, DocxAttribute(c, "w:val"));
        DocxCopyBounded(cellShading.color, sizeof cellShading.color, DocxAttribute(c, "w:color"));
        DocxCopyBounded(cellShading.fill, sizeof cellShading.fill, DocxAttribute(c, "w:fill"));
        hasCellShading = 1;
      }
      c->flags |= XmlFlagSkip;
      return 1;
    default:
      break;
  }
  if (Is(name, "w:body")) {
    c->stateB = kDocxStateBody;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
  }
  return 1;
}

void DocxBodyHandler::BodyChildElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (Is(name, "w:p")) {
    NewParagraph(CurrentNodeList());
    runProps = 0;
    c->stateB = kDocxStateParagraph;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
    atParagraphStart = 1;
    inTableCell = tableDepth > 0;
  } else if (Is(name, "w:tbl")) {
    // Stand-in: tables are built with the second .docx issue; until then the
    // cells' paragraphs are read as body paragraphs in document order.
    tableDepth++;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
  } else if (Is(name, "w:sectPr")) {
    if (!sectionFromParagraph) {
      c->flags |= XmlFlagSkip;
      return;
    }
    if (!bodySection) bodySection = new DocxSectionProps;
    if (const char* rsid = DocxAttribute(c, "w:rsidR")) bodySection->revisionId.Assign(rsid);
    if (HasAttributes(c)) {
      c->handler = bodySection;
      c->stateB = kDocxStateSection;
      c->flags |= XmlFlagWantEnd;
    }
  } else if (Is(name, "w:tc")) {
    hasCellShading = 0;
    cellShading = {};
  } else if (Is(name, "w:tcPr")) {
    // Only the cell's shading is read here: it turns text on a dark cell white.
    c->handler = this;
    c->stateB = kDocxStateCellProps;
  } else if (Is(name, "w:tblPr") || Is(name, "w:tblGrid") || Is(name, "w:trPr") ||
             Is(name, "w:sdtPr") || Is(name, "w:sdtEndPr")) {
    // Properties that the table stand-in does not read.
    c->flags |= XmlFlagSkip;
  }
}

void DocxBodyHandler::ParagraphChildElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (Is(name, "w:pPr")) {
    auto* r = new DocxParaProps;
    Adopt(r);
    c->handler = r;
    c->stateB = kDocxStateParaProps;
    c->flags |= XmlFlagWantEnd;
  } else if (Is(name, "w:r")) {
    runProps = 0;
    c->stateB = kDocxStateRun;
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
  } else if (Is(name, "w:hyperlink")) {
    HyperlinkStart(c);
  } else if (Is(name, "w:del") || Is(name, "w:moveFrom") || Is(name, "w:customXmlDelRangeStart")) {
    // Deleted text is not shown.
    c->flags |= XmlFlagSkip;
  }
  // Hyperlinks, bookmarks and simple fields keep the paragraph's state: their
  // runs are read as ordinary runs.
}

void DocxBodyHandler::RunChildElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (Is(name, "w:rPr")) {
    auto* r = new DocxRunProps;
    Adopt(r);
    if (paraProps && partHandler)
      if (DocxStyleRecord* s = DocxFindStyleById(partHandler, paraProps->styleId)) r->CopyFrom(s->runProps);
    c->handler = r;
    c->stateB = kDocxStateRunProps;
    c->flags |= XmlFlagWantEnd;
  } else if (Is(name, "w:t")) {
    if (inTableCell && hasCellShading) ShadedCellRunProps();
    c->handler = this;
    c->stateB = kDocxStateText;
    c->flags |= XmlFlagWantEnd;
    breakSinceText = 0;
    atParagraphStart = 0;
  } else if (Is(name, "w:tab")) {
    DocNode* p = CurrentParagraph();
    if (p) {
      DocCell cell = {DocxCharFormatIndex(this, nullptr), kCodeTab};
      DocCellArrayAppend(p->cells, &cell);
    }
    breakSinceText = 0;
  } else if (Is(name, "w:br")) {
    Break(c, 0);
  } else if (Is(name, "w:lastRenderedPageBreak")) {
    Break(c, 1);
  } else if (Is(name, "w:pict") || Is(name, "w:object") || Is(name, "w:drawing") || Is(name, "w:delText") ||
             Is(name, "w:instrText")) {
    // Stand-in: drawings and VML come with the third .docx issue.
    c->flags |= XmlFlagSkip;
  }
}

int DocxBodyHandler::EndElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (c->stateB == kDocxStateBody && Is(name, "w:body")) {
    // Stand-in: the notes parts are read with the third .docx issue.
    documentComplete = 1;
  }
  if (Is(name, "w:p") && c->stateB == kDocxStateParagraph) {
    ParagraphEnd();
  } else if (Is(name, "w:pPr") && c->stateB == kDocxStateParaProps) {
    auto* r = static_cast<DocxParaProps*>(c->handler);
    Release(r);
    if (r->section) {
      sectionFromParagraph = 1;
      if (r->section->titlePage) firstPageOfSection = 1;
      sectionBreakPending = 1;
      delete paraProps;
      paraProps = r;
    } else {
      delete paraProps;
      paraProps = r;
      paraFormat = int16_t(DocxParaFormatIndex(this, r));
      if (DocNode* p = CurrentParagraph()) p->paraFormat = paraFormat;
    }
  } else if (Is(name, "w:rPr") && c->stateB == kDocxStateRunProps) {
    auto* r = static_cast<DocxRunProps*>(c->handler);
    Release(r);
    if (r->size > 0) runFontSize = r->size;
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
  } else if (Is(name, "w:t") && c->stateB == kDocxStateText) {
    DocNode* p = CurrentParagraph();
    if (p) {
      if (p->paraFormat < 0 && paraFormat < 0) {
        paraFormat = int16_t(DocxParaFormatIndex(this, nullptr));
        p->paraFormat = paraFormat;
      }
      AppendText(p, c->element.text);
      if (hyperlinkPending && !hyperlinkTarget.Empty()) HyperlinkEnd();
    }
  } else if (Is(name, "w:hyperlink")) {
    // A link whose text never came ends with its element: it must not turn
    // the text of later runs into link text.
    hyperlinkPending = 0;
    hyperlinkTarget.Assign("");
    hyperlinkDisplay.Assign("");
  } else if (Is(name, "w:tbl") && c->stateB != kDocxStateText) {
    if (tableDepth > 0) tableDepth--;
  } else if (Is(name, "w:sectPr") && c->stateB == kDocxStateSection) {
    // Stand-in: applying a section to its pages comes with the second
    // .docx issue.
  }
  c->stateB = 0;
  return 1;
}

void DocxBodyHandler::ParagraphEnd() {
  DocNodeList* list = CurrentNodeList();
  DocNode* p = list ? list->Last() : nullptr;
  if (!p) return;
  DocCell* last = p->LastCell();
  if (!last || last->code != kCodeParagraphEnd) {
    DocCell cell = {uint16_t(paraMarkFormat == 0xFFFF ? 0 : paraMarkFormat), kCodeParagraphEnd};
    if (!last) cell.format = DocxCharFormatIndex(this, nullptr);
    DocCellArrayAppend(p->cells, &cell);
  }
  FinishParagraph(p->owner);
  if (!nestedList) PageEstimate();
  // Stand-in: list labels (third .docx issue) and the application of a
  // paragraph's section (second .docx issue) are not made here.
  pageBreakInParagraph = 0;
  sectionBreakPending = 0;
  runFontSize = 20;
  paraFormat = -1;
  paraMarkFormat = 0xFFFF;
  inTableCell = 0;
}
