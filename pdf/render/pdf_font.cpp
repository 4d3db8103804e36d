/*
 * Builds the fonts named in a page's resource dictionary and reads what font types have in common:
 * descriptor, embedded font program and ToUnicode map. PdfFontDictInit first asks for a copy of a
 * font kept from earlier, and otherwise has PdfFontMake choose a simple or composite font by its
 * "Subtype". PdfFontReadDescriptor has to run before PdfFontReadEmbeddedFile, since it records
 * which object holds the program and may refine the font's type. The program read last stays in a
 * cache of one entry, shared by reference counts and dropped when a font dictionary is destroyed.
 */
#include "pdf/render/pdf_font.h"

#include <cstring>

#include "pdf/core/pdf_stream.h"
#include "pdf/core/pdf_to_unicode.h"
#include "pdf/core/pdf_xref.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_cid_font.h"
#include "pdf/render/pdf_kept_simple_fonts.h"
#include "pdf/render/pdf_simple_font.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr double kMilli = 0.001;
constexpr double kMostStemV = 1000;
constexpr double kMostItalicAngle = 90;
constexpr int32_t kFirstFileBlock = 51200;
// An embedded font program beyond this is refused rather than read: a
// decoding bomb must not grow the block without bound.
constexpr int32_t kMaxFontFileBytes = 32 << 20;
constexpr int32_t kMaxToUnicodeBytes = 8 << 20;
constexpr int32_t kToUnicodeYieldEvery = 1000;
constexpr int32_t kFirstToUnicodeBlock = 4096;

// The cache owns one reference of its own to data, besides those of the callers. An entry is
// matched by stream position, object number and generation together.
struct FontFileCache {
  PdfFontFileData* data;
  int32_t key;
  int32_t number;
  int32_t generation;
};
FontFileCache g_FontFileCache = {nullptr, -1, -1, -1};

// Gives up only the cache's reference: bytes that a caller still holds stay alive until that
// caller releases them.
void ForgetCache() {
  PdfFontFileDataRelease(g_FontFileCache.data);
  g_FontFileCache = {nullptr, -1, -1, -1};
}

// Appends every byte of the stream to a heap block that doubles when
// full; null when empty, too large or refused.
uint8_t* ReadWhole(PdfStream* s, int32_t first, int32_t limit, int32_t* length, bool yield) {
  int32_t capacity = first, n = 0;
  // One byte more than the capacity is allocated here and at each growth, so the closing zero
  // always has room even when the block is exactly full.
  auto* block = static_cast<uint8_t*>(MemAlloc(size_t(capacity) + 1));
  if (!block) return nullptr;
  for (int32_t c; (c = s->ReadByte()) >= 0;) {
    if (n == capacity) {
      // Reached only when a further byte has arrived, so a stream of exactly limit bytes is
      // accepted and one of limit + 1 is refused.
      if (capacity >= limit) {
        MemFree(block);
        return nullptr;
      }
      // Comparing with half the limit keeps the doubling from passing it. A font file block goes
      // from 51200 by doublings to 26214400 and then straight to 33554432.
      capacity = capacity > limit / 2 ? limit : capacity * 2;
      auto* grown = static_cast<uint8_t*>(MemRealloc(block, size_t(capacity) + 1));
      if (!grown) {
        MemFree(block);
        return nullptr;
      }
      block = grown;
    }
    block[n++] = uint8_t(c);
    // Only the ToUnicode reader asks for this; it lets other work run after each 1000 bytes.
    if (yield && n % kToUnicodeYieldEvery == 0) {
      LoadProgressStep();
      SchedulerYield(&g_Scheduler);
    }
  }
  if (n == 0) {
    MemFree(block);
    return nullptr;
  }
  block[n] = 0;
  *length = n;
  return block;
}

bool NameIs(const PdfObject* o, const char* text) { return PdfObjectIsName(o, text); }

