// The DrawingML fuzz harness over mutations of real-looking markup: every
// run must end cleanly (AddressSanitizer and the leak check watch it).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// The harness entry point is declared by hand here; its C linkage must match the definition, or
// the link fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Well-formed starting points, one theme and one shape tree. They already hold extreme values,
// such as a chExt with cx of 0, a path with w and h of 0, a cubicBezTo with one point instead of
// three and an lIns of 1e300, so even light edits land near edge cases.
const char* const kSeeds[] = {
    "<a:theme xmlns:a=\"a\"><a:themeElements><a:clrScheme><a:dk1><a:srgbClr val=\"102030\"><a:shade val=\"5\"/>"
    "</a:srgbClr></a:dk1><a:lt1><a:schemeClr val=\"dk1\"/></a:lt1></a:clrScheme><a:fmtScheme><a:fillStyleLst>"
    "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"/></a:gs></a:gsLst><a:lin ang=\"1\"/></a:gradFill>"
    "<a:pattFill prst=\"pct5\"><a:fgClr><a:prstClr val=\"red\"/></a:fgClr></a:pattFill></a:fillStyleLst>"
    "<a:effectStyleLst><a:effectStyle><a:effectDag><a:cont><a:cont><a:outerShdw><a:srgbClr val=\"0\"/></a:outerShdw>"
    "</a:cont></a:cont></a:effectDag></a:effectStyle></a:effectStyleLst></a:fmtScheme></a:themeElements></a:theme>",
    "<p:spTree xmlns:p=\"p\" xmlns:a=\"a\"><p:grpSp><p:grpSpPr><a:xfrm><a:off x=\"1\" y=\"1\"/><a:ext cx=\"9\" cy=\"9\"/>"
    "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"3\"/></a:xfrm></p:grpSpPr><p:sp><p:spPr><a:xfrm><a:off x=\"5\" y=\"5\"/>"
    "<a:ext cx=\"100\" cy=\"0\"/></a:xfrm><a:custGeom><a:gdLst><a:gd name=\"g\" fmla=\"*/ w g 0\"/><a:gd name=\"h2\" fmla=\"+/ g -4 0\"/>"
    "</a:gdLst><a:pathLst><a:path w=\"0\" h=\"0\"><a:moveTo><a:pt x=\"g\" y=\"h2\"/></a:moveTo><a:lnTo><a:pt x=\"-1\" y=\"9\"/>"
    "</a:lnTo><a:cubicBezTo><a:pt x=\"1\" y=\"1\"/></a:cubicBezTo><a:close/></a:path></a:pathLst></a:custGeom>"
    "<a:solidFill><a:schemeClr val=\"tx1\"><a:sat val=\"99999999\"/><a:hue val=\"-5\"/></a:schemeClr></a:solidFill>"
    "</p:spPr><p:txBody><a:bodyPr lIns=\"1e300\"><a:prstTxWarp prst=\"textPlain\"><a:avLst><a:gd name=\"a\" fmla=\"val 1\"/>"
    "</a:avLst></a:prstTxWarp></a:bodyPr><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp></p:grpSp></p:spTree>",
};

TEST(DmlFuzzReplay, MutatedMarkupEndsCleanly) {
  // A fixed seed gives the same number sequence in each run. Both markup seeds draw from it in
  // turn, so changing the loop count also changes the edits made to the second one.
  std::mt19937 rng(46);
  for (const char* seed : kSeeds) {
    std::string s(seed);
    ASSERT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()), 0);
    for (int i = 0; i < 400; ++i) {
      std::string m = s;
      int edits = 1 + int(rng() % 8);
      // An erase can leave the string empty, and rng() % 0 would be undefined, so editing stops
      // there.
      for (int e = 0; e < edits && !m.empty(); ++e) {
        size_t at = rng() % m.size();
        switch (rng() % 3) {
          case 0: m[at] = char(rng()); break;
          // at is below the size, so erase cannot throw, and a count running past the end is cut
          // to what is left.
          case 1: m.erase(at, 1 + rng() % 16); break;
          default: m.insert(at, m.substr(rng() % m.size(), rng() % 64)); break;
        }
      }
      ASSERT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(m.data()), m.size()), 0);
    }
  }
}

}  // namespace
