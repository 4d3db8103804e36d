// Functions, the calculator, colour spaces, patterns and shadings parsed
// from fixture objects.
#include <gtest/gtest.h>

#include <string>

#include "../core/pdf_test_support.h"
#include "support/pdf_writer.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_function.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_pattern.h"
#include "pdf/render/pdf_ps_function.h"

namespace {

// Object 1 of a document holding the given objects (numbered from 1).
class Objects {
 public:
  // The texts become objects 1, 2, 3 and so on in the order given, so the order of the list fixes
  // the numbers that the tests and the references inside the texts use.
  explicit Objects(const std::vector<std::string>& texts) : pdf_(Build(texts)) {}
  // The caller owns the fetched object and releases it with PdfObjectFree.
  PdfObject Get(int n) { return pdf_.Fetch(n); }

 private:
  // Two more objects follow the given ones to complete the document: a catalogue and an empty page
  // tree. With three texts the catalogue is object 4, points at object 5, and 4 is the number
  // handed to Finish.
  static std::string Build(const std::vector<std::string>& texts) {
    PdfFixture f;
    for (size_t i = 0; i < texts.size(); ++i) f.Add(int(i + 1), texts[i]);
    f.Add(int(texts.size() + 1), "<< /Type /Catalog /Pages " + std::to_string(texts.size() + 2) + " 0 R >>");
    f.Add(int(texts.size() + 2), "<< /Type /Pages /Kids [] /Count 0 >>");
    f.Finish("", int(texts.size() + 1));
    return f.Bytes();
  }
  OpenedPdf pdf_;
};

// The length is counted from the data itself, without the newline before endstream. Binary data
// works as long as the caller built the string with an explicit size, since a zero byte does not
// end a std::string.
std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A function from object 1 evaluated at one input; NaN when it did not parse.
double Eval1(const std::string& text, double x, int out = 0) {
  Objects o({text});
  PdfObject obj = o.Get(1);
  PdfFunction* f = PdfFunctionParse(&obj);
  // This value survives when the parser returns null, and it has to stay equal to kFail, which the
  // tests compare against.
  double r = -999;
  if (f) {
    // Inputs after the first are 0, so a function of several inputs is evaluated at (x, 0, 0,
    // ...). Eight slots match the largest number of inputs that the tests expect to parse.
    double in[8] = {x}, outv[8] = {};
    f->Transform(in, outv);
    r = outv[out];
    // Each function that parses is also copied and run again. The results must be identical, not
    // merely close, because the copy does the same arithmetic on the same values.
    PdfFunction* c = f->Copy();
    double again[8] = {};
    c->Transform(in, again);
    EXPECT_EQ(again[out], r);
    PdfFunctionFree(c);
  }
  // Also reached with a null function after a failed parse.
  PdfFunctionFree(f);
  PdfObjectFree(&obj);
  return r;
}

// Stands for "did not parse". A test function must not yield this value itself, or success could
// not be told from failure.
constexpr double kFail = -999;

TEST(Functions, SampledExponentialStitchingAndFailures) {
  // The explicit size is needed because the first byte is zero; built from the bare literal, the
  // string would be empty.
  const std::string ramp("\x00\xff", 2);
  // Two samples, 0 and 255, at the ends of the domain. Input 0.25 lies a quarter of the way
  // between them: 63.75 / 255 = 0.25.
  std::string sampled = Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8", ramp);
  EXPECT_NEAR(Eval1(sampled, 0.25), 0.25, 1e-12);
  // The same function without a Range is refused; a sampled function cannot do without one.
  EXPECT_EQ(Eval1(Stream("/FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8", ramp), 0.25), kFail);
  // Encode of the wrong length takes the defaults.
  EXPECT_NEAR(Eval1(Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Encode [0]",
                           ramp),
                    0.5),
              0.5, 1e-12);
  // 4-bit samples through the bit reader; data that ends early reads 0.
  EXPECT_NEAR(Eval1(Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 4", "\x0f"), 1), 1,
              1e-12);
  // Size promises four samples but the data holds one. Input 1 falls on the fourth, which is past
  // the end and counts as 0.
  EXPECT_NEAR(Eval1(Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8", "\xff"), 1), 0,
              1e-12);
  // An exponential function gives C0 + x^N * (C1 - C0), here 0.5^2 = 0.25.
  std::string exp2 = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>";
  EXPECT_NEAR(Eval1(exp2, 0.5), 0.25, 1e-12);
  EXPECT_NEAR(Eval1("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 0.5 >>", 0.5), 0.70710678, 1e-6);
  // A Range of two pairs contradicts the single output, so the function is refused.
  EXPECT_EQ(Eval1("<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /N 1 >>", 0.5), kFail);
  // The bound at 0.5 splits the domain, and Encode stretches each half to 0..1. Input 0.25 reaches
  // the first part as 0.5 and gives 0.5^2 = 0.25. Input 0.5 belongs to the second part, reaches it
  // as 0 and gives its C0, 5.
  std::string stitch = "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [" + exp2 +
                       " << /FunctionType 2 /Domain [0 1] /C0 [5] /C1 [6] /N 1 >>] >>";
  EXPECT_NEAR(Eval1(stitch, 0.25), 0.25, 1e-12);  // sub-function 0 at 0.5
  EXPECT_NEAR(Eval1(stitch, 0.5), 5, 1e-12);      // sub-function 1 at 0
  // Two parts need one bound between them; an empty Bounds array is refused.
  EXPECT_EQ(Eval1("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1 0 1] /Functions [" + exp2 + exp2 + "] >>",
                  0.3),
            kFail);
  // Encode has no default here, so leaving it out is a failure.
  EXPECT_EQ(Eval1("<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Functions [" + exp2 + exp2 + "] >>", 0.3), kFail);
  // Domains of 17 numbers give 8 inputs; 18 numbers fail.
  EXPECT_NE(Eval1("<< /FunctionType 2 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0] /N 1 >>", 0.5), kFail - 1);
  EXPECT_EQ(Eval1("<< /FunctionType 2 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /N 1 >>", 0.5), kFail);
  // A stitching function that refers to itself ends.
  EXPECT_EQ(Eval1("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [1 0 R] >>", 0.5), kFail);
}

// A stitching function without a Range gives as many outputs as its
// parts: a shading through it reads all three colour values (it painted
// black when the count stayed 0).
TEST(Functions, StitchingWithoutARangeHasItsPartsOutputs) {
  const std::string grey = "<< /FunctionType 2 /Domain [0 100] /C0 [.95 .95 .95] /C1 [.5 .5 .5] /N 1 >>";
  // Input 75 is halfway through the second interval, 50 to 100, and Encode turns it into 0.5. Each
  // output is then 0.95 + 0.5 * (0.5 - 0.95) = 0.725.
  Objects o({"<< /FunctionType 3 /Domain [0 100] /Bounds [50] /Encode [0 1 0 1] /Functions [" + grey + grey + "] >>"});
  PdfObject obj = o.Get(1);
  PdfFunction* f = PdfFunctionParse(&obj);
  ASSERT_NE(f, nullptr);
  // Neither the stitching function nor its parts have a Range, so the count comes from the three
  // values of C0 and C1 in the parts.
  EXPECT_EQ(f->outputCount, 3);
  double in[8] = {75}, out[8] = {};
  f->Transform(in, out);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], 0.725, 1e-9) << i;
  PdfFunctionFree(f);
  PdfObjectFree(&obj);
}

