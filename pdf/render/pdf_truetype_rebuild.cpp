// The repaired copy of an embedded TrueType program: missing "cmap",
// "name" and "post" tables added, empty and out-of-program entries dropped,
// an understated "cmap" length corrected and an unsorted "loca" rebuilt
// with "glyf" in glyph order.
#include <algorithm>
#include <cstring>

#include "pdf/render/pdf_truetype_font_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr uint32_t kSfntVersion = 0x00010000;
constexpr int32_t kDirectoryStart = 12;
constexpr int32_t kEntrySize = 16;
constexpr int32_t kAddedTables = 3;
constexpr const char* kAddedTags[kAddedTables] = {"cmap", "name", "post"};
constexpr uint8_t kAddedCmap[] = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 0};
constexpr uint8_t kAddedName[] = {0, 0, 0, 0, 0, 6, 0, 0};
constexpr uint8_t kAddedPost[32] = {0, 1, 0, 0};
constexpr const uint8_t* kAddedData[kAddedTables] = {kAddedCmap, kAddedName, kAddedPost};
constexpr uint32_t kAddedLength[kAddedTables] = {sizeof kAddedCmap, sizeof kAddedName, sizeof kAddedPost};
// Beyond the program's own size, a repaired program grows by its new
// tables, directory and padding only: more means overlapping entries.
constexpr int64_t kRebuildSlack = 4096;

enum Source : int32_t { kCopied, kAdded, kNewLoca, kNewGlyf };

struct OutTable {
  char tag[4];
  uint32_t checksum;
  uint32_t offset;
  uint32_t length;
  Source source;
  int32_t index;  // old entry, or added table number
};

struct LocaItem {
  uint32_t glyph;
  uint32_t offset;
  uint32_t length;
};

uint32_t Pad4(uint32_t n) { return (n + 3) & ~3u; }

void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

bool Usable(const PdfTrueTypeTable& t) { return t.offset >= 0; }

// The glyph positions of "loca" (glyph count + 1 entries).
uint32_t* ReadLoca(const PdfTrueTypeFontFile* f, const PdfTrueTypeTable* loca, int32_t entries, bool* sorted) {
  auto* pos = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(entries)));
  if (!pos) return nullptr;
  *sorted = true;
  int64_t base = loca ? loca->offset : -1;
  for (int32_t i = 0; i < entries; ++i) {
    pos[i] = f->indexToLocFormat ? PdfTrueTypeU32(f, base + 4 * int64_t(i)) : 2 * PdfTrueTypeU16(f, base + 2 * int64_t(i));
    if (i > 0 && pos[i] < pos[i - 1]) *sorted = false;
  }
  return pos;
}

// Glyph lengths in glyph order from unsorted positions; glyphs whose bytes
// are not inside "glyf" get no length.
LocaItem* GlyphLengths(const uint32_t* pos, int32_t entries, const PdfTrueTypeTable* glyf) {
  auto* items = static_cast<LocaItem*>(MemAlloc(sizeof(LocaItem) * size_t(entries)));
  if (!items) return nullptr;
  for (int32_t i = 0; i < entries; ++i) items[i] = {uint32_t(i), pos[i], 0};
  std::sort(items, items + entries, [](const LocaItem& a, const LocaItem& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.glyph < b.glyph;
  });
  for (int32_t i = 0; i + 1 < entries; ++i) {
    uint64_t end = uint64_t(items[i].offset) + (items[i + 1].offset - items[i].offset);
    items[i].length = end <= glyf->length ? items[i + 1].offset - items[i].offset : 0;
  }
  std::sort(items, items + entries, [](const LocaItem& a, const LocaItem& b) { return a.glyph < b.glyph; });
  return items;
}

void Progress() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

}  // namespace

