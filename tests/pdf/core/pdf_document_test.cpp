/*
 * Opens documents from disk and from memory and checks which source the bytes are then read from.
 * The fixture writes bytes to a temporary file, opens it and leaves the result in doc_, which each
 * test closes itself. The last test goes through the global g_OpenMemoryImage instead and puts it
 * back at the end, since the global outlives the test.
 */
#include "pdf/core/pdf_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "pdf_test_support.h"
#include "runtime/state/engine_state.h"
#include "support/pdf_writer.h"

namespace {

// A valid document padded with a comment to exactly n bytes.
std::string DocumentOfSize(size_t n) {
  PdfFixture f;
  f.SimpleDocument(1);
  f.Add(9, "(nine)");
  std::string probe = f.Bytes();
  // This leaves 298 bytes for what Finish appends. If Finish wrote more, the unsigned subtraction
  // for missing would wrap round; n must also exceed the probe by at least 300.
  f.Raw("%" + std::string(n - probe.size() - 300, 'p') + "\n");
  f.Finish();
  std::string bytes = f.Bytes();
  size_t missing = n - bytes.size();
  // The last six bytes are the end marker and its newline, so the filling goes in behind the
  // objects and moves none of them.
  bytes.insert(bytes.size() - 6, std::string(missing, '\n'));  // blank lines before %%EOF
  return bytes;
}

class PdfDocumentFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  void Open(const std::string& bytes, const char* password = "") {
    path_ = "/tmp/pl-pdfdoc-" + std::to_string(getpid()) + ".pdf";
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    EngineString name;
    StrFromCString(&name, path_.c_str());
    PdfDocumentInit(&doc_, name);
    PdfString* pw = PdfStringNewCString(password);
    PdfDocumentOpen(&doc_, pw, pw);
    PdfStringFree(pw);
  }
  std::string path_;
  PdfDocument doc_;
};

TEST_F(PdfDocumentFileTest, SmallFilesAreReadWholeLargeOnesThroughTheFile) {
  // One byte below 256 KB and exactly 256 KB: the first is held in doc_.buffer, the second is read
  // through a file stream.
  for (size_t size : {size_t(262143), size_t(262144)}) {
    std::string bytes = DocumentOfSize(size);
    ASSERT_EQ(bytes.size(), size);
    Open(bytes);
    EXPECT_EQ(doc_.ok, 1) << size;
    EXPECT_EQ(doc_.buffer != nullptr, size < 262144) << size;
    EXPECT_EQ(doc_.base->Kind(), size < 262144 ? PdfStreamKind::Other : PdfStreamKind::File);
    PdfObject nine;
    PdfXrefFetch(doc_.xref, 9, 0, &nine);
    ASSERT_EQ(nine.kind, PdfObjectKind::String) << size;
    EXPECT_STREQ(nine.string->buffer, "nine");
    PdfObjectFree(&nine);
    // The next round initialises doc_ again, so this one is closed first.
    PdfDocumentCloseFile(&doc_);
  }
}

TEST_F(PdfDocumentFileTest, MissingFileIsErrorOne) {
  EngineString name;
  StrFromCString(&name, "/nonexistent/dir/file.pdf");
  PdfDocumentInit(&doc_, name);
  PdfString* pw = PdfStringNew("", 0);
  EXPECT_EQ(PdfDocumentOpen(&doc_, pw, pw), 0);
  EXPECT_EQ(doc_.error, kPdfErrorOpen);
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc_);
}

TEST(PdfDocumentTest, TheOpenRequestsMemoryImageIsUsedInPlaceOfTheFile) {
  PdfFixture f;
  f.SimpleDocument(3);
  f.Finish();
  std::string bytes = f.Bytes();
  // The document only borrows these bytes, so the string has to outlive it.
  g_OpenMemoryImage = {kOpenSourceMemoryImage, reinterpret_cast<const uint8_t*>(bytes.data()),
                       uint32_t(bytes.size())};
  PdfDocument doc;
  EngineString name;
  StrFromCString(&name, "/nonexistent/never-opened.pdf");
  PdfDocumentInit(&doc, name);
  PdfString* pw = PdfStringNew("", 0);
  EXPECT_EQ(PdfDocumentOpen(&doc, pw, pw), 1);
  EXPECT_EQ(PdfDocumentPageCount(&doc), 3);
  EXPECT_EQ(doc.ownsBuffer, 0);
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
}

}  // namespace
