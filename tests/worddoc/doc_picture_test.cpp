// Pictures of the picture store read from the main stream.
#include <gtest/gtest.h>

#include "worddoc/doc_fixture.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/draw/doc_picture.h"
#include "graphics/bitmap/dib_image.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/tree/doc_frame.h"
#include "support/corpus_file.h"
#include "support/doc_writer.h"
#include "runtime/memory/heap.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(DocPicture, CorpusEntryStoredInTheDrawingGroup) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__vector_image.doc");
  std::vector<uint8_t> bytes = ReadCorpusFile("poi__document__vector_image.doc");
  OpenedDoc doc(bytes);
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  ASSERT_EQ(f->blips.Size(), 1);
  auto* blip = static_cast<DocBlipEntry*>(f->blips.Get(0));
  EXPECT_EQ(blip->winType, 2);  // a metafile
  // Its picture follows the entry inside the drawing group (no main-stream
  // offset): reading at that offset is refused, not read past the stream.
  EXPECT_EQ(blip->offset, 0xFFFFFFFFu);
  DocPictureData data;
  EXPECT_EQ(DocReadPictureData(g_DocMainStream, blip, false, true, &data), 0);
  EXPECT_EQ(data.bytes, nullptr);
}

TEST(DocPicture, DisagreeingMetafileSizesAndOversizedRecordsGiveNothing) {
  // A main stream holding one metafile blip at 0x800 whose saved size differs
  // from its data, and one bitmap blip claiming 100 MB.
  DocWriter w;
  w.AddText("x\r");
  w.BuildStreams();
  size_t at = w.main.size();
  std::vector<uint8_t> meta;
  DocWriter::Add16(meta, 0x3D4 << 4);
  DocWriter::Add16(meta, 0xF01B);
  DocWriter::Add32(meta, 16 + 34 + 10);
  meta.resize(meta.size() + 16, 0);
  std::vector<uint8_t> mh(34, 0);
  DocWriter::Put32(mh, 0, 100);
  DocWriter::Put32(mh, 28, 9);  // saved size 9, data 10
  meta.insert(meta.end(), mh.begin(), mh.end());
  meta.resize(meta.size() + 10, 0);
  w.main.insert(w.main.end(), meta.begin(), meta.end());
  size_t big = w.main.size();
  std::vector<uint8_t> bmp;
  DocWriter::Add16(bmp, 0x46A << 4);
  DocWriter::Add16(bmp, 0xF01D);
  DocWriter::Add32(bmp, 100u << 20);
  bmp.resize(bmp.size() + 17, 0);
  w.main.insert(w.main.end(), bmp.begin(), bmp.end());
  OpenedDoc doc(w.Pack());
  ASSERT_TRUE(doc.ok());
  DocBlipEntry blip{};
  blip.winType = 3;
  blip.offset = uint32_t(at);
  DocPictureData data;
  EXPECT_EQ(DocReadPictureData(g_DocMainStream, &blip, false, true, &data), 0);
  blip.winType = 5;
  blip.offset = uint32_t(big);
  EXPECT_EQ(DocReadPictureData(g_DocMainStream, &blip, false, true, &data), 0);
  EXPECT_EQ(data.bytes, nullptr);
  blip.offset = 0;  // the FIB: no blip record
  EXPECT_EQ(DocReadPictureData(g_DocMainStream, &blip, false, false, &data), 0);
}

// zlib data of one stored block holding text.
std::vector<uint8_t> StoredZlib(const std::string& text) {
  std::vector<uint8_t> z = {0x78, 0x01, 0x01};
  const uint16_t n = uint16_t(text.size());
  z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
  z.insert(z.end(), text.begin(), text.end());
  uint32_t a = 1, b = 0;
  for (unsigned char c : text) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = b << 16 | a;
  z.insert(z.end(), {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)});
  return z;
}

