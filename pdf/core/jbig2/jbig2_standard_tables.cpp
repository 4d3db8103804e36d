// T.88 Tables B.1 to B.15, built once into prefix-ordered lines.
#include "pdf/core/jbig2/jbig2_huffman.h"
#include <cstddef>

namespace {

constexpr int32_t kL = kJbig2RangeLower;
constexpr int32_t kO = kJbig2RangeOutOfBand;

struct StandardLine {
  int32_t value;
  int32_t prefixLength;
  int32_t rangeLength;
};

// Each table as the standard lists it: its lines, then the lower range line
// (where there is one), the upper range line and the out-of-band line (where
// there is one). The upper range line has range length 32.
constexpr StandardLine kB1[] = {{0, 1, 4}, {16, 2, 8}, {272, 3, 16}, {65808, 3, 32}};
constexpr StandardLine kB2[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 3}, {11, 5, 6}, {75, 6, 32}, {0, 6, kO}};
constexpr StandardLine kB3[] = {{-256, 8, 8}, {0, 1, 0},   {1, 2, 0},   {2, 3, 0}, {3, 4, 3},
                                {11, 5, 6},   {-257, 8, kL}, {75, 7, 32}, {0, 6, kO}};
constexpr StandardLine kB4[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 3}, {12, 5, 6}, {76, 5, 32}};
constexpr StandardLine kB5[] = {{-255, 7, 8}, {1, 1, 0},      {2, 2, 0},  {3, 3, 0},
                                {4, 4, 3},    {12, 5, 6},     {-256, 7, kL}, {76, 6, 32}};
constexpr StandardLine kB6[] = {{-2048, 5, 10}, {-1024, 4, 9}, {-512, 4, 8}, {-256, 4, 7},   {-128, 5, 6},
                                {-64, 5, 5},    {-32, 4, 5},   {0, 2, 7},    {128, 3, 7},    {256, 3, 8},
                                {512, 4, 9},    {1024, 4, 10}, {-2049, 6, kL}, {2048, 6, 32}};
constexpr StandardLine kB7[] = {{-1024, 4, 9}, {-512, 3, 8}, {-256, 4, 7}, {-128, 5, 6},   {-64, 5, 5},
                                {-32, 4, 5},   {0, 4, 5},    {32, 5, 5},   {64, 5, 6},     {128, 4, 7},
                                {256, 3, 8},   {512, 3, 9},  {1024, 3, 10}, {-1025, 5, kL}, {2048, 5, 32}};
constexpr StandardLine kB8[] = {{-15, 8, 3}, {-7, 9, 1},   {-5, 8, 1},   {-3, 9, 0},   {-2, 7, 0},   {-1, 4, 0},
                                {0, 2, 1},   {2, 5, 0},    {3, 6, 0},    {4, 3, 4},    {20, 6, 1},   {22, 4, 4},
                                {38, 4, 5},  {70, 5, 6},   {134, 5, 7},  {262, 6, 7},  {390, 7, 8},  {646, 6, 10},
                                {-16, 9, kL}, {1670, 9, 32}, {0, 2, kO}};
constexpr StandardLine kB9[] = {{-31, 8, 4},  {-15, 9, 2},  {-11, 8, 2},   {-7, 9, 1},     {-5, 7, 1},   {-3, 4, 1},
                                {-1, 3, 1},   {1, 3, 1},    {3, 5, 1},     {5, 6, 1},      {7, 3, 5},    {39, 6, 2},
                                {43, 4, 5},   {75, 4, 6},   {139, 5, 7},   {267, 5, 8},    {523, 6, 8},  {779, 7, 9},
                                {1291, 6, 11}, {-32, 9, kL}, {3339, 9, 32}, {0, 2, kO}};
constexpr StandardLine kB10[] = {{-21, 7, 4},  {-5, 8, 0},   {-4, 7, 0},    {-3, 5, 0},     {-2, 2, 2},   {2, 5, 0},
                                 {3, 6, 0},    {4, 7, 0},    {5, 8, 0},     {6, 2, 6},      {70, 5, 5},   {102, 6, 5},
                                 {134, 6, 6},  {198, 6, 7},  {326, 6, 8},   {582, 6, 9},    {1094, 6, 10}, {2118, 7, 11},
                                 {-22, 8, kL}, {4166, 8, 32}, {0, 2, kO}};
constexpr StandardLine kB11[] = {{1, 1, 0},  {2, 2, 1},  {4, 4, 0},  {5, 4, 1},  {7, 5, 1},  {9, 5, 2},   {13, 6, 2},
                                 {17, 7, 2}, {21, 7, 3}, {29, 7, 4}, {45, 7, 5}, {77, 7, 6}, {141, 7, 32}};
constexpr StandardLine kB12[] = {{1, 1, 0},  {2, 2, 0},  {3, 3, 1},  {5, 5, 0},  {6, 5, 1},  {8, 6, 1},  {10, 7, 0},
                                 {11, 7, 1}, {13, 7, 2}, {17, 7, 3}, {25, 7, 4}, {41, 8, 5}, {73, 8, 32}};
constexpr StandardLine kB13[] = {{1, 1, 0},  {2, 3, 0},  {3, 4, 0},  {4, 5, 0},  {5, 4, 1},  {7, 3, 3},   {15, 6, 1},
                                 {17, 6, 2}, {21, 6, 3}, {29, 6, 4}, {45, 6, 5}, {77, 7, 6}, {141, 7, 32}};
constexpr StandardLine kB14[] = {{-2, 3, 0}, {-1, 3, 0}, {0, 1, 0}, {1, 3, 0}, {2, 3, 0}};
constexpr StandardLine kB15[] = {{-24, 7, 4}, {-8, 6, 2},   {-4, 5, 1}, {-2, 4, 0}, {-1, 3, 0},
                                 {0, 1, 0},   {1, 3, 0},    {2, 4, 0},  {3, 5, 1},  {5, 6, 2},
                                 {9, 7, 4},   {-25, 7, kL}, {25, 7, 32}};

struct StandardSource {
  const StandardLine* lines;
  int32_t count;
};

template <size_t N>
constexpr StandardSource Source(const StandardLine (&lines)[N]) {
  return StandardSource{lines, int32_t(N)};
}

constexpr StandardSource kSources[15] = {Source(kB1),  Source(kB2),  Source(kB3),  Source(kB4),  Source(kB5),
                                         Source(kB6),  Source(kB7),  Source(kB8),  Source(kB9),  Source(kB10),
                                         Source(kB11), Source(kB12), Source(kB13), Source(kB14), Source(kB15)};

constexpr int32_t kMostStandardLines = 23;

struct BuiltTables {
  PdfJbig2HuffmanLine lines[15][kMostStandardLines];
  BuiltTables() {
    for (int t = 0; t < 15; ++t) {
      for (int32_t i = 0; i < kSources[t].count; ++i) {
        const StandardLine& s = kSources[t].lines[i];
        lines[t][i] = PdfJbig2HuffmanLine{s.value, s.prefixLength, s.rangeLength, 0};
      }
      Jbig2BuildHuffmanTable(lines[t], kSources[t].count);
    }
  }
};

}  // namespace

PdfJbig2HuffmanTable Jbig2StandardTable(int n) {
  static const BuiltTables built;
  if (n < 1 || n > 15) return PdfJbig2HuffmanTable{};
  return PdfJbig2HuffmanTable{built.lines[n - 1]};
}
