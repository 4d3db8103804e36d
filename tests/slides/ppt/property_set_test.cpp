/*
 * Builds property tables (FOPT records) and checks what the reader keeps of them: defaults,
 * boolean groups, complex data and entries it must reject. The fixture wraps each table in a
 * compound file, reads it into one property set and notes where the stream stopped, so tests can
 * query the set and compare positions. Picture adjustments are derived from the same set. Pattern
 * classification works apart from it, on small bitmaps made in memory.
 */
#include "runtime/formats/office_art_names.h"
#include "slides/ppt/property_set.h"

#include <gtest/gtest.h>

#include "runtime/io/compound_file.h"
#include "support/cfb_builder.h"
#include "support/ppt_builder.h"

namespace {

using namespace ppt_builder;

class PropertyFixture : public ::testing::Test {
 protected:
  // Reads the FOPT of a shape record built with the given properties.
  void Read(const PptShape& shape) {
    // A test may call Read several times, so the previous set and compound file are released
    // before file_ is replaced.
    Release();
    Bytes fopt;
    Bytes entries;
    // Entries are 6 bytes each, a 16-bit id and a 32-bit value. They all come first, and the
    // complex data follows in the order of its entries.
    for (const auto& p : shape.props) {
      Put16(&entries, p.first);
      Put32(&entries, p.second);
    }
    fopt = Record(0xF00B, Cat({entries, shape.complexData}), uint16_t(shape.props.size()), 3);
    CfbBuilder b;
    // The extra record behind the table gives a reader that runs too far something to read, which
    // then shows as after_ differing from end_.
    b.AddStream("S", Cat({fopt, Record(1, U32s({0xABCD}))}));
    file_ = b.Build();
    cf_.Init();
    cf_.OpenMemory(file_.data(), int32_t(file_.size()));
    s_.Attach(cf_.OpenStream("S"));
    PptPropertySetInit(&set_, true);
    PptReadPropertySet(&s_, &set_);
    after_ = s_.Tell();
    end_ = uint32_t(fopt.size());
    loaded_ = true;
  }
  void Release() {
    // Guards against freeing a set that was never read, or freeing it twice when TearDown follows
    // an earlier Release.
    if (!loaded_) return;
    PptPropertySetFree(&set_);
    cf_.Destroy();
    loaded_ = false;
  }
  void TearDown() override { Release(); }
  bool loaded_ = false;
  Bytes file_;
  CompoundFile cf_{};
  PptStream s_;
  OfficeArtPropertySet set_;
  uint32_t after_ = 0, end_ = 0;
};

TEST_F(PropertyFixture, AnEmptyTableHoldsTheBooleanDefaults) {
  Read(PptShape{});
  // The last argument is the fallback, here 0, so a nonzero answer must come from the set itself.
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kFillBooleans, 0), 0x1Cu);
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kLineBooleans, 0), 0x1Eu);
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kFillColor, 0), 0xFFFFFFu);
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kGroupShapeBooleans, 0), 1u);
  EXPECT_FALSE(PptPropertyIsSet(&set_, OfficeArt::kLineWidth));
  EXPECT_EQ(after_, end_);
}

TEST_F(PropertyFixture, ABooleanGroupKeepsTheDefaultsItsUseFlagsLeave) {
  Read(PptShape{}.Prop(OfficeArt::kFillBooleans, 0x00100000));
  // The high half says which low bits the table states. Bit 0x10 is stated as 0, so the default
  // 0x1C becomes 0x0C while the other default bits stay, giving 0x0010000C.
  EXPECT_EQ(set_.values[OfficeArt::kFillBooleans], 0x0010000Cu);
  EXPECT_FALSE(PptPropertyOwnBoolean(&set_, OfficeArt::kFillBooleans, OfficeArt::kFilled));
  Read(PptShape{}.Prop(OfficeArt::kFillBooleans, 0x00100010));
  EXPECT_TRUE(PptPropertyOwnBoolean(&set_, OfficeArt::kFillBooleans, OfficeArt::kFilled));
}

TEST_F(PropertyFixture, ComplexDataIsFoundAfterAVertexArrayWithoutItsHeaderLength) {
  Bytes vertices = {2, 0, 2, 0, 8, 0};
  vertices.insert(vertices.end(), 16, 0x11);
  // The stated length leaves out the 6-byte header (2 x 8).
  PptShape s;
  // Bit 0x8000 marks a complex property, whose value is then a length. The array really takes 22
  // bytes: with an 8-byte record header and 12 bytes of entries the text starts at 42. Trusting
  // the stated 16 would seek to 36, inside the 0x11 filler.
  s.props.push_back({uint16_t(OfficeArt::kVertices | 0x8000), 16});
  s.complexData = vertices;
  s.props.push_back({uint16_t(OfficeArt::kGeoTextUnicode | 0x8000), 4});
  s.complexData.insert(s.complexData.end(), {'H', 0, 'i', 0});
  Read(s);
  ASSERT_TRUE(PptPropertySeekComplex(&set_, OfficeArt::kGeoTextUnicode, &s_));
  EXPECT_EQ(s_.U16(), 'H');
  EXPECT_EQ(s_.U16(), 'i');
}

