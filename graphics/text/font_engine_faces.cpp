#include "graphics/text/font_engine_faces.h"

#include <cstring>

#include "fonts/engine/face_coverage.h"
#include "fonts/engine/face_finder.h"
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

void NoteLoaded(GlyphEngine* e, FontEngineFaces* f, FaceCoverage* face) {
  f->loaded = face;
  f->loadedStream = e->slots[0];
}

// Loads the requested face in the engine's weight and slant.
void LoadRequested(FontEngineHolder* h) {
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
  GlyphEngine* e = h->engine;
  FontEngineFaces* f = &h->faces;
  FaceCoverage* requested = RequestedFace(f);
  FaceCoverage* want =
      code < kFirstPrintable
          ? requested
          : FindFallbackFace(requested, FaceClass(f->requestedClass), e->bold != 0, e->italic != 0, code);
  if (!want) want = requested;
  if (want == f->loaded && StillLoaded(e, f)) return want != requested;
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

const FontHeader& FontEngineRequestedHeader(FontEngineHolder* h) {
  FontEngineFaces* f = &h->faces;
  if (f->loaded && f->loaded == RequestedFace(f) && StillLoaded(h->engine, f)) f->requestedHeader = h->engine->header;
  return f->loaded ? f->requestedHeader : h->engine->header;
}
