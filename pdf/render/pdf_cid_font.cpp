/*
 * Loads a composite font, then turns the bytes of a shown string into CIDs, text and advances.
 * InitCidFont works in a fixed order: descriptor, collection name, Unicode source, CMap, then
 * metrics; it sets ok as its last step. GetNextChar handles one code per call from that state: the
 * CMap gives the CID, the CID picks the text, and FindRange searches the tables that ReadWidths
 * and ReadVertical have sorted. Destroy releases what was loaded, including what a load that
 * stopped early left on the font.
 */
#include "pdf/render/pdf_cid_font.h"

#include <algorithm>
#include <cstring>

#include "graphics/text/cp949.h"
#include "pdf/core/pdf_cmap.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/core/pdf_to_unicode.h"
#include "runtime/memory/heap.h"

namespace {

// Metrics in the font dictionary are thousandths of a text unit: a width of 500 is kept as 0.5.
constexpr double kMilli = 0.001;
constexpr int32_t kRangeGrowth = 16;
// CIDs stop at 65535: more width entries than this come only from arrays
// shared by reference over and over, and are not kept.
constexpr int32_t kMaxRanges = 131072;
constexpr int32_t kFirstGidCapacity = 64;
constexpr int32_t kMaxGids = 65536;
constexpr uint32_t kMaxSymbolCid = 255;
// Mapped values up to and including 128 are used as text as they are; larger ones are multi-byte
// codes that still need converting.
constexpr uint32_t kPlainUnitLimit = 128;
constexpr int32_t kUnicodeBits16 = 16;

// Collections that may load with no Unicode map. Any other needs the font's own ToUnicode or a
// configured CID map, or InitCidFont stops.
const char* const kCollectionsWithoutMember[] = {"Adobe-Identity", "Adobe-UCS",  "Adobe-Korea1",
                                                 "Adobe-GB1",      "Adobe-CNS1", "Adobe-Japan1"};

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Makes room for need entries by doubling, so repeated single appends stay cheap: from 0 the
// capacity goes to 16, 32, 64 and so on up to kMaxRanges. On false the old block and capacity are
// unchanged and still belong to the caller.
template <class T>
bool Grow(T** items, int32_t* capacity, int32_t need) {
  if (need <= *capacity) return true;
  if (need > kMaxRanges) return false;
  int32_t cap = *capacity * 2;
  if (cap < need) cap = (need + kRangeGrowth - 1) / kRangeGrowth * kRangeGrowth;
  if (cap > kMaxRanges) cap = kMaxRanges;
  auto* grown = static_cast<T*>(MemRealloc(*items, sizeof(T) * size_t(cap)));
  if (!grown) return false;
  *items = grown;
  *capacity = cap;
  return true;
}

// Leaves *out untouched when the entry is not a number.
bool NumberAt(const PdfArray* a, int32_t i, double* out) {
  PdfObject e;
  bool ok = PdfObjectIsNumber(PdfArrayGet(a, i, &e));
  if (ok) *out = PdfObjectGetNumber(&e);
  PdfObjectFree(&e);
  return ok;
}

PdfObjectKind KindAt(const PdfArray* a, int32_t i, PdfObject* e) {
  PdfArrayGet(a, i, e);
  return e->kind;
}

// Walks a "W" (one value per entry) or "W2" (three) array: "first last
// values" gives a range, "first [values values ...]" one CID per group of
// values (groups with a non-number are skipped and take no CID). add
// returns false when no more entries can be kept.
template <int32_t kValues, class Add>
void WalkMetrics(const PdfArray* a, Add add) {
  // With one value per entry, [1 [500 600] 10 20 250] gives CID 1 width 500, CID 2 width 600, and
  // 250 for CIDs 10 to 20.
  int32_t n = PdfArrayLength(a);
  for (int32_t i = 0; i + 1 < n;) {
    PdfObject first, second;
    PdfObjectKind k1 = KindAt(a, i, &first), k2 = KindAt(a, i + 1, &second);
    double v[kValues];
    if (k1 == PdfObjectKind::Integer && k2 == PdfObjectKind::Integer) {
      // The range form takes 2 + kValues entries. When fewer are left, stepping by one still
      // brings the loop to its end.
      if (i + 1 + kValues < n) {
        bool all = true;
        for (int32_t k = 0; k < kValues && all; k++) all = NumberAt(a, i + 2 + k, &v[k]);
        if (all) add(uint32_t(first.integer), uint32_t(second.integer), v);
        i += 2 + kValues;
      } else {
        i += 1;
      }
    } else if (k1 == PdfObjectKind::Integer && k2 == PdfObjectKind::Array) {
      uint32_t cid = uint32_t(first.integer);
      int32_t m = PdfArrayLength(second.array);
      for (int32_t j = 0; j + kValues <= m; j += kValues) {
        bool all = true;
        for (int32_t k = 0; k < kValues && all; k++) all = NumberAt(second.array, j + k, &v[k]);
        if (!all) continue;
        if (!add(cid, cid, v)) break;
        cid++;
      }
      i += 2;
    } else {
      i += 1;
    }
    // Both entries are released on each pass; the next pass fetches its own, even if it starts at
    // an entry already seen.
    PdfObjectFree(&first);
    PdfObjectFree(&second);
  }
}

void ReadWidths(PdfCidFont* f, const PdfDictionary* d) {
  PdfObject w;
  if (PdfObjectIs(PdfDictLookup(d, "W", &w), PdfObjectKind::Array) && PdfArrayLength(w.array) >= 2) {
    // The capacity lives only during this call, while the font keeps just the array and its count,
    // so nothing can append to the table later.
    int32_t capacity = 0;
    WalkMetrics<1>(w.array, [&](uint32_t first, uint32_t last, const double* v) {
      if (!Grow(&f->widthRanges, &capacity, f->widthCount + 1)) return false;
      f->widthRanges[f->widthCount++] = {first, last, v[0] * kMilli};
      return true;
    });
    // FindRange does a binary search on first, so the table must be in ascending order before any
    // lookup.
    std::sort(f->widthRanges, f->widthRanges + f->widthCount,
              [](const PdfCidWidth& x, const PdfCidWidth& y) { return int32_t(x.first) < int32_t(y.first); });
  }
  PdfObjectFree(&w);
}

void ReadVertical(PdfCidFont* f, const PdfDictionary* d) {
  PdfObject o;
  if (PdfObjectIs(PdfDictLookup(d, "DW2", &o), PdfObjectKind::Array) && PdfArrayLength(o.array) == 2) {
    double v;
    // DW2 holds the origin's y first and the vertical displacement second: [880 -1000] gives 0.88
    // and -1.0, the same as the built-in defaults.
    if (NumberAt(o.array, 0, &v)) f->defaultOriginY = v * kMilli;
    if (NumberAt(o.array, 1, &v)) f->defaultHeight = v * kMilli;
  }
  PdfObjectFree(&o);
  if (PdfObjectIs(PdfDictLookup(d, "W2", &o), PdfObjectKind::Array) && PdfArrayLength(o.array) >= 2) {
    int32_t capacity = 0;
    WalkMetrics<3>(o.array, [&](uint32_t first, uint32_t last, const double* v) {
      if (!Grow(&f->verticalRanges, &capacity, f->verticalCount + 1)) return false;
      // The three values arrive as displacement, origin x, origin y, which matches the field order
      // of PdfCidVerticalMetric.
      f->verticalRanges[f->verticalCount++] = {first, last, v[0] * kMilli, v[1] * kMilli, v[2] * kMilli};
      return true;
    });
    std::sort(f->verticalRanges, f->verticalRanges + f->verticalCount,
              [](const PdfCidVerticalMetric& x, const PdfCidVerticalMetric& y) {
                return int32_t(x.first) < int32_t(y.first);
              });
  }
  PdfObjectFree(&o);
}

void ReadCidToGid(PdfCidFont* f, const PdfDictionary* d) {
  PdfObject o;
  if (PdfObjectIs(PdfDictLookup(d, "CIDToGIDMap", &o), PdfObjectKind::Stream)) {
    PdfStream* s = o.stream;
    s->Reset();
    int32_t capacity = kFirstGidCapacity, count = 0;
    auto* gids = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(capacity)));
    // Entry i of the stream is the glyph for CID i, two bytes with the high one first: 0x01 0x2C
    // gives 300. A failed allocation skips the loop and leaves a null map with count 0.
    for (int32_t hi; gids && count < kMaxGids && (hi = s->ReadByte()) >= 0;) {
      int32_t lo = s->ReadByte();
      // A lone byte at the end makes no entry.
      if (lo < 0) break;
      if (count == capacity) {
        auto* grown = static_cast<uint16_t*>(MemRealloc(gids, sizeof(uint16_t) * size_t(capacity) * 2));
        // If growing fails, the entries read so far are kept and the map is just shorter.
        if (!grown) break;
        gids = grown;
        capacity *= 2;
      }
      gids[count++] = uint16_t(hi << 8 | lo);
    }
    s->Close();
    f->cidToGid = gids;
    f->cidToGidCount = count;
  }
  PdfObjectFree(&o);
}

