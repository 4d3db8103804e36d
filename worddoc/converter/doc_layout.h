#pragma once
// Layout helpers of the converter: line spacing
// with and without a document grid, note numbers, shape insets and wrap
// distances, and the rescaling of a group's children.
#include <cstdint>

#include "worddoc/draw/doc_drawing.h"
#include "worddoc/props/prop_records.h"

struct DocFile;

// The state of the converter that line spacing reads.
struct DocSpacingState {
  uint8_t paragraphStart;
  uint8_t latinFont;
  uint8_t inTable;
  uint8_t inFrame;
  uint8_t noTableLineHeightAdjust;  // the DOP flag
  int32_t lastCharSize;             // half-points of the paragraph's last non-space character
  int32_t largestSpaceSize;         // half-points of its largest space
};

// The height of a line of font height f (twips) on the section's grid;
// *moreThanOne is set when it takes more than one grid line.
int32_t DocGridLineHeight(const DocSpacingState* state, const SepProps* sep, int32_t fontHeight, double factor,
                          bool* moreThanOne);

enum DocSpacingKind : int32_t {
  kSpacingPercent = 1,
  kSpacingExact = 2,
  kSpacingAtLeast = 3,
};
// The line spacing of a paragraph with font size s (half-points): a
// percentage, or a height with *kind set to exact or at least.
int32_t DocLineSpacing(const DocSpacingState* state, const SepProps* sep, const PapProps* pap, int32_t fontSize,
                       int32_t* kind);

// The 1-based number of the footnote or endnote whose text holds cp, or 0.
int32_t DocNoteNumberAtCp(const DocFile* file, int32_t cp);

// Office Art inset properties 129-132 into rect (left, top, right, bottom)
// and wrap distance properties 900-903 into wrap; EMU become twips. 1 when
// the property was one of them.
int DocShapeInsetProp(const DocShapeProp* prop, DocChildAnchor* rect);
int DocShapeWrapDistanceProp(const DocShapeProp* prop, DocChildAnchor* wrap);
int32_t DocMmHundredthsToTwips(int32_t v);

// Moves and rescales a group's children (their child anchors) into the
// group's box. A box or child extent of zero leaves the sizes as they are.
void DocScaleGroupChildren(int32_t left, int32_t top, int32_t right, int32_t bottom, DocChildAnchor* children,
                           int32_t count);