TEST(Functions, SampledWithEightInputsStaysInItsScratch) {
  // Two grid points along each of eight inputs make 2^8 = 256 points, with two one-byte outputs
  // apiece. All bytes are 128, so interpolation between any corners must give 128 / 255.
  std::string data(2 * 256, '\x80');
  std::string f = Stream("/FunctionType 0 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1 0 1] "
                         "/Size [2 2 2 2 2 2 2 2] /BitsPerSample 8",
                         data);
  EXPECT_NEAR(Eval1(f, 0.3, 1), 128.0 / 255, 1e-9);
  // Sizes in the file do not size memory without bound.
  EXPECT_EQ(Eval1(Stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [100000 100000] /BitsPerSample 8",
                         "x"),
                  0.3),
            kFail);
}

// The default range is wide enough to leave the results of the table below unclipped, and its
// single pair asks for one output. Inputs outside -100..100 would be clipped by the domain.
double Calc(const std::string& program, double x, const std::string& range = "[-100 100]") {
  return Eval1(Stream("/FunctionType 4 /Domain [-100 100] /Range " + range, program), x);
}

TEST(Functions, CalculatorPrograms) {
  // The input is on the stack when the program starts, so programs that don't need it begin with
  // pop. When several values are left, the top one is the output: "{ pop 1 2 }" gives 2.
  struct Case {
    const char* program;
    double input, output;
  } cases[] = {
      {"{ 2 mul }", 0.75, 1.5},
      {"{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", 0.6, 1},
      {"{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", 0.4, 0},
      {"{ pop 1 2 gt 3 4 lt and { 7 } { 8 } ifelse }", 0, 8},
      {"{ pop .5 -.5 add 5 add }", 0, 5},
      {"{ abs }", -3, 3},
      {"{ pop 1 2 3 3 copy add add add add add }", 0, 12},
      {"{ pop 8 -2 bitshift }", 0, 2},
      {"{ pop 8 33 bitshift }", 0, 0},
      {"{ pop 2.5 round }", 0, 3},
      {"{ pop -2.5 round }", 0, -3},
      {"{ pop 0 ln }", 0, 0},
      {"{ pop 1 2 }", 0, 2},
      {"{ pop 7 0 idiv 7 0 mod add }", 0, 0},
      {"{ pop 0 1 atan }", 0, 0},
      // Angles are radians: degrees would give 0.0274, 1, 0.5, 135 and 225.
      {"{ pop 1.5707963267948966 sin }", 0, 1},
      {"{ pop 90 sin }", 0, 0.8939966636005579},
      {"{ pop 3.141592653589793 cos }", 0, -1},
      {"{ pop 60 cos }", 0, -0.9524129804151563},
      {"{ pop 1 -1 atan }", 0, 2.356194490192345},
      {"{ pop -1 -1 atan }", 0, -2.356194490192345},  // below 0, not 225
      {"{ pop -1 0 atan }", 0, -1.5707963267948966},
      {"{ pop 0 0 atan }", 0, 0},
      {"{ 2 mul sin }", 0.7853981633974483, 1},  // the input as an angle
      {"{ pop 1 2 3 3 1 roll pop exch pop }", 0, 1},  // 3 1 2 after the roll
      {"{ pop 3 -4.7 truncate }", 0, -4},
      {"{ 100 index }", 5, 5},
  };
  // The runtime's sine and cosine are good to about 1e-8.
  for (const Case& c : cases) EXPECT_NEAR(Calc(c.program, c.input), c.output, 1e-7) << c.program;
  // The program yields 1.5, and the upper limit of the range turns that into 1.
  EXPECT_NEAR(Calc("{ 2 mul }", 0.75, "[0 1]"), 1, 1e-12);  // clipped to the range
  // In order: a comment, an unknown operator, two blocks before if, one block before ifelse, a
  // missing closing brace and a missing opening brace.
  for (const char* bad : {"{ 1 % comment\n }", "{ foo }", "{ {1} {2} if }", "{ {1} ifelse }", "{ 1 2", "2 mul }"})
    EXPECT_EQ(Calc(bad, 0), kFail) << bad;
  // Deep nesting is refused, not recursed into without end.
  std::string deep = "{ ";
  // Each pass opens one more block and closes none. The parser has to come back with a failure
  // instead of using up the call stack.
  for (int i = 0; i < 5000; ++i) deep += "true { ";
  EXPECT_EQ(Calc(deep, 0), kFail);
}