// Last range whose first CID is at or below cid, when it covers cid.
template <class T>
const T* FindRange(const T* ranges, int32_t count, uint32_t cid) {
  if (count == 0 || cid < ranges[0].first) return nullptr;
  int32_t lo = 0, hi = count - 1;
  while (lo < hi) {
    // Rounding up matters: with lo 0 and hi 1, rounding down would give mid 0, and lo = mid would
    // then loop forever.
    int32_t mid = (lo + hi + 1) / 2;
    if (ranges[mid].first <= cid) lo = mid;
    else hi = mid - 1;
  }
  return cid <= ranges[lo].last ? &ranges[lo] : nullptr;
}

}  // namespace

// The two tables together cover every code from 3 to 225 once. Code 3 falls in the first span and
// gives 32; code 83 lies between spans and gives 125 from the second table.
uint32_t PdfWingdingsCodeMap(uint32_t c) {
  struct Span {
    uint32_t first, last;
    int32_t add;
  };
  static const Span kSpans[] = {{3, 55, 29},   {56, 59, 195},  {60, 82, 25},   {87, 94, 63},
                                {98, 119, 30}, {123, 128, 38}, {144, 152, 27}, {154, 224, 26}};
  for (const Span& s : kSpans)
    if (c >= s.first && c <= s.last) return uint32_t(int32_t(c) + s.add);
  struct Single {
    uint32_t code, value;
  };
  static const Single kSingles[] = {{83, 125},  {84, 126},  {85, 123},  {86, 124},  {95, 120},  {96, 121},
                                    {97, 122},  {120, 158}, {121, 159}, {122, 108}, {129, 109}, {130, 160},
                                    {131, 167}, {132, 110}, {133, 168}, {134, 111}, {135, 112}, {136, 114},
                                    {137, 113}, {138, 119}, {139, 117}, {140, 115}, {141, 116}, {142, 169},
                                    {143, 170}, {153, 118}, {225, 255}};
  for (const Single& s : kSingles)
    if (c == s.code) return s.value;
  // Reached for codes 0 to 2 and those above 225.
  return 127;
}

