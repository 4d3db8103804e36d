#include "richtext/ops/run_faces.h"

#include "richtext/engine/doc_engine.h"
#include "runtime/io/program_paths.h"

namespace {

constexpr uint32_t kKnown = 0x80;  // set in every packed request
constexpr uint32_t kBoldBit = 0x100;
constexpr uint32_t kItalicBit = 0x200;
constexpr uint8_t kLoaded = 1;
constexpr uint8_t kUnreadable = 2;

// The file and member of the face a packed request names.
// Stand-in: every run is measured with the UI font until the class-to-face
// finder chooses a face of the font's class, weight and slant.
bool FaceFile(uint32_t, const char** path, int32_t* index) {
  *path = UiFontFilePath();
  *index = 0;
  return *path && **path;
}

}  // namespace

RunFaces::~RunFaces() { Clear(); }

void RunFaces::Clear() {
  for (Slot& s : slots) {
    FaceMetricsFree(&s.metrics);
    s = Slot{};
  }
  for (uint32_t& k : fontKeys) k = 0;
}

uint32_t RunFaces::RequestKey(DocEngine*, uint16_t fontIndex) {
  if (fontIndex < kRunFaceFonts && fontKeys[fontIndex]) return fontKeys[fontIndex];
  const uint32_t key = kKnown;
  if (fontIndex < kRunFaceFonts) fontKeys[fontIndex] = key;
  return key;
}

const FaceMetrics* RunFaces::Metrics(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic) {
  const uint32_t key = RequestKey(engine, fontIndex) | (bold ? kBoldBit : 0) | (italic ? kItalicBit : 0);
  Slot* free = nullptr;
  for (Slot& s : slots) {
    if (s.key == key) return s.loaded == kLoaded ? &s.metrics : nullptr;
    if (!s.key && !free) free = &s;
  }
  if (!free) return nullptr;
  free->key = key;
  const char* path = nullptr;
  int32_t index = 0;
  const bool read = FaceFile(key, &path, &index) && FaceMetricsLoad(path, index, &free->metrics);
  free->loaded = read ? kLoaded : kUnreadable;
  return read ? &free->metrics : nullptr;
}

int32_t RunFaces::AdvanceTwips(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic, uint16_t code,
                               int32_t size) {
  const FaceMetrics* m = Metrics(engine, fontIndex, bold, italic);
  return m ? FaceMetricsAdvanceTwips(m, code, size) : -1;
}

RunFaces* DocEngineRunFaces(DocEngine* engine) {
  if (!engine) return nullptr;
  if (!engine->runFaces) engine->runFaces = new RunFaces;
  return engine->runFaces;
}
