#pragma once
// The faces that draw text styles, found once per kind: a kind is a face
// request's class, script, weight and slant. Text blocks and sheet cells ask
// the same question of the face finder and the glyph engine for every run
// they draw; the answers are kept here for all of them.
#include "fonts/engine/face_finder.h"

struct GlyphEngine;

// Which character the glyph engine tries a kind's face on.
enum class FaceKindSample : uint8_t {
  kOwnScript,  // a character of the request's script
  // A character of the request's script when the face found for it is a
  // face of that script; a Latin capital when it is the Latin face standing
  // in (the finder gives the Latin face where no face of the script is
  // installed).
  kScriptServed,
};

// The file of the kind's face: null for the UI font, a collection member
// past the first (which the glyph engine cannot select), no face at all, or
// more kinds than are held.
const char* FaceKindFile(const FaceRequest& request);

// The file of the kind's face when the glyph engine draws the sample in it
// (a face it opens but cannot load glyphs from would leave its text blank),
// else null; tried once per kind and sample, and not at all (null) without
// an engine.
const char* FaceKindDrawnFile(const FaceRequest& request, FaceKindSample sample, GlyphEngine* engine);

// Forgets every kind (the installed faces changed: tests).
void FaceKindsClear();
