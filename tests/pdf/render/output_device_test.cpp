// The output device interface's defaults, and what the page-model device
// adds to them: inline images passed over byte for byte, its answers, its
// compression, and its document written to its file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/graphics_hooks.h"
#include "pagemodel/file/page_file.h"
#include "pdf/core/pdf_catalog.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_graphics_state.h"
#include "render_test_support.h"
#include "runtime/memory/heap.h"

namespace {

// A device of nothing but the operations every device must supply.
class BareDevice : public PdfOutputDevice {
 public:
  int32_t IsUpsideDown() override { return 1; }
  int32_t UsesDrawChar() override { return 1; }
  int32_t UnaskedQuery1() override { return 0; }
  PageModelDocument* GetTargetDocument() override { return nullptr; }
  PageModelPage* GetCurrentPage() override { return nullptr; }
};

// What the interpreter was left with after a page's content ran.
struct ContentOutcome {
  int displayed = 0;
  int32_t saveDepth = -1;
  double gray = -1;
};

ContentOutcome RunOnBareDevice(const std::string& content) {
  OpenedPdf pdf(OnePagePdf(content));
  ContentOutcome out;
  PdfPage* page = pdf.ok ? PdfDocumentGetPage(&pdf.doc, 1) : nullptr;
  if (!page) return out;
  BareDevice device;
  PdfContentInterpreter in;
  PdfContentInterpreterClear(&in);
  const double box[4] = {0, 0, 612, 792};
  if (PdfContentInterpreterInit(&in, page->table, &device, 1, nullptr, 72, box, 0, box, 0, 0, 0)) {
    PdfObject contents;
    PdfObjectFetch(&page->contents, page->table, &contents);
    out.displayed = PdfContentInterpreterDisplay(&in, &contents, 1);
    PdfObjectFree(&contents);
    out.saveDepth = in.saveDepth;
    out.gray = in.state->fillColor.c[0];
  }
  PdfContentInterpreterDestroy(&in);
  return out;
}

// Image data of 4-byte groups "EI q": wherever a reader of the data stops
// short, the "EI" it meets next leaves saves behind it in the content.
std::string DataWithEndMarks(int32_t bytes) {
  std::string out;
  while (int32_t(out.size()) < bytes) out += "EI q";
  out.resize(size_t(bytes));
  return out;
}

TEST(OutputDevice, ABareDevicePassesOverInlineImagesByteForByte) {
  struct Case {
    const char* what;
    const char* dictionary;
    int32_t bytes;
  };
  const Case cases[] = {
      {"8-bit gray", "/W 16 /H 1 /BPC 8 /CS /G", 16},
      {"4-bit RGB", "/W 8 /H 1 /BPC 4 /CS /RGB", 12},
      // Rows start on a byte: 9 one-bit samples take 2 bytes a row.
      {"1-bit gray rows", "/W 9 /H 8 /BPC 1 /CS /G", 16},
      {"mask rows", "/W 9 /H 8 /IM true /BPC 1", 16},
      {"mask of whole bytes", "/W 16 /H 4 /IM true /BPC 1 /D [1 0]", 8},
  };
  for (const Case& c : cases) {
    const std::string content = std::string("0 g BI ") + c.dictionary + " ID\n" + DataWithEndMarks(c.bytes) +
                                "\nEI\n0.5 g";
    ContentOutcome out = RunOnBareDevice(content);
    EXPECT_EQ(out.displayed, 1) << c.what;
    EXPECT_EQ(out.saveDepth, 0) << c.what << ": image bytes were read as content";
    EXPECT_DOUBLE_EQ(out.gray, 0.5) << c.what << ": the content after the image did not run";
  }
  // Data that ends before the image does: the page ends there.
  ContentOutcome cut = RunOnBareDevice("BI /W 16 /H 8 /BPC 8 /CS /G ID\nEI qEI q");
  EXPECT_EQ(cut.displayed, 1);
  EXPECT_EQ(cut.saveDepth, 0);
}

TEST(OutputDevice, ThePageModelDevicePassesOverTheInlineImagesItLeavesOut) {
  // Under an invisible render mode the picture is left out, its bytes
  // still passed over: only the fill after it is recorded.
  DisplayedPage p(OnePagePdf("3 Tr BI /W 16 /H 1 /BPC 8 /CS /G ID\n" + DataWithEndMarks(16) +
                             "\nEI\n0 Tr 10 10 100 100 re f"));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.Tags(), "F");
  DisplayedPage shown(OnePagePdf("q 16 0 0 1 0 0 cm BI /W 16 /H 1 /BPC 8 /CS /G ID\n" + DataWithEndMarks(16) +
                                 "\nEI\nQ 10 10 100 100 re f"));
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.Tags(), "SeRF");
}