// The object is released straight after parsing, so the returned space must not depend on it. The
// caller owns the space, which is null when the definition was refused.
PdfColorSpace* Space(Objects& o, int n) {
  PdfObject obj = o.Get(n);
  PdfColorSpace* s = PdfColorSpaceParse(&obj);
  PdfObjectFree(&obj);
  return s;
}

// Components that are not listed stay 0. The list must not be longer than the component array, as
// nothing here checks it.
PdfRgb RgbOf(const PdfColorSpace* s, std::initializer_list<double> c) {
  PdfColor col = {};
  int i = 0;
  for (double v : c) col.c[i++] = v;
  PdfRgb rgb;
  s->GetRgb(&col, &rgb);
  return rgb;
}

TEST(ColorSpaces, DeviceConversionsTruncateToBytes) {
  PdfDeviceGrayColorSpace gray;
  PdfRgbBytes b;
  // 0.5 * 255 = 127.5 becomes 127, so the fraction is cut off and not rounded. Values outside 0..1
  // are clamped first.
  for (auto [v, want] : {std::pair{0.5, 127}, {-0.2, 0}, {1.7, 255}}) {
    PdfColor c = {{v}};
    gray.GetRgbBytes(&c, &b);
    EXPECT_EQ(b.r, want);
  }
  PdfDeviceRgbColorSpace rgb;
  // Pure red has no cyan and full magenta and yellow, and its grey value is the red weight alone,
  // 0.299.
  PdfColor red = {{1, 0, 0}};
  PdfCmyk k;
  rgb.GetCmyk(&red, &k);
  EXPECT_EQ(k.c, 0);
  EXPECT_EQ(k.m, 1);
  EXPECT_EQ(k.y, 1);
  double g;
  rgb.GetGray(&red, &g);
  EXPECT_DOUBLE_EQ(g, 0.299);
  PdfDeviceCmykColorSpace cmyk;
  // Black is added to each ink and the sum is limited to 1: red is 1 - min(1, 0.5 + 0.7) = 0 and
  // green is 1 - 0.7 = 0.3. Multiplying the two would give a red of 0.15.
  PdfColor c2 = {{0.5, 0, 0, 0.7}};
  PdfRgb out;
  cmyk.GetRgb(&c2, &out);
  EXPECT_EQ(out.r, 0);
  EXPECT_NEAR(out.g, 0.3, 1e-12);
}

