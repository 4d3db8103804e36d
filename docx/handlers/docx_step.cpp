// The formatting step: the first copies fonts and styles into the engine
// and starts the parse of the document part; later ones resume it where the
// last one suspended it.
#include <cstring>

#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/walks/part_walks.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/docx_loader.h"
#include "richtext/engine/font_table.h"
#include "richtext/style/style_sheet.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kStatusPartial = 16;
constexpr uint32_t kOptionDocx = 0x10000;

// Six units are compared, the terminating zero among them, so only the exact name matches: "Serif
// Pro" fails at index 5, where a space stands against the zero.
bool IsSerif(const uint16_t* name) {
  static const char kSerif[] = "Serif";
  for (int i = 0; i < 6; i++)
    if (name[i] != uint16_t(uint8_t(kSerif[i]))) return false;
  return true;
}

// A paragraph the parse left open (a cut part) is closed, so that every
// node has a format and the last one ends its paragraph.
void CloseOpenParagraph(DocxBodyHandler* b) {
  b->nestedList = nullptr;
  DocNodeList* list = b->CurrentNodeList();
  DocNode* last = list ? list->Last() : nullptr;
  // A paraFormat of zero or more marks a paragraph already finished; only a negative one is still
  // open.
  if (!last || last->paraFormat >= 0) return;
  DocCell* cell = last->LastCell();
  // The end code 10 is added only when the last cell lacks it, so a paragraph cut just after its
  // end does not get two.
  if (!cell || cell->code != 10) {
    DocCell end = {0, 10};
    DocCellArrayAppend(last->EnsureCells(), &end);
  }
  b->FinishParagraph(list);
}

// Stops at kDocxFontNameUnits, so a name that fills its array needs no terminator.
int32_t NameLength(const uint16_t* name) {
  int32_t n = 0;
  while (n < kDocxFontNameUnits && name[n]) n++;
  return n;
}

}  // namespace

int DocxFontsToEngine(DocxBodyHandler* b) {
  DocxPartHandler* parts = b->partHandler;
  if (!parts || parts->fonts.Count() == 0) return 0;
  // One buffer serves all fonts: only the charset, the family and pitch byte and the name change
  // between them, the other bytes stay zero.
  uint8_t record[kFontRecordSize] = {};
  for (int32_t i = 0; i < parts->fonts.Count(); i++) {
    const DocxFontRecord* f = parts->fonts.At(i);
    if (!f || IsSerif(f->name)) continue;
    record[23] = f->charset;
    record[27] = uint8_t(f->family | f->pitch);
    // Cleared for each font, or a short name would keep the tail of a longer one before it.
    std::memset(record + kFontRecordNameOffset, 0, kFontRecordNameUnits * 2);
    for (int32_t k = 0; k < kFontRecordNameUnits && f->name[k]; k++) {
      // Low byte first: the unit 0x5B8B is stored as 8B 5B. Names longer than the field are cut.
      record[kFontRecordNameOffset + 2 * k] = uint8_t(f->name[k]);
      record[kFontRecordNameOffset + 2 * k + 1] = uint8_t(f->name[k] >> 8);
    }
    b->engine->fonts.Append(record);
  }
  return 1;
}

// Works in two passes, because a style may be based on one that stands later in the part and has
// no engine number yet.
int DocxStylesToEngine(DocxBodyHandler* b) {
  DocxPartHandler* parts = b->partHandler;
  if (!parts || parts->styles.Count() == 0) return 0;
  for (int32_t i = 0; i < parts->styles.Count(); i++) {
    const DocxStyleRecord* s = parts->styles.At(i);
    if (!s || s->name.Empty()) continue;
    DocStyle* style = DocStyleNew();
    if (!style) continue;
    // Taken before the style is added, so numbers start at 1: with three styles in the table the
    // next gets 4. Skipped records use up no number.
    style->styleId = b->engine->styles.Size() + 1;
    StrAssignCString(&style->name, s->name.Data());
    // The engine's defaults go in first, then the record's own properties over them.
    CharFormatCopy(&style->charFormat, &b->engine->charFormats.defaults);
    ParaFormatCopy(&style->paraFormat, &b->engine->paraFormats.defaults);
    if (s->runProps) {
      DocxCharFormatFromRunProps(b, &style->charFormat, s->runProps);
      uint16_t scratch[kDocxFontNameUnits + 1];
      const uint16_t* latin = DocxRunFontName(b, s->runProps, false, scratch);
      // The Latin name is stored before the next call gets the same scratch buffer.
      StrFromUnits(&style->latinFontName, latin, uint32_t(NameLength(latin)));
      const uint16_t* east = DocxRunFontName(b, s->runProps, true, scratch);
      StrFromUnits(&style->eastAsianFontName, east, uint32_t(NameLength(east)));
    }
    if (s->paraProps) DocxParaFormatFromParaProps(b, &style->paraFormat, s->paraProps, 0);
    style->charMask = 0xFFFFFFFFu;
    style->paraMask = 0xFFFFFFFFu;
    b->engine->styles.Add(style);
    DocStyleFree(style);
  }
  // Based-on styles by their engine number.
  for (int32_t i = 0; i < b->engine->styles.Size(); i++) {
    DocStyle* style = b->engine->styles.At(i);
    if (!style) continue;
    DocxStyleRecord* record = nullptr;
    // Matched by name, as engine styles carry no file id; of records sharing a name the first one
    // counts.
    for (int32_t k = 0; k < parts->styles.Count() && !record; k++) {
      DocxStyleRecord* r = parts->styles.At(k);
      if (r && StrEqualsCString(&style->name, r->name.Data())) record = r;
    }
    // The link runs from the file's id to the base record, from its name to the engine style, and
    // so to that style's number.
    DocxStyleRecord* base = record ? DocxFindStyleById(parts, record->basedOn) : nullptr;
    if (!base || base->name.Empty()) continue;
    EngineString baseName;
    StrFromCString(&baseName, base->name.Data());
    if (DocStyle* target = b->engine->styles.FindByName(&baseName)) style->basedOn = target->styleId;
  }
  return 1;
}

