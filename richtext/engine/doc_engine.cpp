/*
 * Builds, empties and tears down the model that a document is loaded into, and looks up page
 * numbers and font indexes in it. The constructor leaves both page lists empty. Opening a document
 * runs Reset through ResetPages, which then appends one page to each list, and ApplyDefaults needs
 * those pages to fill in setups and formats.
 */
#include "richtext/engine/doc_engine.h"

#include <initializer_list>

#include "ooxml/package/package.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/ops/run_faces.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"

DocEngine* g_DocEngine = nullptr;

DocEngine::DocEngine() {
  DocRangeTableInit(&ranges);
  charFormats.InitTable();
  paraFormats.InitTable();
  styles.InitSheet();
  lists.InitTable();
  pictures.InitStore();
  fonts.InitTable();
  noteItems.InitList();
  NotesBlockInit(&notes);
  anchoredFrames = new DocFrameList;
  anchoredFrames->owner = this;
  anchoredFrames->ownerKind = kListOwnerEngine;
  pageShapes = new DocFrameList;
  pageShapes->owner = this;
  pageShapes->ownerKind = kListOwnerEngine;
  pages = DocPageListNewEmpty(this);
  readerPages = DocPageListNewEmpty(this);
  spareElement = new DrawElementBase;
  DocViewInit(&view);
  DocCursorInit(&cursor, &view);
  view.Link(this);
  StrEmpty(&sourcePath);
  tables.Init();
}

DocEngine::~DocEngine() {
  // Another engine may have become current since, so the global is cleared only when it still
  // points here.
  if (g_DocEngine == this) g_DocEngine = nullptr;
  // The loaders go before the package, because the .docx loader is built on a pointer to it.
  delete docLoader;
  delete docxLoader;
  delete runFaces;
  delete package;
  StrRelease(&sourcePath);
  DocCursorDestroy(&cursor);
  DocViewDestroy(&view);
  // Everything goes: pages need not take themselves out of other frames.
  pages->engine = nullptr;
  readerPages->engine = nullptr;
  pages->Dispose(1);
  readerPages->Dispose(1);
  delete anchoredFrames;
  delete pageShapes;
  delete spareElement;
  NotesBlockDestroy(&notes);
  noteItems.DestroyList();
  pictures.DestroyStore();
  fonts.DestroyTable();
  lists.DestroyTable();
  styles.DestroySheet();
  paraFormats.DestroyTable();
  charFormats.DestroyTable();
  DocRangeTableFree(&ranges);
}

// Loaders, package, source path and loadAll are left as they were; Open sets the path and loadAll
// afterwards.
void DocEngine::Reset() {
  for (DocPageList* list : {pages, readerPages}) {
    list->engine = nullptr;
    list->DestroyList();
    list->InitList(this);
  }
  anchoredFrames->Clear();
  pageShapes->Clear();
  pictures.ClearStore();
  fonts.Reset();
  if (runFaces) runFaces->Clear();
  noteItems.Reset();
  notes.Reset();
  notes.bookmarks->Clear();
  lists.Reset();
  styles.Reset();
  ParaFormatInitDefault(&paraFormats.defaults);
  paraFormats.Reset();
  charFormats.Reset();
  DocRangeTableReset(&ranges);
  // NextFrameId increments first, so the next frame gets id 1.
  frameCounter = 0;
  tables.Reset();
  flags = 0;
  statusCode = 0;
  layoutSteps = pageTarget = noteLimit = unplacedNodes = 0;
  footnotesOn = footnoteNumbering = 0;
  notesRedoPage = notesRedoRounds = movedNote = movedNoteFrom = 0;
  settledPages = 0;
  spareElement->Clear();
  spareValue = kSpareElementValue;
  cursor.Reset();
  view.Reset();
  view.Link(this);
  selection = DocSelection();
  marked = DocPosition();
}

int32_t DocEngine::DisplayPageNumber(int32_t n) const {
  // This test precedes the range check: with 5 pages, 6 comes back as 6 under the flag and as 0
  // without it.
  if (flags & kEngineFramesLocal) return n;
  if (n <= 0 || n > pages->PageCount()) return 0;
  // The page-number ranges are the section records.
  return DocRangePageNumber(&ranges, n, pages->PageCount());
}

uint16_t DocEngine::FontIndexForName(const EngineString* name) {
  if (fontLookup) return fontLookup(this, name);
  int32_t i = name && name->header ? fonts.FontIndexByName(StrData(name), StrLength(name)) : -1;
  // A missing name (-1) and record 0 both give 0, so callers cannot tell them apart.
  return i > 0 ? uint16_t(i) : 0;
}