TEST(OutputDevice, AnswersOfTheBaseAndOfThePageModelDevice) {
  BareDevice bare;
  EXPECT_EQ(bare.UnaskedQuery2(), 1);
  EXPECT_EQ(bare.BeginType3Char(nullptr, 'a', nullptr, 0), 0);
  const uint8_t bytes[64] = {};
  int32_t length = int32_t(sizeof(bytes));
  EXPECT_EQ(bare.CompressBuffer(bytes, &length), nullptr);
  EXPECT_EQ(length, 64);
  auto* device = PdfNew<PdfPageModelDevice>();
  EXPECT_EQ(device->UnaskedQuery1(), 1);
  EXPECT_EQ(device->UnaskedQuery2(), 1);
  const uint32_t a = 'a';
  EXPECT_EQ(device->BeginType3Char(nullptr, a, &a, 1), 0);
  device->Destroy(1);
}

// The engine's page bitmap, lent as the device's scratch memory.
class LentPageBitmap {
 public:
  LentPageBitmap(int32_t width, int32_t height) {
    BitmapHolderInit(&holder_);
    BitmapCreate(&holder_, width, height);
    lent_ = &holder_;
    g_GraphicsHooks.pageBitmap = [] { return lent_; };
  }
  ~LentPageBitmap() {
    g_GraphicsHooks.pageBitmap = nullptr;
    lent_ = nullptr;
    BitmapFree(&holder_);
  }
  LentPageBitmap(const LentPageBitmap&) = delete;
  LentPageBitmap& operator=(const LentPageBitmap&) = delete;

  uint8_t* Bits() { return BitmapGetBits(&holder_); }

 private:
  BitmapHolder holder_;
  static inline BitmapHolder* lent_ = nullptr;
};

std::vector<uint8_t> Inflated(const uint8_t* packed, int32_t packedLength, uint32_t length) {
  uint32_t got = 0;
  int32_t refused = 0;
  uint8_t* block = PageFileInflate(packed, uint32_t(packedLength), length, &got, &refused);
  std::vector<uint8_t> out(block, block ? block + got : block);
  MemFree(block);
  return out;
}

TEST(PageModelDevice, CompressBufferShrinksIntoAnExactBlockOrGivesNull) {
  std::vector<uint8_t> rows(4096);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i % 40 < 20 ? 0xFF : i / 40);
  std::vector<uint8_t> noise(512);
  uint32_t seed = 12345;
  for (uint8_t& b : noise) {
    seed = seed * 1103515245u + 12345u;
    b = uint8_t(seed >> 24);
  }
  auto* device = PdfNew<PdfPageModelDevice>();
  struct Case {
    const char* what;
    int32_t bitmapWidth;  // 0: no page bitmap
    bool scratchIsBitmap;
  };
  const Case cases[] = {
      {"own scratch", 0, false},
      {"page bitmap as scratch", 64, true},  // 64 x 64 x 2 bytes
      {"page bitmap too small", 16, false},  // 512 bytes
  };
  for (const Case& c : cases) {
    std::unique_ptr<LentPageBitmap> page;
    if (c.bitmapWidth) {
      page = std::make_unique<LentPageBitmap>(c.bitmapWidth, c.bitmapWidth);
      std::memset(page->Bits(), 0xAA, size_t(c.bitmapWidth) * size_t(c.bitmapWidth) * 2);
    }
    int32_t length = int32_t(rows.size());
    uint8_t* packed = device->CompressBuffer(rows.data(), &length);
    ASSERT_NE(packed, nullptr) << c.what;
    EXPECT_LT(length, int32_t(rows.size()) / 4) << c.what;
    EXPECT_EQ(Inflated(packed, length, uint32_t(rows.size())), rows) << c.what;
    if (page) {
      EXPECT_EQ(page->Bits()[0] != 0xAA, c.scratchIsBitmap) << c.what;
    }
    MemFree(packed);
  }
  // Bytes that do not shrink fit no scratch of their own length.
  int32_t length = int32_t(noise.size());
  EXPECT_EQ(device->CompressBuffer(noise.data(), &length), nullptr);
  EXPECT_EQ(length, int32_t(noise.size()));
  length = 0;
  EXPECT_EQ(device->CompressBuffer(rows.data(), &length), nullptr);
  device->Destroy(1);
}

