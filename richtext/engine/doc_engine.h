#pragma once
// The document engine's model state: the page-number ranges, the interned
// format tables, styles, lists and pictures, the anchored-frame list and the
// page list, the frame and table counters, flags and the document kind.
// One engine is current at a time (g_DocEngine): cells read their formats
// through it.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/edit/doc_cursor.h"
#include "richtext/edit/doc_selection.h"
#include "richtext/edit/doc_view.h"
#include "richtext/engine/font_table.h"
#include "richtext/format/format_table.h"
#include "richtext/list/doc_list.h"
#include "richtext/notes/note_items.h"
#include "richtext/notes/note_settings.h"
#include "richtext/pagenum/doc_range.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/style/style_sheet.h"
#include "richtext/table/table_tracker.h"
#include "runtime/text/engine_string.h"

class DocFrameList;
class DocNode;
class DocPageList;
struct DocPage;
class DocFrame;
class DocSourceLoader;
class RunFaces;
struct OoxmlPackage;

constexpr int32_t kDocKindDocx = 15;
constexpr int32_t kSpareElementValue = 30;

// Engine flag bits read by the tree.
enum : uint32_t {
  kEngineFramesLocal = 0x2,  // page numbers are the pages themselves; header sources unused
  kEngineWrapBits = 0x30,    // wrap bits that table and cell frames take
  kEngineCompatFlag = 0x4,   // from the defaults' second flag byte
  kEngineWideLayout = 0x800000,  // from the defaults' first flag byte
  kEngineWordLoaded = 0x20400000,  // a Word source loader delivered content
};

class DocEngine : public EngineHeapObject {
 public:
  DocEngine();
  virtual ~DocEngine();

  // Empties the model for a new document (the kind is kept).
  void Reset();

  // Opening and loading (doc_engine_open.cpp). path is UTF-8.
  // 1 when the document opened; a failure leaves openOption -1 and the
  // reason in statusCode.
  int Open(const char* path, int32_t option);
  int OpenByKind(const char* path, int32_t kind);
  // The file read whole as CP949 text into the tree; 1 when it was read.
  int LoadPlainText(const char* path);
  // Both page lists emptied to one new page each and the model cleared.
  void ResetPages(int alsoImporter);
  void ResetState(int32_t option);
  void ApplyDefaults();
  // The first node of the flow, or null.
  DocNode* FirstNode() const;
  // Content up to target pages from the source loader, and layout on from
  // where the flow ended; the loader's result (0 when there is none).
  int LoadMorePages(int32_t target);
  void LayoutAllFrames();
  void LayoutFrame(DocPage* page, DocFrame* frame);
  void LayoutTextFrame(DocPage* page, DocFrame* frame);
  void LayoutGroupFrame(DocPage* page, DocFrame* frame);
  void LayoutUntilLaidOut(DocNode* node, DocNode* stopNode);
  void ProcessPageRange(int32_t first, int32_t last);
  void PreparePage(int32_t n);
  void FollowAnchors(DocPage* page);
  void MarkParagraphs(DocNode* fromNode);

  // The next frame id (the first frame gets 1).
  int32_t NextFrameId() { return ++frameCounter; }
  // The next table id (the first after a reset is 0).
  int32_t NextTableId() { return tables.NewTableId(); }
  // The table tracker, with the view recorded for its pass.
  TableTracker* Tables() {
    tables.view = &view;
    return &tables;
  }
  // The font table index for a font name: through the installed lookup,
  // else the font table's (0 when the name is not there).
  uint16_t FontIndexForName(const EngineString* name);
  // The number shown on laid-out page n; 0 for none.
  int32_t DisplayPageNumber(int32_t n) const;

