// The raster font engines, the 64-entry most-recent-first cache of raster
// fonts, and the loading of embedded Type 1, CFF, TrueType and CID programs.
#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_cff_to_type1.h"
#include "pdf/render/pdf_char_draw.h"
#include "pdf/render/pdf_cid_font.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_ft_engine.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_simple_font.h"
#include "pdf/render/pdf_substitute_font.h"
#include "pdf/render/pdf_t1_engine.h"
#include "pdf/render/pdf_truetype_font_file.h"
#include "runtime/memory/heap.h"

namespace {

// Turns a font and a 2x2 matrix into a raster font ready to draw. PdfRasterFontCacheFind searches
// the cached raster fonts first; on a miss it tries the Type 1 loader and then the FreeType
// loader, which reuse a loaded program with the same key before reading one. A raster font owns
// its engine instance but only borrows the program, which stays with the loaded lists. Teardown
// therefore goes raster fonts, programs, engines. PdfRasterFontEnginesStart has to come before
// lookups, because without an engine neither loader is called.
constexpr int32_t kControlLow = 2;
constexpr int32_t kControlHigh = 3;
constexpr double kColourScale = 255;

// Reads the font's present embeddedNumber, so a font whose program is given up (set to -1) gets a
// different key from then on.
PdfRasterFontKey KeyOf(const PdfFont* f) {
  return {f->refNumber, f->refGeneration, f->embeddedNumber, f->embeddedGeneration};
}

bool SameKey(const PdfRasterFontKey& a, const PdfRasterFontKey& b) {
  return a.refNumber == b.refNumber && a.refGeneration == b.refGeneration && a.fileNumber == b.fileNumber &&
         a.fileGeneration == b.fileGeneration;
}

}  // namespace

int32_t g_PdfGlyphsToWholePixels = 0;

namespace {

// DrawGlyph's numbers as the instances take them: the origin's whole
// pixels of the glyph's own bitmap (twice the page's for small text) and
// phase, colour in 0..255, the first Unicode value or 0.
struct GlyphArgs {
  int32_t x, y, red, green, blue;
  uint32_t unicode;
  PdfGlyphPhase phase;
  double fractionX, fractionY;
};
GlyphArgs ArgsOf(const double rgb[3], double x, double y, const uint32_t* unicode, int32_t unicodeCount,
                 int32_t halfSize) {
  // The casts cut the fraction off: a component of 0.5 gives 127.5 and is passed on as 127.
  GlyphArgs a = {0, 0, int32_t(rgb[0] * kColourScale), int32_t(rgb[1] * kColourScale), int32_t(rgb[2] * kColourScale),
                 unicodeCount > 0 ? unicode[0] : 0, 0, 0, 0};
  if (halfSize) {
    // A bitmap drawn at a fraction of its size has no phase: its record's
    // box goes where the origin falls, and the view blends it there, so each
    // glyph is rendered once a page instead of once for each phase.
    PdfGlyphSplit(x * kPdfHalfSizeScale, &a.x, &a.fractionX);
    PdfGlyphSplit(y * kPdfHalfSizeScale, &a.y, &a.fractionY);
    return a;
  }
  int32_t xSteps = 0, ySteps = 0;
  PdfGlyphPlace(x, kPdfGlyphStepsX, &a.x, &xSteps);
  PdfGlyphPlace(y, kPdfGlyphStepsY, &a.y, &ySteps);
  if (g_PdfGlyphsToWholePixels) {
    // Rounds to the nearest pixel: the comparison adds 1 once the steps reach half of a pixel, and
    // the phase stays 0.
    a.x += xSteps * 2 >= kPdfGlyphStepsX;
    a.y += ySteps * 2 >= kPdfGlyphStepsY;
  } else {
    a.phase = PdfGlyphPhaseOf(xSteps, ySteps);
  }
  return a;
}

// A raster font over one engine's instance; the engine's draw and outline
// calls and its kind are the parameters.
bool Type1Path(PdfType1FontInstance* f, uint32_t code, const uint32_t*, PdfGraphicsState* state) {
  // The Unicode argument is there only to match the signature DeviceFontOn expects of its Path
  // parameter.
  return PdfType1FontInstanceGlyphPath(f, code, state);
}
bool FreeTypePath(PdfFreeTypeFont* f, uint32_t code, const uint32_t* unicode, PdfGraphicsState* state) {
  return PdfFreeTypeFontGlyphPath(f, code, unicode ? unicode[0] : 0, state);
}

// Draw and Path are compile-time function constants, so one class body serves both engines. The
// instance is owned and is destroyed with the raster font; the program in file is not.
template <class Instance, auto Draw, auto Path, bool Type1>
class DeviceFontOn : public PdfDeviceFont {
 public:
  void Destroy(int32_t flags) override {
    // The instance has to go first, since the base call may free the memory of this object. No C++
    // destructor runs on this path.
    if (instance) instance->Destroy(1);
    instance = nullptr;
    PdfDeviceFont::Destroy(flags);
  }
  // Also false while instance is null, so one check after construction covers both a failed
  // allocation and a failed setup.
  int32_t IsOk() override { return instance && instance->ok; }
  int32_t DrawGlyph(PdfPageModelDevice* device, PdfGraphicsState* state, int32_t clipWidth, int32_t clipHeight,
                    const double rgb[3], double x, double y, uint32_t code, const uint32_t* unicode,
                    int32_t unicodeCount) override {
    GlyphArgs a = ArgsOf(rgb, x, y, unicode, unicodeCount, halfSize);
    return Draw(instance, device, state, clipWidth, clipHeight, a.x, a.y, a.red, a.green, a.blue, code, a.unicode,
                halfSize, a.phase, a.fractionX, a.fractionY);
  }
  bool GetGlyphPath(uint32_t code, const uint32_t* unicode, PdfGraphicsState* state) override {
    return Path(instance, code, unicode, state);
  }
  int32_t IsType1() override { return Type1; }
  int32_t IsTrueType() override { return !Type1; }

