// Arabic and Persian in a Word document are drawn in a face that has them
// (DejaVu Sans), not as boxes, through the front end as the shell shows the
// page; text of odd Arabic pieces shows without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/docx_builder.h"
#include "support/render_front_end.h"
#include "support/written_frame.h"

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool Installed(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// UTF-8 of one code point.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

std::string Utf8(const std::u32string& text) {
  std::string s;
  for (char32_t c : text) s += Utf8(c);
  return s;
}

// One right-to-left paragraph per line, in a Times-like face (which lacks
// Arabic) at 16 pt.
std::string WriteDocument(const std::string& name, const std::vector<std::u32string>& lines) {
  std::string body;
  for (const std::u32string& line : lines)
    body += "<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:rPr><w:rtl/><w:rFonts w:ascii=\"Times New Roman\" "
            "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/>"
            "</w:rPr><w:t xml:space=\"preserve\">" +
            Utf8(line) + "</w:t></w:r></w:p>";
  DocxBuilder b;
  b.Body(body);
  return b.WriteFile(name);
}

// The same text with every letter a private-use character, which no face
// has: each is drawn as the box.
std::vector<std::u32string> AsBoxes(std::vector<std::u32string> lines) {
  for (std::u32string& line : lines)
    for (char32_t& c : line)
      if (c != U' ') c = 0xE000;
  return lines;
}

// Any pixel of the page visibly off its white counts as ink (the box's
// strokes are grey where they fall between pixels).
constexpr uint8_t kInkBelow = 230;

bool Ink(const WrittenFrame& f, int32_t x, int32_t y) {
  if (x < f.pageX || y < f.pageY || x >= f.pageX + f.pageWidth || y >= f.pageY + f.pageHeight) return false;
  if (x >= int32_t(f.width) || y >= int32_t(f.height)) return false;
  const uint8_t* p = &f.rgb[(size_t(y) * f.width + size_t(x)) * 3];
  return std::min({p[0], p[1], p[2]}) < kInkBelow;
}

size_t InkPixels(const WrittenFrame& f) {
  size_t n = 0;
  for (int32_t y = 0; y < int32_t(f.height); ++y)
    for (int32_t x = 0; x < int32_t(f.width); ++x) n += Ink(f, x, y);
  return n;
}

// The ink of the box of the first glyph inside the page (the pixels joined
// to the first ink pixel met row by row), as a mask.
constexpr int32_t kPageEdge = 4;  // the page's frame and shadow

struct Glyph {
  int32_t width = 0, height = 0;
  std::vector<bool> ink;
};

Glyph FirstGlyph(const WrittenFrame& f) {
  std::vector<bool> seen(size_t(f.width) * f.height);
  std::vector<std::pair<int32_t, int32_t>> todo, got;
  for (int32_t y = f.pageY + kPageEdge; y < f.pageY + f.pageHeight - kPageEdge && todo.empty(); ++y)
    for (int32_t x = f.pageX + kPageEdge; x < f.pageX + f.pageWidth - kPageEdge && todo.empty(); ++x)
      if (Ink(f, x, y)) todo.push_back({x, y});
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (!Ink(f, x, y) || seen[size_t(y) * f.width + size_t(x)]) continue;
    seen[size_t(y) * f.width + size_t(x)] = true;
    got.push_back({x, y});
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) todo.push_back({x + dx, y + dy});
  }
  Glyph g;
  if (got.empty()) return g;
  g.width = right - left + 1;
  g.height = bottom - top + 1;
  g.ink.assign(size_t(g.width) * g.height, false);
  for (int32_t v = 0; v < g.height; ++v)
    for (int32_t u = 0; u < g.width; ++u) g.ink[size_t(v) * g.width + size_t(u)] = Ink(f, left + u, top + v);
  return g;
}

// Places where the frame shows the glyph's ink exactly, with no ink in the
// ring of pixels around its box.
int32_t PlacesShowing(const WrittenFrame& f, const Glyph& g) {
  int32_t found = 0;
  for (int32_t y = f.pageY + kPageEdge; y + g.height <= f.pageY + f.pageHeight - kPageEdge; ++y)
    for (int32_t x = f.pageX + kPageEdge; x + g.width <= f.pageX + f.pageWidth - kPageEdge; ++x) {
      bool same = true;
      for (int32_t v = -1; v <= g.height && same; ++v)
        for (int32_t u = -1; u <= g.width && same; ++u) {
          const bool inside = u >= 0 && v >= 0 && u < g.width && v < g.height;
          same = Ink(f, x + u, y + v) == (inside && g.ink[size_t(v) * g.width + size_t(u)]);
        }
      found += same;
    }
  return found;
}

