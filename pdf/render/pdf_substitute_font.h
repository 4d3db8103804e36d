#pragma once
// Fonts a document names but does not embed are drawn by an installed face
// of their class (fonts/engine/face_finder.h): the standard fonts by the
// faces of their own design, other fonts by their name or, failing that,
// their descriptor's flags; composite fonts by a face of their collection's
// script.
#include <cstdint>

#include "fonts/engine/face_finder.h"

class PdfFont;
class PdfFreeTypeFontEngine;
class PdfFreeTypeFontFile;

// The face wanted for a font without a program.
FaceRequest PdfSubstituteRequest(PdfFont* font);

// The installed face for the font, its codes mapped through the font's
// glyph names (simple fonts) or its collection's Unicode values (composite
// fonts), then through the face's Unicode map; null when no face opens.
PdfFreeTypeFontFile* PdfSubstituteFontFileNew(PdfFreeTypeFontEngine* engine, PdfFont* font);
