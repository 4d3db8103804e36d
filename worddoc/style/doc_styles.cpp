// The style sheet (STSH): the style-sheet information and each style (STD).
#include "worddoc/style/doc_styles.h"

#include <cstring>

#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

// "각주 참조"
const uint16_t kFootnoteRefStyleName[5] = {0xAC01, 0xC8FC, 0x0020, 0xCC38, 0xC870};

namespace {

// Reads the style sheet and turns its styles into full property records that can be used without
// going back to their bases. LoadStyles reads the header into g_DocCur.stshi and walks the style
// slots in order; DocStyleParse decodes the fixed fields and the name, Inherit copies the base's
// records, and the style's own lists are then walked over those copies. File order matters,
// because a base is found only once it has been appended to file->styles. An entry owns its name
// and table record.
constexpr int32_t kStshiFields = 10;
constexpr uint16_t kSkippedStyleSize = 0x8000;

struct Words {
  const uint8_t* bytes;
  int32_t length;
  uint16_t At(int32_t k) const { return 2 * k + 1 < length ? LoadLe16(bytes + 2 * k) : 0; }
};

struct PapSink : SprmSink {
  PapProps* pap;
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplyPapSprm(pap, code, op); }
};
struct ChpSink : SprmSink {
  ChpProps* chp;
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplyChpSprm(chp, code, op); }
};
struct TapSink : SprmSink {
  TapProps* tap;
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplyTapSprm(tap, code, op); }
};

TapProps* EnsureTap(DocStyleEntry* e) {
  if (!e->tap) {
    e->tap = static_cast<TapProps*>(MemAlloc(sizeof(TapProps)));
    if (e->tap) TapPropsInit(e->tap);
  }
  return e->tap;
}

enum class Record { kPap, kChp, kTap };

// A style starts as a copy of its base's record. Every listed style was
// already resolved from its own chain when it was read, so copying the base
// gives what applying the chain from its root gives; a base that is not
// listed yet (a later or empty slot, or the style itself) leaves the
// defaults, which also ends every cycle.
void Inherit(DocFile* file, DocStyleEntry* target, uint16_t b, Record which) {
  if (b == kNoBaseStyle) return;
  DocStyleEntry* base = DocStyleByIstd(file, b);
  if (!base || base == target) return;
  switch (which) {
    case Record::kPap: target->pap = base->pap; break;
    case Record::kChp: target->chp = base->chp; break;
    case Record::kTap:
      // A base without a table record is given a default one here, so there is something to copy.
      // The contents are copied, not the pointer, since each entry frees its own record.
      if (EnsureTap(target) && EnsureTap(base)) *target->tap = *base->tap;
      break;
  }
}

// A UPX at p: its 16-bit length and the bytes after it. Returns the position
// after it, aligned to even.
int32_t Upx(const uint8_t* std, int32_t length, int32_t p, const uint8_t** bytes, int32_t* n) {
  *bytes = nullptr;
  *n = 0;
  // Returning length makes the later calls for this style come up empty too, so a cut-off style
  // yields no stray lists.
  if (p + 2 > length) return length;
  int32_t cb = LoadLe16(std + p);
  p += 2;
  if (cb > length - p) cb = length - p;
  *bytes = std + p;
  *n = cb;
  p += cb;
  // A list of 5 bytes whose length word is at 32 ends at 39, so the next one starts at 40.
  return (p + 1) & ~1;
}

void StyleFree(DocStyleEntry* e) {
  if (!e) return;
  MemFree(e->name);
  MemFree(e->tap);
  MemFree(e);
}

}  // namespace

void DocStylesClear(DocFile* file) {
  // The entries themselves go with the list; what they own goes first.
  for (int32_t i = 0; i < file->styles.Size(); i++) {
    auto* e = static_cast<DocStyleEntry*>(file->styles.Get(i));
    if (!e) continue;
    MemFree(e->name);
    MemFree(e->tap);
    e->name = nullptr;
    e->tap = nullptr;
  }
  file->styles.Clear();
}