struct LettersCase {
  const char* what;
  std::vector<std::u32string> lines;
};

// Before DejaVu Sans fitted the glyph engine's arena, these letters were
// measured and drawn as the box, and their page came out exactly as the
// page of private-use characters.
TEST(ArabicLetters, AreDrawnInAFaceThatHasThemNotAsBoxes) {
  if (!Installed(kDejaVuSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const LettersCase cases[] = {
      {"Arabic", {U"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0627\u0644\u0631\u062D\u0645\u0646",
                  U"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645"}},
      {"Persian", {U"\u0632\u0628\u0627\u0646 \u0641\u0627\u0631\u0633\u06CC",
                   U"\u067E\u0698\u0648\u0647\u0634 \u06AF\u0686 \u06A9\u062A\u0627\u0628"}},
  };
  for (const LettersCase& c : cases) {
    SCOPED_TRACE(c.what);
    WrittenFrame letters, boxes;
    ASSERT_TRUE(WriteFrame(WriteDocument(std::string("letters_") + c.what + ".docx", c.lines), 1, "480x640", &letters))
        << letters.said;
    ASSERT_TRUE(WriteFrame(WriteDocument(std::string("boxes_") + c.what + ".docx", AsBoxes(c.lines)), 1, "480x640",
                           &boxes))
        << boxes.said;
    EXPECT_NE(letters.said.find("status: 1 (ok)"), std::string::npos) << letters.said;
    EXPECT_GT(InkPixels(letters), 50u);
    const Glyph box = FirstGlyph(boxes);
    ASSERT_GT(box.width, 2);
    ASSERT_GT(box.height, 2);
    ASSERT_GT(PlacesShowing(boxes, box), 10) << "every private-use character is the same box";
    EXPECT_EQ(PlacesShowing(letters, box), 0) << "letters drawn as boxes";
  }
}

// Pieces that joining and the lam-alef rule must take as they come: marks
// with no letter, a lam with no alef, an alef with no lam, ligatures and
// presentation forms written as such, a lam and its alef in two runs, a
// mark between them, a tatweel alone, the zero-width no-break space of the
// presentation forms' block. Each shows its page, drawn.
TEST(ArabicLetters, OddPiecesShowTheirPage) {
  const std::vector<std::u32string> pieces = {
      U"\u064B\u064C\u064D\u0650\u0651\u0652",
      U"\u0644",
      U"\u0627",
      U"\u0644 \u0627 \u0644\u0644\u0644",
      U"\uFEFB\uFEFC\uFEF5\uFEF6",
      U"\uFE8F\uFE90\uFE91\uFE92 \uFE8D",
      U"\u0644\u064E\u0627",
      U"\u0640\u0640\u0640",
      U"\uFEFF\uFE70\uFE71\uFEFD\uFEFE",
      U"abc \u0644",
      U"\u0644 123 \u0627",
  };
  const std::string path = WriteDocument("odd_pieces.docx", pieces);
  // Also a lam ending one run and its alef starting the next.
  DocxBuilder split;
  split.Body("<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:rPr><w:rtl/></w:rPr><w:t>" + Utf8(U"\u0628\u0644") +
             "</w:t></w:r><w:r><w:rPr><w:rtl/><w:b/></w:rPr><w:t>" + Utf8(U"\u0627\u0628") + "</w:t></w:r></w:p>");
  for (const std::string& file : {path, split.WriteFile("split_lam_alef.docx")}) {
    for (const char* size : {"480x640", "240x320"}) {
      WrittenFrame f;
      ASSERT_TRUE(WriteFrame(file, 1, size, &f)) << f.said;
      EXPECT_NE(f.said.find("status: 1 (ok)"), std::string::npos) << f.said;
    }
    const RenderOutcome text = RenderPages(file, "all");
    EXPECT_EQ(text.exitCode, 0) << text.output;
    EXPECT_EQ(StatusLine(text.output), "status: 1 (ok)");
  }
}

}  // namespace
