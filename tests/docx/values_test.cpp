// The value tables: colours, dark colours and shadings, dashes, compound
// lines, arrow heads, border lines, cell shading fills, list kinds and
// picture types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "autoshapes/auto_shape.h"
#include "autoshapes/draw_attr.h"
#include "docx/drawing/docx_values.h"
#include "docx/drawing/docx_vml_fill.h"

namespace {

// Every field goes through the bounded copy, so a pattern name longer than its field would be cut
// without an error. An empty string stands for an attribute with no value.
ShadingSpec Shading(const char* pattern, const char* color, const char* fill) {
  ShadingSpec s;
  DocxCopyBounded(s.pattern, sizeof s.pattern, pattern);
  DocxCopyBounded(s.color, sizeof s.color, color);
  DocxCopyBounded(s.fill, sizeof s.fill, fill);
  return s;
}

TEST(DocxValues, Colours) {
  struct Case {
    const char* text;
    // Red sits in the low byte and blue in the high one, so "#ABCDEF" becomes 0xEFCDAB, and a
    // three-digit form doubles each digit: "#abc" is AABBCC, stored as 0xCCBBAA. Names match by
    // exact case. The values for "beige" and "Auto" fit a reading of the leading hex digits as an
    // RRGGBB number: "be" gives 0x0000BE, stored as 0xBE0000, and "A" gives 0x0A0000. "RED" starts
    // with no hex digit and comes out white, as does the empty string.
    uint32_t value;
  } cases[] = {
      {"auto", 0xFF000000u}, {"Auto", 0x0A0000},   {"RED", 0xFFFFFF},   {"red", 0x0000FF},
      {"#abc", 0xCCBBAA},    {"#ABCDEF", 0xEFCDAB}, {"FF0000", 0x0000FF}, {"#f00", 0x0000FF},
      {"beige", 0xBE0000},     {"navy", 0x800000},   {"fill darken(153)", 0}, {"", 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(DocxColorFromName(c.text), c.value) << c.text;
}

TEST(DocxValues, DarkColoursAndShadings) {
  EXPECT_EQ(DocxIsDarkColor(0x000000), 1);
  EXPECT_EQ(DocxIsDarkColor(0xFFFFFF), 0);
  EXPECT_EQ(DocxIsDarkColor(0x800000), 1);  // dark red: R below 204, G and B 0
  EXPECT_EQ(DocxIsDarkColor(0x0000FF), 1);  // blue: R and G below 36
  EXPECT_EQ(DocxIsDarkColor(0x00FF00), 0);
  // With an automatic colour the percentage decides, and the limit lies above 75 and no higher
  // than 80. An explicit colour is judged too, so pct50 in black is dark although pct75 in auto is
  // not. For "clear" the fill counts: 000080 is dark, auto is not.
  struct Case {
    const char* pattern;
    const char* color;
    const char* fill;
    int dark;
  } cases[] = {
      {"pct80", "auto", "", 1},    {"pct75", "auto", "", 0},    {"clear", "auto", "auto", 0},
      {"clear", "auto", "000080", 1}, {"pct50", "000000", "", 1}, {"solid", "auto", "FFFFFF", 0},
  };
  for (const Case& c : cases) {
    ShadingSpec s = Shading(c.pattern, c.color, c.fill);
    EXPECT_EQ(DocxIsDarkShading(&s), c.dark) << c.pattern << " " << c.color << " " << c.fill;
  }
  EXPECT_EQ(DocxIsDarkShading(nullptr), 0);
}

TEST(DocxValues, DashesCompoundsAndArrowHeads) {
  EXPECT_EQ(DocxDashStyle("DASH"), 4);
  EXPECT_EQ(DocxDashStyle("Dash"), 4);
  EXPECT_EQ(DocxDashStyle("longDashDotDot"), 8);
  EXPECT_EQ(DocxDashStyle("1 1"), 2);
  EXPECT_EQ(DocxDashStyle("solid"), 1);
  EXPECT_EQ(DocxCompoundStyle("THICKBETWEENTHIN"), 5);
  EXPECT_EQ(DocxCompoundStyle("single"), 1);
  EXPECT_EQ(DocxArrowHead("block"), 1);
  // Dash names match in either case, but arrow heads need the exact spelling; "Block" falls back
  // to 0.
  EXPECT_EQ(DocxArrowHead("Block"), 0);
  EXPECT_EQ(DocxArrowHead("oval"), 5);
}

TEST(DocxValues, BorderLines) {
  // Sizes are in eighths of a point and widths in twips, so width is size * 20 / 8: 4 gives 10, 6
  // gives 15. "none" and "nil" ignore the size and yield width -1 with dash 0, yet the call still
  // returns 1, so a caller has to look at the width to see that there is no line.
  struct Case {
    const char* style;
    int32_t size;
    int32_t width;
    uint8_t dash, compound;
  } cases[] = {
      {"single", 4, 10, 1, 1}, {"single", 6, 15, 1, 1}, {"none", 24, -1, 0, 1}, {"nil", 4, -1, 0, 1},
      {"dashed", 8, 20, 4, 1}, {"double", 4, 10, 1, 2}, {"thinThickThinLargeGap", 4, 10, 1, 5},
  };
  for (const Case& c : cases) {
    BorderSpec border = {};
    DocxCopyBounded(border.style, sizeof border.style, c.style);
    DocxCopyBounded(border.color, sizeof border.color, "auto");
    border.size = c.size;
    BorderLine line = {};
    ASSERT_EQ(DocxBorderLine(&border, &line), 1);
    EXPECT_EQ(line.width, c.width) << c.style << " " << c.size;
    EXPECT_EQ(line.dash, c.dash) << c.style;
    EXPECT_EQ(line.compound, c.compound) << c.style;
  }
  BorderLine line;
  EXPECT_EQ(DocxBorderLine(nullptr, &line), 0);
}

TEST(DocxValues, ShadingFills) {
  // One result is reused for all the calls and starts uninitialised, so each call has to set the
  // fields checked after it.
  ShadingFill f;
  ShadingSpec grey = Shading("pct12", "auto", "");
  DocxShadingFill(&grey, &f);
  // 0xDF is 223, about seven eighths of 255: pct12 in auto counts as one eighth black on white and
  // becomes a plain colour.
  EXPECT_EQ(f.color, 0xDFDFDFu);
  EXPECT_EQ(f.kind, 1);
  ShadingSpec pattern = Shading("pct12", "000000", "");
  DocxShadingFill(&pattern, &f);
  // The same pct12 with an explicit colour stays a pattern, and the colour is kept unmixed.
  EXPECT_EQ(f.kind, 2);
  EXPECT_EQ(f.pattern, 2);
  EXPECT_EQ(f.color, 0u);
  ShadingSpec alpha = Shading("pct37", "FF0000", "");
  DocxShadingFill(&alpha, &f);
  EXPECT_EQ(f.kind, 1);
  EXPECT_EQ(f.alpha, 38);
  ShadingSpec clear = Shading("clear", "auto", "00FF00");
  DocxShadingFill(&clear, &f);
  EXPECT_EQ(f.color, 0x00FF00u);
  ShadingSpec stripes = Shading("diagCross", "0000FF", "");
  DocxShadingFill(&stripes, &f);
  EXPECT_EQ(f.pattern, 15);
  EXPECT_EQ(f.color, 0xFF0000u);
}

TEST(DocxValues, ListKindsAndPictureTypes) {
  EXPECT_EQ(DocxListFormatKind("bullet"), 127);
  EXPECT_EQ(DocxListFormatKind("lowerRoman"), 2);
  EXPECT_EQ(DocxListFormatKind("chicago"), 0);
  EXPECT_EQ(DocxPictureType("media/image1.jpg"), 0);
  EXPECT_EQ(DocxPictureType("media/image1.png"), 3);
  EXPECT_EQ(DocxPictureType("media/image1.emf"), 11);
  // A name without an extension gives 0, the same value as jpg, so 0 alone does not tell the two
  // apart.
  EXPECT_EQ(DocxPictureType("media/noextension"), 0);
}

TEST(DocxValues, BoundedCopiesCutOnWholeCharacters) {
  // Five bytes hold four bytes of text and the terminator.
  char out[5];
  DocxCopyBounded(out, sizeof out, "abcdefgh");
  EXPECT_STREQ(out, "abcd");
  DocxCopyBounded(out, sizeof out, "ab\xc3\xa9\xc3\xa9");  // "abéé": the second é does not fit
  EXPECT_STREQ(out, "ab\xc3\xa9");
  // A null source empties the buffer, so the text of the previous copy does not linger.
  DocxCopyBounded(out, sizeof out, nullptr);
  EXPECT_STREQ(out, "");
}

}  // namespace

#include "autoshapes/auto_shape.h"

namespace {

TEST(DocxValues, ShadingShapesAndAdjustValues) {
  ShadingSpec grey = Shading("pct12", "auto", "");
  AutoShape* s = DocxShadingToAutoShape(&grey);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, 1);
  EXPECT_EQ(s->line.color, kNoLine);
  EXPECT_EQ(s->line.width, 0);
  EXPECT_EQ(s->attr.fillState, kFillColor);
  EXPECT_EQ(s->attr.fillColor, 0xDFDFDF);
  // The caller owns the returned shape and frees it before the pointer is reused.
  delete s;
  ShadingSpec pattern = Shading("pct12", "000000", "");
  s = DocxShadingToAutoShape(&pattern);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->attr.fillState, kFillPattern);
  EXPECT_EQ(s->attr.fillPattern, 2);
  EXPECT_EQ(s->attr.fillColor, 0);
  // An adjust list "0,5400": only value 1 is set.
  DocxSetAdjustValue(0, 0, s);
  DocxSetAdjustValue(5400, 1, s);
  // The checks below look at slots 0 and 1 only, which must be unaffected by a call with index 10.
  DocxSetAdjustValue(77, 10, s);
  EXPECT_EQ(s->adjustSet[0], 0);
  EXPECT_EQ(s->adjustSet[1], 1);
  EXPECT_EQ(s->adjust[1], 5400);
  delete s;
}

}  // namespace

