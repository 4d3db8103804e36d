// The class-to-face finder over the installed Debian font packages.
#include "fonts/engine/face_finder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fonts/engine/face_coverage.h"
#include "runtime/port/port.h"

namespace {

// One name and what FaceRequestFromName must make of it. known is the expected return value; the
// other fields are checked in the request even when known is false, so a failed lookup still has
// to leave defined values.
struct NameCase {
  const char* name;
  bool known;
  FaceClass faceClass;
  bool bold, italic;
  FaceScript script;
};

// Many rows hold words that could mislead a plain substring search: "Microsoft Sans Serif" is
// sans, "Monotype Corsiva" is not fixed pitch, and "Century Gothic" stays Latin. Others cover
// spellings of style, such as a hyphen, a comma or a space before Bold, and the six-letter subset
// tag before a plus sign.
const NameCase kNames[] = {
    {"Times-Roman", true, FaceClass::kSerif, false, false, FaceScript::kLatin},
    {"Times-BoldItalic", true, FaceClass::kSerif, true, true, FaceScript::kLatin},
    {"Helvetica-Oblique", true, FaceClass::kSans, false, true, FaceScript::kLatin},
    {"Arial,Bold", true, FaceClass::kSans, true, false, FaceScript::kLatin},
    {"ABCDEF+ArialMT", true, FaceClass::kSans, false, false, FaceScript::kLatin},
    {"Microsoft Sans Serif", true, FaceClass::kSans, false, false, FaceScript::kLatin},
    {"Courier New", true, FaceClass::kFixedPitch, false, false, FaceScript::kLatin},
    {"DejaVuSansMono-Bold", true, FaceClass::kFixedPitch, true, false, FaceScript::kLatin},
    {"Monotype Corsiva", false, FaceClass::kSans, false, false, FaceScript::kLatin},
    {"Symbol", true, FaceClass::kSymbol, false, false, FaceScript::kLatin},
    {"ZapfDingbats", true, FaceClass::kDingbats, false, false, FaceScript::kLatin},
    {"CMSY10", true, FaceClass::kSymbol, false, false, FaceScript::kLatin},
    {"Bookman Old Style", true, FaceClass::kSerif, false, false, FaceScript::kLatin},
    {"Century Gothic", true, FaceClass::kSans, false, false, FaceScript::kLatin},
    {"Verdana", true, FaceClass::kWideSans, false, false, FaceScript::kLatin},
    {"Tahoma Bold", true, FaceClass::kWideSans, true, false, FaceScript::kLatin},
    {"DejaVu Sans Mono", true, FaceClass::kFixedPitch, false, false, FaceScript::kLatin},
    {"Batang", true, FaceClass::kSerif, false, false, FaceScript::kHangul},
    {"GulimChe", true, FaceClass::kFixedPitch, false, false, FaceScript::kHangul},
    {"Dotum", true, FaceClass::kSans, false, false, FaceScript::kHangul},
    {"MS-Mincho", true, FaceClass::kFixedPitch, false, false, FaceScript::kJapanese},
    {"HeiseiMin-W3", true, FaceClass::kSerif, false, false, FaceScript::kJapanese},
    {"SimHei", true, FaceClass::kSans, false, false, FaceScript::kChinese},
    {"STSong-Light", true, FaceClass::kSerif, false, false, FaceScript::kChinese},
    {"Frobnicate", false, FaceClass::kSans, false, false, FaceScript::kLatin},
    // A name the finder has no class for still says its weight.
    {"PragmaticaC-Bold", false, FaceClass::kSans, true, false, FaceScript::kLatin},
};

TEST(FaceFinder, ClassWeightSlantAndScriptFromNames) {
  for (const NameCase& c : kNames) {
    // A fresh request for each name keeps the class or style of one row from passing as the result
    // of the next.
    FaceRequest r;
    EXPECT_EQ(FaceRequestFromName(c.name, &r), c.known) << c.name;
    EXPECT_EQ(r.faceClass, c.faceClass) << c.name;
    EXPECT_EQ(r.bold, c.bold) << c.name;
    EXPECT_EQ(r.italic, c.italic) << c.name;
    EXPECT_EQ(r.script, c.script) << c.name;
  }
  FaceRequest r;
  // A null or empty name is refused like an unknown one, without a crash.
  EXPECT_FALSE(FaceRequestFromName(nullptr, &r));
  EXPECT_FALSE(FaceRequestFromName("", &r));
}

// Joins a path relative to the first font folder. Without such a folder the result is an empty
// string, not a path starting at the root.
std::string SystemFont(const char* relative) {
  const char* folder = PortFontFolder(0);
  return folder ? std::string(folder) + "/" + relative : std::string();
}

// The part after the last slash, or the whole path when it has none, so the expected names do not
// depend on the folder.
std::string FileName(const FoundFace& f) {
  const char* slash = std::strrchr(f.path, '/');
  return slash ? slash + 1 : f.path;
}

// A request and the face it must find. boldMissing and italicMissing tell that a style was asked
// for but the chosen face lacks it, so they stay false when the style was never requested.
struct FaceCase {
  FaceRequest request;
  const char* needs;  // the file the package installs
  const char* file;
  int32_t faceIndex;
  bool boldMissing, italicMissing;
};

// The outline kind changes the answer: a bold italic serif is NimbusRoman for kAny but
// LiberationSerif for kTrueType. The missing flags are independent: bold italic Hangul sans finds
// NanumGothicBold, so only italicMissing is set. Within wqy-zenhei.ttc the sans request takes
// member 0 and the fixed-pitch one member 1, which is why faceIndex is checked as well as the
// file.
const FaceCase kFaces[] = {
    {{FaceClass::kSerif, true, true, FaceScript::kLatin, FaceOutlines::kAny},
     "opentype/urw-base35/NimbusRoman-BoldItalic.otf", "NimbusRoman-BoldItalic.otf", 0, false, false},
    {{FaceClass::kSerif, true, true, FaceScript::kLatin, FaceOutlines::kTrueType},
     "truetype/liberation2/LiberationSerif-BoldItalic.ttf", "LiberationSerif-BoldItalic.ttf", 0, false, false},
    {{FaceClass::kSans, false, false, FaceScript::kLatin, FaceOutlines::kAny},
     "opentype/urw-base35/NimbusSans-Regular.otf", "NimbusSans-Regular.otf", 0, false, false},
    {{FaceClass::kFixedPitch, false, true, FaceScript::kLatin, FaceOutlines::kTrueType},
     "truetype/liberation2/LiberationMono-Italic.ttf", "LiberationMono-Italic.ttf", 0, false, false},
    // Wide sans designs take DejaVu Sans before the Arial-metric faces, for
    // callers of any outlines.
    {{FaceClass::kWideSans, true, false, FaceScript::kLatin, FaceOutlines::kAny},
     "truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf", 0, false, false},
    {{FaceClass::kWideSans, false, true, FaceScript::kLatin, FaceOutlines::kTrueType},
     "truetype/dejavu/DejaVuSans-Oblique.ttf", "DejaVuSans-Oblique.ttf", 0, false, false},
    {{FaceClass::kSymbol, true, false, FaceScript::kLatin, FaceOutlines::kAny},
     "opentype/urw-base35/StandardSymbolsPS.otf", "StandardSymbolsPS.otf", 0, true, false},
    {{FaceClass::kSymbol, false, false, FaceScript::kLatin, FaceOutlines::kTrueType},
     "truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf", 0, false, false},
    {{FaceClass::kDingbats, false, false, FaceScript::kLatin, FaceOutlines::kAny},
     "opentype/urw-base35/D050000L.otf", "D050000L.otf", 0, false, false},
    {{FaceClass::kSerif, true, false, FaceScript::kHangul, FaceOutlines::kTrueType},
     "truetype/nanum/NanumMyeongjoBold.ttf", "NanumMyeongjoBold.ttf", 0, false, false},
    {{FaceClass::kSans, true, true, FaceScript::kHangul, FaceOutlines::kTrueType},
     "truetype/nanum/NanumGothicBold.ttf", "NanumGothicBold.ttf", 0, false, true},
    {{FaceClass::kSans, false, false, FaceScript::kJapanese, FaceOutlines::kAny},
     "truetype/wqy/wqy-zenhei.ttc", "wqy-zenhei.ttc", 0, false, false},
    {{FaceClass::kFixedPitch, true, false, FaceScript::kChinese, FaceOutlines::kTrueType},
     "truetype/wqy/wqy-zenhei.ttc", "wqy-zenhei.ttc", 1, true, false},
};

TEST(FaceFinder, NamesTurnToUtf8WithinTheBuffer) {
  const uint16_t song[] = {0x5B8B, 0x4F53, 'A', 0xE9, 0};  // "宋体Aé"
  char out[16];
  FaceNameToUtf8(song, -1, out, sizeof out);
  // The literal is split before the A because a hex escape takes every hex digit that follows it:
  // "\x93A" would be read as one oversized escape.
  EXPECT_STREQ(out, "\xE5\xAE\x8B\xE4\xBD\x93" "A\xC3\xA9");
  FaceNameToUtf8(song, 2, out, sizeof out);  // a count stops before the NUL
  EXPECT_STREQ(out, "\xE5\xAE\x8B\xE4\xBD\x93");
  FaceNameToUtf8(song, -1, out, 7);  // what does not fit is dropped whole
  EXPECT_STREQ(out, "\xE5\xAE\x8B");
  // A null source still writes the terminator, so the buffer does not keep the text of the call
  // before.
  FaceNameToUtf8(nullptr, -1, out, sizeof out);
  EXPECT_STREQ(out, "");
}

TEST(FaceFinder, FindsTheInstalledFaceOfEachClass) {
  for (const FaceCase& c : kFaces) {
    // A missing package counts as a failure rather than a skip, and the loop goes on so that the
    // remaining rows are still tested.
    if (!PortPathExists(SystemFont(c.needs).c_str())) {
      ADD_FAILURE() << "font package file missing: " << c.needs;
      continue;
    }
    FoundFace f;
    // This must stop the test on failure, since the checks below read the path and flags that
    // FindFace fills in.
    ASSERT_TRUE(FindFace(c.request, &f)) << c.needs;
    EXPECT_EQ(FileName(f), c.file);
    EXPECT_EQ(f.faceIndex, c.faceIndex) << c.file;
    EXPECT_EQ(f.boldMissing, c.boldMissing) << c.file;
    EXPECT_EQ(f.italicMissing, c.italicMissing) << c.file;
    EXPECT_FALSE(f.isUiFont) << c.file;
    EXPECT_TRUE(PortPathExists(f.path)) << f.path;
  }
}

// Faces the glyph engine cannot read are never handed to it.
TEST(FaceFinder, TrueTypeCallersGetOnlyTrueTypeFaces) {
  for (FaceClass cls : {FaceClass::kSerif, FaceClass::kSans, FaceClass::kFixedPitch, FaceClass::kSymbol,
                        FaceClass::kDingbats, FaceClass::kWideSans}) {
    // The two low bits of variant are the styles: 0 is plain, 1 bold, 2 italic and 3 both, so each
    // class is tried in all four.
    for (int variant = 0; variant < 4; ++variant) {
      FaceRequest r{cls, (variant & 1) != 0, (variant & 2) != 0, FaceScript::kLatin, FaceOutlines::kTrueType};
      FoundFace f;
      // Finding nothing, or only the UI font, is an accepted answer here; the rule applies to
      // faces chosen from files.
      if (!FindFace(r, &f) || f.isUiFont) continue;
      std::string name = FileName(f);
      // Compares the last four characters, which needs a name at least that long. The test is on
      // the extension alone, in lower case, not on the file's contents.
      EXPECT_NE(name.substr(name.size() - 4), ".otf") << name;
    }
  }
}

// The counterpart of FileName for a coverage object, whose path comes from FaceCoveragePath.
std::string CoverageFile(const FaceCoverage* c) {
  const char* path = FaceCoveragePath(c);
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// A chosen face, the class and style passed along with it, and the file that must end up drawing
// code. When file names the chosen face itself, no fallback takes place: either that face has the
// character or no other face can supply it.
struct FallbackCase {
  const char* chosen;  // the face the text asked for
  FaceClass faceClass;
  bool bold, italic;
  uint16_t code;
  const char* file;  // the face that draws code
};

// A character the chosen face lacks goes to the first face of the order
// that maps it: Arabic and Hebrew were boxes in the Liberation faces, kana
// and the iteration mark in every Latin face.
const FallbackCase kFallbacks[] = {
    {"truetype/liberation2/LiberationSerif-Regular.ttf", FaceClass::kSerif, false, false, 'A',
     "LiberationSerif-Regular.ttf"},
    // The Liberation faces have Hebrew: it stays in them.
    {"truetype/liberation2/LiberationSerif-Regular.ttf", FaceClass::kSerif, false, false, 0x05D0,  // alef
     "LiberationSerif-Regular.ttf"},
    {"truetype/liberation2/LiberationSerif-Regular.ttf", FaceClass::kSerif, false, false, 0x0628,  // beh
     "DejaVuSans.ttf"},
    {"truetype/liberation2/LiberationSans-Bold.ttf", FaceClass::kSans, true, false, 0x0628, "DejaVuSans-Bold.ttf"},
    // The oblique DejaVu Sans has no Arabic: the upright one of the weight.
    {"truetype/liberation2/LiberationSans-Italic.ttf", FaceClass::kSans, false, true, 0x0628, "DejaVuSans.ttf"},
    // Joined forms are characters of their own, each taken where it is
    // mapped: DejaVu Sans Mono has beh's forms but not ddal's, which its
    // sans sibling has; no installed face has heh with yeh above.
    {"truetype/liberation2/LiberationMono-Regular.ttf", FaceClass::kFixedPitch, false, false, 0xFE8F,
     "DejaVuSansMono.ttf"},
    {"truetype/liberation2/LiberationMono-Regular.ttf", FaceClass::kFixedPitch, false, false, 0xFB88,
     "DejaVuSans.ttf"},
    {"truetype/liberation2/LiberationSerif-Regular.ttf", FaceClass::kSerif, false, false, 0xFEFB,  // lam-alef
     "DejaVuSans.ttf"},
    {"truetype/liberation2/LiberationSans-Regular.ttf", FaceClass::kSans, false, false, 0xFBFC,  // Farsi yeh
     "DejaVuSans.ttf"},
    {"truetype/liberation2/LiberationSans-Regular.ttf", FaceClass::kSans, false, false, 0xFBA4,
     "LiberationSans-Regular.ttf"},
    {"truetype/liberation2/LiberationSans-Regular.ttf", FaceClass::kSans, false, false, 0x30AB,  // katakana ka
     "NanumGothic.ttf"},
    // The Nanum faces lack the iteration mark, the Myeongjo one ideographs.
    {"truetype/liberation2/LiberationSans-Regular.ttf", FaceClass::kSans, false, false, 0x3005,  // iteration mark
     "wqy-zenhei.ttc"},
    {"truetype/liberation2/LiberationSerif-Regular.ttf", FaceClass::kSerif, false, false, 0x4E2D,
     "wqy-zenhei.ttc"},
    {"truetype/liberation2/LiberationSerif-Regular.ttf", FaceClass::kSerif, false, false, 0xAC00,  // ga
     "NanumMyeongjo.ttf"},
    // No installed face maps half-width kana or a private-use code: the
    // chosen face keeps them and draws its box.
    {"truetype/liberation2/LiberationSans-Regular.ttf", FaceClass::kSans, false, false, 0xFF76,
     "LiberationSans-Regular.ttf"},
    {"truetype/liberation2/LiberationSans-Regular.ttf", FaceClass::kSans, false, false, 0xE123,
     "LiberationSans-Regular.ttf"},
};

TEST(FaceFallback, CharactersTheChosenFaceLacksTakeTheFirstFaceThatMapsThem) {
  for (const FallbackCase& c : kFallbacks) {
    const std::string chosen = SystemFont(c.chosen);
    if (!PortPathExists(chosen.c_str())) {
      // As in the finder test, a missing package fails its own row and leaves the others running.
      ADD_FAILURE() << "font package file missing: " << c.chosen;
      continue;
    }
    FaceCoverage* face = FaceCoverageOf(chosen.c_str(), 0);
    ASSERT_NE(face, nullptr);
    // The class and style are passed besides the face because they steer the order of candidates:
    // for 0x0628, bold sans ends at DejaVuSans-Bold.ttf and regular serif at DejaVuSans.ttf.
    FaceCoverage* found = FindFallbackFace(face, c.faceClass, c.bold, c.italic, c.code);
    ASSERT_NE(found, nullptr) << std::hex << c.code;
    EXPECT_EQ(CoverageFile(found), c.file) << c.chosen << " U+" << std::hex << c.code;
    // The chosen face is let through without mapping the code, since it also comes back when
    // nothing maps it, as for 0xE123. A different face has to map the character, or the switch
    // would gain nothing.
    EXPECT_TRUE(found == face || FaceCoverageMaps(found, c.code)) << c.file;
  }
}

TEST(FaceFallback, SwitchedOffEveryCharacterStaysInItsFace) {
  const std::string serif = SystemFont("truetype/liberation2/LiberationSerif-Regular.ttf");
  FaceCoverage* face = FaceCoverageOf(serif.c_str(), 0);
  // This check comes before the switch is turned off: a fatal failure returns from the test at
  // once and would otherwise leave fallback disabled.
  ASSERT_NE(face, nullptr);
  FaceFallbackSwitch(false);
  // The table above sends this same letter from the serif face to DejaVuSans.ttf, so getting the
  // identical pointer back shows that the switch had effect.
  EXPECT_EQ(FindFallbackFace(face, FaceClass::kSerif, false, false, 0x0628), face);
  // The switch outlives this test, so it is turned on again for later ones in the same process.
  // Only a non-fatal check stands between the two calls, so this line is reached even if that
  // check fails.
  FaceFallbackSwitch(true);
  EXPECT_NE(FindFallbackFace(face, FaceClass::kSerif, false, false, 0x0628), face);
}

// Files that are no face, or are cut short, map nothing and never fail.
TEST(FaceFallback, FilesThatAreNoFacesMapNothing) {
  const std::string dir = ::testing::TempDir();
  const std::string text = dir + "/not_a_face.ttf", cut = dir + "/cut_face.ttf";
  FILE* f = std::fopen(text.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("plain text, not a font", f);
  std::fclose(f);
  // A TrueType directory that claims a character map past the file's end.
  const unsigned char header[] = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0, 'c', 'm', 'a', 'p',
                                  0, 0, 0, 0, 0, 0, 0, 28, 0x7F, 0, 0, 0};
  f = std::fopen(cut.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(header, 1, sizeof header, f);
  std::fclose(f);
  // Bad contents and a missing file are treated alike: FaceCoverageOf still returns an object, and
  // the trouble shows only in that it maps no character.
  for (const std::string& path : {text, cut, dir + "/missing.ttf"}) {
    FaceCoverage* c = FaceCoverageOf(path.c_str(), 0);
    ASSERT_NE(c, nullptr) << path;
    EXPECT_FALSE(FaceCoverageMaps(c, 'A')) << path;
    EXPECT_FALSE(FaceCoverageMaps(c, 0x0628)) << path;
  }
  // Without a path there is no object at all, unlike for a missing file. FaceCoverageMaps accepts
  // that null and answers false, so a caller may pass the result on unchecked.
  EXPECT_EQ(FaceCoverageOf("", 0), nullptr);
  EXPECT_EQ(FaceCoverageOf(nullptr, 0), nullptr);
  EXPECT_FALSE(FaceCoverageMaps(nullptr, 'A'));
  EXPECT_EQ(FaceClassOfFile(SystemFont("truetype/dejavu/DejaVuSerif.ttf").c_str()), FaceClass::kSerif);
  // A file whose class cannot be told counts as sans, the same default that unknown names get in
  // kNames.
  EXPECT_EQ(FaceClassOfFile(text.c_str()), FaceClass::kSans);
}

}  // namespace
