// Face files opened beside the UI font, so that text can be drawn in the
// face its font calls for: each file is read into the store once and is
// then selected by its family name.
#include <cstring>

#include "fonts/engine/font_header.h"
#include "fonts/engine/font_store.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "runtime/io/engine_file.h"

namespace {

// Files remembered (the faces of a document's fonts and the fallback faces
// its characters call for); more kinds of face draw in the default family.
constexpr int32_t kFaceFiles = 32;
constexpr int32_t kFaceFilePath = 512;
// The size a face is tried at.
constexpr int32_t kProbePixels = 16;

struct FaceFile {
  char path[kFaceFilePath];
  uint16_t family[kFontNameUnits];
  int32_t weight;  // the file's own weight and slant, as its header gives them
  int32_t italic;
  bool readable;
};

FaceFile g_FaceFiles[kFaceFiles];
int32_t g_FaceFileCount = 0;

bool SameName(const uint16_t* a, const uint16_t* b) {
  for (int32_t i = 0; i < kFontNameUnits; ++i) {
    if (a[i] != b[i]) return false;
    if (!a[i]) return true;
  }
  return true;
}

FontVariant* FamilyNamed(GlyphFontStore* store, const uint16_t* name) {
  for (FontVariant* f = store->families; f; f = f->nextFamily)
    if (SameName(f->header.familyName, name)) return f;
  return nullptr;
}

// True when the family holds a scalable face in this weight and slant.
bool FamilyHolds(const FontVariant* family, int32_t weight, int32_t italic) {
  for (const FontVariant* v = family; v; v = v->nextVariant)
    if (v->header.pixelSize == 0 && v->header.weight == weight && v->header.italic == italic) return true;
  return false;
}

// True when the store already holds a scalable face of the family in the
// header's weight and slant (the UI font's own file, say).
bool StoreHolds(GlyphFontStore* store, const FontHeader& h) {
  return FamilyHolds(FamilyNamed(store, h.familyName), h.weight, h.italic);
}

// Reads the file's first header, then its fonts into the store unless they
// are there already.
void ReadFaceFile(GlyphEngine* e, FaceFile* face) {
  FontStream stream;
  if (!FontStreamOpenFile(&stream, face->path)) return;
  FontHeader header;
  const bool known = FontReadHeader(&stream, &header, 0) && HeaderIsTrueType(header);
  if (stream.close) stream.close(&stream);
  if (!known) return;
  std::memcpy(face->family, header.familyName, sizeof face->family);
  face->weight = header.weight;
  face->italic = header.italic;
  face->readable = StoreHolds(e->store, header) || GlyphEngineAddFontFile(e, face->path);
}

// The head of the family that holds the variant record.
FontVariant* FamilyHeading(GlyphFontStore* store, const FontVariant* member) {
  for (FontVariant* f = store->families; f; f = f->nextFamily)
    for (const FontVariant* v = f; v; v = v->nextVariant)
      if (v == member) return f;
  return nullptr;
}

void SelectDefault(GlyphEngine* e) {
  if (!e->store->defaultFamily) return;
  e->family = e->store->defaultFamily;
  FontSelectVariant(e);
}

// The family of the face file at path, read into the store on first use;
// null when the file cannot be read or the table of files is full.
FontVariant* FaceFileFamily(GlyphEngine* e, const char* path, FaceFile** record) {
  *record = nullptr;
  if (!path || !path[0] || std::strlen(path) >= size_t(kFaceFilePath)) return nullptr;
  FaceFile* face = nullptr;
  for (int32_t i = 0; i < g_FaceFileCount && !face; ++i)
    if (std::strcmp(g_FaceFiles[i].path, path) == 0) face = &g_FaceFiles[i];
  if (!face) {
    if (g_FaceFileCount == kFaceFiles) return nullptr;
    face = &g_FaceFiles[g_FaceFileCount++];
    std::memset(face, 0, sizeof *face);
    std::strcpy(face->path, path);
    ReadFaceFile(e, face);
  }
  FontVariant* family = face->readable ? FamilyNamed(e->store, face->family) : nullptr;
  if (face->readable && !FamilyHolds(family, face->weight, face->italic)) {
    // The store was emptied since (the engine's globals were released); the
    // family may be there again without this file's style, a bold file
    // sharing the UI font's family name.
    ReadFaceFile(e, face);
    family = face->readable ? FamilyNamed(e->store, face->family) : nullptr;
  }
  *record = face;
  return family;
}

// The family of the face file, or null after returning to the default
// family when the file cannot be drawn.
FontVariant* FamilyOrDefault(GlyphEngine* e, const char* path, FaceFile** face) {
  FontVariant* family = FaceFileFamily(e, path, face);
  if (!family) SelectDefault(e);
  return family;
}

}  // namespace

int GlyphEngineSelectFaceFile(GlyphEngine* e, const char* path) {
  if (!e) return 0;
  FaceFile* face;
  FontVariant* family = FamilyOrDefault(e, path, &face);
  if (!family) return 0;
  if (e->family != family) {
    e->family = family;
    FontSelectVariant(e);
  }
  return 1;
}

int GlyphEngineSelectFaceFileVariant(GlyphEngine* e, const char* path) {
  if (!e) return 0;
  FaceFile* face;
  FontVariant* family = FamilyOrDefault(e, path, &face);
  if (!family) return 0;
  e->family = family;
  for (FontVariant* v = family; v; v = v->nextVariant)
    if (v->header.pixelSize == 0 && v->header.weight == face->weight && v->header.italic == face->italic) {
      FontLoadVariant(e, v);
      return 1;
    }
  FontSelectVariant(e);
  return 1;
}

int GlyphEngineJoinFaceFile(GlyphEngine* e, const char* path) {
  if (!e) return 0;
  const FontVariant* before = e->family;
  FaceFile* face;
  if (!FaceFileFamily(e, path, &face)) return 0;
  // A new style heads its family: the engine's family is its new head, so
  // that the choice of a variant sees the new one too.
  FontVariant* head = before ? FamilyHeading(e->store, before) : nullptr;
  if (head && head != e->family) {
    e->family = head;
    FontSelectVariant(e);
  }
  return 1;
}

int GlyphEngineFaceFileDraws(GlyphEngine* e, const char* path, uint16_t code) {
  if (!e || !path || !path[0]) return 0;
  FontVariant* family = e->family;
  const int32_t xSize = e->xSize, ySize = e->ySize;
  int draws = 0;
  if (GlyphEngineSelectFaceFile(e, path)) {
    GlyphEngineSetSize(e, kProbePixels, kProbePixels);
    const GlyphRecord* g = GlyphEngineGetGlyph(e, code);
    draws = g && g->kind != kGlyphBlank && g->image ? 1 : 0;
  }
  if (xSize > 0 && ySize > 0) GlyphEngineSetSize(e, xSize, ySize);
  if (family && e->family != family) {
    e->family = family;
    FontSelectVariant(e);
  }
  return draws;
}