// The stream dictionary's "Subtype" of a referenced font file decides
// whether it fits the font's type.
bool TakeFontFile3(PdfFont* f, PdfXrefTable* xref, const PdfObject* ref) {
  PdfObject stream;
  PdfObjectFetch(ref, xref, &stream);
  bool taken = false;
  if (PdfDictionary* d = PdfObjectStreamDict(&stream)) {
    PdfObject sub;
    PdfDictLookup(d, "Subtype", &sub);
    if (NameIs(&sub, "Type1")) {
      taken = f->type == kPdfFontType1;
    } else if (NameIs(&sub, "Type1C")) {
      // The type is changed on the font itself and stays changed, so code that runs after the
      // descriptor sees the compact format. A font of any other type keeps its type and the file
      // is not taken.
      if (f->type == kPdfFontType1) f->type = kPdfFontType1C;
      taken = f->type == kPdfFontType1C;
    } else if (NameIs(&sub, "TrueType")) {
      taken = f->type == kPdfFontTrueType;
    } else if (NameIs(&sub, "CIDFontType0C")) {
      if (f->type == kPdfFontCidType0) f->type = kPdfFontCidType0C;
      taken = f->type == kPdfFontCidType0C;
    }
    PdfObjectFree(&sub);
  }
  PdfObjectFree(&stream);
  return taken;
}

}  // namespace

// Copies the tag but takes ownership of base. The old tag is freed before the new one is made, so
// t must not point into it.
void PdfFont::SetBase(const char* t, int32_t number, int32_t generation, PdfString* base) {
  PdfStringFree(tag);
  tag = PdfStringNewCString(t);
  refNumber = number;
  refGeneration = generation;
  // Passing the name the font already has is allowed; without this test it would be freed and then
  // kept as a dangling pointer.
  if (base != baseName) PdfStringFree(baseName);
  baseName = base;
}

void PdfFont::Destroy(int32_t f) {
  for (PdfString* s : {tag, baseName, embeddedName, externalFile}) PdfStringFree(s);
  tag = baseName = embeddedName = externalFile = nullptr;
  // Bit 0 of f says that the object itself came from the heap and goes too. Nothing may touch the
  // font after Destroy(1).
  if (f & 1) MemFree(this);
}

// Returns a new font, or null if there was no memory for it. A font that is returned may still
// have failed to set itself up, so the caller has to check its ok field, as PdfFontDictInit does.
PdfFont* PdfFontMake(PdfXrefTable* xref, const char* tag, int32_t number, int32_t generation,
                     const PdfDictionary* dict) {
  PdfObject o;
  PdfString* base = nullptr;
  if (PdfObjectIs(PdfDictLookup(dict, "BaseFont", &o), PdfObjectKind::Name)) base = PdfStringNewCString(o.name);
  PdfObjectFree(&o);
  PdfFontType type = kPdfFontOther;
  bool composite = false;
  PdfDictLookup(dict, "Subtype", &o);
  // Multiple master fonts are handled as Type1. A missing or unknown "Subtype" leaves
  // kPdfFontOther, which still makes a simple font.
  if (NameIs(&o, "Type1") || NameIs(&o, "MMType1")) type = kPdfFontType1;
  else if (NameIs(&o, "Type1C")) type = kPdfFontType1C;
  else if (NameIs(&o, "Type3")) type = kPdfFontType3;
  else if (NameIs(&o, "TrueType")) type = kPdfFontTrueType;
  else if (NameIs(&o, "Type0")) composite = true;
  PdfObjectFree(&o);
  PdfFont* font = nullptr;
  if (composite) {
    font = PdfNew<PdfCidFont>();
    if (font) font->InitCidFont(xref, tag, number, generation, base, dict);
  } else {
    font = PdfNew<PdfSimpleFont>();
    if (font) font->InitSimpleFont(xref, tag, number, generation, base, type, dict);
  }
  // The base name passes to the font with the Init call, so it is freed here only when there is no
  // font to take it.
  if (!font) PdfStringFree(base);
  return font;
}