  DocRangeTable ranges;  // the section records, copied from the defaults at open
  CharFormatTable charFormats;
  ParaFormatTable paraFormats;
  StyleSheet styles;
  DocListTable lists;
  PictureStore pictures;
  DocFontTable fonts;
  NoteItemList noteItems;
  // Footnote and endnote settings; footnotes.settingsWord counts the
  // footnote references a reader marked.
  NotesBlock notes;
  DocFrameList* anchoredFrames = nullptr;
  DocFrameList* pageShapes = nullptr;  // shapes anchored to the page (background), owned
  DocPageList* pages = nullptr;        // the laid-out pages
  DocPageList* readerPages = nullptr;  // the pages the reader builds; shown under kEngineFramesLocal
  // pages is the laid-out list; readerPages is the template list (the odd
  // page's, and the even page's with alternateSetups), shown under
  // kEngineFramesLocal.
  uint8_t oddSetupChoice = 0;  // 1: first page and odd template take the first setup
  int32_t pageExtentWidth = 0;   // the first page's size plus 80 twips each
  int32_t pageExtentHeight = 0;
  int32_t pageId = -1;           // handed to every page-model page drawn
  EngineRect workRect = {};
  int32_t relayoutPage = 0;      // 0, or the first page whose layout must be redone
  uint8_t loadAll = 0;           // the whole document is (to be) loaded
  uint8_t layoutDone = 1;        // no page remains to be laid out
  uint8_t restartLayout = 0;     // the whole flow must be laid out again
  int32_t openOption = 0;        // the open's option; -1 after a failed open
  EngineString sourcePath = {};  // the document path (UTF-8 bytes as units)
  DocSourceLoader* docLoader = nullptr;   // owned
  DocSourceLoader* docxLoader = nullptr;  // owned
  RunFaces* runFaces = nullptr;           // the faces that measure runs, owned; made on first use
  OoxmlPackage* package = nullptr;        // the open .docx package, owned; the loader reads it
  int32_t frameCounter = 0;
  uint32_t flags = 0;
  int32_t documentKind = 0;  // DocKindFromFileName
  int32_t statusCode = 0;    // 1 after success, else a status word value
  int32_t noteAreaAdjust = 0;  // added to a footnote area's top
  // The padding (left, top, right, bottom, twips) new table cells get.
  int32_t cellPadding[4] = {0, 0, 0, 0};
  // Layout: steps taken, the page layout must reach (0 none), the last note
  // number being placed, the footnote switches, and the nodes left unplaced.
  int32_t layoutSteps = 0;
  int32_t pageTarget = 0;
  int32_t noteLimit = 0;
  uint8_t footnotesOn = 0;
  uint8_t footnoteNumbering = 0;
  // Odd and even pages have their own setups (template pages 1 and 2).
  uint8_t alternateSetups = 0;
  int32_t unplacedNodes = 0;
  // The first page whose notes must be placed again (0 none), the rounds of
  // layout that page marks already gave, and the last note moved on to a
  // later page with the page it left.
  int32_t notesRedoPage = 0;
  int32_t notesRedoRounds = 0;
  int32_t movedNote = 0;
  int32_t movedNoteFrom = 0;
  // Pages 1 to settledPages are laid out for good (page_release.h): no
  // relayout goes back to them.
  int32_t settledPages = 0;
  DrawElementBase* spareElement = nullptr;
  int32_t spareValue = kSpareElementValue;
  // Called after each loading step's layout (LoadMorePages), when set: the
  // converted-document cache takes settled pages out of the tree there.
  void (*afterLoadStep)(DocEngine* engine) = nullptr;
  // A lookup of a name's font index that replaces the font table's.
  uint16_t (*fontLookup)(DocEngine* engine, const EngineString* name) = nullptr;
  // The insertion point and the view; the selection and the marked position
  // that node operations keep on their characters.
  DocView view;
  DocCursor cursor;
  DocSelection selection;
  DocPosition marked;
  TableTracker tables;
};

// The current engine; null when no document engine exists.
extern DocEngine* g_DocEngine;

inline bool DocEngineIsDocx(const DocEngine* engine) { return engine && engine->documentKind == kDocKindDocx; }