  Instance* instance = nullptr;
};

using PdfDeviceType1Font = DeviceFontOn<PdfType1FontInstance, &PdfType1FontInstanceDrawChar, &Type1Path, true>;
using PdfDeviceTrueTypeFont = DeviceFontOn<PdfFreeTypeFont, &PdfFreeTypeFontDrawChar, &FreeTypePath, false>;

// Leaves instance null and halfSize 0: the caller attaches the instance, and
// PdfRasterFontCacheFind sets the flag afterwards. The double copy of the matrix is the one
// compared in cache lookups, as the float copy could have lost digits.
template <class T>
T* MakeDeviceFont(const PdfFont* font, const double m[4], void* file) {
  T* f = PdfNew<T>();
  if (!f) return nullptr;
  f->key = KeyOf(font);
  for (int32_t i = 0; i < 4; ++i) {
    f->m[i] = float(m[i]);
    f->matrix[i] = m[i];
  }
  f->file = file;
  return f;
}

PdfDeviceFont* Type1On(PdfType1EngineFont* file, const PdfFont* font, const double m[4]) {
  auto* f = MakeDeviceFont<PdfDeviceType1Font>(font, m, file);
  if (!f) return nullptr;
  f->instance = PdfType1FontInstanceNew(file, m);
  // Failure destroys only the raster font. The program remains in the loaded list and can serve
  // another matrix.
  if (!f->IsOk()) {
    f->Destroy(1);
    return nullptr;
  }
  return f;
}

PdfDeviceFont* TrueTypeOn(PdfFreeTypeFontFile* file, const PdfFont* font, const double m[4]) {
  auto* f = MakeDeviceFont<PdfDeviceTrueTypeFont>(font, m, file);
  if (!f) return nullptr;
  f->instance = PdfFreeTypeFontNew(file, font->refNumber, m);
  if (!f->IsOk()) {
    f->Destroy(1);
    return nullptr;
  }
  return f;
}

// A linear search by key alone. The matrix plays no part, so one loaded program serves the font at
// every size.
PdfLoadedFontEntry* FindLoaded(PtrList* list, const PdfRasterFontKey& key) {
  for (int32_t i = 0; i < list->count; ++i) {
    auto* e = static_cast<PdfLoadedFontEntry*>(list->Get(i));
    if (e->reserved == 0 && SameKey(e->key, key)) return e;
  }
  return nullptr;
}

// From here the list is responsible for the program: PdfRasterFontEnginesClose or
// PdfRasterFontEnginesTrim destroys it together with its entry.
void AddLoaded(PtrList* list, const PdfRasterFontKey& key, void* file) {
  auto* e = static_cast<PdfLoadedFontEntry*>(MemAlloc(sizeof(PdfLoadedFontEntry)));
  if (!e) return;
  *e = {key, 0, file, 0};
  list->Append(e);
}

const char* const* SimpleNames(PdfFont* font) {
  // The CID test must precede the cast, which is valid only for simple fonts.
  return font->IsCidFont() ? nullptr : static_cast<PdfSimpleFont*>(font)->names;
}

// A Type 1 or CFF program of a simple font reached FreeType: its codes go
// through the font's glyph names, as the Type 1 engine's re-encoding would.
void EncodeByNames(PdfFreeTypeFontFile* file, PdfFont* font) {
  const char* const* names = SimpleNames(font);
  // Without names on both sides the file keeps the code mapping it was created with.
  if (!names || !file->face || !FT_HAS_GLYPH_NAMES(file->face)) return;
  auto* table = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * kPdfSimpleCodes));
  if (!table) return;
  // Codes without a name map to glyph 0. FT_Get_Name_Index also returns 0 for a name the face
  // lacks, so both cases end at the missing glyph.
  for (int32_t c = 0; c < kPdfSimpleCodes; ++c)
    table[c] = names[c] ? uint16_t(FT_Get_Name_Index(file->face, const_cast<char*>(names[c]))) : 0;
  // The file owns its table, so the previous one is released before the new one takes its place.
  // The mode is switched last, when table and length agree.
  MemFree(file->codeTable);
  file->codeTable = table;
  file->codeTableLength = kPdfSimpleCodes;
  file->mode = kPdfFtModeTable;
}

}  // namespace