uint8_t* PdfTrueTypeFontFileRebuild(PdfTrueTypeFontFile* f, int32_t* outLength) {
  *outLength = 0;
  // One yield per table, all before anything is allocated: a cancellation
  // raised there leaves no block behind.
  for (int32_t i = 0; i < f->tableCount + kAddedTables; ++i) Progress();
  bool missing[kAddedTables];
  for (int32_t k = 0; k < kAddedTables; ++k) {
    const PdfTrueTypeTable* t = PdfTrueTypeFindTable(f, kAddedTags[k]);
    missing[k] = !t || t->offset < 0;
  }
  const PdfTrueTypeTable* loca = PdfTrueTypeFindTable(f, "loca");
  const PdfTrueTypeTable* glyf = PdfTrueTypeFindTable(f, "glyf");
  int32_t entries = int32_t(f->glyphCount) + 1;
  bool sorted = true;
  uint32_t* pos = ReadLoca(f, loca && loca->offset >= 0 ? loca : nullptr, entries, &sorted);
  if (!pos) return nullptr;
  bool repair = f->cmapLengthFixed || !sorted || missing[0] || missing[1] || missing[2];
  for (int32_t i = 0; i < f->tableCount; ++i)
    if (f->tables[i].length == 0 || !Usable(f->tables[i])) repair = true;
  if (!repair) {
    MemFree(pos);
    auto* copy = static_cast<uint8_t*>(MemAlloc(size_t(f->length)));
    if (!copy) return nullptr;
    std::memcpy(copy, f->data, size_t(f->length));
    *outLength = f->length;
    return copy;
  }

  // An unsorted "loca" is rebuilt; without a usable "glyf" it stays as it is.
  LocaItem* items = nullptr;
  uint32_t glyfLength = 0;
  bool rebuildLoca = !sorted && loca && glyf && loca->offset >= 0 && glyf->offset >= 0;
  if (rebuildLoca) {
    items = GlyphLengths(pos, entries, glyf);
    if (!items) {
      MemFree(pos);
      return nullptr;
    }
    for (int32_t i = 0; i < entries; ++i) glyfLength += Pad4(items[i].length);
  }
  MemFree(pos);

  auto* out = static_cast<OutTable*>(MemAlloc(sizeof(OutTable) * size_t(f->tableCount + kAddedTables)));
  if (!out) {
    MemFree(items);
    return nullptr;
  }
  int32_t count = 0;
  bool inserted[kAddedTables] = {false, false, false};
  auto add = [&](int32_t k) {
    OutTable& t = out[count++];
    std::memcpy(t.tag, kAddedTags[k], 4);
    t = {{t.tag[0], t.tag[1], t.tag[2], t.tag[3]}, 0, 0, kAddedLength[k], kAdded, k};
    inserted[k] = true;
  };
  for (int32_t i = 0; i < f->tableCount; ++i) {
    const PdfTrueTypeTable& old = f->tables[i];
    for (int32_t k = 0; k < kAddedTables; ++k)
      if (missing[k] && !inserted[k] && std::memcmp(kAddedTags[k], old.tag, 4) < 0) add(k);
    // Entries outside the program have no bytes to copy: they are dropped.
    if (old.length == 0 || !Usable(old)) continue;
    OutTable& t = out[count++];
    t = {{old.tag[0], old.tag[1], old.tag[2], old.tag[3]}, old.checksum, 0, old.length, kCopied, i};
    if (rebuildLoca && &old == loca) {
      t.source = kNewLoca;
      t.length = uint32_t(entries) * (f->indexToLocFormat ? 4 : 2);
    } else if (rebuildLoca && &old == glyf) {
      t.source = kNewGlyf;
      t.length = glyfLength;
    }
  }
  for (int32_t k = 0; k < kAddedTables; ++k)
    if (missing[k] && !inserted[k]) add(k);

  uint64_t total = kDirectoryStart + uint64_t(kEntrySize) * uint32_t(count);
  for (int32_t i = 0; i < count; ++i) {
    out[i].offset = uint32_t(total);
    total += Pad4(out[i].length);
  }
  if (total > uint64_t(f->length) + uint64_t(entries) * 8 + kRebuildSlack || count == 0) {
    MemFree(out);
    MemFree(items);
    return nullptr;
  }
  auto* block = static_cast<uint8_t*>(MemAlloc(size_t(total)));
  if (!block) {
    MemFree(out);
    MemFree(items);
    return nullptr;
  }
  std::memset(block, 0, size_t(total));
  int32_t selector = 0;
  while ((2 << selector) <= count) ++selector;
  uint32_t searchRange = 16u << selector;
  Put32(block, kSfntVersion);
  Put16(block + 4, uint32_t(count));
  Put16(block + 6, searchRange);
  Put16(block + 8, uint32_t(selector));
  Put16(block + 10, 16u * uint32_t(count) - searchRange);
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* e = block + kDirectoryStart + kEntrySize * i;
    std::memcpy(e, out[i].tag, 4);
    Put32(e + 4, out[i].checksum);
    Put32(e + 8, out[i].offset);
    Put32(e + 12, out[i].length);
  }
  for (int32_t i = 0; i < count; ++i) {
    const OutTable& t = out[i];
    uint8_t* dst = block + t.offset;
    switch (t.source) {
      case kAdded:
        std::memcpy(dst, kAddedData[t.index], kAddedLength[t.index]);
        break;
      case kNewLoca: {
        uint32_t at = 0;
        for (int32_t g = 0; g < entries; ++g) {
          if (f->indexToLocFormat)
            Put32(dst + 4 * g, at);
          else
            Put16(dst + 2 * g, at / 2);
          at += Pad4(items[g].length);
        }
        break;
      }
      case kNewGlyf: {
        uint32_t at = 0;
        for (int32_t g = 0; g < entries; ++g) {
          const LocaItem& item = items[g];
          if (item.length == 0) continue;
          std::memcpy(dst + at, f->data + glyf->offset + item.offset, item.length);
          at += Pad4(item.length);
        }
        break;
      }
      case kCopied: {
        const PdfTrueTypeTable& old = f->tables[t.index];
        std::memcpy(dst, f->data + old.offset, t.length);
        break;
      }
    }
  }
  MemFree(out);
  MemFree(items);
  *outLength = int32_t(total);
  return block;
}
