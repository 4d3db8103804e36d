#include "pdf/core/pdf_xref.h"

#include <cstring>

#include "pdf/core/pdf_lexer.h"
#include "pdf/core/pdf_names.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/core/pdf_security.h"
#include "pdf/core/pdf_stream.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kTailSize = 1024;
constexpr int32_t kStartXrefLength = 9;
constexpr int32_t kMaxOffsetDigits = 10;
constexpr int32_t kSectionProbe = 35;
constexpr int32_t kEntryLineSize = 20;
constexpr int32_t kHeaderDigits = 20;
constexpr int32_t kTableGrowth = 256;
constexpr int32_t kStreamEndGrowth = 64;
constexpr int32_t kLineBufferSize = 1024;
constexpr int32_t kTrailerKeywordLength = 7;
constexpr int32_t kFreeHeadGeneration = 65535;
// The largest object count a table is grown to; numbers beyond it are
// refused instead of sizing the table from a number in the file.
constexpr int64_t kMaxObjects = 8388608;
// Sections of one "Prev" chain; a longer chain is taken as a loop.
constexpr int32_t kMaxSections = 4096;
constexpr int32_t kProgressIntervalStart = 3;
constexpr int32_t kProgressIntervalMax = 100;

bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool IsSpace(int32_t c) { return c == ' ' || (c >= 9 && c <= 13); }

void Yield() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

PdfStoredStream* Stored(PdfXrefTable* t) { return t->base->StoredSource(); }

// Reads a parser's first object from an unlimited sub-stream at position.
PdfParser* ParserAt(PdfXrefTable* t, uint32_t position, PdfXrefTable* bindTo) {
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfStoredStream* sub = Stored(t)->OpenRange(position, false, 0, &none);
  if (!sub) return nullptr;
  return PdfParserNewOver(bindTo, sub);
}

bool SetSize(PdfXrefTable* t, int64_t size) {
  if (size <= t->size) return true;
  if (size > kMaxObjects) return false;
  PdfXrefEntry* grown =
      static_cast<PdfXrefEntry*>(MemRealloc(t->entries, size_t(size) * sizeof(PdfXrefEntry)));
  if (!grown) return false;
  for (int64_t i = t->size; i < size; i++) grown[i] = {kPdfXrefEntryUnset, 0, 0};
  t->entries = grown;
  t->size = int32_t(size);
  return true;
}

void FreeEntries(PdfXrefTable* t) {
  MemFree(t->entries);
  t->entries = nullptr;
  t->size = 0;
}

int32_t SkipSpaces(PdfStream* s) {
  while (IsSpace(s->PeekByte())) s->ReadByte();
  return s->PeekByte();
}

// Up to maxDigits digits; the byte that ends the run is consumed with it.
// -1 when there is no digit.
int64_t ReadNumber(PdfStream* s, int32_t maxDigits) {
  int64_t value = 0;
  int32_t digits = 0;
  int32_t c;
  while (IsDigit(c = s->ReadByte()) && digits < maxDigits) {
    if (value < kMaxObjects * 1000) value = value * 10 + (c - '0');
    digits++;
  }
  return digits ? value : -1;
}

int64_t LeadingDigits(const char* bytes, int32_t n) {
  int64_t value = 0;
  for (int32_t i = 0; i < n && IsDigit(bytes[i]); i++) value = value * 10 + (bytes[i] - '0');
  return value;
}

bool ReadBytes(PdfStream* s, char* out, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    int32_t c = s->ReadByte();
    if (c < 0) return false;
    out[i] = char(c);
  }
  return true;
}

