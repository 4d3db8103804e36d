/*
 * Measures characters by turning a font index into a packed request, the request into a font file,
 * and the file into metrics held in a small fixed table. RequestKey builds the part that depends
 * on the font alone, SlotOf adds the run's weight and slant and finds or loads the slot, and the
 * advance functions read it. A character the slot's face cannot measure goes on to a fallback face
 * with its own table. Failed loads are remembered as well, so a missing file is not tried again
 * for each character. Slots are not evicted: they stay until Clear.
 */
#include "richtext/ops/run_faces.h"

#include <cstdio>

#include "fonts/engine/face_coverage.h"
#include "fonts/engine/face_finder.h"
#include "pagemodel/document/doc_records.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "runtime/io/program_paths.h"

namespace {

constexpr uint32_t kKnown = 0x80;  // set in every packed request
constexpr uint32_t kClassMask = 0x07;
constexpr uint32_t kScriptShift = 3;
constexpr uint32_t kScriptMask = 0x03;
constexpr uint32_t kBoldBit = 0x100;
constexpr uint32_t kItalicBit = 0x200;
constexpr uint32_t kNameBoldBit = 0x400;    // the name itself asks for bold ("Arial Black")
constexpr uint32_t kNameItalicBit = 0x800;
constexpr uint32_t kUiFaceBit = 0x1000;  // the UI font itself: plain text names no font
constexpr uint8_t kLoaded = 1;
constexpr uint8_t kUnreadable = 2;
constexpr int32_t kNameBytes = 3 * kFontRecordNameUnits + 1;
// The pitch and family byte of a font record: family in bits 4-6, pitch in
// bits 0-1.
constexpr int32_t kPitchFamilyByte = 27;
constexpr uint8_t kFixedPitch = 1;
enum : uint8_t { kFamilyRoman = 1, kFamilySwiss = 2, kFamilyModern = 3, kFamilyScript = 4 };

// Korean face names as documents store them, with the Latin names the face
// finder reads.
struct KoreanName {
  const char16_t* name;
  const char* latin;
};
const KoreanName kKoreanNames[] = {
    {u"\uBC14\uD0D5", "Batang"},           {u"\uAD74\uB9BC", "Gulim"},        {u"\uB3CB\uC6C0", "Dotum"},
    {u"\uAD81\uC11C", "Gungsuh"},          {u"\uB9D1\uC740 \uACE0\uB515", "Malgun Gothic"},
    {u"\uBA85\uC870", "Myeongjo"},         {u"\uACE0\uB515", "Gothic"},       {u"\uB098\uB214", "Nanum"},
};

// A name shorter than the prefix fails at its terminating 0, so nothing past its end is read. Only
// the beginning has to match, so a name with a suffix after the known part is accepted too.
bool StartsWith(const uint16_t* name, const char16_t* prefix) {
  for (int32_t i = 0; prefix[i]; i++)
    if (name[i] != prefix[i]) return false;
  return true;
}

bool HasHangul(const uint16_t* name) {
  for (int32_t i = 0; name[i]; i++)
    if (name[i] >= 0xAC00 && name[i] <= 0xD7A3) return true;
  return false;
}

// The name as the face finder reads it: Korean names by their Latin name,
// others as UTF-8.
void FinderName(const uint16_t* name, char* out, int32_t capacity) {
  for (const KoreanName& k : kKoreanNames)
    if (StartsWith(name, k.name)) {
      std::snprintf(out, size_t(capacity), "%s", k.latin);
      return;
    }
  FaceNameToUtf8(name, -1, out, capacity);
}

// The class a name leaves open, from the family the font record carries;
// sans when it carries none.
FaceClass ClassOfFamily(const uint8_t* record) {
  const uint8_t pitchFamily = record ? record[kPitchFamilyByte] : 0;
  // Fixed pitch is tested before the family, so a fixed-pitch roman font still counts as fixed
  // pitch.
  if ((pitchFamily & 3) == kFixedPitch) return FaceClass::kFixedPitch;
  switch ((pitchFamily >> 4) & 7) {
    case kFamilyRoman:
    case kFamilyScript: return FaceClass::kSerif;
    case kFamilyModern: return FaceClass::kFixedPitch;
    case kFamilySwiss:
    default: return FaceClass::kSans;
  }
}

// Class goes in bits 0-2 and script in bits 3-4. Class 1, script 2 and a bold name give 0x80 +
// 0x01 + 0x10 + 0x400 = 0x491. Since kKnown is set in each result, a key of 0 is free to mean an
// unused slot or a font not yet looked up.
uint32_t Pack(const FaceRequest& r) {
  return kKnown | (uint32_t(r.faceClass) & kClassMask) | ((uint32_t(r.script) & kScriptMask) << kScriptShift) |
         (r.bold ? kNameBoldBit : 0) | (r.italic ? kNameItalicBit : 0);
}

FaceRequest Unpack(uint32_t key) {
  FaceRequest r;
  r.faceClass = FaceClass(key & kClassMask);
  r.script = FaceScript((key >> kScriptShift) & kScriptMask);
  // Bold from the run and bold from the name ask for the same face here, yet their keys differ and
  // so take separate slots.
  r.bold = key & (kBoldBit | kNameBoldBit);
  r.italic = key & (kItalicBit | kNameItalicBit);
  r.outlines = FaceOutlines::kTrueType;  // the glyph engine draws TrueType only
  return r;
}

// The file and member of the face a packed request names.
bool FaceFile(uint32_t key, FoundFace* found) {
  // The UI face is a known file, so this key bypasses the face finder.
  if (key & kUiFaceBit) {
    const char* ui = UiFontFilePath();
    if (!ui || !*ui) return false;
    std::snprintf(found->path, sizeof found->path, "%s", ui);
    found->faceIndex = 0;
    return true;
  }
  return FindFace(Unpack(key), found) && found->path[0];
}

}  // namespace

