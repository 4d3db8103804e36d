// A generated .doc page with a watermark and a contents line: decorative
// text ("DRAFT CONTRACT", turned 315 degrees, silver at half opacity, a shape
// that says it stands behind the text) over paragraphs of text, and a
// contents entry whose right tab stop has a dotted leader. The watermark is
// drawn turned, in its colour as it shows through on paper, before the
// text; the leader's dots fill the tab; the page shows as the fixtures that
// were looked at. Bad input: rotations past a turn and opacity past full.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "converted_first_page.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/records/text_block.h"
#include "support/doc_writer.h"
#include "support/rendered_fixture.h"

namespace {

constexpr uint16_t kComplex = 0x8000;

std::vector<uint8_t> Utf16z(const std::u16string& s) {
  std::vector<uint8_t> out;
  for (char16_t c : s) DocWriter::Add16(out, c);
  DocWriter::Add16(out, 0);
  return out;
}

struct Watermark {
  uint32_t rotation = 315;     // degrees
  uint32_t opacity = 0x8000;   // 16.16
  bool behind = true;          // the shape's own behind-the-document bit
  uint32_t sizePoints = 48;
  uint32_t textBooleans = 1u << 14 | 1u << 17;  // the text effect is drawn
};

// Text stretched to its shape, with the use bit that says so; the size a
// page's watermark gives beside it is one point.
constexpr uint32_t kStretchedToShape = 1u << 14 | 1u << 10 | 1u << 26;

std::string WriteWatermarkDoc(const std::string& name, const Watermark& m) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  const std::string contents = "Terms of sale\t7\r";
  std::string body;
  for (int i = 0; i < 10; i++)
    body += "The seller agrees to deliver the goods named in the schedule on the dates it gives.\r";
  const std::string text = "\x08" "Contents\r" + contents + body;
  w.AddText(text);
  const uint32_t s = DocWriter::kTextStart;
  // The contents entry: a right tab at 8000 twips with a dotted leader
  // (descriptor: right alignment 2, leader 1).
  const uint32_t entry = s + 10;
  w.AddParaRun(s, entry, 0, {});
  w.AddParaRun(entry, entry + uint32_t(contents.size()), 0, {0x0D, 0xC6, 5, 0, 1, 0x40, 0x1F, 0x0A});
  w.AddParaRun(entry + uint32_t(contents.size()), s + uint32_t(text.size()), 0, {});
  std::vector<uint8_t> complex = Utf16z(u"DRAFT CONTRACT");
  const uint32_t textBytes = uint32_t(complex.size());
  const std::vector<uint8_t> font = Utf16z(u"Times New Roman");
  complex.insert(complex.end(), font.begin(), font.end());
  DocWriter::DrawnShape d{136, 0, 0, 3000, 9000, 4600, "",
                          {{4, m.rotation << 16},
                           {192 | kComplex, textBytes},
                           {195, m.sizePoints << 16},
                           {197 | kComplex, uint32_t(font.size())},
                           {255, m.textBooleans},
                           {385, 0xC0C0C0},
                           {386, m.opacity},
                           {447, 0x100010},  // filled
                           {511, 0x80000},
                           {959, m.behind ? (1u << 5 | 1u << 21) : 0u}}};
  d.complexData = complex;
  w.AddDrawnShape(d);
  const std::string path = ::testing::TempDir() + "/" + name;
  const std::vector<uint8_t> bytes = w.Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

std::u16string BlockText(const TextBlockRecord* b) {
  std::u16string s;
  for (const TextRun* r : b->runs)
    for (uint32_t i = 0; r && i < r->chars.Count(); i++) s += char16_t(r->chars[i]);
  return s;
}

struct Blocks {
  std::vector<const TextBlockRecord*> all;
  const TextBlockRecord* watermark = nullptr;
  size_t watermarkAt = 0, firstBody = 0;
};

Blocks BlocksOf(const ConvertedFirstPage& page) {
  Blocks b;
  for (const PageRecord* r : page.texts) {
    if (r->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<const TextBlockRecord*>(r);
    const std::u16string text = BlockText(block);
    if (text.find(u"DRAFT") != std::u16string::npos) {
      b.watermark = block;
      b.watermarkAt = b.all.size();
    } else if (!b.firstBody && text.find(u"seller") != std::u16string::npos) {
      b.firstBody = b.all.size();
    }
    b.all.push_back(block);
  }
  return b;
}

uint32_t ColourOf(const ConvertedFirstPage& page, const TextBlockRecord* block) {
  const TextStyleRecord* style = DocTextStyleAt(page.request.document, block->runs[0]->styleIndex);
  return style ? style->colour & 0xFFFFFF : 0xFFFFFFFF;
}

TEST(DocWatermark, DecorativeTextIsTurnedSeenThroughAndBehindTheText) {
  ConvertedFirstPage page(WriteWatermarkDoc("watermark.doc", {}));
  ASSERT_TRUE(page.converted);
  Blocks b = BlocksOf(page);
  ASSERT_NE(b.watermark, nullptr);
  EXPECT_EQ(BlockText(b.watermark), u"DRAFT CONTRACT");
  EXPECT_EQ(b.watermark->rotation, 315);
  // Half of silver over white paper.
  EXPECT_EQ(ColourOf(page, b.watermark), 0xE0E0E0u);
  // Drawn before the text it stands behind.
  ASSERT_GT(b.firstBody, 0u);
  EXPECT_LT(b.watermarkAt, b.firstBody);
}

uint16_t SizeOf(const ConvertedFirstPage& page, const TextBlockRecord* block) {
  const TextStyleRecord* style = DocTextStyleAt(page.request.document, block->runs[0]->styleIndex);
  return style ? style->size : 0;
}

// A watermark of one point stretched to its shape of 9000 by 1600 twips is
// drawn across the shape, not as a dot, when its booleans say so or do not
// say; booleans that say no keep the size given, as does a real size.
TEST(DocWatermark, TextStretchedToItsShapeFillsTheShapesWidth) {
  const struct {
    const char* name;
    uint32_t points, booleans;
    bool fills;
  } cases[] = {
      {"watermark_stretched.doc", 1, kStretchedToShape, true},
      {"watermark_silent.doc", 1, 1u << 14 | 1u << 30, true},
      {"watermark_unstretched.doc", 1, 1u << 14 | 1u << 24 | 1u << 26, false},
      {"watermark_sized.doc", 48, 1u << 14 | 1u << 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watermark m;
    m.sizePoints = c.points;
    m.textBooleans = c.booleans;
    ConvertedFirstPage page(WriteWatermarkDoc(c.name, m));
    ASSERT_TRUE(page.converted);
    Blocks b = BlocksOf(page);
    ASSERT_NE(b.watermark, nullptr);
    if (c.fills) {
      EXPECT_GT(SizeOf(page, b.watermark), 600);
      EXPECT_LE(SizeOf(page, b.watermark), 1600);
      EXPECT_GT(int32_t(b.watermark->width), 9000 * 9 / 10);
      EXPECT_LE(int32_t(b.watermark->width), 9000 + 200);
    } else {
      EXPECT_EQ(SizeOf(page, b.watermark), c.points * 10);
    }
  }
}

TEST(DocWatermark, RotationsPastATurnAndOpacityPastFull) {
  const struct {
    const char* name;
    Watermark mark;
    uint16_t rotation;
    uint32_t colour;
  } cases[] = {
      {"watermark_turns.doc", {315 + 720, 0x8000, true}, 315, 0xE0E0E0},
      {"watermark_left.doc", {uint32_t(-45), 0x8000, true}, 315, 0xE0E0E0},
      {"watermark_opaque.doc", {315, 0x7FFFFFFF, true}, 315, 0xC0C0C0},
      {"watermark_none.doc", {315, 0, true}, 315, 0xFFFFFF},
      {"watermark_level.doc", {0, 0x10000, false}, 0, 0xC0C0C0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConvertedFirstPage page(WriteWatermarkDoc(c.name, c.mark));
    ASSERT_TRUE(page.converted);
    Blocks b = BlocksOf(page);
    ASSERT_NE(b.watermark, nullptr);
    EXPECT_EQ(b.watermark->rotation, c.rotation);
    EXPECT_EQ(ColourOf(page, b.watermark), c.colour);
  }
}

TEST(DocWatermark, AContentsEntryDrawsItsTabLeader) {
  ConvertedFirstPage page(WriteWatermarkDoc("watermark_leader.doc", {}));
  ASSERT_TRUE(page.converted);
  Blocks b = BlocksOf(page);
  const TextBlockRecord* dots = nullptr;
  const TextBlockRecord* number = nullptr;
  for (const TextBlockRecord* block : b.all) {
    const std::u16string t = BlockText(block);
    if (t.size() > 20 && t.find_first_not_of(u'.') == std::u16string::npos) dots = block;
    if (!t.empty() && t[0] == u'7') number = block;
  }
  ASSERT_NE(dots, nullptr);
  ASSERT_NE(number, nullptr);
  // The dots end where the page number starts.
  EXPECT_LE(dots->x + int32_t(dots->width), number->x);
  EXPECT_GT(dots->x + int32_t(dots->width), number->x - 200);
}

TEST(DocWatermark, PagesLookAsTheyWereSeen) {
  const std::string path = WriteWatermarkDoc("watermark_page.doc", {});
  const std::string fixtures = std::string(PL_SOURCE_DIR) + "/tests/data/doc/";
  ExpectRenderedPage(path, 1, fixtures + "watermark.png", 2000);
  ExpectRenderedPage(path, 1, fixtures + "watermark_small.png", 400, "240x320");
}

}  // namespace