// The offset of the newest section, or 0.
int32_t ReadTable(PdfXrefTable* t) {
  PdfStream* s = t->base;
  s->Seek(kTailSize, -1);
  char tail[kTailSize];
  int32_t n = 0;
  for (int32_t c; n < kTailSize && (c = s->ReadByte()) >= 0;) tail[n++] = char(c);
  int32_t at = -1;
  for (int32_t i = n - kStartXrefLength; i >= 0; i--)
    if (std::memcmp(tail + i, PdfKeyword::StartXref, kStartXrefLength) == 0) {
      at = i;
      break;
    }
  if (at < 0) return 0;
  int32_t i = at + kStartXrefLength;
  while (i < n && IsSpace(tail[i])) i++;
  int64_t offset = 0;
  for (int32_t d = 0; d < kMaxOffsetDigits && i < n && IsDigit(tail[i]); d++, i++)
    offset = offset * 10 + (tail[i] - '0');
  if (offset > INT32_MAX) return 0;
  t->lastSectionOffset = int32_t(offset);

  uint64_t sectionAt = uint64_t(t->start) + uint64_t(offset);
  if (sectionAt > INT32_MAX) return 0;
  s->Seek(int32_t(sectionAt), 0);
  char keyword[4];
  if (!ReadBytes(s, keyword, 4) || std::memcmp(keyword, PdfKeyword::Xref, 4) != 0) return 0;

  // Step over the subsections to the trailer without reading the entries.
  int64_t position = int64_t(sectionAt) + 4;
  for (;;) {
    if (position > INT32_MAX) return 0;
    s->Seek(int32_t(position), 0);
    char probe[kSectionProbe + 1];
    int32_t got = 0;
    for (int32_t c; got < kSectionProbe && (c = s->ReadByte()) >= 0;) probe[got++] = char(c);
    probe[got] = 0;
    if (got == 0) return 0;
    if (got >= kTrailerKeywordLength &&
        std::memcmp(probe, PdfKeyword::Trailer, kTrailerKeywordLength) == 0)
      break;
    int32_t k = 0;
    while (k < got && IsSpace(probe[k])) k++;
    while (k < got && IsDigit(probe[k])) k++;
    while (k < got && IsSpace(probe[k])) k++;
    int32_t countStart = k;
    while (k < got && IsDigit(probe[k])) k++;
    int64_t count = LeadingDigits(probe + countStart, k - countStart);
    while (k < got && IsSpace(probe[k])) k++;
    if (k == 0) return 0;
    if (count > kMaxObjects) return 0;
    position += k + kEntryLineSize * count;
  }

  PdfParser* parser = ParserAt(t, uint32_t(position + kTrailerKeywordLength), nullptr);
  if (!parser) return 0;
  PdfObject trailer;
  PdfParserGetObject(parser, &trailer);
  PdfParserDelete(parser);
  PdfObjectFree(&t->trailer);
  t->trailer = trailer;
  if (trailer.kind != PdfObjectKind::Dictionary) return 0;
  PdfObject size, root;
  PdfDictLookupNF(trailer.dict, PdfName::Size, &size);
  PdfDictLookupNF(trailer.dict, PdfName::Root, &root);
  bool good = size.kind == PdfObjectKind::Integer && root.kind == PdfObjectKind::Reference;
  if (good) t->root = root.ref;
  t->trailerSize = good ? size.integer : 0;
  PdfObjectFree(&size);
  PdfObjectFree(&root);
  return good ? int32_t(offset) : 0;
}