// Fills one slot for each dictionary entry, in the same order. A slot stays null when its entry is
// no dictionary or its font could not be made, so one bad font does not cost the page the others.
int PdfFontDictInit(PdfFontDict* fd, PdfXrefTable* xref, const PdfDictionary* res) {
  int32_t n = res ? PdfDictLength(res) : 0;
  fd->count = n;
  fd->fonts = n > 0 ? static_cast<PdfFont**>(MemAlloc(sizeof(PdfFont*) * size_t(n))) : nullptr;
  if (n > 0 && !fd->fonts) {
    // With no memory for the table the dictionary is left empty but valid, and the result is 1 in
    // this case too.
    fd->count = 0;
    return 1;
  }
  for (int32_t i = 0; i < n; i++) {
    fd->fonts[i] = nullptr;
    PdfObject raw, value;
    // The entry is read without following its reference, because the object number and generation
    // are needed to look for a kept copy and to identify the font.
    PdfDictGetValNF(res, i, &raw);
    // A font dictionary an earlier page made is copied, not made again.
    if (PdfObjectIs(&raw, PdfObjectKind::Reference)) {
      fd->fonts[i] = PdfKeptSimpleFontCopy(xref, PdfDictGetKey(res, i), raw.ref.number, raw.ref.generation);
      if (fd->fonts[i]) {
        PdfObjectFree(&raw);
        continue;
      }
    }
    PdfObjectFetch(&raw, xref, &value);
    if (PdfObjectIs(&value, PdfObjectKind::Dictionary)) {
      // A font written directly in the dictionary has no object number, so its index stands in for
      // one. The special generation marks it as inline, and the index keeps two inline fonts of
      // one dictionary apart.
      int32_t number = i, generation = kPdfInlineFontGeneration;
      if (PdfObjectIs(&raw, PdfObjectKind::Reference)) {
        number = raw.ref.number;
        generation = raw.ref.generation;
      }
      PdfFont* f = PdfFontMake(xref, PdfDictGetKey(res, i), number, generation, value.dict);
      if (f && f->ok == 1) {
        fd->fonts[i] = f;
        PdfKeptSimpleFontKeep(xref, f);
      } else if (f) {
        // The font exists but did not initialise, so it is freed here and its slot remains null.
        f->Destroy(1);
      }
    }
    PdfObjectFree(&value);
    PdfObjectFree(&raw);
  }
  return 1;
}

// Gives the first font whose tag matches exactly, skipping null slots. The font still belongs to
// the dictionary and is gone after PdfFontDictDestroy.
PdfFont* PdfFontDictFind(const PdfFontDict* fd, const char* tag) {
  for (int32_t i = 0; i < fd->count; i++) {
    PdfFont* f = fd->fonts[i];
    if (f && f->tag && std::strcmp(f->tag->buffer, tag) == 0) return f;
  }
  return nullptr;
}

void PdfFontDictDestroy(PdfFontDict* fd) {
  for (int32_t i = 0; i < fd->count; i++)
    if (fd->fonts[i]) fd->fonts[i]->Destroy(1);
  MemFree(fd->fonts);
  fd->fonts = nullptr;
  fd->count = 0;
  ForgetCache();
}

