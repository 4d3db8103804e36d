// The converter front ends: kept documents, their release, the progress they
// report and the statuses of failing readers, through the event interface
// with fake readers behind the reader seam, and the PDF front end on files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/convert/converter_road.h"
#include "engine/convert/pdf_converter.h"
#include "engine/convert/presentation_front_end.h"
#include "engine/convert/workbook_front_end.h"
#include "engine/view/view_controller.h"
#include "fake_readers.h"
#include "graphics/bitmap/pixel.h"
#include "road_harness.h"
#include "runtime/state/engine_state.h"
#include "support/cfb_builder.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"

namespace {

class FrontEndRoad : public EngineRoad {
 protected:
  FakeReadersScope fakes_;
};

TEST_F(FrontEndRoad, LaterPagesReuseTheKeptWorkbookAndTheCloseReleasesIt) {
  Open("/nonexistent/book.xls");
  ASSERT_EQ(OpenOutcome(), 0);
  const SeenFrame* first = nullptr;
  for (const SeenFrame& f : g_RoadLog.frames)
    if (f.code == kEvOpen) first = &f;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->At(first->width / 2, first->height / 2), PixelFromPacked(0x0000FF));
  EXPECT_EQ(g_FakeReaders.opens, 1);
  int32_t shownAfterOpen = g_LoadProgress.shown;
  EXPECT_GE(shownAfterOpen, 1);

  int builds = g_FakeReaders.builds;
  Plain(kEvNextPage);
  Plain(kEvPreviousPage);
  Plain(kEvGoToPage, 0, 5);
  EXPECT_EQ(GetEngineObject()->currentPage, 5u);
  EXPECT_EQ(g_FakeReaders.opens, 1);  // no second open
  EXPECT_EQ(g_FakeReaders.made, 1);
  EXPECT_GE(g_LoadProgress.shown, shownAfterOpen);  // no progress reset
  // Page 1 and its neighbour came from the cache; 5 and its neighbours were converted.
  EXPECT_GT(g_FakeReaders.builds, builds);
  EXPECT_TRUE(PageTableHolds(GetEngineObject(), 1));
  EXPECT_TRUE(PageTableHolds(GetEngineObject(), 5));

  Plain(kEvClose);
  EXPECT_EQ(g_FakeReaders.destroyed, g_FakeReaders.made);
}

TEST_F(FrontEndRoad, AVisitedPageComesFromTheCacheWithItsStoredStatus) {
  Open("/nonexistent/deck.pptx");
  ASSERT_EQ(OpenOutcome(), 0);
  Plain(kEvNextPage);
  int builds = g_FakeReaders.builds;
  Plain(kEvFirstPage);
  EXPECT_EQ(GetEngineObject()->currentPage, 1u);
  EXPECT_EQ(g_FakeReaders.builds, builds);  // page 1 was not converted again
  EXPECT_EQ(g_EngineStatus, 1);
  Plain(kEvClose);
  EXPECT_EQ(g_FakeReaders.destroyed, 1);
}

TEST_F(FrontEndRoad, AFailingOpenReportsTheReadersStatusAndKeepsNothing) {
  g_FakeReaders.failOpen = true;
  g_FakeReaders.failStatus = -2;
  Open("/nonexistent/book.xlsx");
  EXPECT_EQ(OpenOutcome(), -2);
  EXPECT_EQ(g_FakeReaders.destroyed, g_FakeReaders.made);
}

// A reader that fails without naming why (its status still the success
// word, or 0) leaves the open unreadable, never 0.
TEST_F(FrontEndRoad, AnOpenThatFailsWithoutAReasonIsUnreadable) {
  for (int32_t quiet : {1, 0}) {
    for (const char* path : {"/nonexistent/book.xlsx", "/nonexistent/deck.pptx", "/nonexistent/deck.ppt"}) {
      g_FakeReaders.failOpen = true;
      g_FakeReaders.failStatus = quiet;
      Open(path);
      EXPECT_EQ(OpenOutcome(), -4) << path << " " << quiet;
      Plain(kEvClose);
    }
  }
}

