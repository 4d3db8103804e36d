/*
 * Picks the face file, the face byte and the width scale for slide text. Path and byte both rest
 * on one cached lookup per slant, so they agree on when a bold face applies. The width scale
 * depends on the typeface name alone.
 */
#include "slides/text/slide_faces.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "fonts/engine/face_finder.h"
#include "pagemodel/document/doc_records.h"

namespace {

// The UI font's family as the face finder knows it: the Hangul sans faces.
constexpr FaceClass kUiClass = FaceClass::kSans;
constexpr FaceScript kUiScript = FaceScript::kHangul;

struct BoldFace {
  bool made = false;
  bool found = false;
  FoundFace face;
};

const BoldFace& BoldFaceOf(bool italic) {
  static BoldFace faces[2];
  BoldFace& f = faces[italic ? 1 : 0];
  // Set before the search, so a failed lookup is remembered too and not repeated.
  if (!f.made) {
    f.made = true;
    f.found = FindUiBoldFace(italic, &f.face);
  }
  return f;
}

// Case-blind search for an ASCII key in a typeface name.
bool NameHas(const EngineString* name, const char* key) {
  const int32_t n = name->header ? StrLength(name) : 0;
  const uint16_t* text = n > 0 ? StrData(name) : nullptr;
  if (!text) return false;
  const int32_t k = int32_t(std::strlen(key));
  // A key longer than the name gets no pass, as k already exceeds n.
  for (int32_t at = 0; at + k <= n; at++) {
    int32_t i = 0;
    // Units from 0x80 up end the match before tolower, whose argument must fit an unsigned char.
    while (i < k && text[at + i] < 0x80 &&
           std::tolower(int(text[at + i])) == std::tolower(static_cast<unsigned char>(key[i])))
      i++;
    if (i == k) return true;
  }
  return false;
}

}  // namespace

uint16_t QbTextWidthScale(const QbTextStyle* format) {
  if (!format) return kQbFullWidthScale;
  // The key may sit anywhere: "arial narrow" matches at index 6 and gives 820.
  for (const char* key : {"Narrow", "Condensed", "Compressed"})
    if (NameHas(&format->fontName, key)) return kQbNarrowWidthScale;
  return kQbFullWidthScale;
}

const char* QbFaceFilePath(bool bold, bool italic) {
  if (!bold) return nullptr;
  const BoldFace& f = BoldFaceOf(italic);
  return f.found ? f.face.path : nullptr;
}

uint8_t QbTextFace(bool bold, bool italic) {
  if (!QbFaceFilePath(bold, italic)) return 0;
  return uint8_t(kTextFaceKnown | (uint8_t(kUiClass) & kTextFaceClassMask) |
                 ((uint8_t(kUiScript) & kTextFaceScriptMask) << kTextFaceScriptShift));
}
