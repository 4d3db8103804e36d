/*
 * Feeds small DrawingML and VML snippets to the colour, fill, line, effect, theme and
 * picture-lookup code and checks the numbers that result. Most tests catch the outermost element
 * with a small root handler, keep the object the parser returns, and then query it once parsing is
 * over. Colours are resolved in place: the caller's channels go in as the starting colour and are
 * overwritten, so a colour that sets nothing leaves them as they were. Picture tests build a tiny
 * bitmap in memory and crop it instead of reading a file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/bitmap/dib_image.h"
#include "ooxml/dml/dml_effect.h"
#include "ooxml/dml/dml_fill.h"
#include "ooxml/dml/dml_line.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/xml/xml_handler.h"
#include "ooxml/dml_fixture.h"
#include "runtime/memory/heap.h"

namespace {

// Parses a fill element, returns the fill (owned by the caller).
DmlFill* Fill(const std::string& xml) {
  DmlFill* fill = nullptr;
  // The callback keeps the pointer when the element is met, and the children are read into the
  // object after that, so the fill is complete only once DmlParseString has returned. Elements
  // that make no fill object leave the result null.
  DmlCatch root([&](XmlHandlerContext* c) { fill = DmlParseFill(nullptr, c); });
  DmlParseString(xml, &root);
  return fill;
}

// Serves as starting colour and as result. The channels are ints so that a failed comparison
// prints numbers rather than characters; ok holds the return value of ResolveColour and has no
// meaning in a starting colour.
struct Rgb {
  int r, g, b, ok;
};
// The start matters whenever the colour does not bring its own base, as with the placeholder.
// Without a scheme and map, null is passed for both.
Rgb Resolve(XlsxHandlerBase* f, Rgb start = {0, 0, 0, 0}, const ThemeColourScheme* s = nullptr,
            const ThemeColourMap* m = nullptr) {
  uint8_t r = uint8_t(start.r), g = uint8_t(start.g), b = uint8_t(start.b);
  int ok = f->ResolveColour(&r, &g, &b, s, m);
  return {r, g, b, ok};
}

// The colour is the XML placed inside a solidFill, want is the resolved result including its
// return value, and alpha is the expected byte from GetAlpha.
struct ColourCase {
  const char* colour;
  Rgb start;
  Rgb want;
  int alpha;
};

TEST(DmlColour, ResolvesBaseAndTransforms) {
  // Shade scales and truncates: 4F81BD is 79, 129, 189 and half of it 39, 64, 94. Tint moves
  // towards white: black at 40000 gives 255 * (1 - 0.4) = 153. Alpha truncates 127.5 to 127, while
  // the scrgbClr channel at 50000 rounds to 128. The placeholder takes the starting colour, so
  // 200, 100, 50 shaded by half is 100, 50, 25. Preset names are case-sensitive: "Black" leaves
  // the start as it was yet returns 1. The hslClr row returns 0, but its inversion is still
  // applied to the start.
  const ColourCase cases[] = {
      {"<a:srgbClr val=\"4F81BD\"><a:shade val=\"50000\"/></a:srgbClr>", {0, 0, 0, 0}, {39, 64, 94, 1}, 255},
      {"<a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/></a:srgbClr>", {0, 0, 0, 0}, {255, 0, 0, 1}, 127},
      {"<a:schemeClr val=\"phClr\"><a:shade val=\"50000\"/></a:schemeClr>", {200, 100, 50, 0}, {100, 50, 25, 1}, 255},
      {"<a:prstClr val=\"black\"/>", {9, 9, 9, 0}, {0, 0, 0, 1}, 255},
      {"<a:prstClr val=\"Black\"/>", {9, 9, 9, 0}, {9, 9, 9, 1}, 255},
      {"<a:prstClr val=\"yellowGreen\"/>", {0, 0, 0, 0}, {0x9A, 0xCD, 0x32, 1}, 255},
      {"<a:prstClr val=\"aliceBlue\"/>", {0, 0, 0, 0}, {0xF0, 0xF8, 0xFF, 1}, 255},
      // The luminance ones in HSL: white at half luminance is mid grey, and
      // lum sets it outright (a grey of luminance 1/100000 rounds to black).
      {"<a:srgbClr val=\"FFFFFF\"><a:lumMod val=\"50000\"/></a:srgbClr>", {0, 0, 0, 0}, {127, 127, 127, 1}, 255},
      {"<a:srgbClr val=\"FFFFFF\"><a:lumMod val=\"50000\"/><a:lumOff val=\"10000\"/><a:lum val=\"1\"/></a:srgbClr>",
       {0, 0, 0, 0}, {0, 0, 0, 1}, 255},
      {"<a:srgbClr val=\"000000\"><a:tint val=\"40000\"/></a:srgbClr>", {0, 0, 0, 0}, {153, 153, 153, 1}, 255},
      {"<a:srgbClr val=\"102030\"><a:inv/></a:srgbClr>", {0, 0, 0, 0}, {0xEF, 0xDF, 0xCF, 1}, 255},
      {"<a:srgbClr val=\"808080\"><a:redMod val=\"300000\"/></a:srgbClr>", {0, 0, 0, 0}, {255, 128, 128, 1}, 255},
      {"<a:sysClr val=\"windowText\" lastClr=\"112233\"/>", {0, 0, 0, 0}, {0x11, 0x22, 0x33, 1}, 255},
      {"<a:scrgbClr r=\"100000\" g=\"0\" b=\"50000\"/>", {0, 0, 0, 0}, {255, 0, 128, 1}, 255},
      {"<a:hslClr hue=\"0\" sat=\"0\" lum=\"0\"><a:inv/></a:hslClr>", {10, 20, 30, 0}, {245, 235, 225, 0}, 255},
      // Grey has no saturation: adding some through HSV stays at value.
      {"<a:srgbClr val=\"FF8080\"><a:sat val=\"0\"/></a:srgbClr>", {0, 0, 0, 0}, {255, 128, 128, 1}, 255},
      {"<a:srgbClr val=\"FF0000\"><a:unknown val=\"5\"/></a:srgbClr>", {0, 0, 0, 0}, {255, 0, 0, 1}, 255},
  };
  for (const ColourCase& k : cases) {
    // The fill is owned by the smart pointer from here on, so a failed assertion does not leak it.
    std::unique_ptr<DmlFill> f(Fill(std::string("<a:solidFill " DML_NS ">") + k.colour + "</a:solidFill>"));
    ASSERT_TRUE(f) << k.colour;
    Rgb got = Resolve(f.get(), k.start);
    EXPECT_EQ(got.r, k.want.r) << k.colour;
    EXPECT_EQ(got.g, k.want.g) << k.colour;
    EXPECT_EQ(got.b, k.want.b) << k.colour;
    EXPECT_EQ(got.ok, k.want.ok) << k.colour;
    EXPECT_EQ(f->GetAlpha(), k.alpha) << k.colour;
  }
}

// The HSL and alpha transforms against the suites' own palette entries
// (theme colours darker and lighter by luminance), and values past their
// ranges, which clamp.
TEST(DmlColour, LuminanceSaturationHueAndAlphaTransforms) {
  // An empty start means black. Hue values are in 60000ths of a degree, so 7200000 is 120. For
  // C04040 the luminance is (192 + 64) / 2 = 128, the grey left without saturation; at full
  // saturation the same luminance gives 255, 1, 1. Alpha steps truncate: 255 to 127 to 63, and 51
  // plus 25 is 76. The two curve rows are not exact inverses: 128 goes down to 55, and 55 comes
  // back as 127. In the row with lum -1 the offset is the largest int32, which must clamp and not
  // overflow.
  const ColourCase cases[] = {
      // "Tan, darker 10 %" and the accent lightened to 80 %.
      {"<a:srgbClr val=\"EEECE1\"><a:lumMod val=\"90000\"/></a:srgbClr>", {}, {0xDD, 0xD9, 0xC3, 1}, 255},
      {"<a:srgbClr val=\"4F81BD\"><a:lumMod val=\"20000\"/><a:lumOff val=\"80000\"/></a:srgbClr>", {},
       {0xDB, 0xE5, 0xF1, 1}, 255},
      {"<a:srgbClr val=\"1F497D\"><a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/></a:srgbClr>", {},
       {0x54, 0x8D, 0xD4, 1}, 255},
      // lum sets the luminance; a factor of 100 % changes nothing.
      {"<a:srgbClr val=\"FF0000\"><a:lum val=\"25000\"/></a:srgbClr>", {}, {127, 0, 0, 1}, 255},
      {"<a:srgbClr val=\"123456\"><a:lumMod val=\"100000\"/><a:satMod val=\"100000\"/></a:srgbClr>", {},
       {0x12, 0x34, 0x56, 1}, 255},
      // Saturation in HSL: none leaves the luminance's grey, doubled is full.
      {"<a:srgbClr val=\"C04040\"><a:satMod val=\"0\"/></a:srgbClr>", {}, {128, 128, 128, 1}, 255},
      {"<a:srgbClr val=\"A06060\"><a:satOff val=\"100000\"/></a:srgbClr>", {}, {255, 1, 1, 1}, 255},
      // Hue: an offset of 120 degrees turns red into green, a factor of 50 %
      // blue (240) into green (120); a turn below 0 wraps round.
      {"<a:srgbClr val=\"FF0000\"><a:hueOff val=\"7200000\"/></a:srgbClr>", {}, {0, 255, 0, 1}, 255},
      {"<a:srgbClr val=\"0000FF\"><a:hueMod val=\"50000\"/></a:srgbClr>", {}, {0, 255, 0, 1}, 255},
      {"<a:srgbClr val=\"FF0000\"><a:hueOff val=\"-7200000\"/></a:srgbClr>", {}, {0, 0, 255, 1}, 255},
      // Complement, grey, and the sRGB curve both ways.
      {"<a:srgbClr val=\"FF8000\"><a:comp/></a:srgbClr>", {}, {0, 127, 255, 1}, 255},
      {"<a:srgbClr val=\"FF0000\"><a:gray/></a:srgbClr>", {}, {76, 76, 76, 1}, 255},
      {"<a:srgbClr val=\"808080\"><a:invGamma/></a:srgbClr>", {}, {55, 55, 55, 1}, 255},
      {"<a:srgbClr val=\"373737\"><a:gamma/></a:srgbClr>", {}, {127, 127, 127, 1}, 255},
      // Alpha factor and offset on the alpha byte, after alpha.
      {"<a:srgbClr val=\"000000\"><a:alpha val=\"50000\"/><a:alphaMod val=\"50000\"/></a:srgbClr>", {},
       {0, 0, 0, 1}, 63},
      {"<a:srgbClr val=\"000000\"><a:alpha val=\"20000\"/><a:alphaOff val=\"10000\"/></a:srgbClr>", {},
       {0, 0, 0, 1}, 76},
      // Past their ranges: luminance and saturation clamp at 0 and 100 %,
      // alpha, shade and tint at the byte's ends, never wrapping.
      {"<a:srgbClr val=\"4F81BD\"><a:lumMod val=\"-50000\"/></a:srgbClr>", {}, {0, 0, 0, 1}, 255},
      {"<a:srgbClr val=\"4F81BD\"><a:lumOff val=\"250000\"/></a:srgbClr>", {}, {255, 255, 255, 1}, 255},
      {"<a:srgbClr val=\"808080\"><a:lum val=\"-1\"/><a:lumOff val=\"2147483647\"/></a:srgbClr>", {},
       {255, 255, 255, 1}, 255},
      {"<a:srgbClr val=\"C04040\"><a:satMod val=\"900000\"/></a:srgbClr>", {}, {255, 1, 1, 1}, 255},
      {"<a:srgbClr val=\"FF0000\"><a:alpha val=\"150000\"/></a:srgbClr>", {}, {255, 0, 0, 1}, 255},
      {"<a:srgbClr val=\"FF0000\"><a:alpha val=\"-5\"/><a:alphaOff val=\"-900000\"/></a:srgbClr>", {},
       {255, 0, 0, 1}, 0},
      {"<a:srgbClr val=\"808080\"><a:shade val=\"300000\"/></a:srgbClr>", {}, {255, 255, 255, 1}, 255},
      {"<a:srgbClr val=\"808080\"><a:tint val=\"-100000\"/></a:srgbClr>", {}, {255, 255, 255, 1}, 255},
      {"<a:srgbClr val=\"808080\"><a:red val=\"200000\"/><a:blue val=\"-1\"/></a:srgbClr>", {},
       {255, 128, 0, 1}, 255},
  };
  for (const ColourCase& k : cases) {
    std::unique_ptr<DmlFill> f(Fill(std::string("<a:solidFill " DML_NS ">") + k.colour + "</a:solidFill>"));
    ASSERT_TRUE(f) << k.colour;
    Rgb got = Resolve(f.get(), k.start);
    EXPECT_EQ(got.r, k.want.r) << k.colour;
    EXPECT_EQ(got.g, k.want.g) << k.colour;
    EXPECT_EQ(got.b, k.want.b) << k.colour;
    EXPECT_EQ(f->GetAlpha(), k.alpha) << k.colour;
  }
}

// A luminance factor of 100 % gives every colour back unchanged: the HSL
// round trip loses no unit to rounding.
TEST(DmlColour, HslRoundTripKeepsEveryChannel) {
  DmlSrgbColour colour;
  // The colour is built by hand with this one transform. Its own base value plays no part, since
  // ApplyTransforms works on the channels passed to it.
  colour.transforms.push_back({kDmlTransform_lumMod, 100000});
  // The steps of 3, 5 and 7 sample the cube at 86 * 52 * 37 = 165464 colours, which keeps the test
  // quick while the channels drift through many combinations.
  for (int r = 0; r < 256; r += 3)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 7) {
        // New copies for each colour, because the call overwrites them and the loop counters are
        // needed for the comparison.
        uint8_t rr = uint8_t(r), gg = uint8_t(g), bb = uint8_t(b);
        colour.ApplyTransforms(&rr, &gg, &bb);
        // Stops at the first wrong colour instead of reporting thousands.
        ASSERT_EQ(rr, r) << r << "," << g << "," << b;
        ASSERT_EQ(gg, g) << r << "," << g << "," << b;
        ASSERT_EQ(bb, b) << r << "," << g << "," << b;
      }
}

TEST(DmlColour, PlaceholderAndUnknownElement) {
  // A placeholder has no colour of its own until the caller supplies one, so the fill must be able
  // to say that it contains one.
  std::unique_ptr<DmlFill> ph(Fill("<a:solidFill " DML_NS "><a:schemeClr val=\"phClr\"/></a:solidFill>"));
  EXPECT_EQ(ph->HasPlaceholderColour(), 1);
  // An unknown colour element still yields a fill, only one without a colour: resolving returns 0
  // and the alpha stays opaque.
  std::unique_ptr<DmlFill> none(Fill("<a:solidFill " DML_NS "><a:fooClr val=\"1\"/></a:solidFill>"));
  EXPECT_EQ(none->HasPlaceholderColour(), 0);
  EXPECT_EQ(Resolve(none.get(), {7, 7, 7, 0}).ok, 0);
  EXPECT_EQ(none->GetAlpha(), 255);
  EXPECT_EQ(DmlPresetColourCount(), 140);
}

TEST(DmlColour, HsvRoundTrip) {
  int32_t h, s, v;
  // Hue is in whole degrees, saturation and value run from 0 to 255. The pure primaries used here
  // convert without any rounding: red is 0, green 120, blue 240.
  RgbToHsv(255, 0, 0, &h, &s, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 255);
  EXPECT_EQ(v, 255);
  RgbToHsv(0, 0, 255, &h, &s, &v);
  EXPECT_EQ(h, 240);
  uint8_t r = 0, g = 0, b = 0;
  HsvToRgb(120, 255, 255, &r, &g, &b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 0);
}

// One theme holding a case for each check below: a noFill among the fill styles, effect styles
// with and without attributes, two extra colour schemes that overlap in dk1, and an empty second
// extraClrSchemeLst, which must not drop what the first one gave.
const char kTheme[] =
    "<a:theme " DML_NS " name=\"T\"><a:themeElements>"
    "<a:clrScheme name=\"S\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
    "<a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"
    "<a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
    "<a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3>"
    "<a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5>"
    "<a:accent6><a:srgbClr val=\"F79646\"/></a:accent6><a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink>"
    "<a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink></a:clrScheme>"
    "<a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\xEB\xA7\x91\"/>"
    "<a:font script=\"Jpan\" typeface=\"X\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme>"
    "<a:fmtScheme name=\"O\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"50000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"/></a:gs></a:gsLst><a:lin ang=\"16200000\" scaled=\"1\"/></a:gradFill>"
    "<a:noFill/><a:pattFill prst=\"pct5\"/></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
    "<a:ln w=\"25400\"/><a:ln w=\"38100\"/></a:lnStyleLst>"
    "<a:effectStyleLst>"
    "<a:effectStyle><a:effectLst><a:outerShdw blurRad=\"40000\" dist=\"20000\" dir=\"5400000\" rotWithShape=\"0\"><a:srgbClr val=\"000000\"/></a:outerShdw></a:effectLst></a:effectStyle>"
    "<a:effectStyle><a:effectLst><a:outerShdw dir=\"2700000\" algn=\"tl\"/></a:effectLst></a:effectStyle>"
    "<a:effectStyle><a:effectLst><a:outerShdw/></a:effectLst><a:scene3d/></a:effectStyle>"
    "</a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:blipFill><a:blip r:embed=\"rId1\" xmlns:r=\"r\"/></a:blipFill></a:bgFillStyleLst></a:fmtScheme>"
    "</a:themeElements><a:objectDefaults><a:spDef><a:spPr><a:solidFill/></a:spPr></a:spDef></a:objectDefaults>"
    "<a:extraClrSchemeLst><a:extraClrScheme><a:clrScheme><a:dk1><a:srgbClr val=\"010101\"/></a:dk1></a:clrScheme>"
    "<a:clrMap bg1=\"lt1\" tx1=\"dk1\"/></a:extraClrScheme><a:extraClrScheme><a:clrScheme><a:dk1><a:srgbClr val=\"020202\"/></a:dk1>"
    "<a:lt1><a:srgbClr val=\"030303\"/></a:lt1></a:clrScheme></a:extraClrScheme></a:extraClrSchemeLst>"
    "<a:extraClrSchemeLst/></a:theme>";

TEST(DmlTheme, ReadsSchemeFontsStylesAndExtras) {
  DmlTheme theme(nullptr);
  // The theme is itself the root handler here, so no catching handler is needed.
  ASSERT_EQ(DmlParseString(kTheme, &theme), 1);
  // Counts the scheme's children from dk1 to folHlink, all twelve of which are given.
  EXPECT_EQ(theme.scheme->FilledSlots(), 12);
  ASSERT_EQ(theme.fonts.Count(), 2);
  // The major font comes first and the minor second. The script-specific font entry does not
  // replace the latin or ea name.
  EXPECT_EQ(theme.fonts[0]->latin, "Cambria");
  EXPECT_EQ(theme.fonts[0]->ea, "\xEB\xA7\x91");
  EXPECT_EQ(theme.fonts[1]->latin, "Calibri");
  ASSERT_TRUE(theme.fillStyles);
  ASSERT_EQ(theme.fillStyles->fills.Count(), 3);  // noFill is no fill object
  EXPECT_EQ(theme.fillStyles->fills[1]->kind, 3);
  // The pattern is the fourth element in the XML but the third fill: entries after a noFill move
  // down by one.
  EXPECT_EQ(theme.fillStyles->fills[2]->kind, 5);
  ASSERT_TRUE(theme.bgFillStyles);
  EXPECT_EQ(theme.bgFillStyles->fills.Count(), 2);
  ASSERT_TRUE(theme.lineStyles);
  ASSERT_EQ(theme.lineStyles->lines.Count(), 3);
  EXPECT_EQ(theme.lineStyles->lines[2]->width, 38100);
  // Three effect styles with one shadow each: one container of three.
  ASSERT_TRUE(theme.effectStyles);
  ASSERT_EQ(theme.effectStyles->effects.Count(), 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(theme.effectStyles->effects[i]->kind, 25);
  // Directions are kept in tenths of a degree: 5400000 / 6000 = 900.
  EXPECT_EQ(theme.effectStyles->effects[0]->v[2], 900);
  // The alignment "tl" is 7; a shadow without the attribute, as in the next line, gets 3, the same
  // value as "ctr".
  EXPECT_EQ(theme.effectStyles->effects[1]->v[0], 7);
  EXPECT_EQ(theme.effectStyles->effects[2]->v[0], 3);
  ASSERT_EQ(theme.extraSchemes.Count(), 2);
  ASSERT_TRUE(theme.extraSchemes[0]->scheme);
  uint8_t r = 0, g = 0, b = 0;
  // Slot 1 is dk1 and slot 0 is lt1. Both extra schemes are read into the first entry, so dk1 goes
  // from 01 to 02, and lt1, which the first scheme lacks, comes from the second as 03.
  theme.extraSchemes[0]->scheme->ResolveSlot(1, &r, &g, &b);
  EXPECT_EQ(r, 2);  // the later extra scheme wins slot by slot
  theme.extraSchemes[0]->scheme->ResolveSlot(0, &r, &g, &b);
  EXPECT_EQ(r, 3);
  // The second entry exists but holds no scheme of its own.
  EXPECT_EQ(theme.extraSchemes[1]->scheme, nullptr);

  // Scheme colours through the theme, with and without a map.
  std::unique_ptr<DmlFill> tx1(Fill("<a:solidFill " DML_NS "><a:schemeClr val=\"tx1\"/></a:solidFill>"));
  // Without a map tx1 means dk1, so the result is black and not the starting 9.
  Rgb got = Resolve(tx1.get(), {9, 9, 9, 0}, theme.scheme);
  EXPECT_EQ(got.r, 0);
  ThemeColourMap map{};
  // Name and value alternate and a null ends the list, the form in which Expat hands over
  // attributes. This map swaps the usual pairs, so that a result taken without it would show.
  const char* attrs[] = {"tx1", "lt1", "bg1", "dk1", nullptr};
  ThemeColourScheme::SetSlots(&map, attrs);
  EXPECT_STREQ(map.entries[0].name, "tx1");
  // tx1 now points to lt1, slot 0, and the same fill resolves to white below.
  EXPECT_EQ(map.entries[0].slot, 0);
  got = Resolve(tx1.get(), {9, 9, 9, 0}, theme.scheme, &map);
  EXPECT_EQ(got.r, 255);
  std::unique_ptr<DmlFill> acc(Fill("<a:solidFill " DML_NS "><a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/></a:schemeClr></a:solidFill>"));
  got = Resolve(acc.get(), {0, 0, 0, 0}, theme.scheme);
  // 4F81BD shaded by half, as in the colour cases: 79 becomes 39 and 189 becomes 94.
  EXPECT_EQ(got.r, 39);
  EXPECT_EQ(got.b, 94);
  uint8_t sr = 0, sg = 0, sb = 0;
  // Slots run from 0 to 11, so 12 is the first one out of range and must return 0.
  EXPECT_EQ(theme.scheme->ResolveSlot(12, &sr, &sg, &sb), 0);
}

// The body is the XML that follows the stop list; style and variant are what DmlGradientGetStyle
// should derive from it.
struct GradCase {
  const char* body;
  int32_t style, variant;
};

TEST(DmlFill, GradientStylesAndStops) {
  // The angles are 90, 0, 45 and 270 degrees; 90 and 270 share style 1 and differ in the variant,
  // and no direction at all counts as angle 0. For paths the rectangle decides: insets of 50 % on
  // all sides meet in the centre and give style 6, while left and bottom at 100 % shrink it to the
  // top right corner, style 4 with variant 2. A rectangle that is neither, such as a left inset of
  // 10 %, is treated like the centre.
  const GradCase cases[] = {
      {"<a:lin ang=\"5400000\"/>", 1, 1},
      {"<a:lin ang=\"0\"/>", 2, 1},
      {"", 2, 1},
      {"<a:lin ang=\"2700000\"/>", 3, 1},
      {"<a:lin ang=\"16200000\"/>", 1, 2},
      {"<a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/></a:path>", 6, 1},
      {"<a:path path=\"rect\"><a:fillToRect l=\"100000\" t=\"0\" r=\"0\" b=\"100000\"/></a:path>", 4, 2},
      {"<a:path path=\"shape\"><a:fillToRect l=\"10000\"/></a:path>", 6, 1},
  };
  for (const GradCase& k : cases) {
    std::unique_ptr<DmlFill> f(Fill(std::string("<a:gradFill " DML_NS "><a:gsLst><a:gs pos=\"33333\"><a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/></a:srgbClr></a:gs></a:gsLst>") +
                                    k.body + "</a:gradFill>"));
    // The cast below relies on this kind, hence the assertion.
    ASSERT_EQ(f->kind, 3);
    auto* g = static_cast<DmlGradientFill*>(f.get());
    int32_t style = 0, variant = 0;
    DmlGradientGetStyle(g, &style, &variant);
    EXPECT_EQ(style, k.style) << k.body;
    EXPECT_EQ(variant, k.variant) << k.body;
    ASSERT_EQ(g->stops.Count(), 1);
    // Positions are whole percents, with the rest cut off: 33333 becomes 33.
    EXPECT_EQ(g->stops[0]->position, 33);
    uint8_t r = 0, gg = 0, b = 0;
    EXPECT_EQ(g->stops[0]->holder->ResolveColour(&r, &gg, &b, nullptr, nullptr), 1);
    // The gradient's alpha comes from its stop, where 50 % is 127. A gradient without stops, as
    // below, is opaque.
    EXPECT_EQ(g->GetAlpha(), 127);
  }
  std::unique_ptr<DmlFill> f(Fill("<a:gradFill " DML_NS "><a:lin ang=\"5400000\"/></a:gradFill>"));
  EXPECT_EQ(static_cast<DmlGradientFill*>(f.get())->angle, 90);
  EXPECT_EQ(f->GetAlpha(), 255);
}

TEST(DmlFill, PatternsAndOthers) {
  // Two names may share one preset, and an unknown name gives -1 rather than a default.
  EXPECT_EQ(DmlPatternPresetLookup("diagCross"), 20);
  EXPECT_EQ(DmlPatternPresetLookup("cross"), 20);
  EXPECT_EQ(DmlPatternPresetLookup("sphere"), 54);
  EXPECT_EQ(DmlPatternPresetLookup("nope"), -1);
  // Only the background is given. Resolving the foreground must return 0 and leave the channels at
  // 1, and the background must still resolve by itself.
  std::unique_ptr<DmlFill> p(Fill("<a:pattFill " DML_NS " prst=\"diagCross\"><a:bgClr><a:srgbClr val=\"00FF00\"/></a:bgClr></a:pattFill>"));
  auto* pf = static_cast<DmlPatternFill*>(p.get());
  EXPECT_EQ(pf->preset, 20);
  uint8_t r = 1, g = 1, b = 1;
  EXPECT_EQ(p->ResolveColour(&r, &g, &b, nullptr, nullptr), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(p->ResolveBackColour(&r, &g, &b, nullptr, nullptr), 1);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(p->GetAlpha(), 255);
  // Neither element makes a fill object, so callers have to expect null.
  EXPECT_EQ(Fill("<a:noFill " DML_NS "/>"), nullptr);
  EXPECT_EQ(Fill("<a:grpFill " DML_NS "/>"), nullptr);
}

TEST(DmlFill, BlipEffectStretchAndAlpha) {
  std::unique_ptr<DmlFill> f(Fill("<a:blipFill " DML_NS "><a:blip><a:alphaModFix amt=\"50000\"/></a:blip>"
                                  "<a:stretch><a:fillRect/></a:stretch></a:blipFill>"));
  auto* bf = static_cast<DmlBlipFill*>(f.get());
  // A fixed alpha of 50 % as the single blip effect becomes the fill's alpha, 127. With a grayscl
  // next to it, as in the second fill, the expected alpha is 255.
  EXPECT_EQ(f->GetAlpha(), 127);
  // Set for an empty fillRect; insets on it, as in the second fill, leave it 0.
  EXPECT_EQ(bf->stretchFill, 1);
  // No picture bytes were loaded, so there is nothing to copy.
  EXPECT_EQ(DmlBlipCopyData(bf), nullptr);
  std::unique_ptr<DmlFill> f2(Fill("<a:blipFill " DML_NS "><a:blip><a:alphaModFix amt=\"50000\"/><a:grayscl/></a:blip>"
                                   "<a:stretch><a:fillRect l=\"10\" r=\"10\"/></a:stretch></a:blipFill>"));
  EXPECT_EQ(f2->GetAlpha(), 255);
  EXPECT_EQ(static_cast<DmlBlipFill*>(f2.get())->stretchFill, 0);
}

// An 8 x 2 24-bit BMP.
std::vector<uint8_t> SmallBmp() {
  // Eight pixels of three bytes make 24, already a multiple of four, so these rows need no
  // padding.
  const int w = 8, h = 2, row = 24;
  // 14 bytes of file header and 40 of info header come before the pixels, hence 54.
  std::vector<uint8_t> v(54 + row * h, 0);
  // BMP fields are little-endian, so the lowest byte goes first whatever the machine's own order.
  auto put32 = [&](size_t at, uint32_t x) { for (int i = 0; i < 4; i++) v[at + i] = uint8_t(x >> (8 * i)); };
  v[0] = 'B', v[1] = 'M';
  put32(2, uint32_t(v.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  // One plane and 24 bits per pixel; the high bytes of both 16-bit fields stay zero.
  v[26] = 1, v[28] = 24;
  put32(34, uint32_t(row * h));
  // Varying bytes, so that neighbouring pixels differ and the picture is not blank.
  for (size_t i = 54; i < v.size(); i++) v[i] = uint8_t(i * 7);
  return v;
}

TEST(DmlFill, SourceRectCropsIntoDib) {
  std::vector<uint8_t> bmp = SmallBmp();
  DmlBlipFill fill(nullptr);
  fill.bytes = static_cast<uint8_t*>(MemAlloc(bmp.size()));
  std::memcpy(fill.bytes, bmp.data(), bmp.size());
  fill.length = uint32_t(bmp.size());
  fill.width = 8, fill.height = 2;
  // 25000 is 25 % of the eight columns, so two go and six remain; the height is untouched.
  ASSERT_EQ(fill.Crop(25000, 0, 0, 0), 1);
  // The image type changes with the bytes: after the crop the fill holds a DIB block and no longer
  // a BMP file.
  EXPECT_EQ(fill.imageType, 12);
  EXPECT_EQ(fill.width, 6);
  EXPECT_EQ(fill.height, 2);
  uint8_t* copy = DmlBlipCopyData(&fill);
  ASSERT_TRUE(copy);
  // The copy belongs to the caller and is freed separately from the fill's own bytes.
  MemFree(copy);
  // Bytes that decode to nothing keep the picture as it was.
  DmlBlipFill junk(nullptr);
  junk.bytes = static_cast<uint8_t*>(MemAlloc(4));
  std::memcpy(junk.bytes, "junk", 4);
  junk.length = 4;
  // A failed crop returns 0 and leaves the length alone, so the original data can still be used.
  EXPECT_EQ(junk.Crop(25000, 0, 0, 0), 0);
  EXPECT_EQ(junk.length, 4u);
}

// The crop's rows are as wide as their pixels: the length the fill gives
// (and its copy takes) is the block's own, whatever width the crop leaves.
TEST(DmlFill, CroppedLengthIsTheBlocksOwn) {
  const std::vector<uint8_t> bmp = SmallBmp();
  struct Case {
    int32_t left, right;  // thousandths of a percent
    int32_t width;
  };
  // 12500 is one column of eight, so the widths are 8 - 1 = 7, 8 - 2 = 6, 8 - 2 - 1 = 5 and 8 - 4
  // - 1 = 3. Odd widths matter because DIB rows are padded to four bytes, which makes the length
  // more than width times pixel size.
  for (const Case& k : {Case{12500, 0, 7}, Case{25000, 0, 6}, Case{25000, 12500, 5}, Case{50000, 12500, 3}}) {
    DmlBlipFill fill(nullptr);
    fill.bytes = static_cast<uint8_t*>(MemAlloc(bmp.size()));
    std::memcpy(fill.bytes, bmp.data(), bmp.size());
    fill.length = uint32_t(bmp.size());
    ASSERT_EQ(fill.Crop(k.left, 0, k.right, 0), 1) << k.width;
    // After a successful crop the bytes start with the DIB header itself, so they can be read as
    // one directly.
    const auto* dib = reinterpret_cast<const DibImage*>(fill.bytes);
    EXPECT_EQ(fill.width, k.width);
    EXPECT_EQ(fill.length, DibBlockSize(dib)) << k.width;
    uint8_t* copy = DmlBlipCopyData(&fill);
    ASSERT_TRUE(copy);
    // Compares the full length, which also shows that the copy is as long as the fill says.
    EXPECT_EQ(std::memcmp(copy, fill.bytes, fill.length), 0);
    MemFree(copy);
  }
}

TEST(DmlLine, AttributesDashesEndsAndFill) {
  DmlLine* line = nullptr;
  DmlCatch root([&](XmlHandlerContext* c) { line = DmlParseLine(nullptr, c); });
  DmlParseString("<a:ln " DML_NS " w=\"12700\" cap=\"sq\" cmpd=\"sng\" algn=\"in\"><a:noFill/>"
                 "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:prstDash val=\"sysDot\"/>"
                 "<a:custDash><a:ds d=\"100\" sp=\"200\"/><a:ds d=\"300\" sp=\"400\"/></a:custDash><a:round/><a:miter/>"
                 "<a:headEnd type=\"stealth\" w=\"lg\" len=\"med\"/><a:tailEnd type=\"none\"/></a:ln>",
                 &root);
  // Takes ownership before the first assertion, so an early return still frees the line.
  std::unique_ptr<DmlLine> owned(line);
  ASSERT_TRUE(line);
  // Line widths stay in EMU; 12700 is one point.
  EXPECT_EQ(line->width, 12700);
  EXPECT_EQ(line->cap, 2);
  EXPECT_EQ(line->compound, 2);
  EXPECT_EQ(line->alignment, 1);
  // The snippet has both a noFill and a solidFill. Both are recorded, and neither cancels the
  // other.
  EXPECT_EQ(line->noFill, 1);
  ASSERT_TRUE(line->fill);
  EXPECT_EQ(line->fill->kind, 1);
  EXPECT_EQ(line->presetDash, 11);
  // The miter that follows does not clear the round join.
  EXPECT_EQ(line->round, 1);
  EXPECT_EQ(line->bevel, 0);
  ASSERT_TRUE(line->customDash);
  // Dash and space lengths are stored flat and alternating, so entries 0 and 1 belong to the first
  // dash.
  EXPECT_EQ(line->customDash->pairs, (std::vector<int32_t>{100, 200, 300, 400}));
  ASSERT_TRUE(line->headEnd);
  EXPECT_EQ(line->headEnd->type, 4);
  EXPECT_EQ(line->headEnd->width, 0);
  EXPECT_EQ(line->headEnd->length, 1);
  EXPECT_EQ(line->tailEnd->type, 0);
  EXPECT_EQ(DmlPresetDashFromName("dashDot"), 2);
  // An unknown dash name gives 1, while a line without any prstDash, as below, has 0.
  EXPECT_EQ(DmlPresetDashFromName("zzz"), 1);

  DmlLine* bare = nullptr;
  DmlCatch root2([&](XmlHandlerContext* c) { bare = DmlParseLine(nullptr, c); });
  DmlParseString("<a:ln " DML_NS "/>", &root2);
  std::unique_ptr<DmlLine> owned2(bare);
  // -1 marks a width that was not given, which keeps it apart from an explicit 0.
  EXPECT_EQ(bare->width, -1);
  EXPECT_EQ(bare->cap, 0);
  EXPECT_EQ(bare->compound, 0);
  EXPECT_EQ(bare->presetDash, 0);
}

TEST(DmlEffect, RecordsAndContainers) {
  EXPECT_EQ(DmlShadowAlignFromName("tl"), 7);
  EXPECT_EQ(DmlShadowAlignFromName("ctr"), 3);
  EXPECT_EQ(DmlPresetShadowFromName("shdw14"), 13);
  // The value is the number in the name less one, and an unknown name falls back to 13, the value
  // of "shdw14".
  EXPECT_EQ(DmlPresetShadowFromName("shdw15"), 14);
  EXPECT_EQ(DmlPresetShadowFromName("shdw1"), 0);
  EXPECT_EQ(DmlPresetShadowFromName("x"), 13);
  DmlEffectContainer box(nullptr);
  DmlParseString("<a:effectDag " DML_NS "><a:innerShdw dir=\"5400000\"><a:srgbClr val=\"00FF00\"/></a:innerShdw>"
                 "<a:cont type=\"tree\" name=\"n\"><a:blur rad=\"5\" grow=\"true\"/><a:cont><a:glow rad=\"3\"/></a:cont></a:cont>"
                 "<a:duotone><a:srgbClr val=\"010101\"/><a:srgbClr val=\"020202\"/><a:srgbClr val=\"030303\"/></a:duotone>"
                 "<a:clrChange useA=\"1\"><a:clrFrom><a:srgbClr val=\"111111\"/></a:clrFrom><a:clrTo><a:srgbClr val=\"222222\"/></a:clrTo></a:clrChange>"
                 "<a:fillOverlay blend=\"mult\"><a:solidFill><a:srgbClr val=\"333333\"/></a:solidFill></a:fillOverlay>"
                 "<a:prstShdw prst=\"shdw15\" dir=\"10800000\"/><a:bogus/></a:effectDag>",
                 &box, 11);
  // Seven children but six effects: the unknown last element adds nothing.
  ASSERT_EQ(box.dag.Count(), 6);
  EXPECT_EQ(box.dag[0]->kind, 24);
  // The place of the direction in v depends on the kind of effect: v[1] for this inner shadow,
  // v[2] for the theme's outer shadows, v[0] for the preset shadow at the end.
  EXPECT_EQ(box.dag[0]->v[1], 900);
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_EQ(box.dag[0]->colour->ResolveColour(&r, &g, &b, nullptr, nullptr), 1);
  EXPECT_EQ(g, 255);
  DmlEffect* cont = box.dag[1];
  EXPECT_EQ(cont->kind, 14);
  EXPECT_EQ(cont->v[0], 1);
  EXPECT_EQ(cont->text, "n");
  // Containers nest: the inner one counts as a single entry here and holds the glow in its own
  // list.
  ASSERT_EQ(cont->container->dag.Count(), 2);
  EXPECT_EQ(cont->container->dag[0]->kind, 11);
  EXPECT_EQ(cont->container->dag[0]->v[0], 1);  // grow "true"
  EXPECT_EQ(cont->container->dag[1]->container->dag.Count(), 1);
  DmlEffect* duo = box.dag[2];
  ASSERT_TRUE(duo->duo[0] && duo->duo[1]);
  // Three colours are given for two places; the third must not displace the second.
  EXPECT_EQ(duo->duo[1]->red, 2);
  // The target of the colour change is kept in colour2.
  EXPECT_EQ(box.dag[3]->colour2->colour->red, 0x22);
  EXPECT_EQ(box.dag[4]->v[0], 2);
  EXPECT_EQ(box.dag[4]->fills->fills.Count(), 1);
  EXPECT_EQ(box.dag[5]->v[2], 14);
  // 10800000 / 6000 = 1800, which is 180 degrees in tenths.
  EXPECT_EQ(box.dag[5]->v[0], 1800);
}

TEST(DmlVml, FindsImageDataOfShapeAlsoInGroups) {
  // Covers a match through o:spid, one through id, a match whose imagedata has r:id but no
  // o:relid, and a shape inside a group.
  const char* vml =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
      "<v:shapetype id=\"_x0000_t75\"/>"
      "<v:shape id=\"a\" o:spid=\"_x0000_s1025\"><v:imagedata o:relid=\"rId1\"/></v:shape>"
      "<v:shape id=\"_x0000_s2000\" o:spid=\"other\"><v:imagedata o:relid=\"rId5\"/></v:shape>"
      "<v:shape id=\"b\" o:spid=\"_x0000_s3000\"><v:imagedata r:id=\"rId9\"/></v:shape>"
      "<v:group><v:shape id=\"c\" o:spid=\"_x0000_s4000\"><v:imagedata o:relid=\"rId7\"/></v:shape></v:group></xml>";
  struct Case {
    const char* id;
    // Empty both when no shape matches, as for "zz", and when the matching shape has no o:relid,
    // as for "_x0000_s3000".
    const char* want;
  } cases[] = {{"_x0000_s1025", "rId1"}, {"_x0000_s2000", "rId5"}, {"_x0000_s3000", ""}, {"_x0000_s4000", "rId7"}, {"zz", ""}};
  for (const Case& k : cases) {
    // A new handler for each id, because the handler carries both the id sought and the result.
    VmlShapeHandler h(nullptr, k.id);
    DmlParseString(vml, &h);
    EXPECT_EQ(h.found, k.want) << k.id;
  }
}

}  // namespace