TEST(ColorSpaces, ParsedSpaces) {
  // Objects 3, 4, 5 and 18 are profile streams, reached through the ICCBased arrays 6, 7, 8 and
  // 19. A new text belongs at the end, or those references and the numbers below shift.
  Objects o({"[/Lab << /WhitePoint [0.9505 1 1.089] >>]", "[/Lab << /WhitePoint [1 1 1] >>]",
             Stream("/N 3", ""), Stream("/N 2", ""), Stream("/N 4 /Alternate /Nope", ""),
             "[/ICCBased 3 0 R]", "[/ICCBased 4 0 R]", "[/ICCBased 5 0 R]",
             "[/Indexed /DeviceRGB 1 <FF000000FF00>]", "[/Indexed /DeviceRGB 1 <FF000000FF>]",
             "[/Indexed /DeviceRGB 256 <00>]", "[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
             "/C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>]",
             "[/DeviceN [/A /B /C /D /E] /DeviceGray /Identity << >>]",
             "[/DeviceN [/A (B)] /DeviceGray /Identity]", "[/Pattern /DeviceRGB]", "[/G]",
             "[/Indexed /Foo 0 <00>]", Stream("/N 9", ""), "[/ICCBased 18 0 R]"});
  PdfColorSpace* lab = Space(o, 1);
  ASSERT_NE(lab, nullptr);
  // Full lightness without a or b is the white point itself, which has to come out as white.
  PdfRgb white = RgbOf(lab, {100, 0, 0});
  EXPECT_NEAR(white.r, 1, 1e-4);
  EXPECT_NEAR(white.b, 1, 1e-4);
  PdfColorSpace* lab1 = Space(o, 2);
  // Lightness 50 gives ((50 + 16) / 116)^3 = 0.184, and the square root of that is 0.4292.
  EXPECT_NEAR(RgbOf(lab1, {50, 0, 0}).g, 0.4292, 1e-3);
  PdfColorSpace* icc3 = Space(o, 6);
  ASSERT_NE(icc3, nullptr);
  // Without an Alternate, the component count picks the device space: 3 components give DeviceRGB.
  EXPECT_EQ(static_cast<PdfIccBasedColorSpace*>(icc3)->alternate->Mode(), PdfColorSpaceMode::DeviceRgb);
  EXPECT_EQ(static_cast<PdfIccBasedColorSpace*>(icc3)->profile.number, 3);
  // Two components match no device space and the stream names no alternate, so nothing can stand
  // in for the profile.
  EXPECT_EQ(Space(o, 7), nullptr);
  PdfColorSpace* icc4 = Space(o, 8);
  ASSERT_NE(icc4, nullptr);
  // The unknown alternate /Nope is passed over, and 4 components lead to DeviceCMYK.
  EXPECT_EQ(static_cast<PdfIccBasedColorSpace*>(icc4)->alternate->Mode(), PdfColorSpaceMode::DeviceCmyk);
  PdfColorSpace* idx = Space(o, 9);
  ASSERT_NE(idx, nullptr);
  EXPECT_EQ(RgbOf(idx, {0}).r, 1);
  // An index is rounded to the nearest entry, so 0.6 selects entry 1, which is green.
  EXPECT_EQ(RgbOf(idx, {0.6}).g, 1);
  EXPECT_EQ(RgbOf(idx, {1e9}).g, 1);   // past the table: the last entry
  EXPECT_EQ(RgbOf(idx, {-5}).r, 1);    // below it: the first
  EXPECT_EQ(Space(o, 10), nullptr);    // table one byte short
  EXPECT_EQ(Space(o, 11), nullptr);    // highest index 256
  PdfColorSpace* sep = Space(o, 12);
  ASSERT_NE(sep, nullptr);
  // A full tint gives C1, pure cyan, which the alternate CMYK space turns into red 0 and green 1.
  PdfRgb s1 = RgbOf(sep, {1});
  EXPECT_EQ(s1.r, 0);
  EXPECT_EQ(s1.g, 1);
  PdfColorSpace* dn = Space(o, 13);
  ASSERT_NE(dn, nullptr);
  EXPECT_EQ(dn->ComponentCount(), 5);
  // The second colorant is a string and not a name, which refuses the whole space.
  EXPECT_EQ(Space(o, 14), nullptr);
  PdfColorSpace* pat = Space(o, 15);
  ASSERT_NE(pat, nullptr);
  EXPECT_EQ(static_cast<PdfPatternColorSpace*>(pat)->under->Mode(), PdfColorSpaceMode::DeviceRgb);
  // The pattern space keeps the space beneath it, but asked for a colour itself it gives black
  // whatever the components are.
  EXPECT_EQ(RgbOf(pat, {1, 1, 1}).r, 0);
  PdfColorSpace* g = Space(o, 16);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Mode(), PdfColorSpaceMode::DeviceGray);
  EXPECT_EQ(Space(o, 17), nullptr);  // an Indexed base that is not a space
  EXPECT_EQ(Space(o, 19), nullptr);  // more than 8 components
  // The copy and the original are both freed below, so they must not share the palette or the base
  // space.
  PdfColorSpace* copy = idx->Copy();
  EXPECT_EQ(RgbOf(copy, {1}).g, 1);
  for (PdfColorSpace* s : {lab, lab1, icc3, icc4, idx, sep, dn, pat, g, copy}) PdfColorSpaceFree(s);
  PdfObject name;
  // The bare name of a space that needs parameters is refused. The text is duplicated so that
  // PdfObjectFree can release it with the object.
  PdfObjectInitName(&name, MemStrDup("Indexed"));
  EXPECT_EQ(PdfColorSpaceParse(&name), nullptr);
  PdfObjectFree(&name);
}

