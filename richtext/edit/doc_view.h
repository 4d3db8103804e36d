#pragma once
// The engine's view of its document. This part holds what text insertion
// needs: the links to the engine and its cursor and the insertion counters;
// the page arrangement (options, zoom, page origins, canvas size) joins it.
#include <cstdint>

class DocCursor;
class DocEngine;
class DocNodeList;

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

  DocEngine* engine = nullptr;
  DocCursor* cursor = nullptr;
  int32_t inserting = 0;
  int32_t insertCount = 0;
  int32_t insertSaved = 0;
};
