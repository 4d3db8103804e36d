#pragma once
// The engine's view of its document: the links to the engine and its
// cursor and the insertion counters, and the arrangement of the laid-out
// pages on one canvas (options, zoom, page origins, canvas size; built in
// richtext/arrange/).
#include <cstdint>

#include "runtime/base/geometry.h"
#include "runtime/containers/byte_buffer.h"

class DocCursor;
class DocEngine;
class DocFrame;
class DocNode;
class DocNodeList;
class DocPageList;
struct DocPage;

constexpr int32_t kInsertNodeCells = 100;     // cells of one inserted node at most
constexpr int32_t kInsertMergeLimit = 199;    // a longer cursor node is split, not grown

class DocView {
 public:
  virtual ~DocView() = default;

  // Sets the engine and links the view and the engine's cursor both ways.
  void Link(DocEngine* toEngine);
  // Inserts count UTF-16 units at the cursor: nodes of at most 100 cells,
  // each line feed ending its node, carriage returns dropped. 1 when text
  // went in.
  int InsertText(const uint16_t* text, int32_t count);
  // Moves the nodes of list (emptied) to the cursor; 1 when it inserted.
  int InsertNodes(DocNodeList* list);

  // Page arrangement.
  // Options, zoom and canvas back to their defaults, one page origin, the
  // engine and cursor links cleared.
  void Reset();
  // One option of an option word by number (a bit or a 4-bit field).
  static uint32_t Option(uint32_t options, int32_t number);
  // The list whose pages the canvas shows, and its page 1.
  DocPageList* ShownPages() const;
  DocPage* FirstPage() const;
  // One origin per page of pages, computed from fromPage on.
  void ArrangePages(const DocPageList* pages, int32_t fromPage);
  void UpdateCanvasSize();
  // The origin of page p (1-based), or null.
  EnginePoint* PageOrigin(int32_t p) const;
  int32_t OriginCount() const;
  // Moves a table frame and its rows on page; 0 for another frame.
  int MoveTable(DocPage* page, DocFrame* frame, int32_t dx, int32_t dy);

  // Notes: the reference or text of a footnote (type 1, 2) or endnote (4, 8)
  // with that value; the number of a footnote on its page.
  int FindNoteRef(int32_t type, int32_t value, DocNode** nodeOut, int32_t* indexOut) const;
  int32_t FootnoteNumberOnPage(int32_t value) const;

  DocEngine* engine = nullptr;
  DocCursor* cursor = nullptr;
  int32_t inserting = 0;
  int32_t insertCount = 0;
  int32_t insertSaved = 0;
  int32_t metricA = 0;  // the layout resolutions
  int32_t metricB = 0;
  uint32_t options = 0;
  int32_t zoom = 0;     // percent
  int32_t viewFlagA = 1;
  int32_t viewFlagB = 1;
  int32_t canvasWidth = 0;   // twips
  int32_t canvasHeight = 0;
  int32_t spareWords[2] = {0, 0};
  DynArray pageOrigins;  // EnginePoint per laid-out page, page 1 first

 private:
  // attributesTaken: the nodes already carry the cursor node's attributes.
  int InsertNodeList(DocNodeList* list, bool attributesTaken);
};

// Default options and one origin, then Reset; DocViewDestroy frees the origins.
void DocViewInit(DocView* view);
void DocViewDestroy(DocView* view);
// Deletes count origins from the 1-based first on, closing the gap.
void PointListRemove(DynArray* list, int32_t first, int32_t count);
void PointListClear(DynArray* list);