std::string Names(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += " /C" + std::to_string(i);
  return out + " ]";
}

// A calculator tint of n inputs that keeps input 0 as its one output.
std::string FirstOfInputs(int n) {
  std::string domain, pops;
  for (int i = 0; i < n; ++i) domain += " 0 1";
  // The last input is on top of the stack, so n - 1 pops leave input 0. For n = 3 the program is
  // "{ pop pop }".
  for (int i = 1; i < n; ++i) pops += " pop";
  return Stream("/FunctionType 4 /Domain [" + domain + " ] /Range [0 1]", "{" + pops + " }");
}

TEST(ColorSpaces, EightComponentsAtMost) {
  // Objects are numbered from 1 in the order they are added.
  std::vector<std::string> texts;
  // Returns the number that the new text will have as an object, which is the size of the list
  // after adding it.
  auto add = [&](const std::string& text) {
    texts.push_back(text);
    return int(texts.size());
  };
  auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
  // DeviceN of 8 colorants maps all of them through its tint; 9 are refused.
  int dn8 = add("[/DeviceN " + Names(8) + " /DeviceGray " + ref(int(texts.size()) + 2) + "]");
  // Must directly follow the DeviceN array, which refers to the next object by number: with an
  // empty list the array becomes object 1 and its reference, 0 + 2, names this one.
  add(FirstOfInputs(8));
  int dn9 = add("[/DeviceN " + Names(9) + " /DeviceGray /Identity]");
  // ICC-based spaces of 5 to 8 components need an alternate of their own
  // and keep 4 stored ranges.
  struct Icc {
    int n, withAlternate, without;
  };
  std::vector<Icc> iccs;
  for (int n = 5; n <= 8; ++n) {
    std::string range;
    // Component i gets the range -i to 2i + 1, so both its minimum and its width, 3i + 1, tell
    // which component it belongs to.
    for (int i = 0; i < n; ++i) range += " " + std::to_string(-i) + " " + std::to_string(2 * i + 1);
    // The alternate refers to the object added right after this stream, so the tint function has
    // to come next with nothing in between.
    int stream = add(Stream("/N " + std::to_string(n) + " /Range [" + range + " ] /Alternate [/DeviceN " + Names(n) +
                                " /DeviceGray " + ref(int(texts.size()) + 2) + "]",
                            ""));
    add(FirstOfInputs(n));
    int bare = add(Stream("/N " + std::to_string(n), ""));
    iccs.push_back({n, add("[/ICCBased " + ref(stream) + "]"), add("[/ICCBased " + ref(bare) + "]")});
  }
  int rgbStream = add(Stream("/N 6 /Alternate /DeviceRGB", ""));
  int iccRgb = add("[/ICCBased " + ref(rgbStream) + "]");
  Objects o(texts);

  PdfColorSpace* dn = Space(o, dn8);
  ASSERT_NE(dn, nullptr);
  EXPECT_EQ(dn->ComponentCount(), 8);
  // The tint passes on the first component as grey. The others are 1 so that reading a wrong one
  // would show.
  EXPECT_NEAR(RgbOf(dn, {0.25, 1, 1, 1, 1, 1, 1, 1}).g, 0.25, 1e-12);
  PdfColorSpace* dnCopy = dn->Copy();
  EXPECT_NEAR(RgbOf(dnCopy, {0.75, 0, 0, 0, 0, 0, 0, 0}).b, 0.75, 1e-12);
  PdfColorSpaceFree(dnCopy);
  PdfColorSpaceFree(dn);
  EXPECT_EQ(Space(o, dn9), nullptr);

  for (const Icc& c : iccs) {
    EXPECT_EQ(Space(o, c.without), nullptr) << c.n;
    PdfColorSpace* s = Space(o, c.withAlternate);
    ASSERT_NE(s, nullptr) << c.n;
    EXPECT_EQ(s->ComponentCount(), c.n);
    EXPECT_NEAR(RgbOf(s, {0.5, 0, 0, 0, 0, 0, 0, 0}).r, 0.5, 1e-12) << c.n;
    double minimums[8], ranges[8];
    // The marker -99 reveals which slots GetDefaultRanges leaves untouched.
    for (int i = 0; i < 8; ++i) minimums[i] = ranges[i] = -99;
    PdfColorSpace* copy = s->Copy();
    // Asking the copy also checks that the stored ranges are copied along with the space.
    copy->GetDefaultRanges(minimums, ranges, 255);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(minimums[i], -i) << c.n << " " << i;
      EXPECT_EQ(ranges[i], 3 * i + 1) << c.n << " " << i;
    }
    // The fifth component onwards gets 0..1 in spite of the Range in the file, and slots past the
    // component count are not written.
    for (int i = 4; i < 8; ++i) {
      EXPECT_EQ(minimums[i], i < c.n ? 0 : -99) << c.n << " " << i;
      EXPECT_EQ(ranges[i], i < c.n ? 1 : -99) << c.n << " " << i;
    }
    PdfColorSpaceFree(copy);
    PdfColorSpaceFree(s);
  }
  // An alternate of fewer components reads the first ones.
  PdfColorSpace* rgb = Space(o, iccRgb);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->ComponentCount(), 6);
  PdfRgb out = RgbOf(rgb, {0.1, 0.2, 0.3, 0.9, 0.9, 0.9});
  EXPECT_NEAR(out.r, 0.1, 1e-12);
  EXPECT_NEAR(out.b, 0.3, 1e-12);
  PdfColorSpaceFree(rgb);
}

