#include "richtext/engine/doc_engine_open.h"

#include <cstring>

#include "ooxml/package/open_failure.h"
#include "ooxml/package/package.h"
#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/font_catalogue.h"
#include "richtext/engine/docx_loader.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/ops/node_copy.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/state/engine_state.h"

namespace {

// Added to the first page's size for the document's extent.
constexpr int32_t kPageExtentMargin = 80;
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusUnsupported = -3;

DocLoaderFactory g_DocLoaderFactory = nullptr;

struct KindEntry {
  const char* extension;
  int32_t kind;
};

// Compared in order; the HTML tests on the whole path come after ".txt".
constexpr KindEntry kLeadingKinds[] = {{"twp", kDocKindNative}, {"doc", kDocKindDoc}, {"docx", kDocKindDocx},
                                       {"txt", kDocKindText},   {"htm", kDocKindHtml}, {"html", kDocKindHtml}};
constexpr KindEntry kTrailingKinds[] = {{"mht", kDocKindMht}, {"mhtml", kDocKindMht}, {"sms", kDocKindHtml}};
constexpr size_t kLongestExtension = 8;

bool HasLoaderlessKind(int32_t kind) {
  return kind == kDocKindHtml || kind == kDocKindSheet || kind == kDocKindOther || kind == kDocKindMht;
}

bool IsKnownKind(int32_t kind) {
  return HasLoaderlessKind(kind) || kind == kDocKindDoc || kind == kDocKindText || kind == kDocKindDocx;
}

constexpr int32_t kStatusUnreadable = -4;

// The engine keeps the package for as long as the document is open. A file
// that is no package (no zip, no content types, no root relationships) is
// unreadable, a password-protected one encrypted: the open fails with that
// status rather than success. The
// open request's memory image, when it gives one, is read instead of the
// path, as for a .doc.
int OpenPackage(DocEngine* engine, const char* path) {
  delete engine->docxLoader;
  engine->docxLoader = nullptr;
  delete engine->package;
  engine->package = new OoxmlPackage();
  const bool image = g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data;
  if (engine->package && (image ? engine->package->OpenMemory(g_OpenMemoryImage.data, g_OpenMemoryImage.size)
                                : engine->package->Open(path)))
    return 1;
  // A password-protected package is encrypted, anything else unreadable.
  engine->statusCode = engine->package ? OoxmlOpenFailureStatus(engine->package) : kStatusUnreadable;
  delete engine->package;
  engine->package = nullptr;
  return 0;
}

DocSourceLoader* CreateDocxLoader(DocEngine* engine) { return new DocxLoader(engine, engine->package); }

void SetPageSetup(DocPage* page, const PageSize& size, const PageSetup& setup) {
  page->pageSize = size;
  PageSetupCopy(&page->setup, &setup);
  PageSeparatorSetOffset(&page->topSeparator, setup.topMargin);
  PageSeparatorSetOffset(&page->bottomSeparator, setup.bottomMargin);
}

// Column frames when the page has none, numbered from the engine's counter
// in list order.
DocFrame* NumberedColumns(DocEngine* engine, DocPage* page) {
  int32_t serial = engine->frameCounter;
  if (!page->flowFrames->First()) page->CreateColumnFrames();
  engine->frameCounter = serial;
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) f->id = engine->NextFrameId();
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f))
    if (DocFrameIsText(f->kind)) return f;
  return nullptr;
}

// A loader's content went in: the engine takes the reader's status.
void TakeLoad(DocEngine* engine, DocSourceLoader** slot) {
  engine->flags |= kEngineWordLoaded;
  if ((*slot)->status != kStatusOk) {
    engine->statusCode = (*slot)->status;
    (*slot)->status = kStatusOk;
  }
  engine->pageTarget = kInitialPageTarget;
  if (engine->loadAll && !(*slot)->HasMore()) {
    delete *slot;
    *slot = nullptr;
  }
}

}  // namespace

void DocEngineSetDocLoaderFactory(DocLoaderFactory factory) { g_DocLoaderFactory = factory; }

