// The part handler: the supporting parts and the first pass over the
// document part.
#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_section_scan.h"
#include "docx/props/docx_table_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "docx/handlers/docx_states.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/base/numbers.h"
#include "runtime/text/code_pages.h"

namespace {

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// A header whose distance reaches the body's margin (or a footer whose
// distance reaches the bottom margin) still gets one line of room.
constexpr int32_t kMinHeaderFooterHeight = 240;

}  // namespace

DocxPartHandler::DocxPartHandler() {
  // Index 0 of the run properties is the default record.
  runPropTable.Add(new DocxRunProps);
}

DocxPartHandler::~DocxPartHandler() {
  XmlEndParse(this);
  delete finalSection;
  delete docDefaults;
  delete theme;
  delete settings;
}

int DocxPartHandler::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  switch (c->stateB) {
    case kDocxStateFonts:
      FontElement(c);
      return 1;
    case kDocxStateStyles:
      StyleElement(c);
      return 1;
    case kDocxStateNumbering:
      DocxNumberingElement(this, c);
      return 1;
    case kDocxStateBody:
    case kDocxStateFirstPassParaProps:
    case kDocxStateFirstPassTable:
      FirstPassElement(c);
      return 1;
    case kDocxStateHeader:
      HeaderFooterContent(c, kDocxStateHeaderParagraph);
      return 1;
    case kDocxStateFooter:
      HeaderFooterContent(c, kDocxStateFooterParagraph);
      return 1;
    case kDocxStateNotes:
      DocxNotesContent(this, c);
      return 1;
    default:
      break;
  }
  if (XmlIs(name, "w:fonts")) {
    c->stateB = kDocxStateFonts;
  } else if (XmlIs(name, "w:styles")) {
    c->stateB = kDocxStateStyles;
  } else if (XmlIs(name, "w:numbering")) {
    c->stateB = kDocxStateNumbering;
  } else if (XmlIs(name, "a:theme")) {
    // The theme object reads its colour, font and format schemes.
    DmlThemeHolder holder{package, theme};
    DmlThemeBeginElement(&holder, c);
    theme = holder.theme;
  } else if (XmlIs(name, "w:settings")) {
    delete settings;
    settings = new DocxSettings;
    c->handler = settings;
  } else if (XmlIs(name, "w:document")) {
    c->stateB = kDocxStateBody;
  } else if (XmlIs(name, "w:hdr")) {
    HeaderFooterRoot(c, kFrameHeader);
  } else if (XmlIs(name, "w:ftr")) {
    HeaderFooterRoot(c, kFrameFooter);
  } else if (XmlIs(name, "w:footnotes") || XmlIs(name, "w:endnotes")) {
    DocxNotesRoot(this, c, XmlIs(name, "w:footnotes"));
  } else {
    // Other roots are not the reader's.
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// A header or footer part's root: a frame of its page between the page
// edge and the body's margin receives its paragraphs.
void DocxPartHandler::HeaderFooterRoot(XmlHandlerContext* c, uint8_t kind) {
  DocxBodyHandler* b = body;
  DocPage* page = b ? (b->headerPage ? b->headerPage : b->currentPage) : nullptr;
  if (!page || !b->engine) {
    c->flags |= XmlFlagSkip;
    return;
  }
  savedFrame = b->currentFrame;
  const PageSetup& s = page->setup;
  const DocxSectionProps* sp = b->currentSection;
  // A distance stands in its half of the page: past that a header would
  // sit below its own footer and push the body off the page, and a
  // negative one would put it above the page.
  const int32_t half = page->pageSize.height / 2;
  auto onPage = [half](int32_t distance) { return distance < 0 ? 0 : distance > half ? half : distance; };
  int32_t headerDistance = onPage(sp ? sp->headerDistance : 851), footerDistance = onPage(sp ? sp->footerDistance : 992);
  EngineRect r;
  r.left = Abs(s.leftMargin);
  r.right = SaturatingSub(page->pageSize.width, Abs(s.rightMargin));
  if (kind == kFrameHeader) {
    r.top = headerDistance;
    r.bottom = Abs(s.topMargin);
    if (r.bottom <= r.top) r.bottom = SaturatingAdd(r.top, kMinHeaderFooterHeight);
  } else {
    // The footer's text ends its footer distance above the page's edge.
    r.bottom = SaturatingSub(page->pageSize.height, footerDistance);
    r.top = SaturatingSub(page->pageSize.height, Abs(s.bottomMargin));
    if (r.top >= r.bottom) r.top = SaturatingSub(r.bottom, kMinHeaderFooterHeight);
  }
  DocPage* keep = b->currentPage;
  b->currentPage = page;
  DocFrame* f = DocxCreateFrame(b, kind, r, 0, page->pageNumber, 1);
  b->currentPage = keep;
  if (!f || !page->marginFrames->Append(f)) {
    delete f;
    c->flags |= XmlFlagSkip;
    return;
  }
  f->SetPage(page, kSetPageAll);
  if (kind == kFrameHeader)
    PageSeparatorSetOffset(&page->topSeparator, r.top);
  else
    PageSeparatorSetOffset(&page->bottomSeparator, r.bottom);
  b->currentFrame = f;
  b->nestedList = nullptr;
  if (DocNodeList* list = b->CurrentNodeList()) b->nodesBefore = list->Count();
  c->stateB = kind == kFrameHeader ? kDocxStateHeader : kDocxStateFooter;
  c->flags |= XmlFlagWantEnd;
}

void DocxPartHandler::HeaderFooterContent(XmlHandlerContext* c, uint32_t paragraphState) {
  DocxBodyHandler* b = body;
  const char* name = c->element.name;
  if (!b) return;
  if (XmlIs(name, "w:p")) {
    DocNodeList* list = b->CurrentNodeList();
    if (list) b->nodesBefore = list->Count();
    b->NewParagraph(list);
    b->runProps = 0;
    b->paragraphRunProps = 0xFFFF;
    b->atParagraphStart = 1;
    c->handler = b;
    c->stateB = paragraphState;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:tbl")) {
    b->StartTable(c);
  } else if (XmlIs(name, "w:sdtPr") || XmlIs(name, "w:sdtEndPr")) {
    c->flags |= XmlFlagSkip;
  }
}

int DocxPartHandler::EndElement(XmlHandlerContext* c) {
  DocxBodyHandler* b = body;
  const char* name = c->element.name;
  if (!b) return 1;
  if (c->stateB == kDocxStateHeader || c->stateB == kDocxStateFooter) {
    b->currentFrame = savedFrame;
    savedFrame = nullptr;
    return 1;
  }
  if (c->stateB == kDocxStateNotes) {
    DocxNotesEnd(this, c);
    return 1;
  }
  if (XmlIs(name, "w:p") && (c->stateB == kDocxStateHeaderParagraph || c->stateB == kDocxStateFooterParagraph ||
                          c->stateB == kDocxStateParagraph)) {
    b->EndPartParagraph(b->CurrentNodeList());
    b->ResetParagraph();
  } else if (XmlIs(name, "w:tbl") && c->stateB == kDocxStateTable) {
    auto* t = static_cast<DocxTable*>(c->handler);
    b->Release(t);
    b->nestedList = nullptr;
    b->EndTable(t, b->CurrentNodeList());
    delete t;
  }
  return 1;
}

int DocxParseHeaderFooterPart(DocxPartHandler* parts, const char* id, uint8_t kind) {
  if (!parts || !parts->package || !id) return 0;
  // The part is parsed whole into memory, so that it can be read while the
  // document part's parse waits in one of its callbacks.
  return kind == kFrameHeader ? DocxParseHeaderById(parts->package, parts, id)
                              : DocxParseFooterById(parts->package, parts, id);
}

void DocxPartHandler::FontElement(XmlHandlerContext* c) {
  if (!XmlIs(c->element.name, "w:font")) return;
  DocxFontRecord* f = fonts.Add(new DocxFontRecord);
  if (!f) {
    c->flags |= XmlFlagSkip;
    return;
  }
  DocxFontName(DocxAttribute(c, "w:name"), f->name);
  c->handler = f;
  c->stateB = kDocxStateFont;
}

void DocxPartHandler::StyleElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  DocxStyleRecord* s = nullptr;
  if (XmlIs(name, "w:docDefaults")) {
    delete docDefaults;
    s = docDefaults = new DocxStyleRecord;
  } else if (XmlIs(name, "w:style")) {
    s = styles.Add(new DocxStyleRecord);
  } else {
    return;
  }
  if (!s) {
    c->flags |= XmlFlagSkip;
    return;
  }
  if (const char* t = DocxAttribute(c, "w:type")) s->type.Assign(t);
  if (const char* id = DocxAttribute(c, "w:styleId")) s->styleId.Assign(id);
  s->partHandler = this;
  // Paragraphs that name no style take the default paragraph style.
  if (s != docDefaults && s->type.Equals("paragraph") && DocxBoolean(DocxAttribute(c, "w:default"), 0) &&
      defaultParaStyle.Empty())
    defaultParaStyle = s->styleId;
  c->handler = s;
  c->stateB = kDocxStateStyle;
}

