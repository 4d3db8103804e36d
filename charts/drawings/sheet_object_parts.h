#pragma once
// The record parts every drawing object of a worksheet shares: the common
// part of an OBJ record (or, for Office Art drawings, the anchors the Office
// Art reader left), the BIFF fill and line parts, the points of a coordinate
// list, the alignment word of a text record and the shadow's defaults.
#include <cstdint>

class SheetDrawingObject;
class XlsBrush;
class XlsPen;
class XlsReader;
struct SheetCellAnchor;
struct SheetShadow;

// True while the reader's shape state holds the current object's Office Art
// records (a BIFF8 sheet with a drawing record before the OBJ record).
bool SheetOfficeArtMode(const XlsReader* reader);

void SheetAnchorSet(SheetCellAnchor* anchor, int32_t firstRow, int32_t topOffset, int32_t firstColumn,
                    int32_t leftOffset, int32_t lastRow, int32_t bottomOffset, int32_t lastColumn,
                    int32_t rightOffset);
void SheetAnchorCopy(SheetCellAnchor* destination, const SheetCellAnchor* source);

// The common part; the macro formula's length of a BIFF5 record, else 0.
int32_t SheetReadCommon(SheetDrawingObject* object, XlsReader* reader);
// The fill and line parts (Office Art mode: the shape state's).
void SheetReadFill(XlsReader* reader, XlsBrush* brush);
void SheetReadLine(XlsReader* reader, XlsPen* pen);
// A BIFF line style byte as a pen style, and a weight byte as twips (-1 keeps).
int16_t SheetLineStyleFromByte(uint8_t style);
// Reads up to `length` picture bytes (they may run on over CONTINUE records)
// in chunks, so that a length in the file never allocates more than the
// stream holds. Returns what came (nullptr when nothing) and its size.
uint8_t* SheetReadPictureBytes(XlsReader* reader, int64_t length, uint32_t* got);
int32_t SheetLineWidthFromByte(uint8_t weight);
// Fills the object's points, as many as the list holds, from a coordinate
// list: all but the last read, the last a copy of the first.
void SheetReadPolygonPoints(SheetDrawingObject* object, XlsReader* reader);
// The alignment value of a text record's option word: horizontal 1 left,
// 2 centre, 3 right; plus 0x100 top, 0x110 centre, 0x120 bottom.
uint16_t SheetTextAlignFromOptions(uint16_t options);
void SheetShadowSetDefaults(SheetShadow* shadow);
