// The corpus's JBIG2 streams (both with globals) decoded through the PDF
// layer: page size, pixels where the scan has ink and paper, and the count
// of black pixels recorded once the page was looked at as a PNG.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_stream.h"
#include "support/corpus_file.h"
#include "support/pdf_corpus.h"

namespace {

struct Jbig2Image {
  int32_t number = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;  // as the stream hands them out: 1 white
  bool Black(int32_t x, int32_t y) const {
    int32_t line = (width + 7) / 8;
    return !((bytes[size_t(y) * line + size_t(x / 8)] >> (7 - x % 8)) & 1);
  }
  int64_t BlackCount() const {
    int64_t n = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) n += Black(x, y);
    return n;
  }
};

int32_t IntEntry(PdfDictionary* dict, const char* key) {
  PdfObject v;
  PdfDictLookup(dict, key, &v);
  int32_t result = v.kind == PdfObjectKind::Integer ? v.integer : -1;
  PdfObjectFree(&v);
  return result;
}

std::vector<Jbig2Image> DecodeJbig2Images(const std::string& path) {
  std::vector<Jbig2Image> images;
  PdfDocument doc;
  EngineString name;
  StrFromCString(&name, path.c_str());
  PdfDocumentInit(&doc, name);
  PdfString* pw = EmptyPassword();
  if (PdfDocumentOpen(&doc, pw, pw) == 1) {
    PdfCorpusSummary s;
    ReadAllObjects(&doc, &s, [&](int32_t number, PdfObject* obj) {
      PdfStream* top = obj->stream;
      if (top->Kind() != PdfStreamKind::Jbig2) return;
      Jbig2Image image;
      image.number = number;
      image.width = IntEntry(top->Dictionary(), "Width");
      image.height = IntEntry(top->Dictionary(), "Height");
      top->Reset();
      for (int c; (c = top->ReadByte()) >= 0;) image.bytes.push_back(uint8_t(c));
      top->Close();
      images.push_back(std::move(image));
    });
  }
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
  return images;
}

// A 1-bit grey PNG of the stream's bytes (PNG's 0 is black, as here).
void WritePng(const Jbig2Image& image, const std::string& path) {
  auto chunk = [](std::ofstream& out, const char* type, const std::vector<uint8_t>& data) {
    uint8_t len[4] = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8),
                      uint8_t(data.size())};
    out.write(reinterpret_cast<const char*>(len), 4);
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
    uLong crc = crc32(0, body.data(), uInt(body.size()));
    uint8_t c[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    out.write(reinterpret_cast<const char*>(c), 4);
  };
  int32_t line = (image.width + 7) / 8;
  std::vector<uint8_t> raw;
  for (int32_t y = 0; y < image.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), image.bytes.begin() + ptrdiff_t(y) * line, image.bytes.begin() + ptrdiff_t(y + 1) * line);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), uLong(raw.size()));
  packed.resize(size);
  std::ofstream out(path, std::ios::binary);
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::vector<uint8_t> ihdr = {uint8_t(image.width >> 24), uint8_t(image.width >> 16), uint8_t(image.width >> 8),
                               uint8_t(image.width),       uint8_t(image.height >> 24), uint8_t(image.height >> 16),
                               uint8_t(image.height >> 8), uint8_t(image.height),       1, 0, 0, 0, 0};
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
}

struct Expected {
  const char* file;
  int32_t width, height;
  int64_t black;
  // A point on ink and one on paper.
  int32_t inkX, inkY, paperX, paperY;
};

}  // namespace

TEST(Jbig2Corpus, PagesDecodeToTheirRecordedPictures) {
  const Expected expected[] = {
      // A scanned drawing (a face and a speech bubble) with its shadows.
      {"pdfminer__contrib__pdf-with-jbig2.pdf", 3296, 2551, 62742, 1913, 936, 100, 100},
      // One line of text, "Hey Norconex, this is a test."
      {"tika__test-documents__testPDF_JBIG2.pdf", 352, 91, 1276, 200, 35, 0, 0},
  };
  const char* dump = std::getenv("PL_JBIG2_PNG_DIR");
  for (const Expected& e : expected) {
    PL_CORPUS_FILE_OR_SKIP(path, std::string("pdf/") + e.file);
    std::vector<Jbig2Image> images = DecodeJbig2Images(path);
    ASSERT_EQ(images.size(), 1u) << e.file;
    const Jbig2Image& image = images[0];
    // Set PL_JBIG2_PNG_DIR to look at the pages.
    if (dump) WritePng(image, std::string(dump) + "/" + e.file + ".png");
    ASSERT_EQ(image.width, e.width) << e.file;
    ASSERT_EQ(image.height, e.height) << e.file;
    ASSERT_EQ(image.bytes.size(), size_t((e.width + 7) / 8) * size_t(e.height)) << e.file;
    EXPECT_TRUE(image.Black(e.inkX, e.inkY)) << e.file;
    EXPECT_FALSE(image.Black(e.paperX, e.paperY)) << e.file;
    EXPECT_EQ(image.BlackCount(), e.black) << e.file;
  }
}