// Returns 1 on success and failure alike; ok is what tells them apart. Early exits free the local
// objects but leave maps already stored on the font for Destroy.
int32_t PdfCidFont::InitCidFont(PdfXrefTable* xref, const char* t, int32_t number, int32_t generation,
                                PdfString* base, const PdfDictionary* dict) {
  SetBase(t, number, generation, base);
  deviceText = 0;
  ascent = 0.95;
  descent = -0.35;
  PdfObject fonts, desc, o;
  // desc is freed below even when DescendantFonts is no array and the second lookup never runs, so
  // it needs a valid value first.
  PdfObjectInitNull(&desc);
  bool good = PdfObjectIs(PdfDictLookup(dict, "DescendantFonts", &fonts), PdfObjectKind::Array) &&
              PdfObjectIs(PdfArrayGet(fonts.array, 0, &desc), PdfObjectKind::Dictionary);
  PdfObjectFree(&fonts);
  if (good) {
    PdfDictLookup(desc.dict, "Subtype", &o);
    if (PdfObjectIsName(&o, "CIDFontType0")) type = kPdfFontCidType0;
    else if (PdfObjectIsName(&o, "CIDFontType2")) type = kPdfFontCidType2;
    else good = false;
    PdfObjectFree(&o);
  }
  if (!good) {
    PdfObjectFree(&desc);
    return 1;
  }
  const PdfDictionary* d = desc.dict;
  PdfFontReadDescriptor(this, xref, d);

  // The collection: Registry-Ordering.
  PdfString* collection = nullptr;
  if (PdfObjectIs(PdfDictLookup(d, "CIDSystemInfo", &o), PdfObjectKind::Dictionary)) {
    PdfObject reg, ord;
    if (PdfObjectIs(PdfDictLookup(o.dict, "Registry", &reg), PdfObjectKind::String) &&
        PdfObjectIs(PdfDictLookup(o.dict, "Ordering", &ord), PdfObjectKind::String)) {
      // Builds names such as "Adobe-Korea1"; the comparisons and configuration lookups below
      // depend on this exact form.
      collection = PdfStringDuplicate(reg.string);
      PdfStringAppendChar(collection, '-');
      PdfStringAppend(collection, ord.string);
    }
    PdfObjectFree(&reg);
    PdfObjectFree(&ord);
  }
  PdfObjectFree(&o);
  if (!collection) {
    PdfObjectFree(&desc);
    return 1;
  }
  const char* coll = collection->buffer;

  // ToUnicode is read from the composite font's own dictionary, not from the descendant's.
  toUnicode = PdfFontReadToUnicode(dict, kUnicodeBits16);
  bool listed = false;
  for (const char* c : kCollectionsWithoutMember) listed |= Is(c, coll);
  if (!toUnicode && !listed) {
    toUnicode = g_PdfConfig ? PdfConfigGetCidToUnicode(g_PdfConfig, coll) : nullptr;
    if (!toUnicode) {
      PdfStringFree(collection);
      PdfObjectFree(&desc);
      return 1;
    }
  }

  PdfObject enc;
  // The encoding has to be a CMap name; an embedded CMap stream ends the load here.
  if (!PdfObjectIs(PdfDictLookup(dict, "Encoding", &enc), PdfObjectKind::Name)) {
    PdfObjectFree(&enc);
    PdfStringFree(collection);
    PdfObjectFree(&desc);
    return 1;
  }
  // cMapName points into enc and coll into collection, so both must stay alive until the CMap has
  // been fetched.
  const char* cMapName = enc.name;
  PdfString* member = nullptr;
  const char* keyCollection = coll;
  if (toUnicode) {
    keyCollection = cMapName;
  } else if (Is(cMapName, "Identity-H") || Is(cMapName, "Identity-V")) {
    const char* suffix = "-";
    // For example, Adobe-Japan1 with Identity-H looks for the member "Adobe-Japan1-90ms-RKSJ".
    if (Is(coll, "Adobe-Korea1")) suffix = "-KSCms-UHC";
    else if (Is(coll, "Adobe-GB1")) suffix = "-GBK-EUC";
    else if (Is(coll, "Adobe-Japan1")) suffix = "-90ms-RKSJ";
    if (Is(coll, "Adobe-Identity")) {
      keyCollection = cMapName;
    } else {
      member = PdfStringDuplicate(collection);
      PdfStringAppendCString(member, suffix);
    }
  } else {
    member = PdfStringDuplicate(collection);
    PdfStringAppendCString(member, Is(cMapName, "KSCms-UHC") ? "-KSCpc-EUC" : "-KSCms-UHC");
  }
  if (member && g_PdfConfig) {
    uint32_t size = 0;
    // A member that is not found is no failure: multicode stays null and GetNextChar reports the
    // CID itself as text.
    if (uint8_t* text = PdfConfigFindCidToMulticodeFile(g_PdfConfig, member->buffer, &size)) {
      multicode = PdfCharCodeToUnicodeParseMember(text, size, kUnicodeBits16, nullptr);
      MemFree(text);
    }
  }
  PdfStringFree(member);
  cMap = g_PdfConfig ? PdfConfigGetCMap(g_PdfConfig, keyCollection, cMapName) : nullptr;
  PdfObjectFree(&enc);
  PdfStringFree(collection);
  if (!cMap) {
    PdfObjectFree(&desc);
    return 1;
  }

  if (type == kPdfFontCidType2) ReadCidToGid(this, d);
  // A DW that is missing or not an integer leaves the default of 1.0.
  if (PdfObjectIs(PdfDictLookup(d, "DW", &o), PdfObjectKind::Integer)) defaultWidth = o.integer * kMilli;
  PdfObjectFree(&o);
  ReadWidths(this, d);
  ReadVertical(this, d);
  PdfObjectFree(&desc);
  ok = 1;
  return 1;
}

