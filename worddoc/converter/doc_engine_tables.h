#pragma once
// The .doc file's fonts and styles in the document engine's tables: the
// engine font and style of a .doc font or style, the fonts added to the
// engine's font table, the engine style sheet built from the file's styles,
// and the look-ups of a cell's engine format.
#include <cstdint>

#include "worddoc/converter/doc_formats.h"
#include "richtext/style/style_sheet.h"
#include "richtext/tree/doc_cell.h"

struct DocFile;
struct DocStyleEntry;

// The engine font whose face name equals that of .doc font fontIndex; 0
// when there is none (or no such .doc font).
uint16_t DocEngineFontIndex(const DocFormatContext* context, int32_t fontIndex);
// The engine style number of .doc style istd: the 1-based position of the
// engine style of the same name; 1 when the style is missing, has no name,
// or no engine style has its name.
int16_t DocEngineStyleNumber(const DocFormatContext* context, int32_t istd);
// ch, or its low byte when the latin font of engine character format
// cellFormatIndex is "Wingdings" or "Symbol".
uint16_t DocSymbolFontChar(const DocFormatContext* context, uint16_t ch, uint16_t cellFormatIndex);
// Whether the latin font of engine character format cellFormatIndex is "Symbol".
bool DocFormatInSymbolFace(const DocFormatContext* context, uint16_t cellFormatIndex);
// The kind (whole set) or the sub-kind of the cell's engine format.
uint8_t DocCellKind(const DocFormatContext* context, const DocCell* cell, bool whole);

// The index of an equal format in the engine's table, -1 when none (nothing
// is added).
int32_t DocEngineCharFormatIndex(const DocFormatContext* context, const CharFormat* cf);
int32_t DocEngineParaFormatIndex(const DocFormatContext* context, const ParaFormat* pf);
// Interns a copy of the format in the engine's table: its index.
uint16_t DocInternCharFormat(const DocFormatContext* context, const CharFormat* cf);
int32_t DocInternParaFormat(const DocFormatContext* context, const ParaFormat* pf);

// Appends the description of every font of the file but "Serif" to the
// engine's font table.
void DocAddSerifFonts(const DocFormatContext* context);
// Appends an engine style for every style of the file, then links their
// base and next styles by name.
void DocConvertStyles(const DocFormatContext* context);
// Fills style from the file's style entry, numbered number.
void DocConvertStyle(const DocFormatContext* context, DocStyle* style, const DocStyleEntry* entry, int32_t number);
