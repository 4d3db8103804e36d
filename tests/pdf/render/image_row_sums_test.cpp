/*
 * Images are scaled down by summing blocks of samples and writing the mean of each block, and the
 * faster ways of summing must match the per-pixel way exactly. Random pictures go through both and
 * the resulting rows are compared. For each output row, the sums are started, fed their source
 * lines from a line reader and then written out. Two further tests check the counting of set bits
 * in 1-bit lines and the replacement of integer division by multiplication.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../core/pdf_test_support.h"
#include "pdf/core/pdf_image_line_reader.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_image_color_map.h"
#include "pdf/render/pdf_image_row_sums.h"

namespace {

// The decode and space texts are borrowed pointers, so the strings behind them must outlive the
// picture.
struct Picture {
  int bits;
  const char* decode;  // empty: none
  const char* space;
  PdfImageSumPath path;  // the path a one-component picture takes
};

const std::string kPalette16 =
    "<000000FF0000 00FF00 0000FF FFFF00 00FFFF FF00FF 808080 C0C0C0 400000 004000 000040 404000 004040 "
    "400040 FFFFFF>";
const std::string kCmykPalette = "<00000000 FF000000 00FF0000 0000FF00 000000FF 80402010>";
const char* kSeparation =
    "[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.1 0.7 0.3 0.2] /N 1 >>]";

// Every depth of one component, the device and special spaces and decode
// arrays that the sum paths meet; the multi-component ones stay per pixel.
std::vector<Picture> Pictures() {
  // These strings are static because the returned pictures keep pointers into them; as plain
  // locals they would be gone when the function returns.
  static const std::string indexed16 = "[/Indexed /DeviceRGB 15 " + kPalette16 + "]";
  static const std::string indexed1 = "[/Indexed /DeviceRGB 1 <FF8000 2040C0>]";
  static const std::string indexedCmyk = "[/Indexed /DeviceCMYK 5 " + kCmykPalette + "]";
  return {
      {1, "", "/DeviceGray", PdfImageSumPath::ByBits},
      {1, "[1 0]", "/DeviceGray", PdfImageSumPath::ByBits},
      {1, "[0.2 0.7]", "/DeviceGray", PdfImageSumPath::ByBits},
      {1, "", indexed1.c_str(), PdfImageSumPath::ByBits},
      {1, "[1 0]", indexed1.c_str(), PdfImageSumPath::ByBits},
      {1, "", kSeparation, PdfImageSumPath::ByBits},
      {2, "", "/DeviceGray", PdfImageSumPath::ByTable},
      {2, "[1 0]", "/DeviceGray", PdfImageSumPath::ByTable},
      {4, "", "/DeviceGray", PdfImageSumPath::ByTable},
      {4, "", indexed16.c_str(), PdfImageSumPath::ByTable},
      {4, "[15 0]", indexed16.c_str(), PdfImageSumPath::ByTable},
      {8, "", "/DeviceGray", PdfImageSumPath::ByTable},
      {8, "[1 0]", "/DeviceGray", PdfImageSumPath::ByTable},
      {8, "", "[/CalGray << /WhitePoint [0.95 1 1.09] /Gamma 2.2 >>]", PdfImageSumPath::ByTable},
      // Samples above the highest index take its last entry.
      {8, "", indexedCmyk.c_str(), PdfImageSumPath::ByTable},
      {8, "", kSeparation, PdfImageSumPath::ByTable},
      {8, "", "/DeviceRGB", PdfImageSumPath::BySamples},
      {8, "", "/DeviceCMYK", PdfImageSumPath::BySamples},
      {4, "[1 0 1 0 1 0]", "/DeviceRGB", PdfImageSumPath::BySamples},
  };
}

// The size of the source picture in samples, and how many columns and lines are merged into one
// output cell.
struct Shape {
  int width, height, fx, fy;
};

// The bitmap rows of a picture drawn from bytes, by the path the map
// chooses or per pixel.
std::vector<uint16_t> Rows(PdfImageColorMap* map, const std::string& bytes, const Shape& s, bool rightToLeft,
                           bool bySamples, PdfImageSumPath* path) {
  // Columns and lines that don't fill a whole cell are left out: a width of 13 with 2 samples per
  // cell gives 6 cells.
  const int cells = s.width / s.fx, rows = s.height / s.fy;
  PdfMemoryStream* stream = StreamOver(bytes);
  PdfImageLineReader reader;
  PdfImageLineReaderInit(&reader, stream, s.width, map->componentCount, map->bits);
  PdfImageRowSums sums;
  std::vector<uint16_t> out(size_t(cells) * size_t(rows), 0);
  // The bySamples flag forces the per-pixel path; without it the path follows from the map and is
  // reported back to the caller.
  if (!PdfImageRowSumsInit(&sums, map, s.width, s.fx, cells, rightToLeft, bySamples)) {
    ADD_FAILURE() << "no buffers";
  } else {
    *path = sums.path;
    PdfImageLineReaderReset(&reader);
    // Widened before multiplying, so the product is computed in 64 bits.
    const uint64_t block = uint64_t(s.fx) * uint64_t(s.fy);
    for (int row = 0; row < rows; row++) {
      // The sums start afresh for each output row, while the reader keeps its place, so the lines
      // must be taken strictly in order.
      PdfImageRowSumsStart(&sums, block);
      for (int k = 0; k < s.fy; k++) PdfImageRowSumsAddLine(&sums, &reader);
      PdfImageRowSumsWrite(&sums, block, out.data() + size_t(row) * size_t(cells));
    }
    PdfImageRowSumsFree(&sums);
  }
  PdfImageLineReaderFree(&reader);
  PdfStreamDelete(stream);
  return out;
}

// Samples in runs (as scans have) and noise, cut short now and then so
// the end-of-data samples are summed too.
std::string Bytes(std::mt19937* random, size_t length, bool runs) {
  std::string bytes(length, '\0');
  uint8_t value = 0;
  for (size_t i = 0; i < length; i++) {
    // With runs, a new value is drawn about once in nine samples; otherwise each byte is new.
    if (!runs || (*random)() % 9 == 0) value = uint8_t((*random)());
    // In runs, about a third of the bytes are swapped for 0xFF or 0. The running value itself is
    // kept, so the run goes on afterwards.
    bytes[i] = char(runs && (*random)() % 3 == 0 ? uint8_t(value == 0 ? 0xFF : 0) : value);
  }
  // About one picture in four loses its tail and keeps between 0 and 99 percent of its bytes.
  if ((*random)() % 4 == 0) bytes.resize(length * ((*random)() % 100) / 100);
  return bytes;
}

TEST(PdfImageRowSums, FastPathsGiveThePixelsOfThePerPixelPath) {
  // Apart from the plain cases, the widths and cell sizes are chosen so that cells start in the
  // middle of bytes and some columns or lines are left over.
  const Shape shapes[] = {{1, 1, 1, 1},   {7, 3, 1, 1},   {13, 5, 2, 2},  {70, 9, 3, 2},
                          {64, 8, 8, 4},  {130, 6, 25, 3}, {200, 4, 57, 2}, {181, 7, 60, 7}};
  // A fixed seed gives the same pictures on each run, so a failure can be repeated.
  std::mt19937 random(40);
  for (const Picture& p : Pictures()) {
    PdfObject d, s = ParseObjectText(p.space);
    if (*p.decode) {
      d = ParseObjectText(p.decode);
    } else {
      PdfObjectInitNull(&d);
    }
    PdfImageColorMap map;
    PdfImageColorMapInit(&map, p.bits, &d, PdfColorSpaceParse(&s));
    PdfObjectFree(&s);
    PdfObjectFree(&d);
    ASSERT_TRUE(map.ok) << p.space << " " << p.bits;
    for (const Shape& shape : shapes) {
      // Lines are padded to whole bytes: 13 samples of three 4-bit components take 156 bits, so 20
      // bytes.
      const size_t lineBytes = (size_t(shape.width) * size_t(map.componentCount) * size_t(p.bits) + 7) / 8;
      for (int trial = 0; trial < 6; trial++) {
        const std::string bytes = Bytes(&random, lineBytes * size_t(shape.height), trial % 2 == 0);
        for (bool rightToLeft : {false, true}) {
          // Both start with a value that differs from the one expected in most cases, so that a
          // path left unset by Rows is noticed.
          PdfImageSumPath fast = PdfImageSumPath::BySamples, slow = PdfImageSumPath::ByTable;
          std::vector<uint16_t> want = Rows(&map, bytes, shape, rightToLeft, true, &slow);
          std::vector<uint16_t> got = Rows(&map, bytes, shape, rightToLeft, false, &fast);
          EXPECT_EQ(slow, PdfImageSumPath::BySamples);
          EXPECT_EQ(fast, p.path) << p.space << " " << p.bits;
          EXPECT_EQ(got, want) << p.space << " bits " << p.bits << " decode " << p.decode << " width "
                               << shape.width << " fx " << shape.fx << " fy " << shape.fy << " mirrored "
                               << rightToLeft << " bytes " << bytes.size();
        }
      }
    }
    PdfImageColorMapFree(&map);
  }
}

// A 1-bit line counted by windows: every start bit and length of a cell
// over a line of known set bits.
TEST(PdfImageRowSums, OneBitCellsCountTheirSetSamples) {
  PdfObject d, s = ParseObjectText("/DeviceGray");
  PdfObjectInitNull(&d);
  PdfImageColorMap map;
  PdfImageColorMapInit(&map, 1, &d, PdfColorSpaceParse(&s));
  PdfObjectFree(&s);
  // 200 samples: 1 where the column is a multiple of 3, else 0.
  std::string line(25, '\0');
  // The leftmost sample is the highest bit of its byte, hence the shift down from 0x80.
  for (int x = 0; x < 200; x++)
    if (x % 3 == 0) line[size_t(x / 8)] = char(uint8_t(line[size_t(x / 8)]) | (0x80 >> (x % 8)));
  // The sizes lie on both sides of 8, 56 and 64 bits. Those that are not multiples of 8 make cells
  // start at varying bits: with 3, the cells begin at bits 0, 3, 6, then 1 of the next byte.
  for (int fx : {1, 2, 3, 5, 8, 31, 56, 57, 64, 100, 200}) {
    PdfMemoryStream* stream = StreamOver(line);
    PdfImageLineReader reader;
    PdfImageLineReaderInit(&reader, stream, 200, 1, 1);
    PdfImageLineReaderReset(&reader);
    PdfImageRowSums sums;
    ASSERT_TRUE(PdfImageRowSumsInit(&sums, &map, 200, fx, 200 / fx, false, false));
    ASSERT_EQ(sums.path, PdfImageSumPath::ByBits);
    // One line is added per cell row, so a block holds fx samples.
    PdfImageRowSumsStart(&sums, uint64_t(fx));
    PdfImageRowSumsAddLine(&sums, &reader);
    for (int cell = 0; cell < 200 / fx; cell++) {
      // Counted directly from the rule that built the line. For a cell size of 57, the first cell
      // covers columns 0 to 56 and has 19 set samples.
      uint64_t want = 0;
      for (int x = cell * fx; x < (cell + 1) * fx; x++) want += x % 3 == 0;
      EXPECT_EQ(sums.ones[cell], want) << "fx " << fx << " cell " << cell;
    }
    PdfImageRowSumsFree(&sums);
    PdfImageLineReaderFree(&reader);
    PdfStreamDelete(stream);
  }
  PdfImageColorMapFree(&map);
}

}  // namespace

namespace {

// The mean by multiplication against integer division: sums just below, at
// and just above each multiple of the block, for small, odd, power-of-two
// and huge blocks (the last past the multiplication's range).
TEST(PdfImageRowSums, BlockMeansEqualIntegerDivision) {
  const uint64_t blocks[] = {1, 2, 3, 7, 25, 625, 1024, 4095, 1000003, uint64_t(1) << 31,
                             (uint64_t(1) << 40) - 1, uint64_t(1) << 40, uint64_t(1) << 45};
  for (uint64_t block : blocks) {
    // Computed once per block size and passed in, so that the mean takes a multiplication instead
    // of a division.
    const double inverse = 1.0 / double(block);
    for (uint64_t k : {uint64_t(0), uint64_t(1), uint64_t(2), uint64_t(127), uint64_t(128), uint64_t(254),
                       uint64_t(255)}) {
      const uint64_t base = k * block + block / 2;  // sums start at block / 2
      // For a block of 25 and k = 2 the sums are 50, 51, 62, 74 and 74, and each must give 2.
      for (uint64_t sum : {k * block, k * block + 1, base, base + block / 2, (k + 1) * block - 1}) {
        if (sum == uint64_t(-1)) continue;
        EXPECT_EQ(PdfImageBlockMean(sum, block, inverse), sum / block) << "sum " << sum << " block " << block;
        // One less than a multiple has to give the lower quotient: 49 with a block of 25 gives 1,
        // although 49 / 25 is nearly 2. Zero is left out because the unsigned subtraction would
        // wrap around.
        if (sum > 0) {
          EXPECT_EQ(PdfImageBlockMean(sum - 1, block, inverse), (sum - 1) / block)
              << "sum " << sum - 1 << " block " << block;
        }
      }
    }
  }
}

}  // namespace
