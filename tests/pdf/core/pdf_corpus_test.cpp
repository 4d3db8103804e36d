// Every PDF of the sample corpus opens with the outcome recorded here; in
// each that opens, every object fetches and every stream reads to its end,
// and every Flate stream inflates to exactly what zlib makes of it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_flate.h"
#include "pdf/core/pdf_stream.h"
#include "support/corpus_file.h"
#include "support/pdf_corpus.h"

namespace {

// The recorded result of opening one file without a password. {0, 117} means it opens with 117
// pages; when the error is not 0, the page count is still compared and must be 0. Error 6 is what
// the password-protected file gives when no password or a wrong one is supplied.
struct Outcome {
  int32_t error;  // PdfDocumentError
  int32_t pages;  // when it opens
};

// By file name. Error 3: files that rely on cross-reference streams (and
// object streams) with no classic trailer to rebuild from; error 4: AES.
const std::map<std::string, Outcome> kExpected = {
    {"formatcorpus__pdf-handbuilt-test-corpus__T03_001_no-cross-reference-table.pdf", {0, 1}},
    {"formatcorpus__pdfCabinetOfHorrors__corruptionOneByteMissing.pdf", {0, 1}},
    {"fpdf2__tutorial__unicode.pdf", {0, 1}},
    {"ocrmypdf__resources__ccitt.pdf", {0, 1}},
    {"ocrmypdf__resources__hugemono.pdf", {0, 1}},
    {"pdf20ex__pdf20-utf8-test.pdf", {0, 1}},
    {"pdfminer__contrib__matplotlib.pdf", {0, 1}},
    {"pdfminer__contrib__pdf-with-jbig2.pdf", {0, 1}},
    {"pdfminer__encryption__aes-256-r6.pdf", {3, 0}},
    {"pdfminer__encryption__aes-256.pdf", {4, 0}},
    {"pdfminer__samples__jo.pdf", {0, 1}},
    {"pdfminer__samples__zen_of_python_corrupted.pdf", {0, 1}},
    {"pypdfsamples__002-trivial-libre-office-writer__002-trivial-libre-office-writer.pdf", {0, 1}},
    {"pypdfsamples__005-libreoffice-writer-password__libreoffice-writer-password.pdf", {6, 0}},
    {"pypdfsamples__007-imagemagick-images__imagemagick-CCITTFaxDecode.pdf", {0, 1}},
    {"pypdfsamples__007-imagemagick-images__imagemagick-lzw.pdf", {0, 1}},
    {"pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf", {0, 117}},
    {"pypdfsamples__010-pdflatex-forms__pdflatex-forms.pdf", {3, 0}},
    {"pypdfsamples__015-arabic__habibi-rotated.pdf", {0, 4}},
    {"pypdfsamples__015-arabic__habibi.pdf", {0, 1}},
    {"pypdfsamples__021-pdfa__crazyones-pdfa.pdf", {0, 1}},
    {"pypdfsamples__023-cmyk-image__cmyk-image.pdf", {0, 1}},
    {"pypdfsamples__025-attachment__with-attachment.pdf", {0, 1}},
    {"tika__test-documents__testPDF_JBIG2.pdf", {0, 1}},
    {"tika__test-documents__testPDF_incrementalUpdates.pdf", {0, 1}},
    {"tika__test-documents__testPDF_jpeg2000.pdf", {0, 1}},
    {"verapdf__6.2.11.3.3_CMaps__veraPDF_test_suite_6-2-11-3-3-t01-pass-a.pdf", {3, 0}},
};

// The one corpus file here that is opened with a password; tests that read its contents must
// supply one.
constexpr char kRc4File[] =
    "pypdfsamples__005-libreoffice-writer-password__libreoffice-writer-password.pdf";
constexpr char kLargest[] = "pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf";

// The table is keyed by bare file name, while the corpus listing gives paths.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename(); }

// Holds the corpus and the table to each other in both directions: a file with no entry fails
// inside the loop, and an entry with no file makes the final count fall short.
TEST(PdfCorpusTest, EveryFileOpensAsRecordedAndReadsWhole) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  std::vector<std::string> files = CorpusPdfFiles();
  ASSERT_FALSE(files.empty()) << folder;
  int checked = 0;
  for (const std::string& path : files) {
    auto it = kExpected.find(FileName(path));
    if (it == kExpected.end()) {
      ADD_FAILURE() << "no outcome recorded for " << FileName(path);
      continue;
    }
    PdfCorpusSummary s = SummarizeCorpusPdf(path, nullptr);
    EXPECT_EQ(s.error, it->second.error) << FileName(path);
    EXPECT_EQ(s.pages, it->second.pages) << FileName(path);
    // Files that are meant to be refused have no contents to check, so only their error and page
    // count are compared.
    if (it->second.error == 0) {
      EXPECT_GT(s.objects, 0) << FileName(path);
      EXPECT_EQ(s.unfetched, 0) << FileName(path);
      EXPECT_GT(s.streams, 0) << FileName(path);
    }
    checked++;
  }
  EXPECT_EQ(checked, int(kExpected.size()));
}