void PdfDeviceFont::Destroy(int32_t flags) {
  // Bit 0 of flags asks for the memory to be released as well; without it the object's storage
  // stays allocated.
  if (flags & 1) MemFree(this);
}

PdfRasterFontEngines* PdfRasterFontEnginesNew() {
  auto* e = PdfNew<PdfRasterFontEngines>();
  if (e) {
    e->type1Loaded = PtrList{};
    e->freetypeLoaded = PtrList{};
  }
  return e;
}

void PdfRasterFontEnginesFree(PdfRasterFontEngines* e) {
  if (!e) return;
  PdfRasterFontEnginesClose(e);
  MemFree(e);
}

void PdfRasterFontEnginesClose(PdfRasterFontEngines* e) {
  // Raster fonts are destroyed before the programs they point to, and programs before the engines
  // that made them.
  for (int32_t i = 0; i < e->cached; ++i) e->cache[i]->Destroy(1);
  e->cached = 0;
  e->current = nullptr;
  e->font = nullptr;
  for (int32_t i = 0; i < e->type1Loaded.count; ++i) {
    auto* entry = static_cast<PdfLoadedFontEntry*>(e->type1Loaded.Get(i));
    static_cast<PdfType1EngineFont*>(entry->file)->Destroy(1);
    MemFree(entry);
  }
  for (int32_t i = 0; i < e->freetypeLoaded.count; ++i) {
    auto* entry = static_cast<PdfLoadedFontEntry*>(e->freetypeLoaded.Get(i));
    static_cast<PdfFreeTypeFontFile*>(entry->file)->Destroy(1);
    MemFree(entry);
  }
  // The lists have no items until PdfRasterFontEnginesStart has initialised them, and that
  // function itself calls this one first, so a never-started record must pass through here.
  if (e->type1Loaded.items) e->type1Loaded.Destroy();
  if (e->freetypeLoaded.items) e->freetypeLoaded.Destroy();
  e->type1Loaded = PtrList{};
  e->freetypeLoaded = PtrList{};
  if (e->type1) e->type1->Destroy(1);
  if (e->freetype) e->freetype->Destroy(1);
  e->type1 = nullptr;
  e->freetype = nullptr;
}

