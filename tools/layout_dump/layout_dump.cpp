// layout-dump FILE: reads a plain text in code page 949, inserts it on the
// default page (A4, one column) as the text loader does, lays it out and
// prints one line per line box: page, column, base line, height, depth, the
// first cell's x and the text ('~' for a line feed, '?' beyond ASCII). The
// last line is "pages: N lines: L unplaced: U status: S".
#include <cstdio>

#include "richtext/edit/doc_view.h"
#include "support/corpus_text.h"
#include "support/engine_heap_scope.h"
#include "support/layout_fixture.h"

namespace {

constexpr int32_t kHeapBytes = 256 << 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layout-dump FILE\n");
    return 2;
  }
  EngineHeapScope heap(kHeapBytes);
  Cp949RegisterAcpCodec();
  CorpusText text;
  if (!ReadCorpusText(argv[1], &text)) {
    std::fprintf(stderr, "layout-dump: cannot open %s\n", argv[1]);
    return 2;
  }
  LayoutMetricsScope metrics;
  DocTreeBuilder b;
  DocPage* page = b.engine->pages->AppendPage();
  DocFrame* column = page->CreateColumnFrames();
  DocTreeBuilder::AddText(column, u"\n");
  b.engine->view.InsertText(reinterpret_cast<const uint16_t*>(text.units.data()), int32_t(text.units.size()));
  DocEngineLayoutFrom(b.engine, page->FirstNode(), nullptr, 0, 0);
  std::string dump = DumpLineBoxes(b.engine);
  std::fputs(dump.c_str(), stdout);
  int32_t lines = 0;
  for (char c : dump) lines += c == '\n';
  std::printf("pages: %d lines: %d unplaced: %d status: %d\n", b.engine->pages->PageCount(), lines,
              b.engine->unplacedNodes, b.engine->statusCode);
  return 0;
}
