/*
 * Packs the face that a font name asks for into one byte, and unpacks that byte into a face
 * request when a file or a drawing check is wanted. SheetFontTextFace judges by the characters of
 * the name first and asks FaceRequestFromName only when they settle nothing. FaceOf and RequestOf
 * mirror each other, so a change to the masks or the shift in one needs the same change in the
 * other. Since 0 stands for the UI font, a packed byte carries kTextFaceKnown, and both style
 * functions test that bit first.
 */
#include "sheet/page/sheet_font_face.h"

#include "fonts/engine/face_finder.h"
#include "fonts/engine/face_kinds.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/text/font_engine_holder.h"

namespace {

// A UTF-16 unit needs at most three bytes in UTF-8, so 64 units and the closing zero fit in 193
// bytes.
constexpr int32_t kNameBytes = 3 * 64 + 1;

bool InRange(uint16_t c, uint16_t first, uint16_t last) { return c >= first && c <= last; }
bool IsHangul(uint16_t c) { return InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F); }
bool IsKana(uint16_t c) { return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F); }
bool IsIdeograph(uint16_t c) {
  return InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0xF900, 0xFAFF);
}

// Ideographs that mark a face with strokes of the brush (Song, Ming, Kai,
// Fangsong, Mincho) as serif; other names in their own script are sans
// (Hei, YaHei, DengXian, Gothic).
bool IsSerifMark(uint16_t c) {
  return c == 0x5B8B /* Song */ || c == 0x660E /* Ming */ || c == 0x6977 /* Kai */ || c == 0x4EFF /* Fang */;
}

uint8_t FaceOf(const FaceRequest& r) {
  return uint8_t(kTextFaceKnown | (uint8_t(r.faceClass) & kTextFaceClassMask) |
                 ((uint8_t(r.script) & kTextFaceScriptMask) << kTextFaceScriptShift) |
                 (r.bold ? kTextFaceBold : 0) | (r.italic ? kTextFaceItalic : 0));
}

}  // namespace

uint8_t SheetFontTextFace(const uint16_t* name, int32_t count) {
  if (!name || count <= 0) return 0;
  bool hangul = false, kana = false, ideographs = false, serif = false;
  // Stops at the first zero unit too, so a zero-padded name array can be passed with its full
  // size.
  for (int32_t i = 0; i < count && name[i]; i++) {
    const uint16_t c = name[i];
    hangul = hangul || IsHangul(c);
    kana = kana || IsKana(c);
    ideographs = ideographs || IsIdeograph(c);
    serif = serif || IsSerifMark(c);
  }
  // Korean names (Batang, Gulim, ...) stay in the UI font, which is Korean.
  if (hangul) return 0;
  FaceRequest request;
  if (kana || ideographs) {
    // Kana decides over ideographs: a name with kana and 0x660E becomes Japanese serif, while one
    // with ideographs alone is taken as Chinese.
    request.script = kana ? FaceScript::kJapanese : FaceScript::kChinese;
    request.faceClass = serif ? FaceClass::kSerif : FaceClass::kSans;
    return FaceOf(request);
  }
  char text[kNameBytes];
  FaceNameToUtf8(name, count, text, kNameBytes);
  FaceRequestFromName(text, &request);
  if (request.script != FaceScript::kChinese && request.script != FaceScript::kJapanese) return 0;
  // Fixed pitch survives for names in Latin letters; a class other than serif or fixed pitch falls
  // to sans.
  if (request.faceClass != FaceClass::kSerif && request.faceClass != FaceClass::kFixedPitch)
    request.faceClass = FaceClass::kSans;
  return FaceOf(request);
}

namespace {

FaceRequest RequestOf(const TextStyleRecord* style) {
  FaceRequest r;
  r.faceClass = FaceClass(style->face & kTextFaceClassMask);
  r.script = FaceScript((style->face >> kTextFaceScriptShift) & kTextFaceScriptMask);
  // The style's own flag or the packed bit is enough to ask for bold; italic follows the same
  // rule.
  r.bold = style->bold || (style->face & kTextFaceBold);
  r.italic = style->italic || (style->face & kTextFaceItalic);
  return r;
}

}  // namespace

const char* SheetFaceFilePath(const TextStyleRecord* style) {
  if (!style || !(style->face & kTextFaceKnown)) return nullptr;
  return FaceKindFile(RequestOf(style));
}

bool SheetFaceDraws(const TextStyleRecord* style) {
  if (!style || !(style->face & kTextFaceKnown)) return false;
  GlyphEngine* engine = g_FontEngineHolder ? g_FontEngineHolder->engine : nullptr;
  return FaceKindDrawnFile(RequestOf(style), FaceKindSample::kOwnScript, engine) != nullptr;
}
