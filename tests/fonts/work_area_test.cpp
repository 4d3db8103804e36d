// The work area is made at once as large as the faces of the fallback
// order need: DejaVu Sans (Arabic and Persian) loads beside the UI font in
// the engine's arena, whose free space is split by the time a fallback face
// is first asked for, and a face too large for the arena fails alone.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fonts/engine/engine_context.h"
#include "fonts/engine/engine_memory.h"
#include "fonts/font_test_support.h"
#include "fonts/truetype_font_builder.h"

namespace {

constexpr uint16_t kHangulHan = 0xD55C;

struct ArabicCase {
  uint16_t code;
  const char* what;
};
const ArabicCase kArabic[] = {
    {0x0628, "beh"},
    {0xFE8F, "beh, isolated"},
    {0xFE91, "beh, initial"},
    {0xFE92, "beh, medial"},
    {0xFE90, "beh, final"},
    {0xFEFB, "lam-alef, isolated"},
    {0xFEFC, "lam-alef, final"},
    {0xFB56, "peh (Persian), isolated"},
    {0xFB8E, "keheh (Persian), isolated"},
    {0xFBFC, "Farsi yeh, isolated"},
    {0x06F4, "extended Arabic-Indic digit four"},
};

class WorkAreaTest : public GlyphEngineTest {
 protected:
  GlyphRecord* At(uint16_t code, int32_t pixels) {
    GlyphEngineSetSize(engine_, pixels, pixels);
    return GlyphEngineGetGlyph(engine_, code);
  }
  void ExpectUiFontDraws() {
    for (uint16_t code : {uint16_t('A'), kHangulHan}) {
      GlyphRecord* g = At(code, 24);
      ASSERT_NE(g, nullptr) << std::hex << code;
      EXPECT_EQ(MaxCoverage(g), kFullCoverage) << std::hex << code;
    }
  }
};

// The Arabic letters and their joined forms draw with ink, with the advances
// FreeType gives the same face, at small and large sizes; the UI font still
// draws its own text after, and the face again after that.
TEST_F(WorkAreaTest, ArabicFaceDrawsBesideTheUiFont) {
  REQUIRE_FONT(kNanumGothic);
  REQUIRE_FONT(kDejaVuSans);
  ASSERT_TRUE(Open(kNanumGothic));
  ExpectUiFontDraws();
  ASSERT_EQ(GlyphEngineGetGlyph(engine_, 0x0628), nullptr) << "the UI font lacks Arabic";
  EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, kDejaVuSans, 0xFE8F), 1);
  ASSERT_EQ(GlyphEngineSelectFaceFile(engine_, kDejaVuSans), 1);
  std::vector<uint16_t> codes;
  for (const ArabicCase& c : kArabic) codes.push_back(c.code);
  ExpectDrawnWithFreeTypesAdvances(kDejaVuSans, codes);
  GlyphEngineSelectFaceFile(engine_, nullptr);
  ExpectUiFontDraws();
  ASSERT_EQ(GlyphEngineSelectFaceFile(engine_, kDejaVuSans), 1);
  GlyphRecord* g = At(0xFEFB, 20);
  ASSERT_NE(g, nullptr);
  EXPECT_GE(MaxCoverage(g), kFullCoverage / 2);
}

// Every face of the fallback order that is installed fits the work area
// made for the UI font: none has to find a larger block in the arena.
TEST_F(WorkAreaTest, TheFallbackFacesFitTheFirstWorkArea) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  const GlyphEngineContext* c = engine_->context;
  ASSERT_NE(c->work, nullptr);
  EXPECT_GE(c->workSize, kWorkAreaFloor);
  const uint8_t* work = c->work;
  const int32_t size = c->workSize;
  const char* faces[] = {
      "liberation2/LiberationSerif-Regular.ttf", "liberation2/LiberationSerif-Bold.ttf",
      "liberation2/LiberationSans-Regular.ttf",  "liberation2/LiberationSans-BoldItalic.ttf",
      "liberation2/LiberationMono-Regular.ttf",  "dejavu/DejaVuSerif.ttf",
      "dejavu/DejaVuSerif-BoldItalic.ttf",       "dejavu/DejaVuSans.ttf",
      "dejavu/DejaVuSans-Bold.ttf",              "dejavu/DejaVuSans-Oblique.ttf",
      "dejavu/DejaVuSansMono.ttf",               "dejavu/DejaVuSansMono-Bold.ttf",
      "nanum/NanumMyeongjo.ttf",                 "nanum/NanumGothicBold.ttf",
      "nanum/NanumGothicCoding.ttf",             "wqy/wqy-zenhei.ttc",
  };
  int32_t tried = 0;
  for (const char* name : faces) {
    const std::string path = std::string("/usr/share/fonts/truetype/") + name;
    if (!FileExists(path.c_str())) continue;
    ++tried;
    EXPECT_EQ(GlyphEngineSelectFaceFile(engine_, path.c_str()), 1) << name;
    EXPECT_LE(WorkAreaSize(engine_), kWorkAreaFloor) << name;
    EXPECT_EQ(c->work, work) << name;
    EXPECT_EQ(c->workSize, size) << name;
  }
  if (tried == 0) GTEST_SKIP() << "no face of the fallback order is installed";
}

std::string TempFontPath(const char* name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp";
  if (d.back() != '/') d += '/';
  return d + "work_area_" + std::to_string(getpid()) + "_" + name;
}

// A face whose maxima ask for more than the arena holds (65,535 points: a
// work area of 13 MB) is not drawn; the work area it could not replace is
// made again for the next face, and the UI font draws as before.
TEST_F(WorkAreaTest, AFaceTooLargeForTheArenaFailsAlone) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  Bytes maxp;
  Put32(maxp, 0x10000);
  Put16(maxp, 2);
  for (int v : {65535, 8, 64, 8, 2, 0, 0, 0, 0, 0, 0, 16, 16}) Put16(maxp, uint32_t(v));
  Bytes huge = BuildTrueTypeFont({TrueTypeSquare(), TrueTypeSquare()}, {{"maxp", maxp}});
  const std::string path = TempFontPath("huge.ttf");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(huge.data(), 1, huge.size(), f), huge.size());
  ASSERT_EQ(std::fclose(f), 0);
  GlyphEngineSetSize(engine_, 24, 24);
  EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, path.c_str(), 'A'), 0);
  ASSERT_EQ(GlyphEngineSelectFaceFile(engine_, path.c_str()), 1);
  EXPECT_EQ(At('A', 24), nullptr);
  GlyphEngineSelectFaceFile(engine_, nullptr);
  ExpectUiFontDraws();
  EXPECT_GE(engine_->context->workSize, kWorkAreaFloor);
  if (FileExists(kDejaVuSans)) {
    EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, kDejaVuSans, 0xFE8F), 1);
  }
  std::remove(path.c_str());
}

}  // namespace
