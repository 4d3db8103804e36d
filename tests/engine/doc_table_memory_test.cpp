// A .doc table too large for the engine heap: the converter ends the
// document with the pages it converted before the table and status 32,
// gives the heap back what the table took, and leaves nothing of it behind;
// through the whole viewer road the pages before the table are still shown.
// These run on the pooled heap (not the system allocator the doc suite
// uses), since only its budget runs out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/doc_fixture.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/state/engine_state.h"
#include "support/binary_dir.h"
#include "support/doc_tree_builder.h"
#include "support/doc_writer.h"
#include "support/engine_heap_scope.h"
#include "support/shell_output.h"

namespace {

constexpr int kPagesBefore = 3;
constexpr const char* kAfterTable = "after the table";

struct TableShape {
  int rows;
  int cellLength;      // characters of each cell paragraph
  int cellParagraphs;  // paragraphs of the first cell of each row
  bool nestedFirst;    // the first row's first cell holds a table of two cells
};

// Three pages of one paragraph each ("page N text"), the table, and a
// paragraph after it.
std::vector<uint8_t> TableDoc(const TableShape& shape) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  std::string text;
  auto para = [&](const std::string& t, const std::vector<uint8_t>& ops) {
    const uint32_t from = DocWriter::kTextStart + uint32_t(text.size());
    text += t;
    w.AddParaRun(from, DocWriter::kTextStart + uint32_t(text.size()), 0, ops);
  };
  for (int p = 1; p <= kPagesBefore; p++) para("page " + std::to_string(p) + " text\x0c\r", {});
  const std::vector<uint8_t> inTable = {0x16, 0x24, 0x01};
  // A row of two cells, 2000 twips each.
  const std::vector<uint8_t> rowEnd = {0x16, 0x24, 0x01, 0x17, 0x24, 0x01, 0x08, 0xD6, 0x08, 0x00,
                                       0x02, 0x00, 0x00, 0xD0, 0x07, 0xA0, 0x0F};
  const std::vector<uint8_t> inner = {0x16, 0x24, 0x01, 0x49, 0x66, 0x02, 0x00, 0x00, 0x00, 0x4B, 0x24, 0x01};
  const std::vector<uint8_t> innerEnd = {0x16, 0x24, 0x01, 0x49, 0x66, 0x02, 0x00, 0x00, 0x00, 0x4C, 0x24, 0x01,
                                         0x08, 0xD6, 0x08, 0x00, 0x02, 0x00, 0x00, 0xE8, 0x03, 0xD0, 0x07};
  for (int r = 0; r < shape.rows; r++) {
    if (r == 0 && shape.nestedFirst) {
      para("x\r", inner);
      para("y\r", inner);
      para("\r", innerEnd);
    }
    for (int k = 1; k < shape.cellParagraphs; k++) para(std::string(size_t(shape.cellLength), 'p') + "\r", inTable);
    para(std::string(size_t(shape.cellLength), char('a' + r % 26)) + "\x07", inTable);
    para(std::string(size_t(shape.cellLength), char('A' + r % 26)) + "\x07", inTable);
    para("\x07", rowEnd);
  }
  para(std::string(kAfterTable) + "\r", {});
  w.AddText(text);
  return w.Build();
}

// Free bytes of every pool of the engine heap.
int32_t HeapFree() {
  int32_t sum = 0;
  for (int i = -1; i < 8; i++)
    if (MemPool* p = MemPoolGet(i)) sum += PoolFreeBytes(p);
  return sum;
}

std::string PageText(DocPage* page) {
  std::string s;
  for (DocFrameList* list : {page->flowFrames, page->marginFrames})
    for (DocFrame* f = list->First(); f; f = list->Next(f))
      if (DocNodeList* nodes = f->NodeList())
        for (DocNode* n = nodes->First(); n; n = nodes->Next(n))
          for (int32_t i = 0; i < n->CellCount(); i++) s += char(n->CellAt(i)->code);
  return s;
}

