#pragma once
// The faces behind the holder's text: the face a caller selects, and the
// face each character is drawn and measured in. A character that the
// selected face lacks takes the first face of the face finder's fallback
// order that maps it (fonts/engine/face_finder.h). The engine keeps a
// fallback face loaded until a character needs the selected one again, and
// a face whose glyph is cached lends only its header (the cache's key):
// text that changes script every word loads each face once, not per word.
#include <cstdint>

#include "fonts/engine/font_records.h"

struct FaceCoverage;
struct FontEngineHolder;

constexpr int32_t kHolderFacePathBytes = 512;

struct FontEngineFaces {
  char requested[kHolderFacePathBytes];  // empty: the UI font
  FaceCoverage* requestedFace;           // null until first asked for
  uint8_t requestedClass;                // the FaceClass of the requested face's file
  FontHeader requestedHeader;            // its ascent and descent while another face is loaded
  FaceCoverage* loaded;                  // the face the holder last loaded, null when unknown
  FontStream loadedStream;               // the engine's first font then: another means it chose anew
  // Headers of faces loaded before, by weight and slant: a face whose glyph
  // for a character is in the glyph cache lends its header for that glyph
  // instead of being loaded again (each load reads its tables anew).
  struct KnownFace {
    FaceCoverage* face;
    uint8_t style;  // bold 1, italic 2
    FontHeader header;
  };
  static constexpr int32_t kKnownFaces = 8;
  KnownFace known[kKnownFaces];
  int32_t knownCount;
  int32_t knownNext;        // the entry replaced next when all are taken
  bool borrowed;            // the engine holds a known face's header, not the loaded face's
  FaceCoverage* shown;      // the face whose header the engine holds
  FontHeader loadedHeader;  // the loaded face's own header while another is borrowed
};

// Selects the face file at path (null or empty: the UI font) at once, as
// the caller's face.
void FontEngineRequestFace(FontEngineHolder* holder, const char* path);
// Loads the face that draws code: the requested one, or a fallback face
// when the requested one lacks code. True when that is not the requested
// face.
bool FontEngineFaceFor(FontEngineHolder* holder, uint16_t code);
// The requested face's header, whichever face is loaded.
const FontHeader& FontEngineRequestedHeader(FontEngineHolder* holder);
// Gives the loaded face its own header back after FontEngineFaceFor lent
// another's: every operation that asks FontEngineFaceFor ends with it, so
// nothing else ever sees a lent header.
void FontEngineFacesSettle(FontEngineHolder* holder);
// The face finder's probe (FaceFallbackSetProbe): whether the program's
// glyph engine draws code in the face file; -1 before there is one.
int FontEngineProbeFace(const char* path, int32_t index, uint16_t code);