// Every w:sectPr of the part is kept in order: those of paragraphs (in
// their w:pPr) and the body's own, which is also the final section. The
// footnote references are noted in reading order, table cells included.
void DocxPartHandler::FirstPassElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  bool inParaProps = c->stateB == kDocxStateFirstPassParaProps;
  if (XmlIs(name, "w:footnoteReference")) {
    const char* id = DocxAttribute(c, "w:id");
    footnoteRefIds.Add(id ? DocxDecimal(id) : -1);
    c->flags |= XmlFlagSkip;
  } else if (XmlIs(name, "w:del") || XmlIs(name, "w:moveFrom") || XmlIs(name, "w:sdtPr") || XmlIs(name, "w:rPr") ||
             XmlIs(name, "w:drawing") || XmlIs(name, "w:pict") || XmlIs(name, "w:object")) {
    // Deleted text is not read by the body either.
    c->flags |= XmlFlagSkip;
  } else if (c->stateB == kDocxStateFirstPassTable) {
    // Sections are not taken from inside tables.
  } else if (XmlIs(name, "w:sectPr")) {
    DocxSectionProps* s = sections.Add(new DocxSectionProps);
    if (!s) {
      c->flags |= XmlFlagSkip;
      return;
    }
    if (const char* rsid = DocxAttribute(c, "w:rsidR")) s->revisionId.Assign(rsid);
    if (!inParaProps) {
      delete finalSection;
      finalSection = new DocxSectionProps;
    }
    // Children are read with or without attributes on the element: a
    // bare w:sectPr still gives its page size and margins.
    c->handler = s;
    c->stateB = kDocxStateSection;
  } else if (inParaProps) {
    c->flags |= XmlFlagSkip;
  } else if (XmlIs(name, "w:pPr")) {
    c->stateB = kDocxStateFirstPassParaProps;
  } else if (XmlIs(name, "w:tbl")) {
    c->stateB = kDocxStateFirstPassTable;
  }
}

