// Fonts without a program drawn by installed faces, and the clip of text
// render modes 4-7.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "pdf/render/pdf_simple_font.h"
#include "pdf/render/pdf_standard_widths.h"
#include "pdf/render/pdf_substitute_choice.h"
#include "pdf/render/pdf_substitute_font.h"
#include "runtime/port/port.h"
#include "text_test_support.h"

namespace {

struct RequestCase {
  const char* baseName;  // null: none
  int32_t flags;
  double weight;
  FaceClass faceClass;
  bool bold, italic;
};

TEST(SubstituteFont, ClassFromTheStandardNameTheNameOrTheFlags) {
  const RequestCase cases[] = {
      {"Times-BoldItalic", kPdfFontSerif, 0, FaceClass::kSerif, true, true},
      {"Helvetica", kPdfFontSerif, 0, FaceClass::kSans, false, false},  // the name beats the flags
      {"ABCDEF+Arial,Bold", 0, 0, FaceClass::kSans, true, false},
      {"CourierNew", 0, 0, FaceClass::kFixedPitch, false, false},
      {"Symbol", kPdfFontSymbolic, 0, FaceClass::kSymbol, false, false},
      {"ZapfDingbats", kPdfFontSymbolic, 0, FaceClass::kDingbats, false, false},
      {"Frobnicate", kPdfFontFixedPitch, 0, FaceClass::kFixedPitch, false, false},
      {"Frobnicate", kPdfFontSerif | kPdfFontItalic, 700, FaceClass::kSerif, true, true},
      {"Frobnicate", kPdfFontForceBold, 0, FaceClass::kSans, true, false},
      {nullptr, 0, 0, FaceClass::kSans, false, false},
  };
  for (const RequestCase& c : cases) {
    auto* font = PdfNew<PdfSimpleFont>();
    ASSERT_NE(font, nullptr);
    font->baseName = c.baseName ? PdfStringNewCString(c.baseName) : nullptr;
    font->flags = c.flags;
    font->weight = c.weight;
    font->type = kPdfFontType1;
    FaceRequest r = PdfSubstituteRequest(font);
    const char* name = c.baseName ? c.baseName : "(none)";
    EXPECT_EQ(r.faceClass, c.faceClass) << name;
    EXPECT_EQ(r.bold, c.bold) << name;
    EXPECT_EQ(r.italic, c.italic) << name;
    EXPECT_EQ(r.script, FaceScript::kLatin) << name;
    EXPECT_EQ(r.outlines, FaceOutlines::kAny) << name;
    font->Destroy(1);
  }
}

// Letters a-z and A-Z at their own codes, as wide as a standard font's
// scaled by `scale` (a fixed `scale` em each when the font is null); none
// when scale is 0.
void GiveLetters(PdfSimpleFont* font, const char* standardName, double scale) {
  static std::vector<std::string> names;
  if (names.empty())
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) names.push_back(std::string(1, c));
  const PdfStandardFont* standard =
      standardName ? PdfStandardFontFind(standardName, int32_t(std::strlen(standardName))) : nullptr;
  for (const std::string& n : names) {
    const int32_t code = uint8_t(n[0]);
    font->names[code] = n.c_str();
    font->widths[code] = standard ? PdfStandardFontWidth(standard, n.c_str()) * 0.001 * scale : scale;
  }
}