void PdfFontReadDescriptor(PdfFont* f, PdfXrefTable* xref, const PdfDictionary* dict) {
  // Defaults are set before anything is looked up, so each early return leaves a usable font with
  // no embedded file.
  f->missingWidth = 0;
  f->flags = kPdfFontSerif;
  f->embeddedNumber = f->embeddedGeneration = -1;
  PdfObject descendant;
  PdfObjectInitNull(&descendant);
  PdfObject o;
  // A composite font keeps its descriptor on its descendant, so the search moves there. Only the
  // first descendant is used, and only if it is given by reference.
  if (PdfObjectIs(PdfDictLookup(dict, "DescendantFonts", &o), PdfObjectKind::Array)) {
    PdfObject first;
    PdfArrayGetNF(o.array, 0, &first);
    if (PdfObjectIs(&first, PdfObjectKind::Reference)) PdfObjectFetch(&first, xref, &descendant);
    PdfObjectFree(&first);
    PdfObjectFree(&o);
    if (!PdfObjectIs(&descendant, PdfObjectKind::Dictionary)) {
      PdfObjectFree(&descendant);
      return;
    }
    // From here dict points into the descendant object, which is why that object is freed last,
    // after the descriptor.
    dict = descendant.dict;
  } else {
    PdfObjectFree(&o);
  }
  PdfObject desc;
  if (!PdfObjectIs(PdfDictLookup(dict, "FontDescriptor", &desc), PdfObjectKind::Dictionary)) {
    PdfObjectFree(&desc);
    PdfObjectFree(&descendant);
    return;
  }
  const PdfDictionary* d = desc.dict;
  if (PdfObjectIs(PdfDictLookup(d, "Flags", &o), PdfObjectKind::Integer)) f->flags = o.integer;
  PdfObjectFree(&o);
  if (PdfObjectIs(PdfDictLookup(d, "FontName", &o), PdfObjectKind::Name)) {
    PdfStringFree(f->embeddedName);
    f->embeddedName = PdfStringNewCString(o.name);
  }
  PdfObjectFree(&o);
  if (PdfObjectIs(PdfDictLookup(d, "FontWeight", &o), PdfObjectKind::Integer)) f->weight = o.integer;
  PdfObjectFree(&o);
  // Read for the choice of an installed face; out-of-range values say nothing.
  if (PdfObjectIsNumber(PdfDictLookup(d, "StemV", &o))) {
    const double v = PdfObjectGetNumber(&o);
    if (v > 0 && v < kMostStemV) f->stemV = v;
  }
  PdfObjectFree(&o);
  if (PdfObjectIsNumber(PdfDictLookup(d, "ItalicAngle", &o))) {
    const double v = PdfObjectGetNumber(&o);
    if (v > -kMostItalicAngle && v < kMostItalicAngle) f->italicAngle = v;
  }
  PdfObjectFree(&o);
  // The reference itself is wanted, not the stream, since PdfFontReadEmbeddedFile fetches it later
  // by number. The three keys are tried in turn, each only if none before it was accepted, and a
  // program that does not suit the font's type is ignored.
  if (PdfObjectIs(PdfDictLookupNF(d, "FontFile", &o), PdfObjectKind::Reference) && f->type == kPdfFontType1) {
    f->embeddedNumber = o.ref.number;
    f->embeddedGeneration = o.ref.generation;
  }
  PdfObjectFree(&o);
  if (f->embeddedNumber < 0 && PdfObjectIs(PdfDictLookupNF(d, "FontFile2", &o), PdfObjectKind::Reference) &&
      (f->type == kPdfFontTrueType || f->type == kPdfFontCidType2)) {
    f->embeddedNumber = o.ref.number;
    f->embeddedGeneration = o.ref.generation;
  }
  PdfObjectFree(&o);
  if (f->embeddedNumber < 0 && PdfObjectIs(PdfDictLookupNF(d, "FontFile3", &o), PdfObjectKind::Reference) &&
      TakeFontFile3(f, xref, &o)) {
    f->embeddedNumber = o.ref.number;
    f->embeddedGeneration = o.ref.generation;
  }
  PdfObjectFree(&o);
  // Kept in the units of the file, unlike the ascent, descent and box below, which are scaled by
  // 0.001.
  if (PdfObjectIsNumber(PdfDictLookup(d, "MissingWidth", &o))) f->missingWidth = PdfObjectGetNumber(&o);
  PdfObjectFree(&o);
  if (PdfObjectIsNumber(PdfDictLookup(d, "Ascent", &o))) {
    double v = PdfObjectGetNumber(&o) * kMilli;
    // An ascent of 750 becomes 0.75. Zero is taken as not given and leaves the value the font
    // already had.
    if (v != 0) f->ascent = v;
  }
  PdfObjectFree(&o);
  if (PdfObjectIsNumber(PdfDictLookup(d, "Descent", &o))) {
    double v = PdfObjectGetNumber(&o) * kMilli;
    // The descent is stored as zero or below whichever sign the file uses: 200 and -200 both
    // become -0.2.
    if (v != 0) f->descent = v > 0 ? -v : v;
  }
  PdfObjectFree(&o);
  if (PdfObjectIs(PdfDictLookup(d, "FontBBox", &o), PdfObjectKind::Array)) {
    // A short array, or an entry that is not a number, leaves the matching sides of the box as
    // they were.
    for (int32_t i = 0; i < 4 && i < PdfArrayLength(o.array); i++) {
      PdfObject e;
      if (PdfObjectIsNumber(PdfArrayGet(o.array, i, &e))) f->fontBox[i] = PdfObjectGetNumber(&e) * kMilli;
      PdfObjectFree(&e);
    }
  }
  PdfObjectFree(&o);
  PdfObjectFree(&desc);
  PdfObjectFree(&descendant);
}

