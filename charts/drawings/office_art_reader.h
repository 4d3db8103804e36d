#pragma once
// The Office Art records of a binary worksheet's drawing: one BIFF drawing
// record (with the CONTINUE records the stream joins to it) read into the
// reader's shape state, the blip store into the document's picture list,
// and the mappings of the state's fill, line and colours into workbook
// pens, brushes and palette indexes.
#include <cstdint>

class XlsBrush;
class XlsDocument;
class XlsPen;
class XlsReader;
struct XlsDrawingObject;

// The state of the reader, made on first use.
XlsDrawingObject* OfficeArtState(XlsReader* reader);
// Reads the Office Art records of the reader's current BIFF record.
void SheetOfficeArtRead(XlsDrawingObject* state);

// The palette index of an Office Art colour (flag byte on top).
int32_t OfficeArtColorToIndex(const XlsDrawingObject* state, uint32_t colour, int32_t defaultIndex);
// The state's line and fill as a workbook pen and brush; swap 1 puts a
// pattern's colours in the chart order.
void OfficeArtApplyLine(const XlsDrawingObject* state, XlsPen* pen);
void OfficeArtApplyFill(const XlsDrawingObject* state, XlsBrush* brush, int32_t swap);
// The free-form's points scaled into 0..16384 of the geometry box, with the
// two frame points that keep them in place there when the state has
// segments (runtime/formats/office_art_geometry.h): pairs x, y in a new
// engine-heap block (count in *count), or none.
int32_t* OfficeArtFreeformPoints(const XlsDrawingObject* state, int32_t* count);
// The preset pattern kind of an 8 by 8 pattern's rows (bottom row first),
// or -1 when no entry matches.
int32_t PresetPatternIndex(const uint8_t rows[8]);

// Limits of what one record can make.
constexpr int32_t kOfficeArtMaxAppendedColours = 1024;