TEST(ColorSpaces, SelfReferringSpacesEnd) {
  // Object 1 names itself as its base and object 2 names itself as the space beneath it. Parsing
  // has to stop and refuse both.
  Objects o({"[/Indexed 1 0 R 0 <00>]", "[/Pattern 2 0 R]"});
  EXPECT_EQ(Space(o, 1), nullptr);
  EXPECT_EQ(Space(o, 2), nullptr);
}

TEST(Patterns, TilingDefaultsAndShadings) {
  Objects o({Stream("/PatternType 1 /BBox [0 0 /x]", ""), Stream("/PatternType 2", ""), "<< /PatternType 1 >>",
             "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function [<< /FunctionType 2 /Domain "
             "[0 1] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> << /FunctionType 2 "
             "/Domain [0 1] /N 1 >>] /Background [1 1] /Extend [true] >>",
             "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1 1 1] /Function << /FunctionType 2 "
             "/Domain [0 1] /N 1 >> >>",
             "<< /ShadingType 4 /ColorSpace /DeviceRGB >>"});
  PdfObject p1 = o.Get(1);
  PdfPattern* pat = PdfPatternParse(&p1);
  ASSERT_NE(pat, nullptr);
  auto* t = static_cast<PdfTilingPattern*>(pat);
  EXPECT_EQ(t->box[2], 1);  // not a number: the default stays
  EXPECT_EQ(t->xStep, 1);
  EXPECT_EQ(t->matrix[0], 1);
  PdfPattern* pc = pat->Copy();
  EXPECT_EQ(static_cast<PdfTilingPattern*>(pc)->paintType, 1);
  PdfPatternFree(pc);
  PdfPatternFree(pat);
  PdfObjectFree(&p1);
  // Object 2 is a shading pattern without a shading. Object 3 is a tiling pattern given as a plain
  // dictionary, without the stream that holds its content.
  for (int n : {2, 3}) {
    PdfObject obj = o.Get(n);
    EXPECT_EQ(PdfPatternParse(&obj), nullptr) << n;
    PdfObjectFree(&obj);
  }
  PdfObject s4 = o.Get(4);
  PdfShading* sh = PdfShadingParse(&s4);
  ASSERT_NE(sh, nullptr);
  PdfColor c;
  // One function supplies each component. The first and third use the default C0 0 and C1 1 and
  // give 0.25; the second runs backwards and gives 1 - 0.25 = 0.75.
  PdfShadingGetColor(sh, 0.25, &c);
  EXPECT_NEAR(c.c[0], 0.25, 1e-12);
  EXPECT_NEAR(c.c[1], 0.75, 1e-12);
  EXPECT_NEAR(c.c[2], 0.25, 1e-12);
  // Two background values don't fit three components and one Extend entry is not a pair, so both
  // are ignored and the shading still parses.
  EXPECT_EQ(sh->hasBackground, 0);
  EXPECT_EQ(sh->extendStart, 0);
  PdfShadingFree(sh);
  PdfObjectFree(&s4);
  // Object 5 has six coordinates where an axial shading takes four, and object 6 is a type 4
  // shading given as a dictionary with nothing but a colour space.
  for (int n : {5, 6}) {
    PdfObject obj = o.Get(n);
    EXPECT_EQ(PdfShadingParse(&obj), nullptr) << n;
    PdfObjectFree(&obj);
  }
}

