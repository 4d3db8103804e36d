#pragma once
// Opens built or corpus packages with the .docx reader installed, and
// reads back the flow's text and cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx/handlers/docx_handlers.h"
#include "ooxml/package/package.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/docx_loader.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "support/doc_tree_builder.h"
#include "support/docx_builder.h"

// The text of a node list; a table's anchor cell gives the table's cells'
// text, row by row.
inline void ListText(DocEngine* e, DocNodeList* list, std::u16string* s);
inline void NodeText(DocEngine* e, DocNode* n, std::u16string* s) {
  for (int32_t i = 0; i < n->CellCount(); i++) {
    DocCell* c = n->CellAt(i);
    DocFrame* f = DocCellKind(c) == kCellAnchor ? DocCellAnchorFrame(c, e) : nullptr;
    DocTable* t = f ? f->Table() : nullptr;
    if (!t) {
      if (DocCellKind(c) != kCellAnchor) *s += char16_t(c->code);
      continue;
    }
    for (int32_t r = 0; r < t->RowCount(); r++)
      for (int32_t k = 0; k < t->RowAt(r)->cells.Size(); k++)
        if (DocTableCell* cell = t->RowAt(r)->CellAt(k))
          if (cell->frame) ListText(e, cell->frame->NodeList(), s);
  }
}
inline void ListText(DocEngine* e, DocNodeList* list, std::u16string* s) {
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n)) NodeText(e, n, s);
}

// The text of the whole flow: each cell's code, paragraph ends as '\n'.
inline std::u16string FlowText(DocEngine* e) {
  std::u16string s;
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow()) NodeText(e, n, &s);
  return s;
}

inline std::vector<DocCell> FlowCells(DocEngine* e) {
  std::vector<DocCell> cells;
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow())
    for (int32_t i = 0; i < n->CellCount(); i++) cells.push_back(*n->CellAt(i));
  return cells;
}

// An engine that opens .docx files through the installed reader.
struct DocxOpen {
  DocxOpen() { DocxInstallReader(); }
  ~DocxOpen() { DocxSetReader(nullptr); }
  int Open(const std::string& path) { return b.engine->Open(path.c_str(), 0); }
  DocEngine* engine() { return b.engine; }
  DocTreeBuilder b{kDocKindDocx};
};

// A loader driven step by step over a package file, for the step tests.
struct DocxSteps {
  explicit DocxSteps(const std::string& path) {
    DocxInstallReader();
    DocEngine* e = b.engine;
    e->ResetPages(1);
    e->ResetState(0);
    e->documentKind = kDocKindDocx;
    package = new OoxmlPackage();
    opened = package->Open(path.c_str());
    loader = new DocxLoader(e, package);
  }
  ~DocxSteps() {
    delete loader;
    delete package;
    DocxSetReader(nullptr);
  }
  DocxBodyHandler* body() const { return static_cast<DocxBodyHandler*>(loader->bodyHandler); }
  DocxPartHandler* parts() const { return static_cast<DocxPartHandler*>(loader->partHandler); }
  DocTreeBuilder b{kDocKindDocx};
  OoxmlPackage* package = nullptr;
  DocxLoader* loader = nullptr;
  int opened = 0;
};

inline std::string Para(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

inline std::string SectPr() {
  return "<w:sectPr w:rsidR=\"00AB\"><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
}
