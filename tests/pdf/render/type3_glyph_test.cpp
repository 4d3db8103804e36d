// Type 3 text drawn by its glyph procedures: placed by the font matrix and
// the text state, in the text's colour for shape glyphs ("d1"), collected
// for search, and bounded against glyphs that call themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagemodel/document/doc_records.h"
#include "pagemodel/records/shape_record.h"
#include "render_test_support.h"
#include "runtime/state/engine_state.h"
#include "text_test_support.h"

namespace {

constexpr uint32_t kBlue = 0xFF0000u;  // 0x00BBGGRR
constexpr uint32_t kRed = 0x0000FFu;

// A page showing "aa" in a Type 3 font whose glyph "sq" is the given
// procedure (glyph space 1000 units to the em, 20-point text), blue fill.
std::string Type3Page(const std::string& glyph, const std::string& text = "(aa) Tj",
                      const std::string& fontMatrix = "[0.001 0 0 0.001 0 0]") {
  return OnePagePdf("0 0 1 rg BT /T3 20 Tf 100 700 Td " + text + " ET", "<< /Font << /T3 10 0 R >> >>", "",
                    {"<< /Type /Font /Subtype /Type3 /FontMatrix " + fontMatrix +
                         " /FontBBox [0 0 1000 1000] /CharProcs << /sq 11 0 R >> /Encoding << /Differences [97 /sq] >> "
                         "/FirstChar 97 /LastChar 97 /Widths [1000] /Resources << /Font << /T3 10 0 R >> >> >>",
                     StreamObject(glyph)});
}

std::vector<GraphicsRecord*> Fills(const DisplayedPage& p) {
  std::vector<GraphicsRecord*> out;
  for (uint32_t i = 0; i < p.Count(); ++i)
    if (p.At(i)->Tag() == kTagGraphics && static_cast<GraphicsRecord*>(p.At(i))->kind == kPathFill)
      out.push_back(static_cast<GraphicsRecord*>(p.At(i)));
  return out;
}

TEST(Type3Glyphs, EachCharacterRunsItsProcedureWhereTheTextPlacesIt) {
  struct Case {
    const char* what;
    std::string glyph;
    uint32_t colour;
  } cases[] = {
      // A shape glyph paints in the text's colour whatever it sets itself.
      {"d1", "1000 0 0 0 1000 1000 d1 1 0 0 rg 0 0 1000 1000 re f", kBlue},
      {"d0", "1000 0 d0 1 0 0 rg 0 0 1000 1000 re f", kRed},
      {"neither", "0 0 1000 1000 re f", kBlue},
  };
  for (const Case& c : cases) {
    g_EngineStatus = 1;
    DisplayedPage p(Type3Page(c.glyph));
    ASSERT_TRUE(p.ok) << c.what;
    EXPECT_EQ(g_EngineStatus, 1) << c.what;  // drawn, not shown in part
    std::vector<GraphicsRecord*> fills = Fills(p);
    ASSERT_EQ(fills.size(), 2u) << c.what;
    // 72 dpi: a point is 15 twips. The em is 20 points; the second glyph
    // follows at the first one's width (1000 units of 1/1000 em).
    for (size_t i = 0; i < fills.size(); ++i) {
      EXPECT_EQ(fills[i]->x, int32_t(100 + 20 * i) * 15) << c.what << i;
      EXPECT_EQ(fills[i]->y, (792 - 720) * 15) << c.what << i;
      EXPECT_EQ(fills[i]->width, 20 * 15) << c.what << i;
      EXPECT_EQ(fills[i]->height, 20 * 15) << c.what << i;
      EXPECT_EQ(DocLineStyleAt(p.document, fills[i]->lineStyleIndex)->fillColour, c.colour) << c.what << i;
    }
    // The text is there for search, painted by the glyphs, not by a face,
    // in the style of its size (20 points).
    TextBlockRecord* block = p.FirstTextBlock();
    ASSERT_NE(block, nullptr) << c.what;
    const TextStyleRecord& style = p.document->textStyles[block->runs[0]->styleIndex];
    EXPECT_TRUE(TextColourInkElsewhere(style.colour)) << c.what;
    EXPECT_EQ(style.size, 400) << c.what;
  }
}

TEST(Type3Glyphs, TextPositionSurvivesTheProcedure) {
  // The glyph moves the current point and builds paths of its own; the
  // text after it (TJ in thousandths of the em, as for any font) goes on
  // from the glyph's advance.
  DisplayedPage p(Type3Page("1000 0 0 0 1000 1000 d1 0 0 m 700 900 l 0 0 1000 1000 re f",
                            "[(a) -500 (a)] TJ (a) Tj"));
  ASSERT_TRUE(p.ok);
  std::vector<GraphicsRecord*> fills = Fills(p);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0]->x, 100 * 15);
  EXPECT_EQ(fills[1]->x, (100 + 20 + 10) * 15);
  EXPECT_EQ(fills[2]->x, (100 + 20 + 10 + 20) * 15);
}

TEST(Type3Glyphs, BadGlyphsEndQuicklyWithinTheHeap) {
  struct Case {
    const char* what;
    std::string glyph;
    std::string text;
    std::string matrix;
    size_t most;  // fills at most
    bool exact;
  } cases[] = {
      // The procedure shows its own font: glyphs inside glyphs are not drawn.
      {"self", "1000 0 0 0 1000 1000 d1 BT /T3 1 Tf (aaaaaaaa) Tj ET 0 0 1000 1000 re f", "(aa) Tj",
       "[0.001 0 0 0.001 0 0]", 2, true},
      {"no procedure", "0 0 1000 1000 re f", "(bb) Tj", "[0.001 0 0 0.001 0 0]", 0, true},
      {"huge matrix", "0 0 1000 1000 re f", "(aa) Tj", "[1e30 0 0 1e30 0 0]", 2, false},
      {"flat matrix", "0 0 1000 1000 re f", "(aa) Tj", "[0 0 0 0 0 0]", 2, false},
      {"matrix of names", "0 0 1000 1000 re f", "(aa) Tj", "[/a /b /c /d /e /f]", 2, false},
  };
  for (const Case& c : cases) {
    DisplayedPage p(Type3Page(c.glyph, c.text, c.matrix));
    ASSERT_TRUE(p.ok) << c.what;
    if (c.exact)
      EXPECT_EQ(Fills(p).size(), c.most) << c.what;
    else
      EXPECT_LE(Fills(p).size(), c.most) << c.what;
  }
}

}  // namespace