// Returns the font program with a reference that the caller must give back through
// PdfFontFileDataRelease, or null. On failure embeddedNumber is set to -1, so later calls return
// at once and do not read the bad stream again.
PdfFontFileData* PdfFontReadEmbeddedFile(PdfFont* f, PdfXrefTable* xref) {
  if (f->embeddedNumber < 0) return nullptr;
  PdfObject s;
  PdfXrefFetch(xref, f->embeddedNumber, f->embeddedGeneration, &s);
  if (!PdfObjectIs(&s, PdfObjectKind::Stream)) {
    PdfObjectFree(&s);
    f->embeddedNumber = -1;
    return nullptr;
  }
  PdfStream* stream = s.stream;
  stream->Reset();
  // The position after Reset serves as the cache key beside number and generation, so an object of
  // the same number whose data lies elsewhere is not taken for the cached one.
  int32_t key = stream->Tell();
  FontFileCache& c = g_FontFileCache;
  if (c.data && key == c.key && f->embeddedNumber == c.number && f->embeddedGeneration == c.generation) {
    stream->Close();
    PdfObjectFree(&s);
    c.data->refs++;
    return c.data;
  }
  // The old program goes before the new one is read, so that the cache does not hold two large
  // blocks at once. If the read then fails, the cache is simply empty.
  ForgetCache();
  int32_t length = 0;
  uint8_t* bytes = ReadWhole(stream, kFirstFileBlock, kMaxFontFileBytes, &length, false);
  stream->Close();
  PdfObjectFree(&s);
  if (!bytes) {
    f->embeddedNumber = -1;
    return nullptr;
  }
  auto* data = static_cast<PdfFontFileData*>(MemAlloc(sizeof(PdfFontFileData)));
  // A block much larger than its bytes is trimmed to them and the zero.
  if (auto* exact = static_cast<uint8_t*>(MemRealloc(bytes, size_t(length) + 1))) bytes = exact;
  *data = {bytes, length, 2};  // the cache's reference and the caller's
  c = {data, key, f->embeddedNumber, f->embeddedGeneration};
  return data;
}

void PdfFontFileDataRelease(PdfFontFileData* data) {
  // New data starts with two references: when the cache moves on one is left, and when the caller
  // releases its own the count reaches 0 and both blocks are freed.
  if (!data || --data->refs > 0) return;
  MemFree(data->bytes);
  MemFree(data);
}

void PdfFontFileCacheReset() { ForgetCache(); }

// Returns null when the entry is no stream, for instance a name, and also when the stream is empty
// or longer than 8 MB. A map that is returned belongs to the caller.
PdfCharCodeToUnicode* PdfFontReadToUnicode(const PdfDictionary* dict, int32_t codeBits) {
  PdfObject o;
  PdfDictLookup(dict, "ToUnicode", &o);
  if (!PdfObjectIs(&o, PdfObjectKind::Stream)) {
    PdfObjectFree(&o);
    return nullptr;
  }
  o.stream->Reset();
  int32_t length = 0;
  uint8_t* text = ReadWhole(o.stream, kFirstToUnicodeBlock, kMaxToUnicodeBytes, &length, true);
  o.stream->Close();
  PdfObjectFree(&o);
  if (!text) return nullptr;
  PdfCharCodeToUnicode* map = PdfCharCodeToUnicodeParseMember(text, uint32_t(length), codeBits, nullptr);
  // The text is needed only while it is parsed, so it is freed whether or not a map came out.
  MemFree(text);
  return map;
}