// 1: go on with *offset; 0: finished (ok 1) or failed (ok 0).
int ReadSection(PdfXrefTable* t, int32_t* offset) {
  Yield();
  PdfStream* s = t->base;
  uint64_t at = uint64_t(t->start) + uint64_t(*offset);
  if (*offset < 0 || at > INT32_MAX) {
    t->ok = 0;
    return 0;
  }
  s->Seek(int32_t(at), 0);
  SkipSpaces(s);
  char keyword[4];
  if (!ReadBytes(s, keyword, 4) || std::memcmp(keyword, PdfKeyword::Xref, 4) != 0) {
    t->ok = 0;
    return 0;
  }
  for (;;) {
    if (SkipSpaces(s) == 't') {
      PdfParser* parser = ParserAt(t, uint32_t(s->Tell()), nullptr);
      if (!parser) {
        t->ok = 0;
        return 0;
      }
      PdfObject keywordObj, dict;
      PdfParserGetObject(parser, &keywordObj);
      PdfParserGetObject(parser, &dict);
      PdfParserDelete(parser);
      int result = 0;
      if (!PdfObjectIsCommand(&keywordObj, PdfKeyword::Trailer) ||
          dict.kind != PdfObjectKind::Dictionary) {
        t->ok = 0;
      } else {
        PdfObject prev;
        PdfDictLookupNF(dict.dict, PdfName::Prev, &prev);
        if (prev.kind == PdfObjectKind::Integer) {
          *offset = prev.integer;
          result = 1;
        } else if (prev.kind == PdfObjectKind::Reference) {
          // A reference is no offset: the chain cannot be trusted, so the
          // table is rebuilt by scanning instead of reading from a number
          // that only happens to be there.
          t->ok = 0;
        }
        PdfObjectFree(&prev);
      }
      PdfObjectFree(&keywordObj);
      PdfObjectFree(&dict);
      return result;
    }
    int64_t first = ReadNumber(s, kHeaderDigits);
    SkipSpaces(s);
    int64_t count = ReadNumber(s, kHeaderDigits);
    SkipSpaces(s);
    if (first < 0 || count < 0 || first + count > kMaxObjects) {
      t->ok = 0;
      return 0;
    }
    if (first + count > t->size) {
      int64_t size = t->size;
      while (size < first + count) size += kTableGrowth;
      if (!SetSize(t, size < kMaxObjects ? size : kMaxObjects)) {
        t->ok = 0;
        return 0;
      }
    }
    int64_t number = first;
    for (int64_t i = 0; i < count; i++, number++) {
      char line[kEntryLineSize];
      if (!ReadBytes(s, line, kEntryLineSize)) {
        t->ok = 0;
        return 0;
      }
      if (i == 0 && first == 1 && LeadingDigits(line, kMaxOffsetDigits) == 0 &&
          LeadingDigits(line + 11, 5) == kFreeHeadGeneration && line[17] == 'f') {
        // A free-list head numbered 1 by its writer: the subsection starts at 0.
        if (t->entries[0].offset == kPdfXrefEntryUnset)
          t->entries[0] = {0, kFreeHeadGeneration, 0};
        t->entries[1] = {kPdfXrefEntryUnset, 0, 0};
        number = 0;
        continue;
      }
      PdfXrefEntry* e = &t->entries[number];
      if (e->offset != kPdfXrefEntryUnset) continue;
      int64_t entryOffset = LeadingDigits(line, kMaxOffsetDigits);
      int32_t kind;
      if (line[17] == 'n') {
        kind = 1;
      } else if (line[17] == 'f') {
        kind = 0;
      } else {
        t->ok = 0;
        return 0;
      }
      if (entryOffset > INT32_MAX) {
        t->ok = 0;
        return 0;
      }
      e->offset = int32_t(entryOffset);
      e->generation = int32_t(LeadingDigits(line + 11, 5));
      e->kind = kind;
    }
  }
}

bool AddStreamEnd(PdfXrefTable* t, uint32_t position) {
  if (t->streamEndCount == t->streamEndCapacity) {
    int32_t capacity = t->streamEndCapacity + kStreamEndGrowth;
    uint32_t* grown =
        static_cast<uint32_t*>(MemRealloc(t->streamEnds, size_t(capacity) * sizeof(uint32_t)));
    if (!grown) return false;
    t->streamEnds = grown;
    t->streamEndCapacity = capacity;
  }
  t->streamEnds[t->streamEndCount++] = position;
  return true;
}

