#include "graphics/text/font_engine_faces.h"

#include <cstring>

#include "fonts/engine/face_coverage.h"
#include "fonts/engine/face_finder.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/io/program_paths.h"

namespace {

constexpr uint16_t kFirstPrintable = 0x20;

// The requested face's coverage: its file's, or the UI font's.
FaceCoverage* RequestedFace(FontEngineFaces* f) {
  if (!f->requestedFace) f->requestedFace = FaceCoverageOf(f->requested[0] ? f->requested : UiFontFilePath(), 0);
  return f->requestedFace;
}

bool StillLoaded(const GlyphEngine* e, const FontEngineFaces* f) {
  return f->loaded && e->slots[0].slotBase != -1 && FontStreamSameFont(e->slots[0], f->loadedStream);
}

uint8_t StyleOf(const GlyphEngine* e) { return uint8_t((e->bold ? 1 : 0) | (e->italic ? 2 : 0)); }

FontEngineFaces::KnownFace* Known(FontEngineFaces* f, FaceCoverage* face, uint8_t style) {
  for (int32_t i = 0; i < f->knownCount; i++)
    if (f->known[i].face == face && f->known[i].style == style) return &f->known[i];
  return nullptr;
}

void NoteLoaded(GlyphEngine* e, FontEngineFaces* f, FaceCoverage* face) {
  f->loaded = f->shown = face;
  f->loadedStream = e->slots[0];
  if (!face) return;
  const uint8_t style = StyleOf(e);
  FontEngineFaces::KnownFace* k = Known(f, face, style);
  if (!k) {
    if (f->knownCount < FontEngineFaces::kKnownFaces) {
      k = &f->known[f->knownCount++];
    } else {
      k = &f->known[f->knownNext];
      f->knownNext = (f->knownNext + 1) % FontEngineFaces::kKnownFaces;
    }
  }
  *k = FontEngineFaces::KnownFace{face, style, e->header};
}

// True when the glyph cache holds a glyph of code under the engine's header
// that draws as it is: a blank one (other than the space) draws the missing
// glyph, which might not be cached.
bool Cached(GlyphEngine* e, uint16_t code) {
  GlyphRecord r{};
  if (!GlyphCacheLookup(e, code, &r)) return false;
  return r.kind != kGlyphNone && (r.kind != kGlyphBlank || code == ' ');
}

// Lends the engine the header of face, known from an earlier load, when the
// glyph of code is cached under it; the loaded face's slots stay.
bool Borrow(GlyphEngine* e, FontEngineFaces* f, FaceCoverage* face, uint16_t code) {
  const FontEngineFaces::KnownFace* k = Known(f, face, StyleOf(e));
  if (!k || k->header.pixelSize != 0) return false;
  const FontHeader own = e->header;
  e->header = k->header;
  if (!Cached(e, code)) {
    e->header = own;
    return false;
  }
  f->loadedHeader = own;
  f->borrowed = true;
  f->shown = face;
  return true;
}

// Loads the requested face in the engine's weight and slant.
void LoadRequested(FontEngineHolder* h) {
  FontEngineFacesSettle(h);
  GlyphEngine* e = h->engine;
  FontEngineFaces* f = &h->faces;
  // A file the glyph engine cannot draw leaves the UI font, whose coverage
  // then answers for it.
  if (!GlyphEngineSelectFaceFile(e, f->requested[0] ? f->requested : nullptr) && f->requested[0]) {
    f->requested[0] = '\0';
    f->requestedFace = nullptr;
  }
  f->requestedHeader = e->header;
  f->requestedClass = uint8_t(f->requested[0] ? FaceClassOfFile(f->requested) : FaceClass::kSans);
  NoteLoaded(e, f, RequestedFace(f));
}

}  // namespace

void FontEngineRequestFace(FontEngineHolder* h, const char* path) {
  if (!h || !h->engine) return;
  FontEngineFacesSettle(h);
  FontEngineFaces* f = &h->faces;
  if (!path) path = "";
  const bool same = std::strcmp(f->requested, path) == 0;
  if (same && f->loaded && f->loaded == RequestedFace(f) && StillLoaded(h->engine, f)) return;
  if (!same) {
    if (std::strlen(path) >= sizeof f->requested) path = "";
    std::strcpy(f->requested, path);
    f->requestedFace = nullptr;
  }
  LoadRequested(h);
}

bool FontEngineFaceFor(FontEngineHolder* h, uint16_t code) {
  if (!h || !h->engine) return false;
  // Nothing below sees a lent header: the finder's probe loads faces.
  FontEngineFacesSettle(h);
  GlyphEngine* e = h->engine;
  FontEngineFaces* f = &h->faces;
  FaceCoverage* requested = RequestedFace(f);
  FaceCoverage* want =
      code < kFirstPrintable
          ? requested
          : FindFallbackFace(requested, FaceClass(f->requestedClass), e->bold != 0, e->italic != 0, code);
  if (!want) want = requested;
  const bool loaded = StillLoaded(e, f);
  if (loaded && want == f->loaded) return want != requested;
  if (loaded && Borrow(e, f, want, code)) return want != requested;
  if (want == requested || !want) {
    LoadRequested(h);
    return false;
  }
  // The file that maps the character, in its own variant: its siblings of
  // the same family may lack the script.
  if (!GlyphEngineSelectFaceFileVariant(e, FaceCoveragePath(want))) {
    LoadRequested(h);
    return false;
  }
  NoteLoaded(e, f, want);
  return true;
}

int FontEngineProbeFace(const char* path, int32_t index, uint16_t code) {
  FontEngineHolder* h = g_FontEngineHolder;
  if (!h || !h->engine) return -1;
  if (index != 0) return 0;  // the glyph engine draws a collection's first member
  FontEngineFacesSettle(h);
  return GlyphEngineFaceFileDraws(h->engine, path, code) ? 1 : 0;
}

void FontEngineFacesSettle(FontEngineHolder* h) {
  if (!h || !h->engine) return;
  FontEngineFaces* f = &h->faces;
  if (!f->borrowed) return;
  h->engine->header = f->loadedHeader;
  f->borrowed = false;
  f->shown = f->loaded;
}

const FontHeader& FontEngineRequestedHeader(FontEngineHolder* h) {
  FontEngineFaces* f = &h->faces;
  if (f->loaded && f->loaded == RequestedFace(f) && !f->borrowed && StillLoaded(h->engine, f))
    f->requestedHeader = h->engine->header;
  return f->loaded ? f->requestedHeader : h->engine->header;
}
