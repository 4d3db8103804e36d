// The .doc loader: where the container comes from (memory image, a copy of
// a small file, the path of a large one), steps that go on without
// reopening, failed opens, and the engine's open through the installed
// loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/loader/doc_loader.h"
#include "doc_fixture.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/io/compound_file.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"
#include "support/doc_tree_builder.h"
#include "support/doc_writer.h"

namespace {

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = ::testing::TempDir() + "/doc_loader_" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

// A document of about size bytes in 25 paragraphs (with their runs) and a
// last one.
std::vector<uint8_t> DocOfSize(size_t size) {
  DocWriter w;
  std::string text;
  const size_t length = size / 25;
  for (int i = 0; i < 25; i++) text += std::string(length - 1, 'w') + "\r";
  text += "last\r";
  w.AddText(text);
  uint32_t from = DocWriter::kTextStart;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\r') continue;
    uint32_t to = DocWriter::kTextStart + uint32_t(i) + 1;
    w.AddParaRun(from, to, 0, {});
    from = to;
  }
  return w.Build();
}

std::u16string FlowText(DocEngine* e) {
  std::u16string s;
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow()) s += DocTreeBuilder::Text(n);
  return s;
}

struct Fresh {
  Fresh() {
    b.engine->ResetPages(1);
    b.engine->ResetState(0);
    b.engine->documentKind = kDocKindDoc;
  }
  DocTreeBuilder b;
};

TEST(DocLoader, ContainerSourceBySize) {
  struct Case {
    size_t size;
    DocLoaderSource source;
  } cases[] = {{100 * 1024, DocLoaderSource::kHeapCopy}, {300 * 1024, DocLoaderSource::kPath}};
  for (const Case& k : cases) {
    std::vector<uint8_t> bytes = DocOfSize(k.size);
    ASSERT_GT(bytes.size(), k.size - 4096);
    std::string path = WriteTemp(std::to_string(k.size) + ".doc", bytes);
    Fresh f;
    DocLoader loader(f.b.engine, path.c_str());
    ASSERT_EQ(loader.Load(f.b.engine, kInitialPageTarget), 1) << k.size;
    EXPECT_EQ(loader.source, k.source) << k.size;
    EXPECT_EQ(loader.fileCopy != nullptr, k.source == DocLoaderSource::kHeapCopy);
    EXPECT_EQ(loader.status, 1);
    std::u16string text = FlowText(f.b.engine);
    EXPECT_EQ(text.substr(0, 4), u"wwww");
    std::remove(path.c_str());
  }
}

TEST(DocLoader, MemoryImageIsUsedAsItIsAndStepsGoOn) {
  std::vector<uint8_t> bytes = DocOfSize(600 * 1024);
  Fresh f;
  g_OpenMemoryImage = {kOpenSourceMemoryImage, bytes.data(), uint32_t(bytes.size())};
  DocLoader loader(f.b.engine, "/nonexistent/never-opened.doc");
  int first = loader.Load(f.b.engine, 1);
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
  ASSERT_EQ(first, 1);
  EXPECT_EQ(loader.source, DocLoaderSource::kMemoryImage);
  EXPECT_EQ(loader.fileCopy, nullptr);
  CompoundFile* storage = loader.storage;
  int32_t pages = f.b.engine->pages->PageCount();
  EXPECT_GT(pages, 3);
  EXPECT_TRUE(loader.HasMore());
  // A later step converts on from where the first stopped, in the same
  // container, until the document is complete.
  for (int i = 0; i < 100 && loader.HasMore(); i++) loader.Load(f.b.engine, kAllPages);
  EXPECT_FALSE(loader.HasMore());
  EXPECT_EQ(loader.storage, storage);
  EXPECT_GT(f.b.engine->pages->PageCount(), pages);
  std::u16string text = FlowText(f.b.engine);
  EXPECT_EQ(text.substr(text.size() - 5), u"last\n");
  // Every node of the flow got its paragraph marks.
  for (DocNode* n = f.b.engine->FirstNode(); n; n = n->NextInFlow()) {
    bool ends = n->LastCell() && n->LastCell()->code == 10;
    EXPECT_TRUE(!ends || (n->flags & kNodeEndsParagraph));
  }
}

TEST(DocLoader, FailedOpensLeaveTheirStatus) {
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t status;
  } cases[] = {
      {std::vector<uint8_t>(5000, 'x'), -4},                      // no compound file
      {[] {
         DocWriter w;
         w.AddText("secret\r");
         w.flags |= 0x0100;  // encrypted
         return w.Build();
       }(),
       -5},
  };
  for (const Case& k : cases) {
    std::string path = WriteTemp("failed.doc", k.bytes);
    Fresh f;
    DocLoader loader(f.b.engine, path.c_str());
    EXPECT_EQ(loader.Load(f.b.engine, kInitialPageTarget), 0);
    EXPECT_EQ(f.b.engine->statusCode, k.status);
    EXPECT_FALSE(loader.HasMore());
    std::remove(path.c_str());
  }
  // A path that cannot be opened at all.
  Fresh f;
  DocLoader loader(f.b.engine, "/nonexistent/missing.doc");
  EXPECT_EQ(loader.Load(f.b.engine, kInitialPageTarget), 0);
  EXPECT_LT(f.b.engine->statusCode, 0);
}

TEST(DocLoader, EngineOpensACorpusDocumentThroughTheInstalledLoader) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__simple-table.doc");
  DocTreeBuilder b;
  DocInstallLoader();
  int opened = b.engine->Open(path.c_str(), 0);
  DocEngineSetDocLoaderFactory(nullptr);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(b.engine->statusCode, 1);
  EXPECT_TRUE(b.engine->loadAll);
  EXPECT_EQ(b.engine->docLoader, nullptr);  // deleted once the document was complete
  EXPECT_NE(FlowText(b.engine).find(u"This text is below the table"), std::u16string::npos);
}

}  // namespace
