#include "fonts/engine/face_kinds.h"

#include <cstring>

#include "fonts/engine/glyph_engine.h"

namespace {

// Every class, script, weight and slant a text style's face field can name.
constexpr int32_t kFaceKinds = 8 * 4 * 2 * 2;
constexpr int32_t kSamples = 2;
constexpr uint16_t kKnownKey = 0x8000;
constexpr uint16_t kBoldKey = 0x100;
constexpr uint16_t kItalicKey = 0x200;
constexpr int32_t kScriptShift = 4;

struct FaceKind {
  uint16_t key;  // 0 unused
  bool found;
  bool scriptFace;  // the face found is one of the script's own, not the Latin one
  int8_t draws[kSamples];  // -1 until the glyph engine has tried it
  FoundFace face;
};

FaceKind g_Kinds[kFaceKinds];

uint16_t KeyOf(const FaceRequest& r) {
  return uint16_t(kKnownKey | (uint16_t(r.faceClass) & 0x0F) | (uint16_t(r.script) << kScriptShift) |
                  (r.bold ? kBoldKey : 0) | (r.italic ? kItalicKey : 0));
}

FaceKind* KindOf(const FaceRequest& request) {
  FaceRequest r = request;
  r.outlines = FaceOutlines::kTrueType;  // the glyph engine draws TrueType
  const uint16_t key = KeyOf(r);
  for (FaceKind& k : g_Kinds) {
    if (k.key == key) return &k;
    if (k.key) continue;
    k.key = key;
    k.draws[0] = k.draws[1] = -1;
    k.found = FindFace(r, &k.face) && k.face.path[0] && !k.face.isUiFont && k.face.faceIndex == 0;
    // The finder gives the Latin face where the script has none of its own.
    k.scriptFace = false;
    if (k.found && r.script != FaceScript::kLatin) {
      FoundFace latin;
      r.script = FaceScript::kLatin;
      k.scriptFace = !FindFace(r, &latin) || std::strcmp(latin.path, k.face.path) != 0;
    }
    return &k;
  }
  return nullptr;
}

}  // namespace

const char* FaceKindFile(const FaceRequest& request) {
  const FaceKind* k = KindOf(request);
  return k && k->found ? k->face.path : nullptr;
}

const char* FaceKindDrawnFile(const FaceRequest& request, FaceKindSample sample, GlyphEngine* engine) {
  if (!engine) return nullptr;
  FaceKind* k = KindOf(request);
  if (!k || !k->found) return nullptr;
  int8_t& draws = k->draws[sample == FaceKindSample::kOwnScript ? 0 : 1];
  if (draws < 0) {
    const bool own = sample == FaceKindSample::kOwnScript || k->scriptFace;
    const FaceScript script = own ? request.script : FaceScript::kLatin;
    // Trying a face file selects and loads it: once per kind and sample.
    draws = GlyphEngineFaceFileDraws(engine, k->face.path, FaceScriptSample(script)) ? 1 : 0;
  }
  return draws == 1 ? k->face.path : nullptr;
}

void FaceKindsClear() {
  for (FaceKind& k : g_Kinds) k = FaceKind{};
}