TEST(DocPicture, DeflatedMetafilesInflateToTheirStatedSize) {
  // bytes: what the picture's data is; null for the packed bytes as stored.
  struct Case {
    const char* what;
    uint32_t statedSize;
    uint8_t compression;
    const char* bytes;
    bool damagedCheck;  // the zlib data's check value is wrong
  };
  const Case cases[] = {
      {"whole", 10, 0, "0123456789", false},
      {"cut to the stated size", 4, 0, "0123", false},
      {"damaged after its bytes", 10, 0, "0123456789", true},
      {"a stated size past the bound", 64u << 20, 0, nullptr, false},
      {"kept as it is", 10, 0xFE, nullptr, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> packed = StoredZlib("0123456789");
    if (c.damagedCheck) packed.back() ^= 0xFF;
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    const size_t at = w.main.size();
    std::vector<uint8_t> meta;
    DocWriter::Add16(meta, 0x3D4 << 4);
    DocWriter::Add16(meta, 0xF01A);
    DocWriter::Add32(meta, uint32_t(16 + 34 + packed.size()));
    meta.resize(meta.size() + 16, 0);
    std::vector<uint8_t> mh(34, 0);
    DocWriter::Put32(mh, 0, c.statedSize);
    DocWriter::Put32(mh, 28, uint32_t(packed.size()));
    mh[32] = c.compression;
    mh[33] = 0xFE;
    meta.insert(meta.end(), mh.begin(), mh.end());
    meta.insert(meta.end(), packed.begin(), packed.end());
    w.main.insert(w.main.end(), meta.begin(), meta.end());
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    DocBlipEntry blip{};
    blip.winType = 2;
    blip.offset = uint32_t(at);
    DocPictureData data;
    ASSERT_EQ(DocReadPictureData(g_DocMainStream, &blip, false, true, &data), 1) << c.what;
    const std::string want = c.bytes ? c.bytes : std::string(packed.begin(), packed.end());
    EXPECT_EQ(data.deflated, c.bytes ? 1 : 0) << c.what;
    ASSERT_EQ(data.dataSize, int32_t(want.size())) << c.what;
    EXPECT_EQ(std::memcmp(data.bytes, want.data(), want.size()), 0) << c.what;
    MemFree(data.bytes);
    // Without the bytes the record still says where the packed data lies.
    ASSERT_EQ(DocReadPictureData(g_DocMainStream, &blip, false, false, &data), 1) << c.what;
    EXPECT_EQ(data.dataSize, int32_t(packed.size())) << c.what;
    EXPECT_EQ(data.bytes, nullptr) << c.what;
  }
}

// A main stream holding one DIB blip: 4 x 2 pixels, the left half red and
// the right half blue.
struct DibBlipDocument {
  DocWriter w;
  size_t at = 0;
  std::vector<uint8_t> dib;
  DibBlipDocument() {
    w.AddText("x\r");
    w.BuildStreams();
    at = w.main.size();
    dib.assign(40, 0);
    DocWriter::Put32(dib, 0, 40);
    DocWriter::Put32(dib, 4, 4);
    DocWriter::Put32(dib, 8, 2);
    DocWriter::Put16(dib, 12, 1);
    DocWriter::Put16(dib, 14, 24);
    DocWriter::Put32(dib, 20, 24);
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 4; ++x) {
        if (x < 2) dib.insert(dib.end(), {0, 0, 255});
        else dib.insert(dib.end(), {255, 0, 0});
      }
    std::vector<uint8_t> record;
    DocWriter::Add16(record, 0x7A8 << 4);
    DocWriter::Add16(record, 0xF01F);
    DocWriter::Add32(record, uint32_t(16 + 1 + dib.size()));
    record.resize(record.size() + 17, 0);  // identifier and tag
    record.insert(record.end(), dib.begin(), dib.end());
    w.main.insert(w.main.end(), record.begin(), record.end());
  }
};

TEST(DocPicture, PicturesIntoFramesHoldersAndCroppedBitmaps) {
  DibBlipDocument d;
  OpenedDoc doc(d.w.Pack());
  ASSERT_TRUE(doc.ok());
  DocBlipEntry blip{};
  blip.winType = 7;
  blip.offset = uint32_t(d.at);
  // A picture frame records where the data lies; nothing is returned.
  DocPictureFrame frame;
  EXPECT_EQ(DocReadPicture(&frame, &blip, g_DocMainStream, false, 60, 30, nullptr, false, nullptr), nullptr);
  EXPECT_EQ(frame.sourceType, kPictureDecoderDib);
  EXPECT_EQ(frame.sourceSize, int32_t(d.dib.size()));
  EXPECT_EQ(frame.sourceFullSize, 0);
  EXPECT_GT(frame.sourceOffset, 0);
  // Without a frame the bytes as read.
  BufferTriple* raw = DocReadPicture(nullptr, &blip, g_DocMainStream, false, 60, 30, nullptr, false, nullptr);
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(raw->object, nullptr);
  ASSERT_EQ(raw->object->Size(), int32_t(d.dib.size()));
  EXPECT_EQ(std::memcmp(raw->object->Data(), d.dib.data(), d.dib.size()), 0);
  BufferTripleDelete(raw);
  // Decoded at 96 dpi (60 x 30 twips are 4 x 2 pixels) with its left half
  // cut off: a 2 x 2 bitmap block of blue, rows padded to 32 bits.
  DocPictureCrop crop{kPictureCropFractions, 0.5, 0, 0, 0};
  BufferTriple* cut = DocReadPicture(nullptr, &blip, g_DocMainStream, false, 60, 30, nullptr, true, &crop);
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(cut->bitmap, nullptr);
  const auto* header = static_cast<const DibImage*>(cut->bitmap);
  EXPECT_EQ(header->biWidth, 2);
  EXPECT_EQ(header->biHeight, 2);
  ASSERT_EQ(header->biBitCount, 16);
  const uint8_t* rows = static_cast<const uint8_t*>(cut->bitmap) + 40 + 12;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[2 * i] | rows[2 * i + 1] << 8, 0xF800) << i;
  BufferTripleDelete(cut);
  // Another crop mode leaves the holder empty.
  crop.mode = 0;
  BufferTriple* none = DocReadPicture(nullptr, &blip, g_DocMainStream, false, 60, 30, nullptr, true, &crop);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->bitmap, nullptr);
  EXPECT_EQ(none->object, nullptr);
  BufferTripleDelete(none);
}

}  // namespace