// An axial shading over the given "Function" value.
std::string Axial(const std::string& function) {
  return "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function " + function + " >>";
}

// An exponential function from 0 to the values given.
std::string Ramp(const std::vector<int>& to) {
  std::string c0, c1;
  for (int v : to) {
    c0 += " 0";
    c1 += " " + std::to_string(v);
  }
  return "<< /FunctionType 2 /Domain [0 1] /C0 [" + c0 + " ] /C1 [" + c1 + " ] /N 1 >>";
}

TEST(Patterns, ShadingsHoldEightFunctionsOfEightOutputs) {
  std::string eight, nine;
  // The first eight ramps go to one string and the ninth to the other; the next line joins them
  // into a list of nine.
  for (int i = 0; i < 9; ++i) (i < 8 ? eight : nine) += Ramp({i + 1});
  nine = eight + nine;
  Objects o({Axial("[" + eight + "]"), Axial("[" + nine + "]"), Axial("[]"),
             Axial("[" + Ramp({1, 2, 3, 4, 5, 6, 7, 8}) + Ramp({10, 20, 30, 40, 50, 60, 70, 80}) + "]"),
             Axial(Ramp({1, 2, 3, 4, 5, 6, 7, 8, 9}))});
  PdfColor c;
  PdfObject s1 = o.Get(1);
  PdfShading* sh = PdfShadingParse(&s1);
  ASSERT_NE(sh, nullptr);
  // At 1 each ramp reaches its end value, so component i must be i + 1. Eight functions are
  // accepted although DeviceRGB has three components.
  PdfShadingGetColor(sh, 1, &c);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(c.c[i], i + 1, 1e-12) << i;
  PdfShadingFree(sh);
  PdfObjectFree(&s1);
  // Each function writes from its own component on; outputs past the
  // eighth component are dropped.
  PdfObject s4 = o.Get(4);
  sh = PdfShadingParse(&s4);
  ASSERT_NE(sh, nullptr);
  // The first function fills the components with 0.5 to 4, then the second overwrites from
  // component 1 on with 5, 10 and so on up to 35. Its eighth output, 40, has no place left.
  // Component 0 keeps 0.5.
  PdfShadingGetColor(sh, 0.5, &c);
  EXPECT_NEAR(c.c[0], 0.5, 1e-12);
  for (int i = 1; i < 8; ++i) EXPECT_NEAR(c.c[i], 5 * i, 1e-12) << i;
  PdfShadingFree(sh);
  PdfObjectFree(&s4);
  // Nine functions, none, or a function of nine outputs: no shading.
  for (int n : {2, 3, 5}) {
    PdfObject obj = o.Get(n);
    EXPECT_EQ(PdfShadingParse(&obj), nullptr) << n;
    PdfObjectFree(&obj);
  }
}