namespace {

// The first pass over the part's head and its one section, or none, when
// the scan finds that this is all the pass would read
// (docx_section_scan.h); 0 when the whole part is to be parsed, with
// nothing of the excerpt left behind.
int FirstPassByScan(DocxPartHandler* parts, OoxmlPackage* package) {
  DocxSectionScan scan;
  if (!DocxScanSections(package, &scan)) return 0;
  if (!scan.excerpt) return 1;
  OoxText name = OoxmlMainPartName(package);
  XmlParseOutcome outcome;
  int r = XmlParseBlock(scan.excerpt, scan.length, name.Data(), XmlParseRoot{parts, 0, 0}, 0, &outcome);
  if (r && outcome.finished && parts->finalSection && parts->sections.Count() == 1) return 1;
  parts->sections.Clear();
  delete parts->finalSection;
  parts->finalSection = nullptr;
  return 0;
}

}  // namespace

int DocxLoadParts(DocxPartHandler* parts, OoxmlPackage* package) {
  if (!parts || !package) return 0;
  parts->package = package;
  XmlElementHandler* previous = parts->handlerSlot ? *parts->handlerSlot : nullptr;
  if (parts->handlerSlot) *parts->handlerSlot = parts;
  // Every supporting part is optional: a package without one loads with the
  // defaults.
  DocxParseFontTable(package, parts);
  DocxParseStyles(package, parts);
  DocxParseNumbering(package, parts);
  DocxParseTheme(package, parts);
  DocxParseSettings(package, parts);
  // The settings' colour-scheme mapping replaces the theme's, entry by
  // entry.
  if (parts->theme && parts->theme->scheme && parts->settings)
    for (int32_t i = 0; i < 12; i++) parts->theme->scheme->map.entries[i] = parts->settings->colourMap.entries[i];
  int r = FirstPassByScan(parts, package) || OoxmlParseMainPart(package, parts);
  XmlEndParse(parts);
  // The body's own section is the final one.
  if (parts->finalSection && parts->sections.Count() > 0)
    parts->finalSection->CopyFrom(parts->sections.At(parts->sections.Count() - 1));
  if (parts->handlerSlot) *parts->handlerSlot = previous;
  return r ? 1 : 0;
}

DocxStyleRecord* DocxFindStyleByName(DocxPartHandler* parts, const char* name) {
  if (!parts || !name) return nullptr;
  for (int32_t i = 0; i < parts->styles.Count(); i++) {
    DocxStyleRecord* s = parts->styles.At(i);
    if (s && s->name.Equals(name)) return s;
  }
  return nullptr;
}

DocxStyleRecord* DocxFindStyleById(DocxPartHandler* parts, const OoxText& id) {
  if (!parts || id.Empty()) return nullptr;
  for (int32_t i = 0; i < parts->styles.Count(); i++) {
    DocxStyleRecord* s = parts->styles.At(i);
    if (s && s->styleId.Equals(id)) return s;
  }
  return nullptr;
}
