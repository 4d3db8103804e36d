#pragma once
// Which installed face draws a font the document names but does not embed,
// from what the font says of itself: a standard or well-known name first;
// else its widths and its descriptor (the fixed-pitch, script, serif,
// italic and force-bold flags, FontWeight, StemV, ItalicAngle). The widths
// outweigh flags they contradict: letters of one width are fixed pitch
// whatever the flags say, and letters of many widths are not; a font whose
// flags name no class takes the class whose standard widths its own follow
// more closely, and a sans whose letters run well narrower than the
// standard sans takes the narrow sans.
#include <cstdint>

#include "fonts/engine/face_finder.h"

class PdfFont;

// A face the finder's classes do not hold, found among the URW faces: the
// script design for the script flag, the narrow sans for narrow widths.
enum class PdfOwnFace : uint8_t { kNone, kScript, kNarrowSans };

struct PdfSubstituteChoice {
  FaceRequest request;  // for the face finder, also when the own face is missing
  PdfOwnFace own = PdfOwnFace::kNone;
};

PdfSubstituteChoice PdfSubstituteChoose(PdfFont* font);

// A composite font's character collection ("Adobe-Japan1"), or null.
const char* PdfFontCollection(PdfFont* font);

// The installed file of an own face in the asked weight and slant (or its
// nearest); false when it is not installed.
bool PdfOwnFacePath(PdfOwnFace face, bool bold, bool italic, char* path, int32_t capacity);