// "n g obj" at the start of line; false when it is not one.
bool ParseObjectLine(const char* line, int64_t* number, int32_t* generation) {
  int32_t i = 0;
  int64_t n = 0, g = 0;
  if (!IsDigit(line[i])) return false;
  for (; IsDigit(line[i]); i++)
    if (n <= kMaxObjects) n = n * 10 + (line[i] - '0');
  if (!IsSpace(line[i])) return false;
  while (IsSpace(line[i])) i++;
  if (!IsDigit(line[i])) return false;
  for (; IsDigit(line[i]); i++)
    if (g <= INT32_MAX) g = g * 10 + (line[i] - '0');
  if (!IsSpace(line[i])) return false;
  while (IsSpace(line[i])) i++;
  if (std::strncmp(line + i, PdfKeyword::Obj, 3) != 0) return false;
  if (n >= kMaxObjects || g > INT32_MAX) return false;
  *number = n;
  *generation = int32_t(g);
  return true;
}

int Reconstruct(PdfXrefTable* t) {
  PdfStream* s = t->base;
  t->streamEndCount = 0;
  bool rooted = false;
  s->Reset();
  char* line = static_cast<char*>(MemNew(kLineBufferSize));
  int32_t interval = kProgressIntervalStart;
  for (int32_t lineNumber = 1;; lineNumber++) {
    SchedulerYield(&g_Scheduler);
    if (lineNumber % interval == 0) {
      LoadProgressStep();
      interval = interval * 2 < kProgressIntervalMax ? interval * 2 : kProgressIntervalMax;
    }
    uint32_t position = uint32_t(s->Tell());
    if (!s->ReadLine(line, kLineBufferSize)) break;
    if (std::strncmp(line, PdfKeyword::Trailer, kTrailerKeywordLength) == 0) {
      PdfParser* parser = ParserAt(t, position + kTrailerKeywordLength, nullptr);
      if (!parser) continue;
      PdfObject trailer;
      PdfParserGetObject(parser, &trailer);
      PdfParserDelete(parser);
      PdfObjectFree(&t->trailer);
      t->trailer = trailer;
      if (trailer.kind == PdfObjectKind::Dictionary) {
        PdfObject root;
        PdfDictLookupNF(trailer.dict, PdfName::Root, &root);
        if (root.kind == PdfObjectKind::Reference) {
          t->root = root.ref;
          rooted = true;
        }
        PdfObjectFree(&root);
      }
    } else if (IsDigit(line[0])) {
      int64_t number;
      int32_t generation;
      if (!ParseObjectLine(line, &number, &generation)) continue;
      // A table the heap cannot grow to that number skips the object rather
      // than ending the engine's work over one line of a damaged file.
      if (number >= t->size) {
        int64_t size = (number / kTableGrowth + 1) * kTableGrowth;
        if (!SetSize(t, size < kMaxObjects ? size : kMaxObjects)) continue;
      }
      PdfXrefEntry* e = &t->entries[number];
      if (e->kind == 0 || generation >= e->generation)
        *e = {int32_t(position - t->start), generation, 1};
    } else if (std::strncmp(line, PdfKeyword::EndStream, 9) == 0) {
      AddStreamEnd(t, position);  // without room the end is not recorded
    }
  }
  MemFree(line);
  s->Close();
  return rooted ? 1 : 0;
}

bool OffsetSeen(const int32_t* seen, int32_t n, int32_t offset) {
  for (int32_t i = 0; i < n; i++)
    if (seen[i] == offset) return true;
  return false;
}

// The end of the base stream, for bounding the first allocation.
int64_t BaseLength(PdfStream* s) {
  s->Seek(0, -1);
  return s->Tell();
}

}  // namespace

