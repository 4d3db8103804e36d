#include "sheet/page/sheet_font_face.h"

#include "fonts/engine/face_finder.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/text/font_engine_holder.h"

namespace {

constexpr int32_t kNameBytes = 3 * 64 + 1;
constexpr int32_t kFaceKinds = 16;
constexpr uint16_t kBoldKind = 0x100;
constexpr uint16_t kItalicKind = 0x200;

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
    request.script = kana ? FaceScript::kJapanese : FaceScript::kChinese;
    request.faceClass = serif ? FaceClass::kSerif : FaceClass::kSans;
    return FaceOf(request);
  }
  char text[kNameBytes];
  FaceNameToUtf8(name, count, text, kNameBytes);
  FaceRequestFromName(text, &request);
  if (request.script != FaceScript::kChinese && request.script != FaceScript::kJapanese) return 0;
  if (request.faceClass != FaceClass::kSerif && request.faceClass != FaceClass::kFixedPitch)
    request.faceClass = FaceClass::kSans;
  return FaceOf(request);
}

namespace {

struct FaceKind {
  uint16_t key;  // 0 unused
  bool found;
  int8_t draws;  // -1 until the glyph engine has tried the face
  FoundFace face;
};

// The cache entry of a style's face kind, found on first use; null when the
// cache is full.
FaceKind* KindOf(const TextStyleRecord* style) {
  static FaceKind kinds[kFaceKinds];
  const bool bold = style->bold || (style->face & kTextFaceBold);
  const bool italic = style->italic || (style->face & kTextFaceItalic);
  const auto key = uint16_t(style->face | (bold ? kBoldKind : 0) | (italic ? kItalicKind : 0));
  for (FaceKind& k : kinds) {
    if (k.key && k.key != key) continue;
    if (!k.key) {
      k.key = key;
      k.draws = -1;
      FaceRequest r;
      r.faceClass = FaceClass(style->face & kTextFaceClassMask);
      r.script = FaceScript((style->face >> kTextFaceScriptShift) & kTextFaceScriptMask);
      r.bold = bold;
      r.italic = italic;
      r.outlines = FaceOutlines::kTrueType;  // the glyph engine draws TrueType
      k.found = FindFace(r, &k.face) && k.face.path[0] && !k.face.isUiFont && k.face.faceIndex == 0;
    }
    return &k;
  }
  return nullptr;
}

}  // namespace

const char* SheetFaceFilePath(const TextStyleRecord* style) {
  if (!style || !(style->face & kTextFaceKnown)) return nullptr;
  const FaceKind* k = KindOf(style);
  return k && k->found ? k->face.path : nullptr;
}

bool SheetFaceDraws(const TextStyleRecord* style) {
  if (!style || !(style->face & kTextFaceKnown)) return false;
  FaceKind* k = KindOf(style);
  GlyphEngine* engine = g_FontEngineHolder ? g_FontEngineHolder->engine : nullptr;
  if (!k || !k->found || !engine) return false;
  // Once per face kind: trying a face file selects and loads it.
  if (k->draws < 0) {
    const auto script = FaceScript((style->face >> kTextFaceScriptShift) & kTextFaceScriptMask);
    k->draws = GlyphEngineFaceFileDraws(engine, k->face.path, FaceScriptSample(script)) ? 1 : 0;
  }
  return k->draws == 1;
}
