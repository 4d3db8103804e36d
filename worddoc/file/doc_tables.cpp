// The optional position tables of the FIB (notes, annotations, text boxes)
// and the document properties (DOP).
#include <cstring>

#include "worddoc/file/doc_file.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kAnnotationRefRecord = 30;  // the per-reference record after the positions
constexpr int32_t kTextBoxEntrySize = 22;
constexpr int32_t kDopLongForm = 500;  // DOPs above this size carry the later flag bytes
constexpr int32_t kDopCharSpacing = 0x5A;
constexpr int32_t kDopBalanceByte = 0x1FD;
constexpr int32_t kDopSpacingByte = 0x200;

// An optional table: 1 with *bytes null when absent (lcb 0 or negative), 1
// with its bytes when present, 0 when they do not lie inside the table stream.
int OptionalTable(const DocFile* file, int32_t fibOffset, const uint8_t** bytes, int32_t* lcb) {
  int32_t fc = file->FibLong(fibOffset);
  *lcb = file->FibLong(fibOffset + 4);
  *bytes = nullptr;
  if (*lcb <= 0) return 1;
  *bytes = file->TableRange(fc, *lcb);
  return *bytes ? 1 : 0;
}

// Copies count words (from bytes that hold at least that many) into a.
int CopyWords(DocWordArray* a, const uint8_t* bytes, int32_t words, int32_t count) {
  a->words = static_cast<int32_t*>(MemAlloc(size_t(words > 0 ? words : 1) * 4));
  if (!a->words) return 0;
  for (int32_t i = 0; i < words; i++) a->words[i] = int32_t(LoadLe32(bytes + 4 * i));
  a->count = count;
  return 1;
}

int LoadWordTable(DocFile* file, int32_t fibOffset, DocWordArray* a) {
  const uint8_t* bytes = nullptr;
  int32_t lcb = 0;
  if (!OptionalTable(file, fibOffset, &bytes, &lcb)) return 0;
  if (!bytes) return 1;
  return CopyWords(a, bytes, lcb / 4, lcb / 4);
}

int LoadTextBoxes(DocFile* file, int32_t fibOffset, OwningPtrArray* list) {
  const uint8_t* bytes = nullptr;
  int32_t lcb = 0;
  if (!OptionalTable(file, fibOffset, &bytes, &lcb)) return 0;
  if (!bytes) return 1;
  int32_t n = lcb / (4 + kTextBoxEntrySize);
  // The n + 1 positions and n entries must fit in lcb.
  if (n > 0 && int64_t(n) * (4 + kTextBoxEntrySize) + 4 > lcb) n--;
  const uint8_t* entry = bytes + 4 * (n + 1);
  for (int32_t i = 0; i < n; i++, entry += kTextBoxEntrySize) {
    auto* box = static_cast<DocTextBoxEntry*>(MemAlloc(sizeof(DocTextBoxEntry)));
    if (!box) return 0;
    box->reuseIndex = int32_t(LoadLe32(entry));
    box->reusableCount = int32_t(LoadLe32(entry + 4));
    box->reusable = LoadLe16(entry + 8);
    box->reserved = int32_t(LoadLe32(entry + 10));
    box->shapeId = int32_t(LoadLe32(entry + 14));
    box->undoId = int32_t(LoadLe32(entry + 18));
    if (!list->Append(box)) {
      MemFree(box);
      return 0;
    }
  }
  return 1;
}

}  // namespace

int DocFile::LoadNoteTables() {
  return LoadWordTable(this, kFibFootnoteRefs, &footnoteRefs) && LoadWordTable(this, kFibFootnoteTexts, &footnoteTexts) &&
         LoadWordTable(this, kFibEndnoteRefs, &endnoteRefs) && LoadWordTable(this, kFibEndnoteTexts, &endnoteTexts);
}

int DocFile::LoadAnnotationTables() {
  if (!LoadWordTable(this, kFibAnnotationTexts, &annotationTexts)) return 0;
  const uint8_t* bytes = nullptr;
  int32_t lcb = 0;
  if (!OptionalTable(this, kFibAnnotationRefs, &bytes, &lcb)) return 0;
  if (!bytes) return 1;
  int32_t m = lcb / (4 + kAnnotationRefRecord);
  // m + 1 positions of 4 bytes and m records fit in lcb by the division.
  return CopyWords(&annotationRefs, bytes, m + 1, m);
}

int DocFile::LoadTextBoxTables() {
  return LoadTextBoxes(this, kFibMainTextBoxes, &mainTextBoxes) &&
         LoadTextBoxes(this, kFibHeaderTextBoxes, &headerTextBoxes);
}

int DocFile::LoadDop() {
  int32_t fc = FibLong(kFibDop);
  int32_t lcb = FibLong(kFibDop + 4);
  const uint8_t* bytes = lcb > 0 ? TableRange(fc, lcb) : nullptr;
  if (!bytes) return 0;
  dop = static_cast<uint8_t*>(MemAlloc(size_t(lcb)));
  if (!dop) return 0;
  std::memcpy(dop, bytes, size_t(lcb));
  dopLength = lcb;
  if (lcb >= kDopCharSpacing + 4) charSpacingControl = uint16_t((LoadLe32(dop + kDopCharSpacing) >> 1) & 3);
  // A long DOP may still end before the flag bytes: each is read only when
  // the DOP holds it.
  if (lcb > kDopLongForm && lcb > kDopBalanceByte) noSbcsDbcsBalance = (dop[kDopBalanceByte] >> 7) & 1;
  if (lcb > kDopLongForm && lcb > kDopSpacingByte) {
    noHtmlParaAutoSpacing = (dop[kDopSpacingByte] >> 2) & 1;
    noTableLineHeightAdjust = (dop[kDopSpacingByte] >> 3) & 1;
  } else {
    noHtmlParaAutoSpacing = 1;
  }
  return 1;
}