TEST(PdfCorpusTest, Rc4FileOpensWithEitherPasswordOnly) {
  PL_CORPUS_FILE_OR_SKIP(path, std::string("pdf/") + kRc4File);
  // Reading more than 1000 stream bytes shows that the contents can be reached, not merely that
  // the password was accepted.
  for (const char* password : {"openpassword", "permissionpassword"}) {
    PdfCorpusSummary s = SummarizeCorpusPdf(path, password);
    EXPECT_EQ(s.error, 0) << password;
    EXPECT_EQ(s.pages, 1) << password;
    EXPECT_GT(s.streamBytes, 1000) << password;
  }
  // Near misses: empty, one character short, wrong case, and one character too many.
  for (const char* password : {"", "openpasswor", "OPENPASSWORD", "permissionpassword!"})
    EXPECT_EQ(SummarizeCorpusPdf(path, password).error, 6) << password;
}

TEST(PdfCorpusTest, OwnerPasswordIsTold) {
  PL_CORPUS_FILE_OR_SKIP(path, std::string("pdf/") + kRc4File);
  for (auto [password, owner] : {std::pair{"openpassword", 0}, std::pair{"permissionpassword", 1}}) {
    PdfDocument doc;
    EngineString name;
    StrFromCString(&name, path.c_str());
    PdfDocumentInit(&doc, name);
    PdfString* pw = PdfStringNewCString(password);
    // The same string goes into both password arguments, so ownerPassword reports which password
    // it matched rather than which argument carried it.
    ASSERT_EQ(PdfDocumentOpen(&doc, pw, pw), 1);
    EXPECT_EQ(doc.xref->ownerPassword, owner) << password;
    EXPECT_EQ(doc.xref->encrypted, 1);
    PdfStringFree(pw);
    PdfDocumentCloseFile(&doc);
  }
}

// zlib's output for the whole of raw, up to its end or its first error.
std::vector<uint8_t> ZlibInflate(const std::vector<uint8_t>& raw, bool* complete) {
  std::vector<uint8_t> out;
  z_stream z = {};
  *complete = false;
  // On this early return the result is empty and complete stays false, so the caller treats it as
  // a stream that did not finish.
  if (inflateInit(&z) != Z_OK) return out;
  // next_in is not declared const in every zlib build, hence the cast; inflate only reads the
  // input.
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = uInt(raw.size());
  uint8_t chunk[16384];
  for (;;) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    int rc = inflate(&z, Z_NO_FLUSH);
    // Output is appended before rc is looked at, so bytes produced by the call that ends or fails
    // are kept. With 100 bytes of the chunk unused, 16284 are added.
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    if (rc == Z_STREAM_END) *complete = true;
    // A cut stream ends here as well: once the input is used up and no progress is possible,
    // inflate returns Z_BUF_ERROR, which leaves complete false.
    if (rc != Z_OK) break;
  }
  inflateEnd(&z);
  return out;
}

// Compares the decoder's output with zlib's, stream by stream. Where zlib reaches the end of the
// stream, both outputs must be identical; where it stops early, its output need only be the
// beginning of ours, since the decoder may carry on further into damaged data.
TEST(PdfCorpusTest, FlateMatchesZlibOnEveryStream) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  std::vector<std::string> files = CorpusPdfFiles();
  ASSERT_FALSE(files.empty()) << folder;
  int flateStreams = 0;
  for (const std::string& path : files) {
    PdfDocument doc;
    EngineString name;
    StrFromCString(&name, path.c_str());
    PdfDocumentInit(&doc, name);
    PdfString* pw = PdfStringNewCString(FileName(path) == kRc4File ? "openpassword" : "");
    PdfDocumentOpen(&doc, pw, pw);
    PdfCorpusSummary s;
    // The result of the open call is not consulted: a file takes part whenever its cross-reference
    // table is usable, and is passed over otherwise.
    if (doc.xref && doc.xref->ok) {
      ReadAllObjects(&doc, &s, [&](int32_t number, PdfObject* obj) {
        std::vector<uint8_t> raw;
        PdfFlateStream* flate = StoredFlateBytes(obj, &raw);
        // Streams for which there is no Flate decoder are skipped and not counted.
        if (!flate) return;
        std::vector<uint8_t> ours;
        flate->Reset();
        // Raw bytes are read because zlib knows nothing of the predictor, which ReadByte would
        // apply.
        for (int c; (c = flate->ReadRawByte()) >= 0;) ours.push_back(uint8_t(c));
        flate->Close();
        bool complete;
        std::vector<uint8_t> theirs = ZlibInflate(raw, &complete);
        if (complete) {
          EXPECT_EQ(ours, theirs) << FileName(path) << " object " << number;
        } else {
          // This has to come before the comparison below, which reads as many bytes from ours as
          // theirs holds. As an assertion inside a lambda, it leaves only this callback, and the
          // remaining streams are still checked.
          ASSERT_GE(ours.size(), theirs.size()) << FileName(path) << " object " << number;
          EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), ours.begin()))
              << FileName(path) << " object " << number;
        }
        flateStreams++;
      });
    }
    PdfStringFree(pw);
    PdfDocumentCloseFile(&doc);
  }
  // Guards against a run that passes because nearly everything was skipped.
  EXPECT_GT(flateStreams, 500);
}