// The counts are not reset. With cMap null, GetNextChar returns before it would use them with the
// freed tables.
void PdfCidFont::Destroy(int32_t f) {
  PdfCMapRelease(cMap);
  PdfCharCodeToUnicodeRelease(toUnicode);
  PdfCharCodeToUnicodeRelease(multicode);
  cMap = nullptr;
  toUnicode = multicode = nullptr;
  MemFree(widthRanges);
  MemFree(verticalRanges);
  MemFree(cidToGid);
  widthRanges = nullptr;
  verticalRanges = nullptr;
  cidToGid = nullptr;
  PdfFont::Destroy(f);
}

int32_t PdfCidFont::GetWMode() { return cMap ? cMap->writingMode : 0; }

// Returns how many bytes were consumed, so the caller can step through the string. Without a CMap
// it steps one byte and reports no text and no advance.
int32_t PdfCidFont::GetNextChar(const uint8_t* bytes, int32_t length, uint32_t* code, uint32_t* u, int32_t size,
                                int32_t* count, double* dx, double* dy, double* ox, double* oy) {
  if (!cMap) {
    *code = 0;
    *count = 0;
    *dx = *dy = *ox = *oy = 0;
    return 1;
  }
  int32_t used = 1;
  uint32_t cid = PdfCMapGetCid(cMap, bytes, length, &used);
  *code = cid;
  int32_t n = 0;
  const char* name = baseName ? baseName->buffer : nullptr;
  bool symbol = false;
  if (name && cid <= kMaxSymbolCid && size > 0) {
    // The numbered names must be tested first, because "Wingdings" is also found inside
    // "Wingdings2". Searching within the name still matches when a subset prefix stands before it.
    if (std::strstr(name, "Wingdings2") || std::strstr(name, "Wingdings3") || std::strstr(name, "Webdings")) {
      // The result jumps over 127, which is kept for CID 0: 97 gives 126 and 98 gives 128.
      u[0] = cid == 0 ? 127 : cid <= 97 ? cid + 29 : cid + 30;
      n = 1;
      symbol = true;
    } else if (std::strstr(name, "Wingdings")) {
      u[0] = PdfWingdingsCodeMap(cid);
      n = 1;
      symbol = true;
    }
  }
  if (!symbol) {
    // The font's Unicode map wins over multicode; the bare CID is used when neither exists.
    if (toUnicode) {
      n = PdfCharCodeToUnicodeMap(toUnicode, cid, u, size);
    } else if (multicode) {
      n = PdfCharCodeToUnicodeMap(multicode, cid, u, size);
      // Only the first unit is converted. For a collection other than Korean it becomes 0, while
      // the count stays as mapped.
      if (n > 0 && u[0] > kPlainUnitLimit) {
        const char* c = cMap->collection->buffer;
        if (std::strstr(c, "Korea")) u[0] = uint32_t(KoreanCodeToUnicode(u[0]) & 0xFFFF);
        else u[0] = 0;
      }
    } else if (size > 0) {
      u[0] = cid;
      n = 1;
    }
  }
  *count = n;
  if (cMap->writingMode == 0) {
    const PdfCidWidth* w = FindRange(widthRanges, widthCount, cid);
    *dx = w ? w->width : defaultWidth;
    *dy = *ox = *oy = 0;
  } else {
    *dx = 0;
    *dy = defaultHeight;
    *ox = defaultWidth * 0.5;
    *oy = defaultOriginY;
    // The defaults set above hold unless a W2 range covers the CID. The default origin x is half
    // of DW, not half of the CID's own W width.
    if (const PdfCidVerticalMetric* v = FindRange(verticalRanges, verticalCount, cid)) {
      *dy = v->height;
      *ox = v->originX;
      *oy = v->originY;
    }
  }
  return used;
}