RunFaces::~RunFaces() { Clear(); }

// The metrics are freed before the slot is overwritten, as the assignment would lose what they
// hold. The last-slot shortcut must go too, or SlotOf could return an emptied slot for the old
// key. Coverage pointers are dropped without being freed.
void RunFaces::Clear() {
  for (Slot& s : slots) {
    FaceMetricsFree(&s.metrics);
    s = Slot{};
  }
  for (FallbackSlot& f : fallbacks) {
    FaceMetricsFree(&f.metrics);
    f = FallbackSlot{};
  }
  FaceMetricsFree(&ui.metrics);
  ui = Slot{};
  lastKey = 0;
  lastSlot = nullptr;
  for (uint32_t& k : fontKeys) k = 0;
}

uint32_t RunFaces::RequestKey(DocEngine* engine, uint16_t fontIndex) {
  // Comes before the remembered keys, as a text document uses the UI face whatever the index.
  if (engine && engine->documentKind == kDocKindText) return kKnown | kUiFaceBit | uint32_t(FaceClass::kSans);
  if (fontIndex < kRunFaceFonts && fontKeys[fontIndex]) return fontKeys[fontIndex];
  uint16_t name[kFontRecordNameUnits + 1] = {};
  // An index past the table stands for the first font.
  const int32_t index = engine && engine->fonts.At(fontIndex) ? fontIndex : 0;
  const uint8_t* record = engine ? engine->fonts.At(index) : nullptr;
  FaceRequest request;
  if (record && engine->fonts.Name(index, name, kFontRecordNameUnits + 1) > 0) {
    char text[kNameBytes];
    FinderName(name, text, kNameBytes);
    if (!FaceRequestFromName(text, &request)) request.faceClass = ClassOfFamily(record);
    // Tested on the stored name, because the Latin name from FinderName no longer holds the
    // syllables.
    if (HasHangul(name)) request.script = FaceScript::kHangul;
  } else {
    request.faceClass = ClassOfFamily(record);
  }
  const uint32_t key = Pack(request);
  // A font not in the table yet may be added later: it is looked up again.
  if (fontIndex < kRunFaceFonts && index == fontIndex) fontKeys[fontIndex] = key;
  return key;
}

// Fonts that pack to the same key share one slot: two plain sans fonts of one script load a single
// face. Null means that the slots are used up and the key is not among them; callers then report
// no measure.
RunFaces::Slot* RunFaces::SlotOf(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic) {
  const uint32_t key = RequestKey(engine, fontIndex) | (bold ? kBoldBit : 0) | (italic ? kItalicBit : 0);
  if (lastSlot && key == lastKey) return lastSlot;
  Slot* free = nullptr;
  for (Slot& s : slots) {
    if (s.key == key) {
      lastKey = key;
      lastSlot = &s;
      return &s;
    }
    if (!s.key && !free) free = &s;
  }
  if (!free) return nullptr;
  // The key is set before loading and kept on failure, which is what stops a second attempt.
  free->key = key;
  lastKey = key;
  lastSlot = free;
  FoundFace found;
  const bool located = FaceFile(key, &found);
  const bool read = located && FaceMetricsLoad(found.path, found.faceIndex, &free->metrics);
  free->loaded = read ? kLoaded : kUnreadable;
  // Coverage is asked for even when the metrics could not be read, since FallbackTwips needs it to
  // find another face.
  free->face = located ? FaceCoverageOf(found.path, found.faceIndex) : nullptr;
  return free;
}