TEST_F(PropertyFixture, AComplexPropertyOfLengthZeroIsNotSet) {
  Read(PptShape{}.Prop(uint16_t(OfficeArt::kGeoTextUnicode | 0x8000), 0).Prop(OfficeArt::kLineWidth, 12700));
  EXPECT_FALSE(PptPropertyIsSet(&set_, OfficeArt::kGeoTextUnicode));
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kLineWidth, 0), 12700u);
}

TEST_F(PropertyFixture, ComplexDataPastTheRecordIsNotSet) {
  PptShape s;
  s.props.push_back({uint16_t(OfficeArt::kGeoTextUnicode | 0x8000), 4});
  s.props.push_back({uint16_t(OfficeArt::kGeoTextFont | 0x8000), 0x7FFFFFF0});  // claims far more than the record holds
  s.complexData = {'H', 0, 'i', 0};
  Read(s);
  EXPECT_TRUE(PptPropertyIsSet(&set_, OfficeArt::kGeoTextUnicode));
  EXPECT_FALSE(PptPropertyIsSet(&set_, OfficeArt::kGeoTextFont));
  EXPECT_FALSE(PptPropertySeekComplex(&set_, OfficeArt::kGeoTextFont, &s_));
}

TEST_F(PropertyFixture, AnIdAbove1023EndsTheTable) {
  // 0x3FF0 is 16368 with neither of the two top flag bits set, so the id itself is out of range.
  // The fill colour behind it is not taken and stays at its white default.
  Read(PptShape{}.Prop(OfficeArt::kLineWidth, 1).Prop(0x3FF0, 5).Prop(OfficeArt::kFillColor, 0x123456));
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kLineWidth, 0), 1u);
  EXPECT_EQ(PptPropertyGet(&set_, OfficeArt::kFillColor, 0), 0xFFFFFFu);
  EXPECT_EQ(after_, end_);  // the stream still ends up after the record
}

}  // namespace

#include "slides/ppt/shape_properties.h"

namespace {

TEST_F(PropertyFixture, PictureContrastBrightnessAndColourMode) {
  struct Row {
    uint32_t blip, contrast, brightness;
    int32_t mode, b, c;
  };
  // Contrast 0x10000 is neutral: half of it gives -50 and double gives 50. Brightness counts 327
  // to the unit, so 3270 gives 10 and 22890 gives 70. The washout row reports mode 4 with both
  // adjustments back at 0.
  const Row rows[] = {
      {0, 0x20000, 0, 1, 0, 50},
      {0, 0x8000, 0, 1, 0, -50},
      {0, 0x10000, 0, 1, 0, 0},
      {0x40004, 0x8000, 3270, 2, 10, -50},               // greyscale
      {0x60006, 0x10000, 0, 3, 0, 0},                    // black and white
      {0x40004, uint32_t(0x10000 * 30 / 101) + 1, 22890, 4, 0, 0},  // greyscale at -70, 70 is washout
  };
  for (const Row& r : rows) {
    Read(PptShape{}.Prop(OfficeArt::kBlipBooleans, r.blip).Prop(OfficeArt::kPictureContrast, r.contrast).Prop(OfficeArt::kPictureBrightness,
                                                                                              r.brightness));
    int32_t mode = 0, b = 0, c = 0;
    PptPictureAdjustments(&set_, &mode, &b, &c);
    EXPECT_EQ(mode, r.mode) << r.contrast;
    EXPECT_EQ(b, r.b) << r.contrast;
    EXPECT_EQ(c, r.c) << r.contrast;
  }
}

// An 8 x 8 1-bit bitmap whose top row (stored last) first.
std::vector<uint8_t> PatternDib(const uint8_t rows[8]) {
  // 40 bytes of header, two 4-byte palette entries and eight rows padded to 4 bytes make 80 bytes,
  // with pixels from offset 48.
  std::vector<uint8_t> dib(40 + 8 + 8 * 4, 0);
  dib[0] = 40;
  dib[4] = 8;
  dib[8] = 8;
  dib[12] = 1;
  dib[14] = 1;
  // Rows are stored bottom up, so the top row, k = 0, goes to offset 76.
  for (int k = 0; k < 8; k++) dib[48 + (7 - k) * 4] = rows[k];
  return dib;
}

TEST(PatternBitmaps, TheTopRowsNameTheirPattern) {
  const uint8_t eight[8] = {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88};
  std::vector<uint8_t> dib = PatternDib(eight);
  EXPECT_EQ(PptClassifyPattern(dib.data(), int32_t(dib.size())), 8);
  const uint8_t none[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  dib = PatternDib(none);
  // 4095 is the answer when no pattern matches.
  EXPECT_EQ(PptClassifyPattern(dib.data(), int32_t(dib.size())), 4095);
  EXPECT_EQ(PptClassifyPattern(dib.data(), 60), 4095);  // too short for its pixels
}

}  // namespace
