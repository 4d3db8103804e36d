// Pictures of the picture store read from the main stream.
#include <gtest/gtest.h>

#include "doc/doc_fixture.h"
#include "doc/draw/doc_drawing.h"
#include "doc/draw/doc_picture.h"
#include "support/doc_writer.h"

namespace {

TEST(DocPicture, CorpusEntryStoredInTheDrawingGroup) {
  std::vector<uint8_t> bytes = ReadCorpusFile("poi__document__vector_image.doc");
  if (bytes.empty()) GTEST_SKIP() << "corpus not found at " << CorpusDocDir();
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

TEST(DocPicture, CompressedMetafilesAndOversizedRecordsGiveNothing) {
  // A main stream holding one metafile blip at 0x800 whose saved size differs
  // from its data (compressed), and one bitmap blip claiming 100 MB.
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

}  // namespace