void PdfRasterFontEnginesStart(PdfRasterFontEngines* e, int32_t type1Level, int32_t freetypeLevel) {
  PdfRasterFontEnginesClose(e);
  e->type1Loaded.Init();
  e->freetypeLoaded.Init();
  e->type1Level = type1Level;
  e->freetypeLevel = freetypeLevel;
  if (type1Level != 0) {
    // Level 1 passes false and false, level 2 true and false, level 3 true and true. FreeType
    // below has one switch, so levels 2 and 3 are the same to it.
    e->type1 = PdfType1FontEngineNew(e->context, type1Level >= kControlLow, type1Level == kControlHigh);
    if (e->type1 && !e->type1->ok) {
      e->type1->Destroy(1);
      // A null pointer is how the cache lookup knows to skip an engine, so one that failed to
      // start is not kept.
      e->type1 = nullptr;
    }
  }
  if (freetypeLevel != 0) {
    e->freetype = PdfFreeTypeFontEngineNew(e->context, freetypeLevel >= kControlLow);
    if (e->freetype && !e->freetype->ok) {
      e->freetype->Destroy(1);
      e->freetype = nullptr;
    }
  }
}

namespace {

// Frees the programs of list that no raster font uses now; true when one
// was freed.
template <class File>
bool DropUnusedPrograms(PtrList* list, const void* used) {
  // Compacts in place: left never runs ahead of i, so no unread entry is overwritten. With three
  // entries and only the second in use, that one moves to slot 0 and count becomes 1. A null used
  // keeps nothing that has a program.
  int32_t left = 0;
  for (int32_t i = 0; i < list->count; ++i) {
    auto* entry = static_cast<PdfLoadedFontEntry*>(list->Get(i));
    if (entry->file == used) {
      list->items[left++] = entry;
      continue;
    }
    static_cast<File*>(entry->file)->Destroy(1);
    MemFree(entry);
  }
  const bool dropped = left < list->count;
  list->count = left;
  return dropped;
}

}  // namespace

int32_t PdfRasterFontEnginesTrim(PdfRasterFontEngines* e) {
  if (!e) return 0;
  // The same compaction as for programs: with five fonts and the current one in slot 3, it ends in
  // slot 0 and cached becomes 1.
  int32_t left = 0;
  for (int32_t i = 0; i < e->cached; ++i) {
    if (e->cache[i] == e->current)
      e->cache[left++] = e->cache[i];
    else
      e->cache[i]->Destroy(1);
  }
  bool freed = left < e->cached;
  e->cached = left;
  // Taken after the other raster fonts are gone, so the only program still referred to is the
  // current font's. It sits in one of the two lists, and both are checked against it.
  const void* used = e->current ? e->current->file : nullptr;
  freed |= DropUnusedPrograms<PdfType1EngineFont>(&e->type1Loaded, used);
  freed |= DropUnusedPrograms<PdfFreeTypeFontFile>(&e->freetypeLoaded, used);
  return freed ? 1 : 0;
}

void PdfRasterFontEnginesStartPage(PdfRasterFontEngines* e) {
  // Only the shortcut for the current font is cleared. The cache keeps its fonts, so the next
  // character finds them again through PdfRasterFontCacheFind.
  e->current = nullptr;
  e->font = nullptr;
}