// Entries are told apart by the coverage pointer, so the same fallback face serves different
// slots. An unreadable one keeps its entry and gives null from then on.
const FaceMetrics* RunFaces::FallbackMetrics(FaceCoverage* face) {
  FallbackSlot* free = nullptr;
  for (FallbackSlot& f : fallbacks) {
    if (f.face == face) return f.loaded == kLoaded ? &f.metrics : nullptr;
    if (!f.face && !free) free = &f;
  }
  if (!free) return nullptr;
  free->face = face;
  free->loaded = FaceMetricsLoad(FaceCoveragePath(face), FaceCoverageIndex(face), &free->metrics) ? kLoaded
                                                                                               : kUnreadable;
  return free->loaded == kLoaded ? &free->metrics : nullptr;
}

int32_t RunFaces::FallbackTwips(const Slot* slot, uint32_t key, uint16_t code, int32_t size) {
  if (!slot || !slot->face) return -1;
  const FaceRequest r = Unpack(key);
  FaceCoverage* face = FindFallbackFace(slot->face, r.faceClass, r.bold, r.italic, code);
  // The slot's own face has already failed to measure the character, so being handed it again ends
  // the search.
  if (!face || face == slot->face) return -1;
  const FaceMetrics* m = FallbackMetrics(face);
  return m ? FaceMetricsAdvanceTwips(m, code, size) : -1;
}

int32_t RunFaces::AdvanceTwips(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic, uint16_t code,
                               int32_t size) {
  Slot* slot = SlotOf(engine, fontIndex, bold, italic);
  if (!slot) return -1;
  const int32_t width = slot->loaded == kLoaded ? FaceMetricsAdvanceTwips(&slot->metrics, code, size) : -1;
  // Any negative width, from an unread face or an unmapped character, leads to the fallback; a
  // width of 0 is a valid result and is kept.
  return width >= 0 ? width : FallbackTwips(slot, slot->key, code, size);
}

int32_t RunFaces::LineThousandths(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic) {
  Slot* slot = SlotOf(engine, fontIndex, bold, italic);
  return slot && slot->loaded == kLoaded ? FaceMetricsLineThousandths(&slot->metrics) : 0;
}

uint8_t RunFaces::TextFace(DocEngine* engine, uint16_t fontIndex) {
  const uint32_t key = RequestKey(engine, fontIndex);
  if (key & kUiFaceBit) return 0;
  // RequestKey leaves out the run's own bold and italic, so just the name's bits can reach the
  // result.
  return uint8_t(kTextFaceKnown | (key & kClassMask) | (((key >> kScriptShift) & kScriptMask) << kTextFaceScriptShift) |
                 (key & kNameBoldBit ? kTextFaceBold : 0) | (key & kNameItalicBit ? kTextFaceItalic : 0));
}

int32_t RunFaces::UiAdvanceTwips(uint16_t code, int32_t size) {
  // Both outcomes leave loaded non-zero, so the file is opened once until Clear. The UI slot lies
  // outside the table and takes none of its sixteen places.
  if (!ui.loaded) {
    ui.key = kKnown | kUiFaceBit | uint32_t(FaceClass::kSans);
    ui.loaded = FaceMetricsLoad(UiFontFilePath(), 0, &ui.metrics) ? kLoaded : kUnreadable;
    ui.face = FaceCoverageOf(UiFontFilePath(), 0);
  }
  const int32_t width = ui.loaded == kLoaded ? FaceMetricsAdvanceTwips(&ui.metrics, code, size) : -1;
  return width >= 0 ? width : FallbackTwips(&ui, ui.key, code, size);
}

namespace {
bool g_MeasureInFaces = true;
}  // namespace

void DocEngineMeasureInFaces(bool on) { g_MeasureInFaces = on; }

RunFaces* DocEngineRunFaces(DocEngine* engine) {
  // Switching off hides an existing object without freeing it; once switched on again, the same
  // one is returned with its loaded faces.
  if (!engine || !g_MeasureInFaces) return nullptr;
  if (!engine->runFaces) engine->runFaces = new RunFaces;
  return engine->runFaces;
}
