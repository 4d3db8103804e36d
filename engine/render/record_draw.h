#pragma once
// The draw functions of the page records, one per tag. Positions are in
// twips: for pictures, images, boxes and text lines the record's x, y moved
// by the scroll; for shapes and groups an offset added to the shape's own
// coordinates; for paths the scroll offset subtracted from every point.
#include <cstdint>

struct EngineObject;
class PageModelDocument;
class PageModelPage;
class PageRecord;
class ImageRecord;
class BoxRecord;
class GraphicsRecord;
class ShapeRecord;
class ShapeGroupRecord;
class TextLineRecord;
class TextBlockRecord;
class ImageData;

// 0 when the picture cannot be decoded (status word 16).
int DrawPictureData(EngineObject* obj, const PageRecord* rec, const ImageData* data, int32_t x,
                    int32_t y);
void DrawPagePicture(EngineObject* obj, const ImageRecord* rec, PageModelPage* page, int32_t x,
                     int32_t y);
void DrawSharedPicture(EngineObject* obj, const ImageRecord* rec, PageModelDocument* doc, int32_t x,
                       int32_t y);
void DrawImageRecord(EngineObject* obj, ImageRecord* rec, PageModelPage* page, int32_t x, int32_t y);
// The current frame of an animated image record, a bitmap among the page's
// images, scaled into the record's box at (x, y). rotate 0 draws it on the
// page being drawn; rotate 1 draws it over the finished page, turned as the
// page bitmap was. 1 when drawn; 0 without a frame or a box (status word
// 16) or without memory.
int DecodePageImage(EngineObject* obj, const ImageRecord* rec, PageModelPage* page, int32_t x, int32_t y,
                    int rotate);
void DrawBoxRecord(EngineObject* obj, const BoxRecord* rec, PageModelDocument* doc, int32_t x, int32_t y);
void DrawPathRecord(EngineObject* obj, const GraphicsRecord* rec, PageModelDocument* doc,
                    int32_t offsetX, int32_t offsetY);
void DrawShapeRecord(EngineObject* obj, ShapeRecord* rec, PageModelPage* page, int32_t x, int32_t y);
void DrawShapeGroup(EngineObject* obj, ShapeGroupRecord* rec, PageModelPage* page, int32_t x, int32_t y);
// In the text layout a text line is drawn as the text it stands for,
// wrapped in its box (DrawTextLineAsText), not as glyphs at their places.
void DrawTextLineRecord(EngineObject* obj, const TextLineRecord* rec, PageModelDocument* doc, int32_t x,
                        int32_t y);
// The items' text in their text styles' size and colour, wrapped in the
// record's box at (x, y) (its top), the box filled grey under a hit, teal
// under the current one.
void DrawTextLineAsText(EngineObject* obj, const TextLineRecord* rec, PageModelDocument* doc, int32_t x,
                        int32_t y);
// Text block at (x, y) in twips, y the baseline.
void DrawTextBlock(EngineObject* obj, TextBlockRecord* rec, PageModelDocument* doc, int32_t x, int32_t y);
// 1 when every run of the block with characters puts its ink elsewhere (the
// words of a picture, a PDF's glyphs): the block draws only its marks, which
// belong over the ink, so the page draws such blocks after its other records.
int TextBlockInkElsewhere(const TextBlockRecord* rec, PageModelDocument* doc);
// Where the block's current hit (mark 2) would be drawn at (x, y): the union
// of its character boxes in page-bitmap pixels and its font size; 0 when the
// block holds none. Nothing is drawn.
int TextBlockCurrentHit(EngineObject* obj, TextBlockRecord* rec, PageModelDocument* doc, int32_t x, int32_t y,
                        int32_t box[4], int32_t* size);
void DrawSelectionHighlight(EngineObject* obj, const int32_t box[4], int selected);
void RotatePoint(const int32_t centre[2], int32_t point[2], int32_t degrees);