PdfDeviceFont* PdfDeviceLoadType1Font(PdfRasterFontEngines* e, PdfPageModelDevice* device, PdfFont* font,
                                      const double m[4]) {
  if (PdfLoadedFontEntry* loaded = FindLoaded(&e->type1Loaded, KeyOf(font)))
    return Type1On(static_cast<PdfType1EngineFont*>(loaded->file), font, m);
  // Fonts without an embedded program and CID fonts are left to the FreeType loader, which the
  // caller tries after a null result.
  if (font->embeddedNumber < 0 || font->IsCidFont()) return nullptr;
  PdfRasterFontKey key = KeyOf(font);
  PdfFontFileData* data = PdfFontReadEmbeddedFile(font, device->xref);
  if (!data) return nullptr;
  PdfFontProgramBuffer buffer;
  // Borrowed from data, which therefore must not be released until the engine has been given the
  // program.
  const uint8_t* program = data->bytes;
  int32_t length = data->length;
  if (font->type == kPdfFontType1C) {
    auto* cff = PdfNew<PdfCffFontFile>();
    if (!cff) {
      PdfFontFileDataRelease(data);
      return nullptr;
    }
    PdfCffFontFileInit(cff);
    // Zero stands for failure from here on: if parsing fails the converter never runs, and the
    // length test below rejects the program.
    length = 0;
    if (PdfCffFontFileParse(cff, data->bytes, data->length) &&
        !PdfCffFontFileConvertToType1(cff, PdfFontProgramBufferWrite, &buffer, &length))
      length = 0;
    // The sink can fail partway and leave a truncated program, so the length is dropped even if
    // the converter reported success.
    if (buffer.failed) length = 0;
    cff->Destroy(1);
    program = reinterpret_cast<const uint8_t*>(buffer.data);
  }
  PdfType1EngineFont* file = nullptr;
  if (program && length > 0) {
    char* const* names = const_cast<char* const*>(SimpleNames(font));
    file = PdfType1EngineFontNew(e->type1, program, length, names, font->fontBox);
  }
  // For a CFF font program points into this buffer, otherwise into data, so both are released only
  // after the engine call.
  MemFree(buffer.data);
  PdfFontFileDataRelease(data);
  if (!file) return nullptr;
  if (!file->ok) {
    file->Destroy(1);
    return nullptr;
  }
  AddLoaded(&e->type1Loaded, key, file);
  return Type1On(file, font, m);
}

PdfDeviceFont* PdfDeviceLoadTrueTypeFont(PdfRasterFontEngines* e, PdfPageModelDevice* device, PdfFont* font,
                                         const double m[4]) {
  if (PdfLoadedFontEntry* loaded = FindLoaded(&e->freetypeLoaded, KeyOf(font)))
    return TrueTypeOn(static_cast<PdfFreeTypeFontFile*>(loaded->file), font, m);
  if (font->embeddedNumber < 0) {
    // The flag remembers an earlier failed search for a face, which spares repeating it for each
    // new matrix.
    if (font->noInstalledFace || g_PdfTextFontsAsTextOnly) return nullptr;
    PdfFreeTypeFontFile* installed = PdfSubstituteFontFileNew(e->freetype, font);
    if (!installed) {
      font->noInstalledFace = 1;  // no later attempt
      return nullptr;
    }
    AddLoaded(&e->freetypeLoaded, KeyOf(font), installed);
    return TrueTypeOn(installed, font, m);
  }
  PdfRasterFontKey key = KeyOf(font);
  PdfFontFileData* data = PdfFontReadEmbeddedFile(font, device->xref);
  if (!data) return nullptr;
  uint8_t* rebuilt = nullptr;
  const uint8_t* program = data->bytes;
  int32_t length = data->length;
  // TrueType programs are rebuilt before FreeType sees them, and length is updated to the rebuilt
  // size. Other types are passed on as they were read.
  if (font->type == kPdfFontTrueType || font->type == kPdfFontCidType2) {
    auto* tt = PdfNew<PdfTrueTypeFontFile>();
    if (tt) {
      PdfTrueTypeFontFileInit(tt);
      PdfTrueTypeFontFileParse(tt, data->bytes, data->length);
      rebuilt = PdfTrueTypeFontFileRebuild(tt, &length);
      tt->Destroy(1);
    }
    if (!rebuilt) {
      PdfFontFileDataRelease(data);
      // The key changes with this number, so PdfRasterFontForState no longer matches its
      // remembered font at the next character. It looks up again, and this loader then takes the
      // installed-face branch above.
      font->embeddedNumber = -1;  // no later attempt
      return nullptr;
    }
    program = rebuilt;
  }
  PdfFreeTypeFontFile* file = nullptr;
  if (!font->IsCidFont()) {
    file = PdfFreeTypeFontFileNew(e->freetype, program, length, nullptr, 0, 0);
    // Needs a file that loaded properly, because the names are looked up in its face. TrueType
    // fonts keep their own mapping.
    if (file && file->ok && (font->type == kPdfFontType1 || font->type == kPdfFontType1C)) EncodeByNames(file, font);
  } else if (font->type == kPdfFontCidType2) {
    // Without a CIDToGIDMap stream the map is the identity (the PDF default).
    auto* cid = static_cast<PdfCidFont*>(font);
    file = PdfFreeTypeFontFileNew(e->freetype, program, length, cid->cidToGid, cid->cidToGidCount, 1);
  } else {
    file = PdfFreeTypeCidFontFileNew(e->freetype, program, length, font->type == kPdfFontCidType0C);
  }
  MemFree(rebuilt);
  PdfFontFileDataRelease(data);
  if (!file) return nullptr;
  if (!file->ok) {
    file->Destroy(1);
    return nullptr;
  }
  // Registered only after the ok test, so a program that failed to load is never found by a later
  // lookup.
  AddLoaded(&e->freetypeLoaded, key, file);
  return TrueTypeOn(file, font, m);
}

