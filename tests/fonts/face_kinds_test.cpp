// The faces of text style kinds, found once: the file a kind names is the
// face finder's own answer (never the UI font or a collection member past
// the first), and a kind's face is tried in the glyph engine only when
// there is one.
#include "fonts/engine/face_kinds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FaceKinds, TheFileIsTheFindersFaceAndIsKept) {
  FaceKindsClear();
  for (FaceClass faceClass : {FaceClass::kSerif, FaceClass::kSans, FaceClass::kFixedPitch}) {
    for (bool bold : {false, true}) {
      FaceRequest r;
      r.faceClass = faceClass;
      r.bold = bold;
      FoundFace found;
      const bool usable = FindFace(r, &found) && found.path[0] && !found.isUiFont && found.faceIndex == 0;
      const char* file = FaceKindFile(r);
      SCOPED_TRACE(int(faceClass) * 2 + bold);
      if (!usable) {
        EXPECT_EQ(file, nullptr);
        continue;
      }
      ASSERT_NE(file, nullptr);
      EXPECT_STREQ(file, found.path);
      // Asked again, the same kind answers from what it kept.
      EXPECT_EQ(FaceKindFile(r), file);
    }
  }
}

TEST(FaceKinds, NoGlyphEngineNoDrawnFile) {
  FaceKindsClear();
  FaceRequest r;
  EXPECT_EQ(FaceKindDrawnFile(r, FaceKindSample::kOwnScript, nullptr), nullptr);
  EXPECT_EQ(FaceKindDrawnFile(r, FaceKindSample::kScriptServed, nullptr), nullptr);
  // Classes and scripts past the named ones, as a stored face field may
  // carry them, find a kind of their own or none, never a crash.
  for (int c = 0; c < 8; c++) {
    for (int s = 0; s < 4; s++) {
      FaceRequest odd;
      odd.faceClass = FaceClass(c);
      odd.script = FaceScript(s);
      const char* file = FaceKindFile(odd);
      if (file) {
        EXPECT_GT(std::strlen(file), 0u);
      }
    }
  }
}

}  // namespace