// A font without a standard or known name: its widths outweigh flags they
// contradict, name the class where the flags name none, and the weight and
// slant come from FontWeight, StemV and ItalicAngle as well as the flags.
TEST(SubstituteFont, FaceFromTheDescriptorAndTheWidths) {
  constexpr int32_t kNonsymbolic = 32, kScript = 8;
  struct Case {
    const char* what;
    const char* name;
    int32_t flags;
    const char* profile;  // the standard font the letters follow, null for one width
    double scale;         // of the profile, or the one width; 0: no letters
    double weight, stemV, italicAngle;
    FaceClass faceClass;
    PdfOwnFace own;
    bool bold, italic;
  } cases[] = {
      {"a wide serif, no class in the flags", "MIonic", kNonsymbolic, "Times-Roman", 1.2, 0, 0, 0, FaceClass::kSerif,
       PdfOwnFace::kNone, false, false},
      {"a sans, no class in the flags", "MIonic", kNonsymbolic, "Helvetica", 1.0, 0, 0, 0, FaceClass::kSans,
       PdfOwnFace::kNone, false, false},
      {"a narrow sans", "MIonic", kNonsymbolic, "Helvetica", 0.8, 0, 0, 0, FaceClass::kSans, PdfOwnFace::kNarrowSans,
       false, false},
      {"fixed pitch by the flags, letters of many widths", "MIonic", kPdfFontFixedPitch | kNonsymbolic, "Times-Roman",
       1.0, 0, 0, 0, FaceClass::kSerif, PdfOwnFace::kNone, false, false},
      {"letters of one width, no flag", "MIonic", kNonsymbolic, nullptr, 0.6, 0, 0, 0, FaceClass::kFixedPitch,
       PdfOwnFace::kNone, false, false},
      {"fixed pitch by the flags, no letters", "MIonic", kPdfFontFixedPitch, nullptr, 0, 0, 0, 0,
       FaceClass::kFixedPitch, PdfOwnFace::kNone, false, false},
      {"the serif flag, sans widths", "MIonic", kPdfFontSerif, "Helvetica", 1.0, 0, 0, 0, FaceClass::kSerif,
       PdfOwnFace::kNone, false, false},
      {"the script flag", "MIonic", kScript | kNonsymbolic, "Times-Roman", 1.0, 0, 0, 0, FaceClass::kSerif,
       PdfOwnFace::kScript, false, true},
      {"no letters, no class", "MIonic", kNonsymbolic, nullptr, 0, 0, 0, 0, FaceClass::kSans, PdfOwnFace::kNone,
       false, false},
      {"bold by its stems", "MIonic", kPdfFontSerif, nullptr, 0, 0, 150, 0, FaceClass::kSerif, PdfOwnFace::kNone,
       true, false},
      {"FontWeight outweighs the stems", "MIonic", kPdfFontSerif, nullptr, 0, 400, 150, 0, FaceClass::kSerif,
       PdfOwnFace::kNone, false, false},
      {"semibold", "MIonic", kPdfFontSerif, nullptr, 0, 600, 0, 0, FaceClass::kSerif, PdfOwnFace::kNone, true, false},
      {"italic by its angle", "MIonic", kPdfFontSerif, nullptr, 0, 0, 0, -12, FaceClass::kSerif, PdfOwnFace::kNone,
       false, true},
      {"an angle the file makes absurd", "MIonic", kPdfFontSerif, nullptr, 0, 0, 0, -1e9, FaceClass::kSerif,
       PdfOwnFace::kNone, false, false},
      {"the name outweighs flags and widths", "Helvetica", kPdfFontFixedPitch, "Times-Roman", 1.0, 0, 0, 0,
       FaceClass::kSans, PdfOwnFace::kNone, false, false},
  };
  for (const Case& c : cases) {
    auto* font = PdfNew<PdfSimpleFont>();
    ASSERT_NE(font, nullptr);
    font->baseName = PdfStringNewCString(c.name);
    font->type = kPdfFontTrueType;
    font->flags = c.flags;
    font->weight = c.weight;
    font->stemV = c.stemV;
    // The descriptor reader keeps only angles within a quarter turn.
    font->italicAngle = c.italicAngle > -90 ? c.italicAngle : 0;
    if (c.scale > 0) GiveLetters(font, c.profile, c.scale);
    const PdfSubstituteChoice choice = PdfSubstituteChoose(font);
    EXPECT_EQ(choice.request.faceClass, c.faceClass) << c.what;
    EXPECT_EQ(choice.own, c.own) << c.what;
    EXPECT_EQ(choice.request.bold, c.bold) << c.what;
    EXPECT_EQ(choice.request.italic, c.italic) << c.what;
    font->Destroy(1);
  }
}

bool UrwInstalled() { return PortPathExists("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"); }

std::vector<ImageRecord*> Pictures(const DisplayedPage& p) {
  std::vector<ImageRecord*> out;
  for (uint32_t i = 0; i < p.Count(); ++i)
    if (p.At(i)->Tag() == kTagImage) out.push_back(static_cast<ImageRecord*>(p.At(i)));
  return out;
}

