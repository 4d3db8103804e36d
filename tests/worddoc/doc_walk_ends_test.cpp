// Inputs that once kept the converter walking without end: piece tables
// that start before the text or run out of order. Each ends with a status,
// and in bounded time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/loader/doc_loader.h"
#include "doc_fixture.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"
#include "support/doc_tree_builder.h"
#include "support/doc_writer.h"

namespace {

// Far above what these small files take even under the sanitizers; a walk
// without end never gets here at all.
constexpr auto kBound = std::chrono::seconds(20);
constexpr int kMaxSteps = 200;

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = ::testing::TempDir() + "/doc_walk_" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

struct Outcome {
  int opened;
  int32_t status;
  bool more;  // the loader still had text to convert after kMaxSteps
  std::chrono::steady_clock::duration took;
  std::u16string text;
};

// Loads the file as the engine does, step after step until the document is
// complete.
Outcome Convert(const std::string& path) {
  DocTreeBuilder b;
  b.engine->ResetPages(1);
  b.engine->ResetState(0);
  b.engine->documentKind = kDocKindDoc;
  const auto start = std::chrono::steady_clock::now();
  DocLoader loader(b.engine, path.c_str());
  Outcome o{};
  o.opened = loader.Load(b.engine, kInitialPageTarget);
  for (int i = 0; o.opened && i < kMaxSteps && loader.HasMore(); i++) loader.Load(b.engine, kAllPages);
  o.more = loader.HasMore();
  o.took = std::chrono::steady_clock::now() - start;
  o.status = b.engine->statusCode;
  for (DocNode* n = b.engine->FirstNode(); n; n = n->NextInFlow()) o.text += DocTreeBuilder::Text(n);
  return o;
}

TEST(DocWalkEnds, FuzzedFilesWithNegativePieceStartsFailTheOpen) {
  // Each has pieces that start before the first character; the piece table
  // is refused, so the open fails with the failed-loader status.
  for (const char* name : {"doc-negative-cp-1.doc", "doc-negative-cp-2.doc", "doc-negative-cp-3.doc",
                           "doc-negative-cp-4.doc"}) {
    PL_CORPUS_FILE_OR_SKIP(path, std::string("regress/") + name);
    {
      std::vector<uint8_t> bytes;
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      OpenedDoc doc(bytes);
      EXPECT_FALSE(doc.ok()) << name;
      EXPECT_STREQ(doc.file()->failedLoader, "pieces") << name;
    }
    Outcome o = Convert(path);
    EXPECT_EQ(o.opened, 0) << name;
    EXPECT_FALSE(o.more) << name;
    EXPECT_LT(o.took, kBound) << name;
  }
}

TEST(DocWalkEnds, PiecesOutOfOrderEndTheWalk) {
  // Pieces at CPs 0-6, 6-40, 40-14 (ends before it starts) and 14-21: the
  // positioned paragraph of the last piece ends at CP 21, which lies inside
  // the second piece. Going back there would walk the last pieces again and
  // again; the document ends with what was converted.
  DocWriter w;
  w.AddText("Intro\r");
  w.AddText("Padding\r");
  w.AddText("Back\r");
  w.AddText("Framed\r");
  const uint32_t t = DocWriter::kTextStart;
  w.AddParaRun(t, t + 19, 0, {});
  w.AddParaRun(t + 19, t + 26, 0, {0x23, 0x24, 0x02, 0x2C, 0x44, 0x19, 0x00});  // wrapped, a dropped capital
  w.BuildStreams();
  const size_t cps = size_t(w.FibLong(kFibClx)) + 1 + 4;
  DocWriter::Put32(w.table, cps + 4 * 2, 40);
  DocWriter::Put32(w.table, cps + 4 * 3, 14);
  DocWriter::Put32(w.table, cps + 4 * 4, 21);
  DocWriter::Put32(w.fib, kFibStoryLengths, 60);  // every piece starts in the main text
  std::vector<uint8_t> image = w.Pack();
  {
    OpenedDoc doc(image);
    ASSERT_TRUE(doc.ok());
    ASSERT_EQ(doc.file()->pieceCount, 4);
    EXPECT_EQ(doc.file()->pieceStarts[2], 40);
    EXPECT_EQ(doc.file()->pieceStarts[3], 14);
  }
  const std::string path = WriteTemp("out_of_order.doc", image);
  Outcome o = Convert(path);
  std::remove(path.c_str());
  EXPECT_EQ(o.opened, 1);
  EXPECT_FALSE(o.more);
  EXPECT_EQ(o.status, 32);  // ended short
  EXPECT_LT(o.took, kBound);
  EXPECT_EQ(o.text.substr(0, 6), u"Intro\n");
}

TEST(DocWalkEnds, FuzzedStoryInputsEnd) {
  // Inputs of the stories harness (its first byte, 0, takes the rest as a
  // whole file): their pieces run back to character positions before the
  // text, and the walk that went back there made its node list grow for
  // ever. They are converted as the harness does: to the end, then every
  // text-box entry of both tables.
  for (const char* name : {"fuzz-doc-stories-ring-1", "fuzz-doc-stories-ring-2"}) {
    PL_CORPUS_FILE_OR_SKIP(path, std::string("regress/") + name);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes[0] & 1, 0) << name;
    const std::string file = WriteTemp(name, std::vector<uint8_t>(bytes.begin() + 1, bytes.end()));
    DocTreeBuilder b;
    b.engine->ResetPages(1);
    b.engine->ResetState(0);
    b.engine->documentKind = kDocKindDoc;
    const auto start = std::chrono::steady_clock::now();
    DocLoader loader(b.engine, file.c_str());
    int opened = loader.Load(b.engine, kInitialPageTarget);
    for (int i = 0; opened && i < kMaxSteps && loader.HasMore(); i++) loader.Load(b.engine, kAllPages);
    if (DocConverter* c = loader.converter) {
      DocFrame* box = DocFrameNew(kFrameTextBox);
      box->SetRect(0, 0, 3000, 2000, 0);
      for (uint8_t header = 0; header < 2; header++) {
        c->inHeaderStory = header;
        for (int32_t k = -1; k <= 8; k++) c->BuildTextBoxContent(box, 4 * k);
      }
      DocFrameDelete(box);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << name;
    EXPECT_EQ(opened, 0) << name;
    ASSERT_NE(loader.docFile, nullptr);
    EXPECT_STREQ(loader.docFile->failedLoader, "pieces") << name;
    std::remove(file.c_str());
  }
}

}  // namespace