// A path in the tests' temporary folder, one of its own for each call.
std::string ScratchPath(const std::string& name) {
  static int serial = 0;
  return ::testing::TempDir() + "/pl_pdf_device_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + "_" +
         name;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pages of a page file and the tags of each page's records.
std::vector<std::string> PagesOfFile(const std::string& path) {
  std::vector<std::string> out;
  PageFile* pf = PageFileOpen(path.c_str(), 0);
  PageModelDocument read;
  if (pf->stream && PageFileLoadDocument(pf, &read)) {
    for (uint32_t i = 0; i < read.pages.Count(); ++i) {
      std::string tags;
      for (uint32_t k = 0; k < read.pages[i]->records.Count(); ++k) tags += char(read.pages[i]->records[k]->Tag());
      out.push_back(tags);
    }
  }
  delete pf;
  return out;
}

// A device started for the pages of its own document (embedded mode),
// displaying page 1 of pdf the given number of times.
struct EmbeddedRun {
  EmbeddedRun(OpenedPdf* pdf, const std::string& fileName, int32_t saveRequested) {
    g_PdfFirstPage = 1;
    g_PdfLastPage = PdfDocumentPageCount(&pdf->doc);
    device = PdfNew<PdfPageModelDevice>();
    PdfConversionResult result = {nullptr, 0, nullptr};
    ready = device->StartDocument(fileName.c_str(), 0, 0, &result);
    device->AttachXref(pdf->doc.xref);
    device->saveRequested = saveRequested;
  }
  int Display(OpenedPdf* pdf) { return PdfDocumentDisplayPage(&pdf->doc, device, 1, 72, 0, 0, 0, 0); }

  PdfPageModelDevice* device;
  int32_t ready;
};

TEST(PageModelDevice, ItsOwnDocumentGoesToItsFileWhenDestroyedOrAtEachFlush) {
  const std::string bytes = OnePagePdf("q 10 10 100 100 re f Q");
  OpenedPdf pdf(bytes);
  ASSERT_TRUE(pdf.ok);
  const std::string krx = ScratchPath("pages.krx");

  // Embedded mode: the pages appended to the device's document are written
  // when the device goes.
  {
    EmbeddedRun run(&pdf, krx, 0);
    ASSERT_TRUE(run.ready);
    ASSERT_EQ(run.Display(&pdf), 1);
    ASSERT_EQ(run.Display(&pdf), 1);
    EXPECT_FALSE(std::filesystem::exists(krx)) << "written before the device went";
    run.device->Destroy(1);
    EXPECT_EQ(PagesOfFile(krx), (std::vector<std::string>{"@@@", "@@@"}));
    std::remove(krx.c_str());
  }
  // Asked to save: every page's flush writes the document so far, and the
  // device writes nothing more when it goes.
  {
    EmbeddedRun run(&pdf, krx, 1);
    ASSERT_EQ(run.Display(&pdf), 1);
    EXPECT_EQ(PagesOfFile(krx).size(), 1u);
    ASSERT_EQ(run.Display(&pdf), 1);
    EXPECT_EQ(PagesOfFile(krx).size(), 2u);
    EXPECT_EQ(run.device->Flush(), 1);
    std::remove(krx.c_str());
    run.device->Destroy(1);
    EXPECT_FALSE(std::filesystem::exists(krx));
  }
  // A flush that cannot write says so.
  {
    EmbeddedRun run(&pdf, "/nonexistent-folder/pages.krx", 1);
    ASSERT_EQ(run.Display(&pdf), 1);
    EXPECT_EQ(run.device->Flush(), 0);
    run.device->Destroy(1);
  }
}

TEST(PageModelDevice, NothingIsWrittenOverTheDocumentsOwnFile) {
  const std::string bytes = OnePagePdf("10 10 100 100 re f");
  OpenedPdf pdf(bytes);
  ASSERT_TRUE(pdf.ok);
  // The engine's conversion starts every device with the PDF's own path:
  // for separate pages it writes nothing, and in embedded mode it keeps
  // its document out of a file that is not a page file.
  const std::string source = ScratchPath("source.pdf");
  {
    std::ofstream(source, std::ios::binary) << bytes;
  }
  for (int32_t separate : {1, 0}) {
    g_PdfFirstPage = 1;
    g_PdfLastPage = 1;
    auto* device = PdfNew<PdfPageModelDevice>();
    PdfConversionResult result = {nullptr, 0, nullptr};
    ASSERT_TRUE(device->StartDocument(source.c_str(), 0, separate, &result));
    device->AttachXref(pdf.doc.xref);
    EXPECT_EQ(PdfDocumentDisplayPage(&pdf.doc, device, 1, 72, 0, 0, 0, 0), 1);
    PageModelDocument* target = device->GetTargetDocument();
    PageModelPage* page = device->GetCurrentPage();
    device->Destroy(1);
    EXPECT_EQ(FileBytes(source), bytes) << "separate pages " << separate;
    if (separate) {
      delete page;
      delete target;
    }
  }
  // Separate pages (the conversion's way) leave even a new name unwritten.
  const std::string fresh = ScratchPath("fresh.pdf");
  auto* device = PdfNew<PdfPageModelDevice>();
  PdfConversionResult result = {nullptr, 0, nullptr};
  ASSERT_TRUE(device->StartDocument(fresh.c_str(), 0, 1, &result));
  PageModelDocument* made = device->GetTargetDocument();
  device->Destroy(1);
  delete made;
  EXPECT_FALSE(std::filesystem::exists(fresh));
  std::remove(source.c_str());
}

}  // namespace
