// The section table: start positions of the sections.
#include <cstring>

#include "worddoc/file/doc_file.h"
#include "worddoc/section/doc_sections.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int32_t kSedSize = 12;  // a section descriptor after the CPs
}

int DocFile::LoadSections() {
  int32_t fc = FibLong(kFibSections);
  int32_t lcb = FibLong(kFibSections + 4);
  if (lcb <= 0) return 0;
  const uint8_t* bytes = TableRange(fc, lcb);
  if (!bytes) return 0;
  int32_t count = lcb / (4 + kSedSize);
  // The count + 1 CPs and count descriptors must fit in lcb.
  if (count > 0 && int64_t(count) * (4 + kSedSize) + 4 > lcb) count--;
  size_t words = size_t(count + 1) * 4;
  sectionStarts = static_cast<int32_t*>(MemAlloc(words));
  sectionValues = static_cast<int32_t*>(MemAlloc(words));
  sectionValues2 = static_cast<int32_t*>(MemAlloc(words));
  if (!sectionStarts || !sectionValues || !sectionValues2) return 0;
  std::memset(sectionValues, 0, words);
  std::memset(sectionValues2, 0, words);
  for (int32_t i = 0; i <= count; i++) sectionStarts[i] = int32_t(LoadLe32(bytes + 4 * i));
  sectionCount = count;
  return DocLoadSectionProps(this, bytes + 4 * (count + 1));
}
