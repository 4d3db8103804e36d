// The picture store: entries of the drawing group, pictures of the
// "Pictures" stream and pictures embedded in their entries, decoded or
// handed on as their bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "graphics/bitmap/dib_image.h"
#include "graphics/metafile_builder.h"
#include "slides/ppt/deck_fixture.h"
#include "slides/ppt/ppt_picture_store.h"

namespace {

using namespace ppt_builder;

Bytes Uid() { return Bytes(16, 0x5A); }

// A blip record: an EMF (instance 0x3D4) with its uncompressed header, or a
// PNG (instance 0x6E0) with its tag byte.
Bytes EmfBlip(const Bytes& emf) {
  // The metafile header is 16 bytes of Uid, eight 32-bit fields (32 bytes) and two single bytes,
  // so the EMF begins 50 bytes into the record's body. The first and last fields both state the
  // EMF's length because nothing is compressed.
  Bytes header = Cat({Uid(), U32s({uint32_t(emf.size()), 0, 0, 100, 100, 2540, 2540, uint32_t(emf.size())})});
  header.push_back(0xFE);  // not compressed
  header.push_back(0xFE);
  return Record(0xF01A, Cat({header, emf}), 0x3D4);
}
Bytes PngBlip(const Bytes& png) { return Record(0xF01E, Cat({Uid(), Bytes{0xFF}, png}), 0x6E0); }

// The fixed part is 36 bytes, and an embedded picture record follows it directly. delay is the
// picture's offset in the "Pictures" stream.
Bytes Fbse(uint16_t instance, uint32_t size, uint32_t delay, const Bytes& embedded = {}) {
  Bytes body = {6, 6};
  body = Cat({body, Uid()});
  Put16(&body, 0xFF);
  body = Cat({body, U32s({size, 1, delay}), Bytes{0, 0, 0, 0}, embedded});
  return Record(0xF007, body, instance, 2);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PictureTest : public DeckFixture {
 protected:
  void SetUp() override {
    png_ = ReadFile(std::string(PL_TEST_DATA_DIR) + "/metafile/wrench.png");
    // ReadFile gives no error for a file it cannot open, only empty bytes, so setup stops here
    // instead of building a deck around an empty PNG.
    ASSERT_FALSE(png_.empty());
    emf_ = EmfBuilder({0, 0, 63, 63}, {0, 0, 1693, 1693}).Finish();
    Bytes emfBlip = EmfBlip(emf_);
    Bytes pngBlip = PngBlip(png_);
    PptDeck d;
    d.pictures = Cat({emfBlip, pngBlip});
    // The second entry's offset is the EMF record's length, since the PNG record follows it in the
    // stream. The third entry carries its own PNG copy; its offset of 0 would point at the EMF.
    Bytes store = Cat({Fbse(0x3D4, uint32_t(emfBlip.size()), 0), Fbse(0x6E0, uint32_t(pngBlip.size()), uint32_t(emfBlip.size())),
                       Fbse(0x6E0, uint32_t(pngBlip.size()), 0, pngBlip)});
    d.extraDocChildren = Container(1035, Container(0xF000, Container(0xF001, store, 3)));
    d.AddMaster();
    d.AddSlide(std::vector<Bytes>{});
    ASSERT_TRUE(Open(d.Build()));
    ASSERT_EQ(Doc()->context->pictureCount, 3);
  }
  // Indexes count from 1 in store order: EMF, PNG, embedded PNG. A test that gets a result must
  // hand it to PptPictureResultFree.
  PptPictureResult* Load(int32_t index, double cropTop = 0) {
    return PptLoadPicture(Doc()->context, index, -1, cropTop, 0, 0, 0, 0, 0, 1, false);
  }
  Bytes png_, emf_;
};

TEST_F(PictureTest, AnUncroppedMetafileComesAsItsBytes) {
  PptPictureResult* r = Load(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, 0x3D4);
  ASSERT_EQ(r->size, int32_t(emf_.size()));
  // The bytes compared are the bare EMF, so the blip's record header and 50-byte picture header
  // must already be gone.
  EXPECT_EQ(Bytes(r->data, r->data + r->size), emf_);
  PptPictureResultFree(r);
}

TEST_F(PictureTest, ACroppedMetafileIsDecodedToABitmap) {
  PptPictureResult* r = Load(1, 0.25);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, kPptPictureBitmap);
  // A bitmap's info header alone takes 40 bytes, so a larger size means that more than the header
  // came back.
  EXPECT_GT(r->size, 40);
  PptPictureResultFree(r);
}

TEST_F(PictureTest, ARasterPictureIsDecoded) {
  PptPictureResult* r = Load(2);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, kPptPictureBitmap);
  const auto* dib = reinterpret_cast<const DibImage*>(r->data);
  EXPECT_GT(dib->biWidth, 0);
  PptPictureResultFree(r);
}

TEST_F(PictureTest, APictureEmbeddedInItsEntryIsReadFromTheDocumentStream) {
  PptPictureResult* r = Load(3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, kPptPictureBitmap);
  PptPictureResultFree(r);
}

// The store holds three entries, so 4 is the first index past its end.
TEST_F(PictureTest, IndexZeroAndIndexesPastTheStoreGiveNone) {
  EXPECT_EQ(Load(0), nullptr);
  EXPECT_EQ(Load(4), nullptr);
  EXPECT_EQ(Load(-3), nullptr);
}

}  // namespace