void PdfXrefTableInit(PdfXrefTable* t, PdfStream* base, const PdfString* ownerPassword,
                      const PdfString* userPassword) {
  std::memset(static_cast<void*>(t), 0, sizeof *t);
  t->base = base;
  PdfObjectInitNone(&t->trailer);
  t->ok = 1;
  t->root = {-1, -1};
  t->start = Stored(t)->StartOffset();

  int32_t offset = ReadTable(t);
  bool reconstruct = offset == 0;
  if (!reconstruct) {
    // Size comes from the file: a table is never made larger than the
    // entries the file could hold; sections grow it when they need more.
    int64_t size = t->trailerSize < 0 ? 0 : t->trailerSize;
    int64_t bound = BaseLength(base) / kEntryLineSize + kTableGrowth;
    if (size > bound) size = bound;
    if (size > 0 && !SetSize(t, size)) {
      t->ok = 0;
      t->error = kPdfErrorOpen;
      return;
    }
    // Without room for the offsets seen, the section count alone ends a loop.
    int32_t* seen = static_cast<int32_t*>(MemNew(kMaxSections * sizeof(int32_t)));
    int32_t seenCount = 1;
    if (seen) seen[0] = offset;
    while (ReadSection(t, &offset)) {
      if (seenCount == kMaxSections || (seen && OffsetSeen(seen, seenCount, offset))) break;
      if (seen) seen[seenCount] = offset;
      seenCount++;
    }
    MemFree(seen);
    if (!t->ok) {
      FreeEntries(t);
      t->ok = 1;
      reconstruct = true;
    }
  }
  if (reconstruct && !Reconstruct(t)) {
    t->ok = 0;
    t->error = kPdfErrorDamaged;
    return;
  }
  if (t->trailer.kind == PdfObjectKind::Dictionary) t->trailer.dict->table = t;
  if (PdfXrefCheckEncryption(t, ownerPassword, userPassword)) {
    t->ok = 0;
    if (t->error != kPdfErrorPassword) t->error = kPdfErrorEncrypted;
  }
}

namespace {

void ReleaseKept(void** kept, void (**release)(void*)) {
  if (*release) (*release)(*kept);
  *kept = nullptr;
  *release = nullptr;
}

}  // namespace

void PdfXrefTableDestroy(PdfXrefTable* t) {
  ReleaseKept(&t->kept, &t->releaseKept);
  ReleaseKept(&t->keptEncodings, &t->releaseKeptEncodings);
  ReleaseKept(&t->keptFonts, &t->releaseKeptFonts);
  FreeEntries(t);
  MemFree(t->streamEnds);
  t->streamEnds = nullptr;
  t->streamEndCount = t->streamEndCapacity = 0;
  PdfObjectFree(&t->trailer);
  std::memset(t->fileKey, 0, sizeof t->fileKey);
}

PdfObject* PdfXrefFetch(PdfXrefTable* t, int32_t number, int32_t generation, PdfObject* out) {
  PdfObjectInitNull(out);
  if (number < 0 || number >= t->size) return out;
  const PdfXrefEntry& e = t->entries[number];
  if (e.offset == kPdfXrefEntryUnset || e.generation != generation) return out;
  if (t->fetchDepth >= kPdfMaxFetchDepth) return out;
  for (int32_t i = 0; i < t->fetchDepth; i++)
    if (t->fetching[i] == number) return out;
  uint64_t at = uint64_t(t->start) + uint64_t(uint32_t(e.offset));
  if (at > INT32_MAX) return out;
  t->fetching[t->fetchDepth++] = number;
  PdfParser* parser = ParserAt(t, uint32_t(at), t);
  if (parser) {
    PdfObject n, g, keyword;
    PdfParserGetObject(parser, &n);
    PdfParserGetObject(parser, &g);
    PdfParserGetObject(parser, &keyword);
    if (n.kind == PdfObjectKind::Integer && n.integer == number &&
        g.kind == PdfObjectKind::Integer && g.integer == generation &&
        PdfObjectIsCommand(&keyword, PdfKeyword::Obj)) {
      if (t->encrypted)
        PdfParserGetObject(parser, out, t->fileKey, t->keyLength, number, generation);
      else
        PdfParserGetObject(parser, out);
    }
    PdfObjectFree(&n);
    PdfObjectFree(&g);
    PdfObjectFree(&keyword);
    PdfParserDelete(parser);
  }
  t->fetchDepth--;
  return out;
}

int PdfXrefGetStreamEnd(const PdfXrefTable* t, uint32_t dataStart, uint32_t* end) {
  int32_t lo = 0, hi = t->streamEndCount;
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (t->streamEnds[mid] < dataStart)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo >= t->streamEndCount) return 0;
  *end = t->streamEnds[lo];
  return 1;
}
