#pragma once
// Run and paragraph properties into interned formats of the document tree.
#include <cstdint>

#include "docx/props/docx_attributes.h"

class DocxBodyHandler;
class DocxParaProps;
class DocxRunProps;
class DocxSectionProps;
struct CharFormat;
struct ParaFormat;

// Font flags of a character format (the reader's own, for line spacing).
enum : uint16_t {
  kDocxFontEastMalgun = 0x04,
  kDocxFontLatinMalgun = 0x08,
  kDocxFontEastLatin = 0x10,
  kDocxFontLatinLatin = 0x20,
};

// The name of the run's Latin (East Asian) font: the theme's typeface its
// theme attribute names, written into scratch, or its own name when it
// names none, the theme has no such typeface or there is no theme part.
const uint16_t* DocxRunFontName(const DocxBodyHandler* body, const DocxRunProps* props, bool eastAsian,
                                uint16_t scratch[kDocxFontNameUnits + 1]);
// The engine's font index of a name; a name the font table lacks is added
// to it (0 when it cannot be).
uint16_t DocxEngineFontIndex(DocxBodyHandler* body, const uint16_t* name);
void DocxCharFormatFromRunProps(DocxBodyHandler* body, CharFormat* cf, const DocxRunProps* props);
// lineSpacing: the paragraph's spacing is chosen too (the grid first).
int DocxParaFormatFromParaProps(DocxBodyHandler* body, ParaFormat* pf, const DocxParaProps* props, int lineSpacing);
int DocxLineSpacing(DocxBodyHandler* body, ParaFormat* pf, const DocxParaProps* props, int grid);
// Notes the face of a run of the paragraph being read: a single line is as
// high as the face of its largest run says (ascender, descender and line
// gap; the taller face among runs of that size).
void DocxNoteLineFace(DocxBodyHandler* body, const CharFormat* cf);
// 1 when the section's document grid set the spacing.
int DocxGridLineSpacing(DocxBodyHandler* body, ParaFormat* pf, const DocxParaProps* props,
                        const DocxSectionProps* section, int32_t halfPoints, uint8_t* mode);
// The height of a line of size twips on the section's grid; *spans is set
// when it takes more than one pitch.
int32_t DocxGridLineHeight(DocxBodyHandler* body, const DocxSectionProps* section, int32_t size, double factor,
                           uint8_t* spans, int32_t percent);
int16_t DocxInternCharFormat(DocxBodyHandler* body, const CharFormat* cf);
int16_t DocxInternParaFormat(DocxBodyHandler* body, const ParaFormat* pf);
// The character format of run properties (null: the defaults), interned.
uint16_t DocxCharFormatIndex(DocxBodyHandler* body, const DocxRunProps* props);
// A copy of format index with both sizes from half-points, interned.
uint16_t DocxCharFormatWithSize(DocxBodyHandler* body, uint16_t index, int32_t halfPoints);
// A default paragraph format converted with line spacing (null: an empty
// record), interned.
int16_t DocxParaFormatIndex(DocxBodyHandler* body, const DocxParaProps* props);