// Blocks of changing sizes (one byte, odd sizes, more than a stored
// block) read what byte reads do, through the predictor where one follows.
TEST(PdfCorpusTest, FlateBlocksReadAsBytesDo) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  int streams = 0;
  for (const char* file : {"pypdfsamples__023-cmyk-image__cmyk-image.pdf", "fpdf2__tutorial__unicode.pdf",
                           "pdfminer__contrib__matplotlib.pdf"}) {
    PdfDocument doc;
    EngineString name;
    StrFromCString(&name, CorpusPdfPath(file).c_str());
    PdfDocumentInit(&doc, name);
    PdfString* pw = PdfStringNewCString("");
    PdfDocumentOpen(&doc, pw, pw);
    PdfCorpusSummary s;
    ASSERT_TRUE(doc.xref && doc.xref->ok) << file;
    ReadAllObjects(&doc, &s, [&](int32_t number, PdfObject* obj) {
      std::vector<uint8_t> raw;
      PdfFlateStream* flate = StoredFlateBytes(obj, &raw);
      if (!flate) return;
      std::vector<uint8_t> bytes, blocks;
      flate->Reset();
      for (int c; (c = flate->ReadByte()) >= 0;) bytes.push_back(uint8_t(c));
      flate->Close();
      // The second Reset takes the same stream back to its start, so both passes read the same
      // data.
      flate->Reset();
      // Large enough for the biggest request below, 40000 bytes.
      std::vector<uint8_t> block(70000);
      for (size_t turn = 0;; turn++) {
        // Requests cycle through 1, 1237 and 40000 bytes, so successive blocks start at offsets 0,
        // 1, 1238, 41238 and so on, rather than at regular boundaries.
        const int32_t want = int32_t(turn % 3 == 0 ? 1 : turn % 3 == 1 ? 1237 : 40000);
        const int32_t got = flate->ReadBlock(block.data(), want);
        blocks.insert(blocks.end(), block.begin(), block.begin() + got);
        // A short block marks the end. A stream of exactly 1238 bytes fills the first two
        // requests, and the third returns 0, which ends the loop.
        if (got < want) break;
      }
      flate->Close();
      EXPECT_EQ(blocks, bytes) << file << " object " << number;
      streams++;
    });
    PdfStringFree(pw);
    PdfDocumentCloseFile(&doc);
  }
  EXPECT_GT(streams, 10);
}

// Reads one file from disk and again from a memory buffer, and expects the same totals. The buffer
// stays in scope until after the document is closed.
TEST(PdfCorpusTest, LargestFileReadsTheSameFromMemory) {
  PL_CORPUS_FILE_OR_SKIP(path, std::string("pdf/") + kLargest);
  PdfCorpusSummary fromDisk = SummarizeCorpusPdf(path, nullptr);
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  PdfDocument doc;
  PdfDocumentInitMemory(&doc, bytes.data(), uint32_t(bytes.size()));
  PdfString* pw = EmptyPassword();
  ASSERT_EQ(PdfDocumentOpen(&doc, pw, pw), 1);
  PdfCorpusSummary fromMemory;
  // The page count is filled in by hand, while the object, stream and byte totals compared below
  // are gathered by ReadAllObjects; its callback has nothing to add.
  fromMemory.pages = PdfDocumentPageCount(&doc);
  ReadAllObjects(&doc, &fromMemory, [](int32_t, PdfObject*) {});
  // Checking the actual number as well keeps two equally wrong counts, such as 0 and 0, from
  // passing.
  EXPECT_EQ(fromMemory.pages, 117);
  EXPECT_EQ(fromMemory.pages, fromDisk.pages);
  EXPECT_EQ(fromMemory.objects, fromDisk.objects);
  EXPECT_EQ(fromMemory.streams, fromDisk.streams);
  EXPECT_EQ(fromMemory.streamBytes, fromDisk.streamBytes);
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
}

}  // namespace
