// Arabic and Persian in documents, slides and sheets are drawn in a face
// that has them (DejaVu Sans), not as boxes, through the front end as the
// shell shows the page; odd Arabic pieces show their page in each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/docx_builder.h"
#include "support/frame_glyphs.h"
#include "support/pptx_builder.h"
#include "support/render_front_end.h"
#include "support/written_frame.h"
#include "support/xlsx_builder.h"

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool Installed(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

using Lines = std::vector<std::u32string>;

// Words cut into runs: each line is pieces of text, every other one in a
// colour of its own. The colour is one unit off black, which moves the
// blended edges of its letters by at most a step of a 5-bit channel, so a
// cut changes the look beyond that only where it changes the letters'
// forms or their places.
using Pieces = std::vector<std::vector<std::u32string>>;
constexpr const char* kOffBlack = "000001";
constexpr int kOffBlackShift = 16;  // under two steps of a 5-bit channel

// One right-to-left paragraph per line, in a Times-like face (which lacks
// Arabic) at 16 pt.
std::string PieceDocx(const std::string& name, const Pieces& lines) {
  std::string body;
  for (const std::vector<std::u32string>& line : lines) {
    body += "<w:p><w:pPr><w:bidi/></w:pPr>";
    for (size_t i = 0; i < line.size(); ++i)
      body += std::string("<w:r><w:rPr><w:rtl/><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
                          "w:cs=\"Times New Roman\"/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/>") +
              (i % 2 ? std::string("<w:color w:val=\"") + kOffBlack + "\"/>" : "") +
              "</w:rPr><w:t xml:space=\"preserve\">" + Utf8(line[i]) + "</w:t></w:r>";
    body += "</w:p>";
  }
  DocxBuilder b;
  b.Body(body);
  return b.WriteFile(name);
}

// One right-aligned right-to-left paragraph per line in a text box of the
// slide, at 24 pt.
std::string PiecePptx(const std::string& name, const Pieces& lines) {
  std::string paragraphs;
  for (const std::vector<std::u32string>& line : lines) {
    paragraphs += "<a:p><a:pPr algn=\"r\" rtl=\"1\"/>";
    for (size_t i = 0; i < line.size(); ++i)
      paragraphs += std::string("<a:r><a:rPr lang=\"ar-SA\" sz=\"2400\">") +
                    (i % 2 ? std::string("<a:solidFill><a:srgbClr val=\"") + kOffBlack + "\"/></a:solidFill>" : "") +
                    "</a:rPr><a:t>" + Utf8(line[i]) + "</a:t></a:r>";
    paragraphs += "</a:p>";
  }
  PptxBuilder b;
  b.Slide("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
          "<p:spPr><a:xfrm><a:off x=\"457200\" y=\"457200\"/><a:ext cx=\"8229600\" cy=\"5486400\"/></a:xfrm>"
          "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>" +
          paragraphs + "</p:txBody></p:sp>");
  return b.WriteFile(name);
}

// One shared rich string per row of column A.
std::string PieceXlsx(const std::string& name, const Pieces& lines) {
  std::string rows, strings;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string r = std::to_string(i + 1);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + std::to_string(i) + "</v></c></row>";
    strings += "<si>";
    for (size_t k = 0; k < lines[i].size(); ++k)
      strings += std::string("<r><rPr><sz val=\"11\"/>") +
                 (k % 2 ? std::string("<color rgb=\"FF") + kOffBlack + "\"/>" : "") +
                 "</rPr><t xml:space=\"preserve\">" + Utf8(lines[i][k]) + "</t></r>";
    strings += "</si>";
  }
  XlsxBuilder b;
  b.Sheet("Sheet", "<sheetData>" + rows + "</sheetData>")
      .Styles("<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>")
      .Strings(strings);
  return b.WriteFile(name);
}

Pieces AsPieces(const Lines& lines) {
  Pieces pieces;
  for (const std::u32string& line : lines) pieces.push_back({line});
  return pieces;
}

std::string WriteDocx(const std::string& name, const Lines& lines) { return PieceDocx(name, AsPieces(lines)); }
std::string WritePptx(const std::string& name, const Lines& lines) { return PiecePptx(name, AsPieces(lines)); }

// One line per row of column A.
std::string WriteXlsx(const std::string& name, const Lines& lines) {
  std::string rows;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string r = std::to_string(i + 1);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>" + Utf8(lines[i]) +
            "</t></is></c></row>";
  }
  XlsxBuilder b;
  b.Sheet("Sheet", "<sheetData>" + rows + "</sheetData>").Styles("<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>");
  return b.WriteFile(name);
}

struct Format {
  const char* extension;
  std::string (*write)(const std::string&, const Lines&);
};
const Format kFormats[] = {{".docx", WriteDocx}, {".pptx", WritePptx}, {".xlsx", WriteXlsx}};

// The same text with every letter a private-use character, which no face
// has: each is drawn as the box.
Lines AsBoxes(Lines lines) {
  for (std::u32string& line : lines)
    for (char32_t& c : line)
      if (c != U' ') c = 0xE000;
  return lines;
}

struct LettersCase {
  const char* what;
  Lines lines;
};

