/*
 * Raw image samples are turned into RGB bytes through a colour map built from a bit depth, a
 * decode array and a colour space. The helper struct parses both texts, sets up the map and frees
 * it at the end of its life. Tests first look at the map's ok flag, then compare colours written
 * as "r,g,b" text. The cases cover device, indexed and separation spaces, followed by input that
 * must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "../core/pdf_test_support.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_image_color_map.h"

namespace {

struct Map {
  Map(int bits, const std::string& decode, const std::string& space) : spaceText(space) {
    PdfObject d = decode.empty() ? PdfObject{} : ParseObjectText(decode);
    // An empty decode text stands for an image without a Decode array, which the map sees as a
    // null object.
    if (decode.empty()) PdfObjectInitNull(&d);
    PdfObject s = ParseObjectText(spaceText);
    // The parsed space is handed over to the map and not freed here. It can be null, in which case
    // the map has to report that it is not ok.
    PdfImageColorMapInit(&map, bits, &d, PdfColorSpaceParse(&s));
    PdfObjectFree(&s);
    PdfObjectFree(&d);
  }
  ~Map() { PdfImageColorMapFree(&map); }
  std::string Rgb(std::initializer_list<uint8_t> samples) {
    // Samples are raw values of the image's depth, not scaled to bytes: for 4 bits they run from 0
    // to 15.
    uint8_t bytes[8] = {};
    int i = 0;
    for (uint8_t s : samples) bytes[i++] = s;
    PdfRgbBytes rgb;
    PdfImageColorMapGetRgbBytes(&map, bytes, &rgb);
    return std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," + std::to_string(rgb.b);
  }
  std::string spaceText;
  PdfImageColorMap map;
};

TEST(PdfImageColorMap, DeviceSpacesAndDecode) {
  Map grey(1, "", "/DeviceGray");
  ASSERT_TRUE(grey.map.ok);
  EXPECT_EQ(grey.Rgb({0}), "0,0,0");
  EXPECT_EQ(grey.Rgb({1}), "255,255,255");
  Map inverted(1, "[1 0]", "/DeviceGray");
  ASSERT_TRUE(inverted.map.ok);
  EXPECT_EQ(inverted.Rgb({0}), "255,255,255");
  EXPECT_EQ(inverted.Rgb({1}), "0,0,0");
  Map rgb(8, "", "/DeviceRGB");
  ASSERT_TRUE(rgb.map.ok);
  EXPECT_EQ(rgb.Rgb({255, 128, 0}), "255,128,0");
  EXPECT_EQ(rgb.map.entries, 256);
  Map grey4(4, "", "/DeviceGray");
  EXPECT_EQ(grey4.Rgb({15}), "255,255,255");
  // 5 of 15 is a third, and 255 / 3 = 85.
  EXPECT_EQ(grey4.Rgb({5}), "85,85,85");
}

TEST(PdfImageColorMap, IndexedPalettes) {
  Map two(8, "", "[/Indexed /DeviceRGB 1 <FF000000FF00>]");
  ASSERT_TRUE(two.map.ok);
  // The table is as long as the palette, not the 256 values that an 8-bit sample can take.
  EXPECT_EQ(two.map.entries, 2);
  EXPECT_EQ(two.Rgb({0}), "255,0,0");
  EXPECT_EQ(two.Rgb({1}), "0,255,0");
  // Samples beyond the palette take its last entry instead of reading past it.
  EXPECT_EQ(two.Rgb({200}), "0,255,0");
  std::string palette = "<";
  for (int i = 0; i < 16; i++) {
    // Entry i has red 17i and blue 255 - 17i, so a colour tells which entry it came from.
    char b[8];
    std::snprintf(b, sizeof b, "%02X%02X%02X", i * 17, 0, 255 - i * 17);
    palette += b;
  }
  palette += ">";
  Map reversed(4, "[15 0]", "[/Indexed /DeviceRGB 15 " + palette + "]");
  ASSERT_TRUE(reversed.map.ok);
  for (int s : {0, 3, 15}) {
    int e = 15 - s;
    EXPECT_EQ(reversed.Rgb({uint8_t(s)}), std::to_string(e * 17) + ",0," + std::to_string(255 - e * 17)) << s;
  }
  // Decode [0 40] spreads the palette: entry 1 lands in slot 3, slots in
  // between stay black, and entries sent past slot 15 are dropped.
  Map spread(4, "[0 40]", "[/Indexed /DeviceRGB 15 " + palette + "]");
  ASSERT_TRUE(spread.map.ok);
  // Entry i lands in slot i * 40 / 15, rounded: entry 1 goes to 2.67, so 3, and entry 5 to 13.33,
  // so 13. No entry rounds to slot 1.
  EXPECT_EQ(spread.Rgb({3}), "17,0,238");
  EXPECT_EQ(spread.Rgb({1}), "0,0,0");
  EXPECT_EQ(spread.Rgb({13}), "85,0,170");
}

TEST(PdfImageColorMap, SeparationEvaluatesTheTintOncePerSample) {
  Map sep(8, "", "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 1] /N 1 >>]");
  ASSERT_TRUE(sep.map.ok);
  EXPECT_EQ(sep.map.entries, 256);
  EXPECT_EQ(sep.Rgb({0}), "255,255,255");
  EXPECT_EQ(sep.Rgb({255}), "0,0,255");
  // The table holds three values per sample. Red falls from 1 to 0 over the tint, so sample 51
  // gives 1 - 0.2 = 0.8.
  EXPECT_DOUBLE_EQ(sep.map.lookup[51 * 3 + 0], 1 - 51 / 255.0);
}

TEST(PdfImageColorMap, RefusedDecodeArraysAndDepths) {
  // Three components need three pairs; two pairs are refused.
  Map shortDecode(8, "[0 1 0 1]", "/DeviceRGB");
  EXPECT_FALSE(shortDecode.map.ok);
  Map notNumbers(8, "[0 /One]", "/DeviceGray");
  EXPECT_FALSE(notNumbers.map.ok);
  Map notArray(8, "5", "/DeviceGray");
  EXPECT_FALSE(notArray.map.ok);
  for (int bits : {0, 3, 5, 16, 32}) {
    Map odd(bits, "", "/DeviceGray");
    EXPECT_FALSE(odd.map.ok) << bits;
  }
  Map none(8, "", "/NoSuchSpace");
  EXPECT_FALSE(none.map.ok);
}

}  // namespace
