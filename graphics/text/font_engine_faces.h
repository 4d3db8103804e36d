#pragma once
// The faces behind the holder's text: the face a caller selects, and the
// face each character is drawn and measured in. A character that the
// selected face lacks takes the first face of the face finder's fallback
// order that maps it (fonts/engine/face_finder.h). The engine keeps a
// fallback face loaded until a character needs the selected one again, so
// a stretch of Arabic in a Latin face costs two switches, not two a letter.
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