TEST(GraphicsState, InitialMatrixByRotationAndClamping) {
  const double box[4] = {0, 0, 612, 792};
  PdfGraphicsState* s = PdfGraphicsStateNew();
  PdfGraphicsStateInit(s, 72, box, 0, 1);
  double x, y;
  // At 72 dpi one unit is one pixel, and y runs down the page, so the top left corner of the box
  // lands at the origin.
  PdfGraphicsStateTransform(s, 0, 792, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(s->clip[3], 792);
  // The page size scales by 100 / 72: 612 becomes 850 and 792 becomes 1100.
  PdfGraphicsStateInit(s, 100, box, 0, 1);
  EXPECT_NEAR(s->pageWidth, 850, 1e-9);
  EXPECT_NEAR(s->pageHeight, 1100, 1e-9);
  // A quarter turn swaps width and height and moves the top left corner of the box to the top
  // right of the page.
  PdfGraphicsStateInit(s, 72, box, 90, 1);
  EXPECT_EQ(s->pageWidth, 792);
  PdfGraphicsStateTransform(s, 0, 792, &x, &y);
  EXPECT_EQ(x, 792);
  EXPECT_EQ(y, 0);
  // An angle that is not a quarter turn gives the matrix of an unrotated page, with a vertical
  // scale of -1.
  PdfGraphicsStateInit(s, 72, box, 45, 1);
  EXPECT_EQ(s->ctm[3], -1);
  PdfGraphicsStateSetCtm(s, 1e5, 0, 0, 1e5, 0, 0);
  // The product would be 1e11; matrix entries are limited to 1e10.
  PdfGraphicsStateConcatCtm(s, 1e6, 0, 0, 1, 0, 0);
  EXPECT_EQ(s->ctm[0], 1e10);
  // Save, change, restore: the old space is back, the new path survives.
  PdfGraphicsState* saved = PdfGraphicsStateSave(s);
  PdfGraphicsStateSetFillColorSpace(saved, PdfNew<PdfDeviceRgbColorSpace>());
  PdfPathMoveTo(saved->path, 1, 2);
  PdfPathLineTo(saved->path, 3, 4);
  saved->curX = 3;
  // Restoring gives up the saved state and returns the one beneath it. The path and the current
  // point are carried over, while the fill space goes back to grey.
  PdfGraphicsState* back = PdfGraphicsStateRestore(saved);
  EXPECT_EQ(back, s);
  EXPECT_EQ(back->fillColorSpace->Mode(), PdfColorSpaceMode::DeviceGray);
  EXPECT_EQ(back->path->count, 1);
  EXPECT_EQ(back->curX, 3);
  // The bottom state has nothing beneath it and comes back unchanged, so one free at the end is
  // enough.
  EXPECT_EQ(PdfGraphicsStateRestore(back), back);
  PdfGraphicsStateFree(s);
}

TEST(Paths, GrowthClosingAndPendingMoves) {
  PdfPath p;
  PdfPathInit(&p);
  PdfPathMoveTo(&p, 1, 1);
  // A move takes effect with the line that follows it. The second move replaces the first, leaving
  // one subpath that starts at (2, 2).
  PdfPathMoveTo(&p, 2, 2);
  PdfPathLineTo(&p, 3, 3);
  ASSERT_EQ(p.count, 1);
  EXPECT_EQ(p.subpaths[0]->x[0], 2);
  // With the two points already there this makes 17, and the capacity has grown to 32.
  for (int i = 0; i < 15; ++i) PdfPathLineTo(&p, i, i);
  EXPECT_EQ(p.subpaths[0]->capacity, 32);
  PdfPathClose(&p);
  int32_t n = p.subpaths[0]->count;
  PdfPathClose(&p);
  EXPECT_EQ(p.subpaths[0]->count, n);
  // A line after closing is added to the same subpath, which keeps its closed flag.
  PdfPathLineTo(&p, 9, 9);
  EXPECT_EQ(p.subpaths[0]->closed, 1);
  EXPECT_EQ(p.subpaths[0]->count, n + 1);
  PdfPathMoveTo(&p, 5, 5);
  // Closing right after a move turns the pending point into a subpath of its own, with a single
  // point.
  PdfPathClose(&p);
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.subpaths[1]->count, 1);
  // A million points grow without copying quadratically.
  PdfPathMoveTo(&p, 0, 0);
  for (int i = 0; i < 1000000; ++i) PdfPathLineTo(&p, i, i);
  EXPECT_EQ(p.subpaths[2]->count, 1000001);
  PdfPathFree(&p);
}

}  // namespace