int32_t DocKindFromFileName(const char* path) {
  if (!path) return kDocKindText;
  const char* dot = std::strrchr(path, '.');
  char ext[kLongestExtension + 1] = {};
  bool fits = false;
  if (dot) {
    size_t n = std::strlen(dot + 1);
    fits = n <= kLongestExtension;
    for (size_t i = 0; fits && i < n; i++) {
      char c = dot[1 + i];
      ext[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
  }
  for (const KindEntry& e : kLeadingKinds)
    if (fits && std::strcmp(ext, e.extension) == 0) return e.kind;
  if (std::strstr(path, "http://") || std::strstr(path, "www.")) return kDocKindHtml;
  for (const KindEntry& e : kTrailingKinds)
    if (fits && std::strcmp(ext, e.extension) == 0) return e.kind;
  return kDocKindText;
}

int DocEngine::Open(const char* path, int32_t option) {
  int32_t kind = DocKindFromFileName(path);
  ResetPages(1);
  ResetState(option);
  if (!IsKnownKind(kind)) kind = kDocKindText;
  documentKind = kind;
  StrAssignCString(&sourcePath, path ? path : "");
  if (path && OpenByKind(path, kind)) {
    // Note placement runs only for the footnote references the reader marked.
    DocEngineSetFootnoteCount(this, notes.footnotes.settingsWord);
    // The rows of the tables just read are fitted to their cells' text.
    if (kind == kDocKindSheet || kind == kDocKindDoc || kind == kDocKindDocx) Tables()->RunPass();
    // The view's extent covers the pages the open laid out, each at its
    // origin (page 1's for a page without one).
    view.UpdateCanvasSize();
    return 1;
  }
  openOption = -1;
  return 0;
}

int DocEngine::OpenByKind(const char* path, int32_t kind) {
  selection.state = kSelectionNone;
  switch (kind) {
    case kDocKindDoc: {
      // The engine's initialisation installs the .doc reader's loader; the
      // rich-text library on its own reports a .doc unsupported.
      if (!g_DocLoaderFactory) {
        statusCode = kStatusUnsupported;
        return 0;
      }
      delete docLoader;
      docLoader = g_DocLoaderFactory(this, path);
      if (!docLoader || !docLoader->Load(this, kInitialPageTarget)) return 0;
      TakeLoad(this, &docLoader);
      return 1;
    }
    case kDocKindText: {
      int r = LoadPlainText(path);
      loadAll = 1;
      // A text that did not come in keeps the reason the read left, not the
      // reset's success.
      if (r) statusCode = kStatusOk;
      return r;
    }
    case kDocKindDocx: {
      if (!OpenPackage(this, path)) return 0;
      delete docxLoader;
      docxLoader = CreateDocxLoader(this);
      if (!docxLoader || !docxLoader->Load(this, kInitialPageTarget)) return 0;
      TakeLoad(this, &docxLoader);
      return 1;
    }
    default:
      return 0;  // no loader for this kind
  }
}

void DocEngine::ResetPages(int alsoImporter) {
  (void)alsoImporter;  // the importer is the view, which Reset always resets
  Reset();
  pages->AppendPage();
  readerPages->AppendPage();
  alternateSetups = 0;
  oddSetupChoice = 0;
}

void DocEngine::ResetState(int32_t option) {
  openOption = option;
  pageId = -1;
  workRect = EngineRect{};
  frameCounter = 0;
  flags = 0;
  relayoutPage = 0;
  statusCode = kStatusOk;
  ApplyDefaults();
  loadAll = 0;
  layoutDone = 1;
  restartLayout = 0;
  pageTarget = 0;
}

void DocEngine::ApplyDefaults() {
  DocPage* laidOut = pages->PageAt(1);
  DocPage* oddTemplate = readerPages->PageAt(1);
  if (!laidOut || !oddTemplate) return;
  DocDefaults builtIn;
  const DocDefaults* d = g_DocDefaults ? g_DocDefaults : &builtIn;
  // The text importer starts over, linked to this engine.
  cursor.Reset();
  view.Reset();
  view.Link(this);

  alternateSetups = d->alternateSetups;
  oddSetupChoice = d->oddSetupChoice;
  DocRangeTableCopy(&ranges, &d->sections);
  PageSetup oddSetup, evenSetup;
  PageSetupFromDefaults(&oddSetup, d, oddSetupChoice == 1 ? 1 : 2);
  PageSetupFromDefaults(&evenSetup, d, oddSetupChoice == 1 ? 2 : 1);
  SetPageSetup(laidOut, d->pageSize, oddSetup);
  if (alternateSetups) {
    SetPageSetup(oddTemplate, d->pageSize, oddSetup);
    DocPage* even = readerPages->PageAt(2);
    if (!even) {
      even = new DocPage;
      if (even && !readerPages->Insert(2, even)) {
        delete even;
        even = nullptr;
      }
    }
    if (even) SetPageSetup(even, d->pageSize, evenSetup);
  } else {
    SetPageSetup(oddTemplate, d->pageSize, d->secondPageSetup);
  }

  // Record 0 of each format table is the default that cells of format 0
  // read; nothing refers to any other record yet.
  CharFormatCopy(&charFormats.defaults, &d->charFormat);
  ParaFormatCopy(&paraFormats.defaults, &d->paraFormat);
  if (!StrIsEmpty(&d->fontName)) {
    const uint8_t* record = FontLookup(g_FontCatalogue, StrData(&d->fontName), StrLength(&d->fontName));
    uint16_t index = uint16_t(FontTableAdd(&fonts, record));
    charFormats.defaults.eastAsianFont = index;
    charFormats.defaults.latinFont = index;
  }
  if (charFormats.size > 0 && charFormats.items[0])
    CharFormatCopy(static_cast<CharFormat*>(charFormats.items[0]), &charFormats.defaults);
  if (paraFormats.size > 0 && paraFormats.items[0])
    ParaFormatCopy(static_cast<ParaFormat*>(paraFormats.items[0]), &paraFormats.defaults);

  flags &= ~uint32_t(kEngineCompatFlag | kEngineWideLayout);
  if (d->compatFlag) flags |= kEngineCompatFlag;
  if (d->wideLayoutFlag) flags |= kEngineWideLayout;

  if (DocFrame* text = NumberedColumns(this, laidOut)) DocFrameEnsureFirstNode(this, text, 0);
  for (int32_t p = 1; p <= readerPages->PageCount(); p++) NumberedColumns(this, readerPages->PageAt(p));

  pageExtentWidth = laidOut->pageSize.width + kPageExtentMargin;
  pageExtentHeight = laidOut->pageSize.height + kPageExtentMargin;
}

DocNode* DocEngine::FirstNode() const {
  const DocPageList* list = (flags & kEngineFramesLocal) ? readerPages : pages;
  for (int32_t p = 1; p <= list->PageCount(); p++)
    if (DocNode* n = list->PageAt(p)->FirstNode()) return n;
  return nullptr;
}
