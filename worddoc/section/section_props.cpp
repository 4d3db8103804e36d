// Section property lists (SEPX) and the current section.
#include <cstring>

#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"
#include "worddoc/section/doc_sections.h"
#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

// Builds one property record per section and switches the current one at section marks.
// DocLoadSectionProps gives each record its defaults, then ApplySepx reads the section's list from
// the main stream and walks it over the record through a SepSink. DocSelectSection later copies a
// stored record into g_DocCur.sep, so loading has to come first.
constexpr int32_t kSedSize = 12;
constexpr int32_t kSedSepxPosition = 2;
constexpr uint32_t kNoSepx = 0xFFFFFFFFu;

struct SepSink : SprmSink {
  SepProps* sep;
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplySepSprm(sep, code, op); }
};

// The section's list from the main stream, applied to sep; the length is
// bounded by the stream.
int ApplySepx(SepProps* sep, uint32_t position) {
  // A section without a readable list is not an error: it keeps the defaults. Only a failed
  // allocation returns 0.
  if (position == kNoSepx || !g_DocMainStream) return 1;
  if (position >= uint32_t(g_DocMainStream->size) || !g_DocMainStream->Seek(position)) return 1;
  uint16_t length = 0;
  if (g_DocMainStream->ReadU16(&length) != 2 || length == 0) return 1;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(length));
  if (!bytes) return 0;
  int32_t got = g_DocMainStream->Read(bytes, length);
  SepSink sink;
  sink.sep = sep;
  WalkSprms(bytes, got > 0 ? got : 0, SprmMask(kSprmSection), &sink);
  MemFree(bytes);
  return 1;
}

}  // namespace

int DocLoadSectionProps(DocFile* file, const uint8_t* descriptors) {
  for (int32_t i = 0; i < file->sectionCount; i++) {
    auto* sep = static_cast<SepProps*>(MemAlloc(sizeof(SepProps)));
    if (!sep) return 0;
    SepPropsInit(sep);
    // On failure only the record that is not yet in the list is freed here; the earlier ones stay
    // in sectionProps.
    if (!ApplySepx(sep, LoadLe32(descriptors + kSedSize * i + kSedSepxPosition)) || !file->sectionProps.Append(sep)) {
      MemFree(sep);
      return 0;
    }
  }
  if (file->sectionCount > 0 && g_DocCur.sep) *g_DocCur.sep = *static_cast<SepProps*>(file->sectionProps.Get(0));
  file->sectionValues[0] = 0;
  return 1;
}

int DocSelectSection(DocFile* file, int32_t cp, int32_t pagesLaidOut) {
  int32_t count = file->sectionCount;
  if (!file->sectionStarts || count == 0) return 0;
  int32_t i = 0;
  while (i < count && file->sectionStarts[i] != int64_t(cp) + 1) i++;
  bool found = i < count;
  // The first section was already made current while loading.
  if (i == 0) return 0;
  // When no section matches, i equals count; that slot exists because LoadSections allocates count
  // + 1 words.
  file->sectionValues[i] = pagesLaidOut;
  if (i == file->currentSection) return 0;
  if (i < count) {
    if (g_DocCur.sep) *g_DocCur.sep = *static_cast<SepProps*>(file->sectionProps.Get(i));
    file->sectionValues2[i] = i;
  } else {
    file->sectionValues2[i] = file->sectionValues2[i - 1];
  }
  file->currentSection = i;
  return found ? 1 : 0;
}