PdfDeviceFont* PdfRasterFontCacheFind(PdfRasterFontEngines* e, PdfPageModelDevice* device, PdfFont* font,
                                      const double m[4], int32_t halfSize) {
  PdfRasterFontKey key = KeyOf(font);
  auto matches = [&](const PdfDeviceFont* f) {
    // Matrix entries are compared exactly, so the slightest change of size or angle makes a
    // separate raster font, though over the same loaded program.
    return SameKey(f->key, key) && f->halfSize == halfSize && f->matrix[0] == m[0] && f->matrix[1] == m[1] &&
           f->matrix[2] == m[2] && f->matrix[3] == m[3];
  };
  // The most recent font is tested apart, as a hit there needs no reordering.
  if (e->cached > 0 && matches(e->cache[0])) return e->cache[0];
  for (int32_t i = 1; i < e->cached; ++i) {
    if (!matches(e->cache[i])) continue;
    PdfDeviceFont* hit = e->cache[i];
    // Moves the hit to the front: for a hit in slot 3, slots 0 to 2 shift to 1 to 3, covering the
    // hit's old place, and slot 0 is then free for it.
    std::memmove(e->cache + 1, e->cache, sizeof(PdfDeviceFont*) * size_t(i));
    e->cache[0] = hit;
    return hit;
  }
  PdfDeviceFont* made = nullptr;
  switch (font->type) {
    case kPdfFontType1:
    case kPdfFontType1C:
      // Falls through on purpose: when the Type 1 engine is off or cannot use the program,
      // FreeType gets a try at the same font.
      if (e->type1) made = PdfDeviceLoadType1Font(e, device, font, m);
      [[fallthrough]];
    case kPdfFontTrueType:
    case kPdfFontCidType0:
    case kPdfFontCidType0C:
    case kPdfFontCidType2:
      if (!made && e->freetype) made = PdfDeviceLoadTrueTypeFont(e, device, font, m);
      break;
    default:
      break;
  }
  // Nothing has been evicted yet, so a font that cannot be loaded costs the cache no entry. The
  // failure itself is not stored here.
  if (!made) return nullptr;
  // Must be set before the font is used: DrawGlyph reads it to scale positions, and later lookups
  // compare it.
  made->halfSize = halfSize;
  if (e->cached == kPdfRasterFontCacheSize) {
    PdfDeviceFont* last = e->cache[kPdfRasterFontCacheSize - 1];
    // Prevents current from pointing at a font about to be destroyed; PdfRasterFontForState then
    // stores the new one.
    if (last == e->current) e->current = nullptr;
    last->Destroy(1);
    --e->cached;
  }
  // After an eviction cached is 63, so the shift fills slots 1 to 63 and stays inside the array of
  // 64.
  std::memmove(e->cache + 1, e->cache, sizeof(PdfDeviceFont*) * size_t(e->cached));
  e->cache[0] = made;
  ++e->cached;
  return made;
}
