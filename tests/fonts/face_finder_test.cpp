// The class-to-face finder over the installed Debian font packages.
#include "fonts/engine/face_finder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/port/port.h"

namespace {

struct NameCase {
  const char* name;
  bool known;
  FaceClass faceClass;
  bool bold, italic;
  FaceScript script;
};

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
    {"Batang", true, FaceClass::kSerif, false, false, FaceScript::kHangul},
    {"GulimChe", true, FaceClass::kFixedPitch, false, false, FaceScript::kHangul},
    {"Dotum", true, FaceClass::kSans, false, false, FaceScript::kHangul},
    {"MS-Mincho", true, FaceClass::kFixedPitch, false, false, FaceScript::kJapanese},
    {"HeiseiMin-W3", true, FaceClass::kSerif, false, false, FaceScript::kJapanese},
    {"SimHei", true, FaceClass::kSans, false, false, FaceScript::kChinese},
    {"STSong-Light", true, FaceClass::kSerif, false, false, FaceScript::kChinese},
    {"Frobnicate", false, FaceClass::kSans, false, false, FaceScript::kLatin},
};

TEST(FaceFinder, ClassWeightSlantAndScriptFromNames) {
  for (const NameCase& c : kNames) {
    FaceRequest r;
    EXPECT_EQ(FaceRequestFromName(c.name, &r), c.known) << c.name;
    EXPECT_EQ(r.faceClass, c.faceClass) << c.name;
    EXPECT_EQ(r.bold, c.bold) << c.name;
    EXPECT_EQ(r.italic, c.italic) << c.name;
    EXPECT_EQ(r.script, c.script) << c.name;
  }
  FaceRequest r;
  EXPECT_FALSE(FaceRequestFromName(nullptr, &r));
  EXPECT_FALSE(FaceRequestFromName("", &r));
}

std::string SystemFont(const char* relative) {
  const char* folder = PortFontFolder(0);
  return folder ? std::string(folder) + "/" + relative : std::string();
}

std::string FileName(const FoundFace& f) {
  const char* slash = std::strrchr(f.path, '/');
  return slash ? slash + 1 : f.path;
}

struct FaceCase {
  FaceRequest request;
  const char* needs;  // the file the package installs
  const char* file;
  int32_t faceIndex;
  bool boldMissing, italicMissing;
};

const FaceCase kFaces[] = {
    {{FaceClass::kSerif, true, true, FaceScript::kLatin, FaceOutlines::kAny},
     "opentype/urw-base35/NimbusRoman-BoldItalic.otf", "NimbusRoman-BoldItalic.otf", 0, false, false},
    {{FaceClass::kSerif, true, true, FaceScript::kLatin, FaceOutlines::kTrueType},
     "truetype/liberation2/LiberationSerif-BoldItalic.ttf", "LiberationSerif-BoldItalic.ttf", 0, false, false},
    {{FaceClass::kSans, false, false, FaceScript::kLatin, FaceOutlines::kAny},
     "opentype/urw-base35/NimbusSans-Regular.otf", "NimbusSans-Regular.otf", 0, false, false},
    {{FaceClass::kFixedPitch, false, true, FaceScript::kLatin, FaceOutlines::kTrueType},
     "truetype/liberation2/LiberationMono-Italic.ttf", "LiberationMono-Italic.ttf", 0, false, false},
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
  EXPECT_STREQ(out, "\xE5\xAE\x8B\xE4\xBD\x93" "A\xC3\xA9");
  FaceNameToUtf8(song, 2, out, sizeof out);  // a count stops before the NUL
  EXPECT_STREQ(out, "\xE5\xAE\x8B\xE4\xBD\x93");
  FaceNameToUtf8(song, -1, out, 7);  // what does not fit is dropped whole
  EXPECT_STREQ(out, "\xE5\xAE\x8B");
  FaceNameToUtf8(nullptr, -1, out, sizeof out);
  EXPECT_STREQ(out, "");
}

TEST(FaceFinder, FindsTheInstalledFaceOfEachClass) {
  for (const FaceCase& c : kFaces) {
    if (!PortPathExists(SystemFont(c.needs).c_str())) {
      ADD_FAILURE() << "font package file missing: " << c.needs;
      continue;
    }
    FoundFace f;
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
                        FaceClass::kDingbats}) {
    for (int variant = 0; variant < 4; ++variant) {
      FaceRequest r{cls, (variant & 1) != 0, (variant & 2) != 0, FaceScript::kLatin, FaceOutlines::kTrueType};
      FoundFace f;
      if (!FindFace(r, &f) || f.isUiFont) continue;
      std::string name = FileName(f);
      EXPECT_NE(name.substr(name.size() - 4), ".otf") << name;
    }
  }
}

}  // namespace
