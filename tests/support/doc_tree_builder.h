#pragma once
// Builds document trees for tests: an engine made current, pages with their
// column frames, footnote areas and headers, text nodes from strings (one
// node per line), tables of cell frames, and the text of nodes read back.
//
//   DocTreeBuilder b;                      // g_DocEngine = b.engine
//   DocPage* p = b.AddPage(2);             // two columns
//   b.AddText(b.Column(p, 0), u"one\ntwo");
//   std::u16string s = DocTreeBuilder::Text(b.Column(p, 0)->FirstNode());
#include <string>
#include <vector>

#include "richtext/engine/doc_engine.h"
#include "richtext/list/doc_list.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

class DocTreeBuilder {
 public:
  explicit DocTreeBuilder(int32_t documentKind = 0) : previous_(g_DocEngine) {
    g_DocEngine = nullptr;
    engine = new DocEngine;
    engine->documentKind = documentKind;
    g_DocEngine = engine;
  }
  ~DocTreeBuilder() {
    delete engine;
    g_DocEngine = previous_;
  }
  DocTreeBuilder(const DocTreeBuilder&) = delete;
  DocTreeBuilder& operator=(const DocTreeBuilder&) = delete;

  // A page at the end of the engine's page list with its columns.
  DocPage* AddPage(int columns = 1) {
    DocPage* page = engine->pages->AppendPage();
    for (int i = 0; i < columns; i++) {
      DocFrame* column = DocFrameNew(kFrameColumn);
      RectSet(&column->rect, 1701 + i * 4000, 1134, 1701 + (i + 1) * 4000 - 200, 15988);
      page->flowFrames->Append(column);
      column->SetPage(page, 0);
    }
    return page;
  }
  static DocFrame* Column(DocPage* page, int i) {
    DocFrame* f = page->flowFrames->First();
    while (f && i-- > 0) f = page->flowFrames->Next(f);
    return f;
  }
  // A text frame of a kind (18 footnote area, 19 header, 20 footer) among the page's margin frames.
  static DocFrame* AddMarginFrame(DocPage* page, uint8_t kind) {
    DocFrame* f = DocFrameNew(kind);
    page->marginFrames->Append(f);
    f->SetPage(page, 0);
    return f;
  }

  // One node per line of text ('\n' ends a node and is kept as its last
  // cell); every cell gets the format index.
  static std::vector<DocNode*> AddText(DocFrame* frame, const std::u16string& text, uint16_t format = 0) {
    std::vector<DocNode*> nodes;
    DocNodeList* list = frame->NodeList();
    DocNode* node = nullptr;
    for (char16_t ch : text) {
      if (!node) {
        node = new DocNode;
        node->EnsureCells();
        list->Append(node);
        nodes.push_back(node);
      }
      DocCell cell = {format, uint16_t(ch)};
      DocCellArrayAppend(node->cells, &cell);
      if (ch == u'\n') node = nullptr;
    }
    return nodes;
  }
  // A one-level bullet list (level kind 127) appended to the engine's lists.
  static DocList* AddBulletList(DocEngine* engine) {
    DocList* list = DocListNew();
    list->listFlags = 1;
    list->levelCount = 1;
    DocListLevel* level = DocListLevelNew();
    level->kind = 127;
    list->SetLevel(0, level);
    engine->lists.Append(list);
    return list;
  }
  // A table frame of rows x columns cells.
  static DocFrame* MakeTable(int rows, int columns) {
    DocFrame* f = DocFrameNew(kFrameTable);
    for (int r = 0; r < rows; r++) {
      DocTableRow* row = f->Table()->AppendRow();
      for (int c = 0; c < columns; c++) row->AppendCell();
    }
    return f;
  }
  // An object cell anchoring frame (put in the engine's anchored list).
  static DocCell ObjectCell(DocEngine* engine, DocFrame* frame) {
    DocCell object = {0, 0};
    DocCellAnchor(&object, engine, frame);
    DocCellSetKind(&object, kCellAnchor, 0);
    return object;
  }
  // A node of its own at the end of frame's text holding frame's object
  // cell and a line feed.
  static DocNode* AddObjectLine(DocEngine* engine, DocFrame* frame, DocFrame* object) {
    DocNode* holder = new DocNode;
    holder->EnsureCells();
    frame->NodeList()->Append(holder);
    DocCell cell = ObjectCell(engine, object);
    DocCellArrayAppend(holder->cells, &cell);
    DocCell end = {0, u'\n'};
    DocCellArrayAppend(holder->cells, &end);
    return holder;
  }
  static DocFrame* CellFrame(DocFrame* table, int row, int column) {
    return table->Table()->RowAt(row)->CellAt(column)->frame;
  }

  static std::u16string Text(const DocNode* node) {
    std::u16string s;
    for (int32_t i = 0; node && i < node->CellCount(); i++) s += char16_t(node->CellAt(i)->code);
    return s;
  }
  // The text of the nodes from node on in reading order, nodes joined with '|'.
  static std::u16string FlowText(const DocNode* node) {
    std::u16string s;
    for (const DocNode* n = node; n; n = n->NextInFlow()) {
      if (!s.empty()) s += u'|';
      s += Text(n);
    }
    return s;
  }

  DocEngine* engine;

 private:
  DocEngine* previous_;
};
