#pragma once
// The page drawer's building operations: rules, boxes, character blocks,
// text styles, bullet shapes and link strings, each added to the target
// page and document of the drawer.
#include <cstdint>

class DocEngine;
class DocFrame;
class DocNode;
class DocPageDrawer;
class PageModelDocument;
class PageModelPage;
class ShapeRecord;
class TextBlockRecord;
struct CharFormat;
struct DocCell;
struct DocList;

constexpr uint32_t kColourNone = 0xFFFFFFFF;
constexpr uint32_t kColourWhite = 0xFFFFFF;
constexpr uint32_t kWhiteOnColour = 0xBEBEBE;
constexpr uint16_t kAllEdges = 4095;
constexpr int16_t kBulletShapeType = 210;

// The document the drawer's records refer to (the output's once used).
PageModelDocument* DrawTargetDocument(DocPageDrawer* drawer);

// A rule from (x1, y1) to (x2, y2); nothing for colour -1 or dash style 0,
// dash styles outside 1-12 become 1.
void AddLine(DocPageDrawer* drawer, PageModelPage* page, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             uint32_t colour, int32_t width, uint8_t capKind, int32_t dashStyle);
void AddBox(DocPageDrawer* drawer, PageModelPage* page, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
            int32_t width, uint8_t capKind, uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour);
void AddEllipse(DocPageDrawer* drawer, PageModelPage* page, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t width, uint8_t capKind, uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour);
// The text style index of a format (ascii: a character below 256); -1
// when it cannot be added.
// backgroundShown: the drawer painted the character's background behind
// it (DrawCharacterShading), so white text on it stays white.
int32_t TextStyleFor(DocPageDrawer* drawer, const CharFormat* format, int ascii, bool backgroundShown = false);
TextBlockRecord* AddCharacterBlock(DocPageDrawer* drawer, PageModelPage* page, uint16_t code,
                                   const CharFormat* format, int32_t x, int32_t y);
// A bullet mark of type 210 sized from the cell width by its character;
// null when the record cannot be made.
ShapeRecord* AddBulletShape(DocPageDrawer* drawer, PageModelPage* page, int32_t x, int32_t y, int32_t cellWidth,
                            int32_t fontSize, uint32_t colour, uint16_t code);
// The side of a bullet mark and its kind for a cell width and character.
int32_t BulletSide(int32_t cellWidth, uint16_t code, uint8_t* bulletKind);
// The string record of a link note item (kind 43) by number, else -1 (also
// for an index past what a record's 16-bit link field holds).
int32_t LinkStringIndex(DocPageDrawer* drawer, int32_t item);
// The string record of a linked frame's link (flag 0x1000000): the first
// link item whose frame link is the frame's id; -1 without one.
int32_t FrameLinkIndex(DocPageDrawer* drawer, const DocFrame* frame);

// Degrees taken into 0-359 (a turn left is the same turn right).
int32_t NormalisedDegrees(int32_t degrees);

// The font size and scale a cell is drawn with (ascii: code below 256).
int32_t FormatSize(const CharFormat* format, int ascii);

// Small tests the layout shares.
int DocNodeEndsParagraph(const DocNode* node);
int DocCellNoteSubKind(const DocCell* cell);
int DocFrameIsColumns(const DocFrame* frame);
int ListLabelIsBullet(const DocList* list);
// The face name of font-table record index (0-terminated in out, 33
// units), or null outside the table.
const uint16_t* FontNameAt(DocEngine* engine, int32_t index, uint16_t out[33]);