namespace {

// hasFocus is separate from focus because a missing focus and a focus of 0 are different inputs.
// Fields not set here, such as relId, stay empty.
DocxVmlFill VmlFill(const char* type, const char* color2, int hasFocus, int angle, int focus, int x = 0, int y = 0) {
  DocxVmlFill f{};
  std::snprintf(f.type, sizeof f.type, "%s", type);
  std::snprintf(f.color2, sizeof f.color2, "%s", color2);
  f.hasFocus = uint8_t(hasFocus);
  f.angle = angle;
  f.focus = focus;
  f.focusX = x;
  f.focusY = y;
  return f;
}

TEST(DocxVmlFills, KindsAndGradientStyles) {
  struct Case {
    DocxVmlFill fill;
    const char* ofill;
    int32_t state, style;
  };
  // A style of -1 means the style is not compared. For a plain radial fill, focus 100 gives 25 and
  // no focus gives 24. With "gradientCenter" in the second element, the focus position picks the
  // style instead: (1, 0) gives 17 and (1, 1) gives 19.
  const Case cases[] = {
      {VmlFill("frame", "", 0, 0, 0), "", kFillPicture, -1},
      {VmlFill("tile", "", 0, 0, 0), "", kFillPicture, -1},
      {VmlFill("gradient", "red", 0, 0, 0), "", kFillGradient, 3},
      {VmlFill("gradient", "red", 1, -45, 50), "", kFillGradient, 15},
      {VmlFill("gradient", "red", 1, -90, 100), "", kFillGradient, 0},
      {VmlFill("gradient", "red", 1, -135, 30), "", kFillGradient, 12},
      {VmlFill("gradient", "red", 1, 30, 0), "", kFillGradient, 3},
      {VmlFill("gradientRadial", "red", 1, 0, 100), "", kFillGradient, 25},
      {VmlFill("gradientRadial", "red", 0, 0, 0), "", kFillGradient, 24},
      {VmlFill("gradientRadial", "red", 1, 0, 0, 1, 1), "gradientCenter", kFillGradient, 19},
      {VmlFill("gradientRadial", "red", 1, 0, 0, 1, 0), "gradientCenter", kFillGradient, 17},
      {VmlFill("solid", "red", 0, 0, 0), "", kFillNone, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.fill.type) + " " + std::to_string(k.fill.angle) + " " + k.ofill);
    // A new shape for each case keeps one fill's state from passing as the next one's result.
    AutoShape* s = AutoShapeFactory(1, 0, 0, 1000, 1000, 0, 0);
    ASSERT_NE(s, nullptr);
    DocxVmlOFill of{};
    std::snprintf(of.type, sizeof of.type, "%s", k.ofill);
    EXPECT_EQ(DocxApplyVmlFill(s, &k.fill, &of, nullptr), 1);
    EXPECT_EQ(s->attr.fillState, k.state);
    if (k.style >= 0) {
      EXPECT_EQ(s->attr.fillStyle, k.style);
    }
    if (k.state == kFillGradient) {
      // All gradient rows use "red" as the second colour, which lands in the low byte.
      EXPECT_EQ(s->attr.fillBackColor, 0x0000FF);
    }
    delete s;
  }
}

TEST(DocxVmlFills, APatternWithoutItsPictureIsRefused) {
  AutoShape* s = AutoShapeFactory(1, 0, 0, 1000, 1000, 0, 0);
  ASSERT_NE(s, nullptr);
  DocxVmlFill f = VmlFill("pattern", "blue", 0, 0, 0);
  f.relId.Assign("rId404");
  // A pattern returns 0 here and leaves the shape unfilled, whereas "frame" and "tile" above
  // report success with no relId at all.
  EXPECT_EQ(DocxApplyVmlFill(s, &f, nullptr, nullptr), 0);
  EXPECT_EQ(s->attr.fillState, kFillNone);
  delete s;
}

}  // namespace