TEST(DocTableMemory, TableRunningTheHeapOutEndsTheDocumentWithThePagesSoFar) {
  constexpr int32_t kHeapBudget = 3 << 20;
  // What the pages before the table may take of the heap.
  constexpr int32_t kPagesRoom = 256 << 10;
  struct Case {
    const char* what;
    TableShape shape;
  } cases[] = {
      // The cell's nodes fill every pool: a small request raises.
      {"paragraphs of one cell", {1, 2000, 400, false}},
      // The row records are large requests, refused once their pool is full.
      {"many rows", {400, 10, 1, false}},
      // The same with a table already built into the first cell: its frame
      // stands in the engine's anchored objects and must go with the rows.
      {"many rows after a nested table", {400, 10, 1, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = TableDoc(c.shape);
    EngineHeapScope heap(kHeapBudget);
    MemFree(MemAlloc(8));  // the pools appear at the first request
    const int32_t empty = HeapFree();
    {
      DocTreeBuilder b;
      DocEngine* engine = b.engine;
      engine->ResetPages(1);
      engine->ResetState(0);
      engine->documentKind = kDocKindDoc;
      OpenedDoc doc(bytes);
      ASSERT_TRUE(doc.ok());
      DocConverter* converter = DocConverterInit(engine);
      converter->SetFile(doc.file());
      doc.file()->SetConverter(converter);
      g_PartialDocument = 0;
      g_EngineStatus = 1;
      const int32_t before = HeapFree();
      for (int step = 0; step < 20 && !converter->complete; step++) {
        converter->targetPage = kInitialPageTarget;
        EXPECT_EQ(converter->Step(), 1);
      }
      EXPECT_TRUE(converter->complete);
      EXPECT_TRUE(engine->loadAll);
      EXPECT_EQ(engine->statusCode, 32);
      EXPECT_EQ(g_EngineStatus, 32);
      EXPECT_EQ(g_PartialDocument, 1);
      EXPECT_EQ(g_OutOfMemoryPending, 0) << "the engine would close the document";
      // The pages before the table, and nothing of the table or after it.
      ASSERT_EQ(engine->pages->PageCount(), kPagesBefore + 1);
      for (int p = 1; p <= kPagesBefore; p++)
        EXPECT_NE(PageText(engine->pages->PageAt(p)).find("page " + std::to_string(p) + " text"), std::string::npos)
            << "page " << p;
      std::string all;
      for (int p = 1; p <= engine->pages->PageCount(); p++) all += PageText(engine->pages->PageAt(p));
      EXPECT_EQ(all.find(kAfterTable), std::string::npos);
      EXPECT_EQ(all.find("AAAA"), std::string::npos);
      EXPECT_EQ(engine->anchoredFrames->First(), nullptr);
      EXPECT_EQ(converter->pendingTable, nullptr);
      // The table's collection gave its memory back: the pages can be laid out.
      EXPECT_GT(HeapFree(), before - kPagesRoom);
      DocConverterDestroy(converter);
    }
    EXPECT_EQ(HeapFree(), empty) << "engine heap blocks left behind";
    g_PartialDocument = 0;
    g_EngineStatus = 1;
  }
}

// The viewer's own heap: a cell whose text takes more than all of it.
TEST(DocTableMemory, ViewerShowsThePagesBeforeATableTooLargeForItsHeap) {
  const std::string path = ::testing::TempDir() + "/doc_table_memory.doc";
  const std::vector<uint8_t> bytes = TableDoc({1, 1500, 2500, false});
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  const std::string out = ::testing::TempDir() + "/doc_table_memory_out";
  const std::string shown = ShellOutput("timeout 120 '" + BinaryDir() + "/paperlantern-render' --text --out '" + out + "' '" +
                                  path + "' 2>&1; echo \"exit: $?\"");
  EXPECT_NE(shown.find("status: 32 (shown, cut at the page limit)\nexit: 0\n"), std::string::npos) << shown.substr(0, 2000);
  for (int p = 1; p <= kPagesBefore; p++)
    EXPECT_NE(shown.find("=== page " + std::to_string(p) + " ===\npage " + std::to_string(p) + " text"),
              std::string::npos)
        << shown.substr(0, 2000);
  EXPECT_EQ(shown.find(kAfterTable), std::string::npos);
  std::remove(path.c_str());
  ShellOutput("rm -rf '" + out + "'");
}

}  // namespace