// A standard font without a program: its glyphs come from the installed
// face, one after the other along the line, and its text is still read.
TEST(SubstituteFont, AStandardFontIsDrawnByItsFaceAndStillRead) {
  if (!UrwInstalled()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  PdfConfigScope config;
  DisplayedPage p(OnePagePdf("BT /F1 24 Tf 72 700 Td (Hello) Tj ET", "<< /Font << /F1 10 0 R >> >>", "",
                             {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}));
  ASSERT_TRUE(p.ok);
  std::vector<ImageRecord*> glyphs = Pictures(p);
  ASSERT_EQ(glyphs.size(), 5u);
  for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_GT(glyphs[i]->x, glyphs[i - 1]->x) << i;
  // "Hello" in Helvetica's widths at 24 px: 722 + 556 + 222 + 222 = 1722
  // thousandths to the o, about 41 pixels.
  EXPECT_NEAR(glyphs[4]->x - glyphs[0]->x, 41 * 15, 3 * 15);
  EXPECT_EQ(BlockTexts(p), "Hello");
  TextBlockRecord* block = p.FirstTextBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(TextColourInkElsewhere(p.document->textStyles[block->runs[0]->styleIndex].colour));
}

// A serif font without a program whose widths are wider than the face's:
// each glyph is drawn as wide as the file lays it out, so the letters
// neither spread apart nor lose their stems; widths the file makes absurd
// stretch a glyph at most to twice, and none leaves it as the face has it.
TEST(SubstituteFont, GlyphsAreDrawnAsWideAsTheFileLaysThemOut) {
  if (!UrwInstalled()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  PdfConfigScope config;
  auto mmmm = [](const std::string& width) {
    // a-z in Nimbus Roman's own widths but for the m.
    std::string widths = "444 500 444 500 444 333 500 500 278 278 500 278 " + width +
                         " 500 500 500 500 333 389 278 500 500 722 500 500 444";
    DisplayedPage* p = new DisplayedPage(OnePagePdf(
        "BT /F1 48 Tf 72 700 Td (mmmm) Tj ET", "<< /Font << /F1 10 0 R >> >>", "",
        {"<< /Type /Font /Subtype /TrueType /BaseFont /MIonic /FirstChar 97 /LastChar 122 /Widths [" + widths +
             "] /FontDescriptor 11 0 R >>",
         "<< /Type /FontDescriptor /FontName /MIonic /Flags 34 /FontBBox [-100 -250 1100 900] /ItalicAngle 0 "
         "/Ascent 900 /Descent -250 /CapHeight 700 /StemV 90 >>"}));
    return std::unique_ptr<DisplayedPage>(p);
  };
  // Nimbus Roman's m is 778 thousandths wide.
  auto own = mmmm("778");
  ASSERT_TRUE(own->ok);
  std::vector<ImageRecord*> plain = Pictures(*own);
  ASSERT_EQ(plain.size(), 4u);
  const double plainWidth = plain[0]->width;
  ASSERT_GT(plainWidth, 30 * 15);
  struct Case {
    const char* width;
    double ratio;  // of the glyph's width to the face's own
  } cases[] = {{"1011", 1.3}, {"100000", 2.0}, {"0", 1.0}, {"-500", 1.0}};
  for (const Case& c : cases) {
    auto page = mmmm(c.width);
    ASSERT_TRUE(page->ok) << c.width;
    // The widest lay their later m's beyond the page.
    std::vector<ImageRecord*> g = Pictures(*page);
    ASSERT_GE(g.size(), 1u) << c.width;
    EXPECT_NEAR(g[0]->width / plainWidth, c.ratio, 0.08) << c.width;
  }
  // Laid out 1011 wide, the letters still touch as the face's do: the gap
  // between two m's stays what the face's bearings leave, where drawn at
  // the face's own width it would open by some 11 pixels.
  auto wide = mmmm("1011");
  std::vector<ImageRecord*> g = Pictures(*wide);
  ASSERT_EQ(g.size(), 4u);
  const int32_t plainGap = plain[1]->x - (plain[0]->x + plain[0]->width);
  for (size_t i = 1; i < g.size(); ++i) EXPECT_LE(g[i]->x - (g[i - 1]->x + g[i - 1]->width), plainGap + 2 * 15) << i;
}

// Symbol without a program or "Encoding" reads its codes through its own
// encoding: "abg" is alpha, beta, gamma in glyphs, widths and text.
TEST(SubstituteFont, SymbolUsesItsOwnEncoding) {
  if (!UrwInstalled()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  PdfConfigScope config;
  DisplayedPage p(OnePagePdf("BT /F1 36 Tf 72 700 Td (abg) Tj ET", "<< /Font << /F1 10 0 R >> >>", "",
                             {"<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"}));
  ASSERT_TRUE(p.ok);
  std::vector<ImageRecord*> glyphs = Pictures(p);
  ASSERT_EQ(glyphs.size(), 3u);
  // alpha 631 and beta 549 thousandths at 36 pixels: about 23 and 20 apart.
  EXPECT_NEAR(glyphs[1]->x - glyphs[0]->x, 23 * 15, 4 * 15);
  EXPECT_NEAR(glyphs[2]->x - glyphs[1]->x, 20 * 15, 4 * 15);
  EXPECT_EQ(BlockTexts(p), "\\u{03B1}\\u{03B2}\\u{03B3}");
}

// Text in clip modes adds its outlines to one clip written at "ET"; mode 4
// also fills, 7 draws nothing.
TEST(SubstituteFont, ClipModesClipAtTheEndOfTheTextObject) {
  if (!UrwInstalled()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  PdfConfigScope config;
  const std::string fonts = "<< /Font << /F1 10 0 R >> >>";
  const std::vector<std::string> objects = {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  struct Case {
    const char* content;
    const char* tags;  // picture records left out
    size_t pictures;
  } cases[] = {
      {"BT /F1 48 Tf 7 Tr 72 700 Td (O) Tj ET 0 0 612 792 re f", "CF", 0},
      {"BT /F1 48 Tf 4 Tr 72 700 Td (OK) Tj ET 0 0 612 792 re f", "7CF", 2},
      {"BT /F1 48 Tf 0 Tr 72 700 Td (O) Tj ET 0 0 612 792 re f", "7F", 1},
      // The clip comes at ET, after the whole text object.
      {"BT /F1 48 Tf 7 Tr 72 700 Td (O) Tj 0 Tr (K) Tj ET", "7C", 1},
      // A clip-mode object that shows nothing makes no clip.
      {"BT /F1 48 Tf 7 Tr ET 0 0 612 792 re f", "F", 0},
  };
  for (const Case& c : cases) {
    DisplayedPage p(OnePagePdf(c.content, fonts, "", objects));
    ASSERT_TRUE(p.ok) << c.content;
    EXPECT_EQ(p.TagsWithoutPictures(), c.tags) << c.content;
    EXPECT_EQ(Pictures(p).size(), c.pictures) << c.content;
  }
}

bool CjkFaceInstalled() { return PortPathExists("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"); }

const char kJapaneseToUnicode[] =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <0000> <FFFF> "
    "endcodespacerange 3 beginbfchar <0001> <65E5> <0002> <672C> <0003> <8A9E> endbfchar endcmap "
    "CMapName currentdict /CMap defineresource pop end end";

// A Japanese composite font without a program, horizontal or vertical: its
// characters are drawn by the installed CJK face, one after the other along
// the writing direction.
TEST(SubstituteFont, AJapaneseFontIsDrawnByACjkFaceInEitherDirection) {
  if (!CjkFaceInstalled()) GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
  PdfConfigScope config;
  for (const char* mode : {"H", "V"}) {
    const bool vertical = mode[0] == 'V';
    std::string toUnicode = kJapaneseToUnicode;
    DisplayedPage p(OnePagePdf(
        "BT /F1 36 Tf 300 700 Td <000100020003> Tj ET", "<< /Font << /F1 10 0 R >> >>", "",
        {std::string("<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /Identity-") + mode +
             " /DescendantFonts [11 0 R] /ToUnicode 13 0 R >>",
         "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << /Registry (Adobe) "
         "/Ordering (Japan1) /Supplement 2 >> /FontDescriptor 12 0 R /DW 1000 >>",
         "<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 6 /FontBBox [-170 -331 1024 903] /ItalicAngle 0 "
         "/Ascent 723 /Descent -241 /CapHeight 709 /StemV 69 >>",
         "<< /Length " + std::to_string(toUnicode.size()) + " >>\nstream\n" + toUnicode + "\nendstream"}));
    ASSERT_TRUE(p.ok) << mode;
    std::vector<ImageRecord*> glyphs = Pictures(p);
    ASSERT_EQ(glyphs.size(), 3u) << mode;
    for (size_t i = 1; i < glyphs.size(); ++i) {
      // One em (36 pixels at 72 dpi) apart along the line, level across it.
      const int32_t along = vertical ? glyphs[i]->y - glyphs[i - 1]->y : glyphs[i]->x - glyphs[i - 1]->x;
      const int32_t across = vertical ? glyphs[i]->x - glyphs[i - 1]->x : glyphs[i]->y - glyphs[i - 1]->y;
      EXPECT_NEAR(along, 36 * 15, 6 * 15) << mode << " " << i;
      EXPECT_NEAR(across, 0, 6 * 15) << mode << " " << i;
    }
    for (ImageRecord* g : glyphs) {
      // Ideographs fill most of their em: far from empty boxes or specks.
      EXPECT_GT(g->width, 20 * 15) << mode;
      EXPECT_GT(g->height, 20 * 15) << mode;
    }
    EXPECT_EQ(BlockTexts(p), "\\u{65E5}\\u{672C}\\u{8A9E}") << mode;
  }
}

}  // namespace