class FrontEndRules : public ::testing::Test {
 protected:
  void SetUp() override { g_EngineStatus = 1; }
  void TearDown() override {
    WorkbookFrontEndFree();
    PackageFrontEndFree();
  }
  static ConvertRequest Request() { return ConvertRequest{nullptr, nullptr, nullptr, 0, "", 1, nullptr}; }
  // Converts page n into a fresh request, frees what it made: the result.
  template <typename Convert>
  static int Page(Convert convert, int32_t n) {
    ConvertRequest r = Request();
    int ok = convert("/nonexistent/doc", n, &r);
    delete r.page;
    delete r.document;
    return ok;
  }
  EngineHeapScope heap_;
  FakeReadersScope fakes_;
};

TEST_F(FrontEndRules, ASheetThatFailsToLoadKeepsTheBinaryWorkbookButDropsThePackage) {
  g_FakeReaders.failLoadSheetAt = 2;
  ASSERT_EQ(Page(ConvertXlsPage, 1), 1);
  EXPECT_EQ(Page(ConvertXlsPage, 2), 0);
  EXPECT_EQ(g_EngineStatus, -2);
  EXPECT_EQ(Page(ConvertXlsPage, 3), 1);
  EXPECT_EQ(g_FakeReaders.opens, 1);
  WorkbookFrontEndFree();
  EXPECT_EQ(g_FakeReaders.destroyed, 1);

  g_FakeReaders = FakeReaderLog{};
  g_FakeReaders.failLoadSheetAt = 2;
  ASSERT_EQ(Page(ConvertXlsxPage, 1), 1);
  EXPECT_EQ(Page(ConvertXlsxPage, 2), 0);
  EXPECT_EQ(g_FakeReaders.destroyed, 1);
  EXPECT_EQ(Page(ConvertXlsxPage, 3), 1);
  EXPECT_EQ(g_FakeReaders.opens, 2);  // the package was opened again
  // A document of the other format never reuses the kept workbook.
  EXPECT_EQ(Page(ConvertXlsPage, 1), 1);
  EXPECT_EQ(g_FakeReaders.opens, 3);
}

TEST_F(FrontEndRules, BadArgumentsFailWithStatusZero) {
  ConvertRequest r = Request();
  for (auto convert : {ConvertXlsPage, ConvertXlsxPage, ConvertPptPage, ConvertPptxPage, ConvertPdfPage}) {
    g_EngineStatus = 1;
    EXPECT_EQ(convert("/nonexistent/doc", 0, &r), 0);
    EXPECT_EQ(g_EngineStatus, 0);
    g_EngineStatus = 1;
    EXPECT_EQ(convert(nullptr, 1, &r), 0);
    EXPECT_EQ(convert("/nonexistent/doc", 1, nullptr), 0);
  }
  EXPECT_EQ(g_FakeReaders.made, 0);
}

TEST_F(FrontEndRules, TheFirstSlideDrivesProgressAndLaterSlidesReopenOnlyTheFile) {
  g_LoadProgress = ProgressCounters{0, 0};
  ASSERT_EQ(Page(ConvertPptPage, 1), 1);
  EXPECT_EQ(g_LoadProgress.done, 100);
  EXPECT_GE(g_LoadProgress.shown, 80);
  ASSERT_EQ(Page(ConvertPptPage, 4), 1);
  EXPECT_EQ(g_FakeReaders.lastBuilt, 4);
  EXPECT_EQ(g_FakeReaders.opens, 1);
  EXPECT_EQ(g_FakeReaders.fileHandles, 1);
  EXPECT_EQ(g_FakeReaders.slideLists, 1);
  EXPECT_EQ(Page(ConvertPptPage, 11), 0);  // beyond the deck
}