// Before DejaVu Sans fitted the glyph engine's arena, these letters were
// measured and drawn as the box: the page showed the box of the page of
// private-use characters at every letter.
TEST(ArabicLetters, AreDrawnInAFaceThatHasThemNotAsBoxes) {
  if (!Installed(kDejaVuSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const LettersCase cases[] = {
      {"arabic", {U"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647 \u0627\u0644\u0631\u062D\u0645\u0646",
                  U"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645"}},
      {"persian", {U"\u0632\u0628\u0627\u0646 \u0641\u0627\u0631\u0633\u06CC",
                   U"\u067E\u0698\u0648\u0647\u0634 \u06AF\u0686 \u06A9\u062A\u0627\u0628"}},
  };
  for (const Format& format : kFormats)
    for (const LettersCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + format.extension);
      WrittenFrame letters, boxes;
      ASSERT_TRUE(WriteFrame(format.write(std::string("letters_") + c.what + format.extension, c.lines), 1,
                             "480x640", &letters))
          << letters.said;
      ASSERT_TRUE(WriteFrame(format.write(std::string("boxes_") + c.what + format.extension, AsBoxes(c.lines)), 1,
                             "480x640", &boxes))
          << boxes.said;
      EXPECT_NE(letters.said.find("status: 1 (ok)"), std::string::npos) << letters.said;
      EXPECT_GT(InkPixels(letters), 50u);
      const FrameGlyph box = FirstGlyph(boxes);
      ASSERT_GT(box.width, 2);
      ASSERT_GT(box.height, 2);
      ASSERT_GT(PlacesShowing(boxes, box), 10) << "every private-use character is the same box";
      EXPECT_EQ(PlacesShowing(letters, box), 0) << "letters drawn as boxes";
    }
}

struct PieceFormat {
  const char* extension;
  std::string (*write)(const std::string&, const Pieces&);
};
const PieceFormat kPieceFormats[] = {{".docx", PieceDocx}, {".pptx", PiecePptx}, {".xlsx", PieceXlsx}};

// Each line in one piece.
Pieces Uncut(const Pieces& lines) {
  Pieces whole;
  for (const std::vector<std::u32string>& line : lines) {
    std::u32string joined;
    for (const std::u32string& piece : line) joined += piece;
    whole.push_back({joined});
  }
  return whole;
}

// A colour change inside a word changes none of its letters: they take
// their forms from their neighbours in the other run, a lam ending one run
// and the alef starting the next are still one ligature, and the line is
// measured as it is drawn, so the page is the page of the uncut words. A
// cut lam-alef had been drawn as two letters but measured as the ligature,
// and the pieces of a sheet's rich string had stood left to right.
TEST(ArabicLetters, ARunBoundaryInsideAWordChangesNoLetter) {
  if (!Installed(kDejaVuSans)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const Pieces lines = {
      // seen lam | alef meem, kaf | teh alef beh
      {U"\u0633\u0644", U"\u0627\u0645 \u0643", U"\u062A\u0627\u0628"},
      {U"\u0644", U"\u0627 \u0628\u0644", U"\u064E\u0627"},                    // lam | alef, beh lam | fatha alef
      // tatweels in runs of their own
      {U"\u0628", U"\u0640\u0640\u0640", U"\u062A \u0639", U"\u0640\u064E", U"\u0644\u064A"},
      {U"\u0645\u062D", U"\u0645\u062F \u0628\u0651", U"\u064E\u064A\u062A"},  // a shadda and its vowel cut
  };
  for (const PieceFormat& format : kPieceFormats)
    for (const char* size : {"480x640", "240x320"}) {
      SCOPED_TRACE(std::string(format.extension) + " " + size);
      WrittenFrame cut, whole;
      ASSERT_TRUE(WriteFrame(format.write(std::string("cut_words") + format.extension, lines), 1, size, &cut))
          << cut.said;
      ASSERT_TRUE(WriteFrame(format.write(std::string("whole_words") + format.extension, Uncut(lines)), 1, size,
                             &whole))
          << whole.said;
      EXPECT_GT(InkPixels(whole), 50u);
      ASSERT_EQ(cut.rgb.size(), whole.rgb.size());
      size_t differing = 0;
      for (size_t i = 0; i < cut.rgb.size(); ++i) differing += std::abs(cut.rgb[i] - whole.rgb[i]) > kOffBlackShift;
      EXPECT_EQ(differing, 0u);
    }
}

// Pieces that joining and the lam-alef rule must take as they come: marks
// with no letter, a lam with no alef, an alef with no lam, ligatures and
// presentation forms written as such, a mark between a lam and its alef, a
// tatweel alone, the zero-width no-break space of the presentation forms'
// block. Each format shows its page, drawn at both screen sizes.
TEST(ArabicLetters, OddPiecesShowTheirPage) {
  const Lines pieces = {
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
  std::vector<std::string> files;
  for (const Format& format : kFormats) files.push_back(format.write(std::string("pieces") + format.extension, pieces));
  // A lam ending one run and its alef starting the next.
  DocxBuilder split;
  split.Body("<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:rPr><w:rtl/></w:rPr><w:t>" + Utf8(U"\u0628\u0644") +
             "</w:t></w:r><w:r><w:rPr><w:rtl/><w:b/></w:rPr><w:t>" + Utf8(U"\u0627\u0628") + "</w:t></w:r></w:p>");
  files.push_back(split.WriteFile("split_lam_alef.docx"));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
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