int DocxStep(DocxBodyHandler* b, int32_t targetPage) {
  DocEngine* engine = b->engine;
  if (!engine) return 1;
  g_DocEngine = engine;
  b->targetPage = targetPage;
  DocNode* first = engine->FirstNode();
  // The last node before this step's parse; marking at the end starts with the one after it.
  DocNode* before = first ? first->LastInFlow() : nullptr;
  if (b->firstStep) {
    DocxFontsToEngine(b);
    DocxStylesToEngine(b);
    if (engine->pages->PageCount() > 0) engine->pages->RemoveAt(1, 1, 1);
    b->firstPageOfSection = 1;
    // Pages are made with the section they belong to: the first of the
    // part's sections (the defaults for a body without one).
    delete b->currentSection;
    b->currentSection = new DocxSectionProps;
    b->currentSection->CopyFrom(b->partHandler->sections.At(0));
    b->sectionIndex = 0;
    b->AddPage();
    engine->flags |= kOptionDocx;
    // The page that held the earlier nodes may be gone by now, so marking gets no starting node.
    before = nullptr;
    OoxmlParseMainPart(b->package, b);
  } else {
    // Pages count from 1, so the page count is also the last page's index.
    b->currentPage = engine->pages->PageAt(engine->pages->PageCount());
    b->currentFrame = nullptr;
    if (b->suspended) {
      // Cleared before resuming, so that a value set afterwards means the parse has stopped again.
      b->suspended = 0;
      if (b->parseState && !b->savedPartName.Empty()) b->parseState->partName = b->savedPartName.Data();
      XmlResumeParse(b);
    }
  }
  // Setting loadAll below keeps later steps from closing the document a second time.
  if (!b->suspended && !engine->loadAll) {
    // The parse is over: complete, or cut short with what was read.
    if (!b->documentComplete) {
      CloseOpenParagraph(b);
      engine->statusCode = kStatusPartial;
    }
    engine->loadAll = 1;
  }
  DocxArrangePages(b);
  b->firstStep = 0;
  engine->MarkParagraphs(before ? before->NextInFlow() : nullptr);
  return 1;
}

namespace {

XmlElementHandler* NewPartHandler(DocxLoader* loader) {
  auto* p = new DocxPartHandler;
  p->package = loader->package;
  // The part handler gets the address of the loader's first binding slot, the same slot Step later
  // fills with the body handler.
  p->handlerSlot = reinterpret_cast<XmlElementHandler**>(&loader->binding[0]);
  return p;
}

XmlElementHandler* NewBodyHandler(DocxLoader* loader) {
  auto* b = new DocxBodyHandler;
  b->package = loader->package;
  b->engine = loader->engine;
  return b;
}

// Needs both handlers made already, and links them to each other before the parts are read.
int LoadParts(DocxLoader* loader) {
  auto* parts = static_cast<DocxPartHandler*>(loader->partHandler);
  auto* body = static_cast<DocxBodyHandler*>(loader->bodyHandler);
  parts->body = body;
  body->partHandler = parts;
  return DocxLoadParts(parts, loader->package);
}

int Step(DocxLoader* loader, int32_t targetPage) {
  auto* body = static_cast<DocxBodyHandler*>(loader->bodyHandler);
  body->engine = loader->engine;
  loader->binding[0] = body;
  return DocxStep(body, targetPage);
}

// The entries go by position and must keep the order of the fields in DocxReaderHooks.
constexpr DocxReaderHooks kHooks = {NewPartHandler, NewBodyHandler, LoadParts, Step};

}  // namespace

void DocxInstallReader() { DocxSetReader(&kHooks); }