// A binary search is needed because empty slots are left out, so a style's index in the list can
// be lower than its istd.
DocStyleEntry* DocStyleByIstd(DocFile* file, int32_t istd) {
  // Styles are listed in rising istd order.
  int32_t lo = 0, hi = file->styles.Size();
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    auto* e = static_cast<DocStyleEntry*>(file->styles.Get(mid));
    if (e->istd == istd) return e;
    if (e->istd < istd)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

// Compares exactly and returns the first match. With n at 0 it finds the first style without a
// name, and the null name pointer is then not read.
DocStyleEntry* DocFindStyleByName(DocFile* file, const uint16_t* name, int32_t n) {
  for (int32_t i = 0; i < file->styles.Size(); i++) {
    auto* e = static_cast<DocStyleEntry*>(file->styles.Get(i));
    if (e && e->nameLength == n && (n == 0 || std::memcmp(e->name, name, size_t(n) * 2) == 0)) return e;
  }
  return nullptr;
}

void DocStyleParse(DocFile* file, DocStyleEntry* e, const uint8_t* std, int32_t c) {
  Words w{std, c};
  uint16_t w0 = w.At(0), w1 = w.At(1), w2 = w.At(2);
  e->builtInId = w0 & 0xFFF;
  e->scratch = (w0 >> 12) & 1;
  e->invalidHeight = (w0 >> 13) & 1;
  e->hasUpe = (w0 >> 14) & 1;
  e->massCopy = (w0 >> 15) & 1;
  e->kind = w1 & 0xF;
  // The base is the upper 12 bits: a word of 0xFFF1 means kind 1 with base 4095, which is
  // kNoBaseStyle.
  e->istdBase = w1 >> 4;
  e->upxCount = w2 & 0xF;
  e->istdNext = w2 >> 4;
  e->upeOffset = w.At(3);
  uint8_t b8 = c > 8 ? std[8] : 0;
  e->autoRedefine = b8 & 1;
  e->hidden = (b8 >> 1) & 1;

  // Two layouts of the fixed part: the name's length at word 9 (name from
  // byte 20) or at word 5 (name from byte 12).
  uint16_t w5 = w.At(5), w8 = w.At(8), w9 = w.At(9);
  // When words 5 and 8 do not settle it, the length in word 9 is put to the test: with w9 at 5 the
  // name's terminator would be word 15, which must be 0, and word 16, the length of the first
  // list, must be nonzero and within a bound.
  bool longForm = w5 == 0 || (w8 == 0 && w5 != 2) ||
                  (w8 != 0 && (w9 + 10) * 2 < c - 10 && w.At(w9 + 10) == 0 && w.At(w9 + 11) != 0 &&
                   w.At(w9 + 11) < c + 2 * w9 + 2);
  int32_t nameLength = longForm ? w9 : w5;
  int32_t nameAt = longForm ? 20 : 12;
  if (nameLength > (c - nameAt) / 2) nameLength = c - nameAt > 0 ? (c - nameAt) / 2 : 0;
  if (nameLength > 0) {
    // nameLength is set only once the name is stored, so a nonzero length means there is a pointer
    // to compare.
    e->name = static_cast<uint16_t*>(MemAlloc(size_t(nameLength + 1) * 2));
    if (e->name) {
      LoadLe16Units(e->name, std + nameAt, uint32_t(nameLength));
      e->name[nameLength] = 0;
      e->nameLength = nameLength;
    }
  }
  int32_t p = nameAt + 2 * (nameLength + 1);
  if (p >= c) return;
  p = (p + 1) & ~1;

  const uint8_t* bytes;
  int32_t n;
  PapSink pap;
  pap.pap = &e->pap;
  ChpSink chp;
  chp.chp = &e->chp;
  switch (e->upxCount) {
    case 1:
      // The base is copied before the list is walked, since the list holds changes to it; the
      // other order would wipe them out.
      Inherit(file, e, e->istdBase, Record::kChp);
      Upx(std, c, p, &bytes, &n);
      WalkSprms(bytes, n, SprmMask(kSprmCharacter), &chp);
      break;
    case 2:
      Inherit(file, e, e->istdBase, Record::kPap);
      Inherit(file, e, e->istdBase, Record::kChp);
      p = Upx(std, c, p, &bytes, &n);
      if (n >= 2) {
        // Inherit also copied the base's istd, so the style's own is put back from the first two
        // bytes of the list.
        e->pap.istd = LoadLe16(bytes);
        WalkSprms(bytes + 2, n - 2, SprmMask(kSprmParagraph), &pap);
      }
      Upx(std, c, p, &bytes, &n);
      if (n > 2) WalkSprms(bytes, n, SprmMask(kSprmCharacter), &chp);
      break;
    case 3: {
      Inherit(file, e, e->istdBase, Record::kTap);
      Inherit(file, e, e->istdBase, Record::kPap);
      Inherit(file, e, e->istdBase, Record::kChp);
      TapSink tap;
      tap.tap = EnsureTap(e);
      p = Upx(std, c, p, &bytes, &n);
      // Without memory the table list is passed over, but p has already moved on, so the next two
      // lists still apply.
      if (tap.tap) WalkSprms(bytes, n, SprmMask(kSprmTable), &tap);
      p = Upx(std, c, p, &bytes, &n);
      if (n >= 2) WalkSprms(bytes + 2, n - 2, SprmMask(kSprmParagraph), &pap);
      Upx(std, c, p, &bytes, &n);
      WalkSprms(bytes, n, SprmMask(kSprmCharacter), &chp);
      break;
    }
    default: break;
  }
}

int DocFile::LoadStyles() {
  int32_t fc = FibLong(kFibStyleSheet);
  int32_t lcb = FibLong(kFibStyleSheet + 4);
  const uint8_t* stsh = lcb > 0 ? TableRange(fc, lcb) : nullptr;
  if (!stsh || lcb < 2) return 0;
  int32_t infoSize = LoadLe16(stsh);
  StshiRecord* info = g_DocCur.stshi;
  if (info) {
    uint16_t v[kStshiFields] = {};
    for (int32_t i = 0; i < kStshiFields && 2 + 2 * i + 1 < lcb && 2 * i + 1 < infoSize; i++)
      v[i] = LoadLe16(stsh + 2 + 2 * i);
    info->styleCount = v[0];
    info->fixedSize = v[1];
    info->namesWritten = v[2] & 1;
    info->flagsRest = v[2] >> 1;
    info->maxBuiltIn = v[3];
    info->maxFixed = v[4];
    info->namesVersion = v[5];
    for (int32_t i = 0; i < 3; i++) info->standardFonts[i] = v[6 + i];
  }
  // Defaults of the current character record follow the standard fonts.
  if (g_DocCur.chp) ChpPropsInit(g_DocCur.chp);
  DocStylesClear(this);
  int32_t count = info ? info->styleCount : 0;
  int32_t p = infoSize + 2;
  for (int32_t j = 0; j < count && p + 2 <= lcb; j++) {
    int32_t c = LoadLe16(stsh + p);
    p += 2;
    if (c == 0 || c >= kSkippedStyleSize) continue;
    if (c > lcb - p) break;
    auto* e = static_cast<DocStyleEntry*>(MemAlloc(sizeof(DocStyleEntry)));
    if (!e) return 0;
    // Zeroed so that name and tap start as null, which EnsureTap and StyleFree depend on.
    std::memset(static_cast<void*>(e), 0, sizeof(DocStyleEntry));
    e->istd = uint16_t(j);
    PapPropsInit(&e->pap);
    ChpPropsInit(&e->chp);
    DocStyleParse(this, e, stsh + p, c);
    // Appended only after parsing, so a style that names itself as its base finds nothing. Because
    // j only rises, the list stays sorted for DocStyleByIstd.
    if (!styles.Append(e)) {
      StyleFree(e);
      return 0;
    }
    // The first style with this name is kept. The length is tested first, so the comparison does
    // not read past a shorter name.
    if (footnoteRefStyle == -1 && e->nameLength == 5 &&
        std::memcmp(e->name, kFootnoteRefStyleName, sizeof kFootnoteRefStyleName) == 0)
      footnoteRefStyle = j;
    p += c;
    if (p == lcb) break;
  }
  return 1;
}
