#pragma once
// Layout for tests: the program-wide layout metrics made for the test and
// freed after it, a builder's engine, and readers of what the layout left:
// the lines of a page (line boxes per page as text) and checks that every
// node is placed inside its frame.
#include <cstdio>
#include <string>

#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/layout_driver.h"
#include "support/doc_tree_builder.h"

class LayoutMetricsScope {
 public:
  LayoutMetricsScope() : previous_(g_LayoutMetrics) {
    metrics_ = new LayoutMetrics;
    LayoutMetricsInit(metrics_);
    g_LayoutMetrics = metrics_;
  }
  ~LayoutMetricsScope() {
    g_LayoutMetrics = previous_;
    delete metrics_;
  }
  LayoutMetricsScope(const LayoutMetricsScope&) = delete;
  LayoutMetricsScope& operator=(const LayoutMetricsScope&) = delete;

 private:
  LayoutMetrics* metrics_;
  LayoutMetrics* previous_;
};

// One line per node of the laid-out pages: "page P col C base B h H d D x0..xN |text|".
inline std::string DumpLineBoxes(const DocEngine* engine) {
  std::string out;
  char buf[160];
  for (int32_t p = 1; p <= engine->pages->PageCount(); p++) {
    DocPage* page = engine->pages->PageAt(p);
    int32_t c = 0;
    for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f), c++) {
      DocNodeList* list = f->NodeList();
      for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n)) {
        int32_t x0 = n->cellX.Size() >= 4 ? reinterpret_cast<int32_t*>(n->cellX.Data())[0] : -1;
        std::snprintf(buf, sizeof buf, "page %d col %d base %d h %d d %d x %d |", p, c, n->baseLine, n->textHeight,
                      n->extraDepth, x0);
        out += buf;
        for (int32_t i = 0; i < n->CellCount(); i++) {
          uint16_t code = n->CellAt(i)->code;
          out += code == '\n' ? '~' : (code < 128 ? char(code) : '?');
        }
        out += "|\n";
      }
    }
  }
  return out;
}