TEST_F(FrontEndRules, APresentationWhoseOpenFailedIsNeverUsedAsOpen) {
  g_FakeReaders.failOpen = true;
  g_FakeReaders.failStatus = -4;
  EXPECT_EQ(Page(ConvertPptPage, 1), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  g_EngineStatus = 1;
  EXPECT_EQ(Page(ConvertPptPage, 2), 0);
  EXPECT_EQ(g_EngineStatus, -4);
  EXPECT_EQ(g_FakeReaders.opens, 1);
  EXPECT_EQ(g_FakeReaders.fileHandles, 0);  // no page of it was rendered
}

TEST_F(FrontEndRules, APackageWhoseSlidesFailIsDroppedAndOpenedAgain) {
  g_FakeReaders.failOpen = true;
  g_FakeReaders.failStatus = -2;
  EXPECT_EQ(Page(ConvertPptxPage, 1), 0);
  EXPECT_EQ(g_EngineStatus, -2);
  EXPECT_EQ(g_FakeReaders.destroyed, 1);
  g_FakeReaders.failOpen = false;
  g_EngineStatus = 1;
  EXPECT_EQ(Page(ConvertPptxPage, 1), 1);
  EXPECT_EQ(g_FakeReaders.opens, 2);
}

// The readers of this build: a .docx, .xlsx or .pptx package and a .ppt
// presentation open through their readers, a file that is no package or
// compound file at all is unreadable; an .xls workbook opens.
class BuildReaders : public EngineRoad {};

TEST_F(BuildReaders, AnXlsWorkbookOpens) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/calamine__tests__biff5-rich-text-string.xls");
  Open(path);
  EXPECT_EQ(OpenOutcome(), 0);  // opened
  Plain(kEvClose);
}

TEST_F(BuildReaders, PackagesAndPresentationsOpenThroughTheirReaders) {
  const char* names[] = {"book.xlsx", "deck.ppt", "deck.pptx", "letter.docx",
                         "docx/poi__document__headerFooter.docx", "xlsx/poi__spreadsheet__Themes.xlsx"};
  for (const char* name : names) {
    std::string path = CorpusPath(name);
    bool present = CorpusPathExists(path);
    if (!present) path = Scratch(name);
    Open(path);
    EXPECT_EQ(OpenOutcome(), present ? 0 : -4) << name;
    Plain(kEvClose);
  }
}

// A password-protected .docx, .xlsx or .pptx is a compound file around the
// encrypted zip: each kind is refused as encrypted by the package layer's
// one rule, and a compound file without that stream stays unreadable.
TEST_F(BuildReaders, APasswordProtectedPackageIsEncryptedWhateverItsKind) {
  for (const char* stream : {"EncryptedPackage", "WordDocument"}) {
    CfbBuilder b;
    b.AddStream("EncryptionInfo", std::vector<uint8_t>(64, 4));
    b.AddStream(stream, std::vector<uint8_t>(600, 7));
    const std::vector<uint8_t> file = b.Build();
    for (const char* name : {"protected.docx", "protected.xlsx", "protected.pptx"}) {
      const std::string path = Scratch(name);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
      Open(path);
      EXPECT_EQ(OpenOutcome(), std::string(stream) == "EncryptedPackage" ? -5 : -4) << name << " " << stream;
      Plain(kEvClose);
      std::remove(path.c_str());
    }
  }
}

// An encrypted PDF: -5 at the first page, then every page fails at once
// without the file being read again.
TEST(PdfFrontEnd, AnEncryptedDocumentFailsOnceAndStaysFailed) {
  PL_CORPUS_FILE_OR_SKIP(
      corpus, "pdf/pypdfsamples__005-libreoffice-writer-password__libreoffice-writer-password.pdf");
  std::ifstream in(corpus, std::ios::binary);
  std::string copy = ::testing::TempDir() + "/pl_periph_" + std::to_string(getpid()) + "_locked.pdf";
  std::ofstream(copy, std::ios::binary) << in.rdbuf();
  EngineHeapScope heap;
  ConvertRequest r{nullptr, nullptr, nullptr, 0, "not-the-password", 1, nullptr};
  g_EngineStatus = 1;
  EXPECT_EQ(ConvertPdfPage(copy.c_str(), 1, &r), 0);
  EXPECT_EQ(g_EngineStatus, -5);
  std::remove(copy.c_str());
  g_EngineStatus = 1;
  EXPECT_EQ(ConvertPdfPage(copy.c_str(), 2, &r), 0);
  EXPECT_EQ(g_EngineStatus, -5);  // its own reason, not -4: the missing file was not opened again
  EXPECT_EQ(r.page, nullptr);
  PdfModuleFree();
}

TEST(DocumentClose, ThePasswordInTheDisplayNameIsWiped) {
  EngineHeapScope heap;
  EngineObject obj{};
  std::snprintf(obj.displayName, sizeof obj.displayName, "secret-password");
  CloseDocument(&obj);
  for (char c : obj.displayName) ASSERT_EQ(c, 0);
}

}  // namespace
