/*
 * Turns drawing requests in layout terms into page-model records and the document-wide entries
 * they point to. A rule, box or character block first finds or adds its style in the document
 * DrawTargetDocument picks, then adds a record to the page holding that style's index. Bullet
 * marks carry their look in a property of the shape, and links resolve to the index of a string
 * record. A helper that returns an index answers -1 when there is nothing to point to, and callers
 * test for it before storing it in a 16-bit field.
 */
#include "richtext/pagedraw/draw_ops.h"

#include "richtext/ops/run_faces.h"

#include <cstdint>
#include <cstring>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/letter_scripts.h"
#include "richtext/format/char_format.h"
#include "richtext/list/doc_list.h"
#include "richtext/notes/note_items.h"
#include "richtext/ops/run_faces.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr int32_t kFirstDash = 1;
constexpr int32_t kLastDash = 12;
// The Korean face whose glyphs are drawn narrower than the layout measured.
constexpr char16_t kScaledFace[] = u"서울도시";
constexpr double kScaledFaceFactor = 0.81;
constexpr uint16_t kScaledFaceScale = 81;
constexpr uint16_t kFullScale = 100;
constexpr double kBulletCellShare = 0.865;
constexpr double kBulletHeightShare = 0.8;
constexpr uint8_t kListBulletLevelKind = 127;
constexpr uint8_t kListBulletLevelKindAlt = 126;

struct BulletShape {
  uint16_t code;
  double factor;
  uint8_t kind;
};
// Share of the cell width and mark kind by character. BulletSide takes the first entry that
// matches; a character not listed gets 0.296 and kind 1.
constexpr BulletShape kBullets[] = {
    {0x2022, 0.296, 1}, {'u', 1.0, 3},     {0x00A7, 0.37, 5},  {0x25CB, 0.703, 2}, {'l', 0.703, 1},
    {0x25CF, 0.5, 1},   {'v', 0.785, 4},   {0x00D8, 0.777, 7}, {0x00FC, 0.814, 8}, {0x25A1, 0.9, 6},
    {0x25A0, 0.9, 5},   {0x25A3, 0.5, 5},  {'n', 0.7, 5},      {0x25AA, 0.37, 5},  {0x2013, 0.7, 9},
    {'-', 0.36, 9},
};
constexpr double kOtherBulletFactor = 0.296;
constexpr uint8_t kOtherBulletKind = 1;

// String kinds of a link by the item's link kind.
int32_t LinkStringKind(int32_t linkKind) {
  // A link kind outside 0-3 gives -1, which LinkStringIndex takes as no link, so no string record
  // is added for it.
  switch (linkKind) {
    case 0: return 8;
    case 1: return 6;
    case 2: return 5;
    case 3: return 9;
    default: return -1;
  }
}

// Both names must end in 0. A shorter name differs at its terminator, so the loop stops before
// reading past either end.
bool SameName(const uint16_t* a, const uint16_t* b) {
  for (int i = 0;; i++) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
}

PageRecord* AddBoxRecord(DocPageDrawer* drawer, PageModelPage* page, uint8_t kind, int32_t x, int32_t y,
                         int32_t ex, int32_t ey, int32_t width, uint8_t capKind, uint8_t dashStyle,
                         uint32_t lineColour, uint32_t fillColour) {
  // The style comes first, so a failure here leaves no box on the page with an index that points
  // nowhere.
  int32_t style = -1;
  if (!DocFindOrAddLineStyle(DrawTargetDocument(drawer), &style, uint16_t(width), capKind, dashStyle, lineColour,
                             fillColour, kAllEdges) ||
      style < 0)
    return nullptr;
  auto* box = static_cast<BoxRecord*>(PageAddRecord(page, kTagBox));
  if (!box) return nullptr;
  box->kind = kind;
  box->lineStyleIndex = uint16_t(style);
  box->x = x;
  box->y = y;
  // The extents depend on the kind: AddLine passes the end point, AddBox and AddEllipse the size.
  // From x 100 to 500 a rule stores 500 here, a box 400.
  box->extentX = ex;
  box->extentY = ey;
  box->width = uint16_t(ex);
  box->height = uint16_t(ey);
  return box;
}

}  // namespace

PageModelDocument* DrawTargetDocument(DocPageDrawer* drawer) {
  // The same choice as DocPageDrawer::CurrentRecord, but the page count is not refreshed, so it
  // can be called for each record.
  if (drawer->useOutput && drawer->output.document) return drawer->output.document;
  return &drawer->fallbackDocument;
}

void AddLine(DocPageDrawer* drawer, PageModelPage* page, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             uint32_t colour, int32_t width, uint8_t capKind, int32_t dashStyle) {
  // Dash style 0 has to be turned away before the range test below, which would make it 1 and draw
  // a solid rule.
  if (colour == kColourNone || dashStyle == 0) return;
  if (dashStyle < kFirstDash || dashStyle > kLastDash) dashStyle = kFirstDash;
  AddBoxRecord(drawer, page, kBoxLine, x1, y1, x2, y2, width, capKind, uint8_t(dashStyle), colour, kColourNone);
}

void AddBox(DocPageDrawer* drawer, PageModelPage* page, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
            int32_t width, uint8_t capKind, uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour) {
  AddBoxRecord(drawer, page, kBoxRectangle, x1, y1, x2 - x1, y2 - y1, width, capKind, dashStyle, lineColour,
               fillColour);
}

void AddEllipse(DocPageDrawer* drawer, PageModelPage* page, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t width, uint8_t capKind, uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour) {
  constexpr uint8_t kBoxEllipse = 3;
  AddBoxRecord(drawer, page, kBoxEllipse, x1, y1, x2 - x1, y2 - y1, width, capKind, dashStyle, lineColour,
               fillColour);
}

int32_t FormatSize(const CharFormat* format, int ascii) {
  return ascii ? format->latinSize : format->eastAsianSize;
}

int32_t TextStyleFor(DocPageDrawer* drawer, const CharFormat* format, int ascii, bool backgroundShown) {
  // A list label takes the Latin face even for a character outside the Latin range; its size and
  // scale still follow ascii.
  const bool labelCell = format->kind == kCellText && format->subKind == kTextListLabel;
  const uint16_t fontIndex = (ascii || labelCell) ? format->latinFont : format->eastAsianFont;
  uint16_t name[33] = {};
  FontNameAt(g_DocEngine, fontIndex, name);

  uint16_t scale = ascii ? format->latinScale : format->eastAsianScale;
  // The narrowing multiplies into a scale already set: 0 or 100 becomes 81, while 90 becomes 73
  // (72.9 rounded). Latin characters keep their own scale.
  if (!ascii && SameName(name, reinterpret_cast<const uint16_t*>(kScaledFace))) {
    scale = (scale == 0 || scale == kFullScale) ? kScaledFaceScale
                                                : uint16_t(int32_t(scale * kScaledFaceFactor + 0.5));
  }
  int32_t size = FormatSize(format, ascii);
  // Superscript and subscript share this halving, so a 200-twip character gets a 100-twip style.
  if (format->attributes & kAttrScriptBits) size /= 2;

  const uint32_t background = uint32_t(format->backColor);
  uint32_t colour = uint32_t(format->color);
  // White on a background nobody draws would vanish on the white page.
  if (colour == kColourWhite && background != kColourWhite && !backgroundShown) colour = kWhiteOnColour;

  const uint16_t a = format->attributes;
  int32_t index = -1;
  // Five attribute bits (15, 14, 13, 12 and 7) are passed as separate 0 or 1 values. The index
  // stays -1 when no style could be found or added.
  TextStyleRecord* style =
      DocFindOrAddTextStyle(DrawTargetDocument(drawer), &index, uint16_t(size), (a >> 15) & 1, (a >> 14) & 1,
                            (a >> 13) & 1, (a >> 12) & 1, (a >> 7) & 1, name, colour, background, scale);
  // Drawn by the face that measured it (the same font always has the same face).
  RunFaces* faces = DocEngineRunFaces(g_DocEngine);
  if (style && faces) style->face = faces->TextFace(g_DocEngine, fontIndex);
  return index;
}

TextBlockRecord* AddCharacterBlock(DocPageDrawer* drawer, PageModelPage* page, uint16_t code,
                                   const CharFormat* format, int32_t x, int32_t y) {
  // Resolved before the record is made, so a failed style leaves no empty block on the page.
  const int32_t style = TextStyleFor(drawer, format, UsesLatinFont(code));
  if (style < 0) return nullptr;
  auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
  if (!block) return nullptr;
  block->x = x;
  block->y = y;
  // The format's full size, even for a script character whose style TextStyleFor has halved.
  block->height = uint16_t(FormatSize(format, UsesLatinFont(code)));
  TextRun* run = TextBlockAddRun(block);
  if (run && run->chars.Append(code)) {
    run->styleIndex = uint16_t(style);
    run->length = 1;
  }
  return block;
}

int32_t BulletSide(int32_t cellWidth, uint16_t code, uint8_t* bulletKind) {
  double factor = kOtherBulletFactor;
  uint8_t kind = kOtherBulletKind;
  for (const BulletShape& b : kBullets)
    if (b.code == code) {
      factor = b.factor;
      kind = b.kind;
      break;
    }
  if (bulletKind) *bulletKind = kind;
  // Cut to whole twips twice, first the share of the cell, then the side. A cell 201 wide gives
  // 173, and 0x25CF with factor 0.5 gives a side of 86.
  return int32_t(double(int32_t(cellWidth * kBulletCellShare)) * factor);
}

ShapeRecord* AddBulletShape(DocPageDrawer* drawer, PageModelPage* page, int32_t x, int32_t y, int32_t cellWidth,
                            int32_t fontSize, uint32_t colour, uint16_t code) {
  (void)drawer;
  uint8_t kind = 0;
  const int32_t side = BulletSide(cellWidth, code, &kind);
  auto* shape = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
  if (!shape) return nullptr;
  shape->shapeType = kBulletShapeType;
  shape->x = x;
  // Centres the mark in the upper 80 percent of the font size. With y 1000, size 200 and side 86
  // the top is 1000 + (160 - 86) / 2 = 1037.
  shape->y = int32_t(y + (fontSize * kBulletHeightShare - side) * 0.5);
  ShapeRecordSetSize(shape, side, side);
  if (auto* bullet = static_cast<PropertyBullet*>(ShapeAddProperty(shape, kPropBullet))) {
    bullet->style = kind;
    bullet->colour = colour;
    bullet->character = code;
  }
  return shape;
}

int32_t LinkStringIndex(DocPageDrawer* drawer, int32_t item) {
  if (!g_DocEngine) return -1;
  auto* base = g_DocEngine->noteItems.FindById(item);
  // The kind is tested before the cast below, since linkKind and targetText are read as members of
  // DocNoteItem.
  if (!base || base->noteKind != kNoteKindItem) return -1;
  auto* note = static_cast<DocNoteItem*>(base);
  const int32_t kind = LinkStringKind(note->linkKind);
  if (kind < 0) return -1;
  int32_t index = -1;
  DocFindOrAddStringRecord(DrawTargetDocument(drawer), &index, StrData(&note->targetText),
                           uint32_t(StrLength(&note->targetText)), uint8_t(kind), 0);
  // Records keep the index in 16 bits: a string past that has no link.
  return index >= 0 && index <= INT16_MAX ? index : -1;
}

int32_t FrameLinkIndex(DocPageDrawer* drawer, const DocFrame* frame) {
  // A frame id of 0 is refused because it would match an item whose frameLink is 0.
  if (!frame || !(frame->flags & kFrameMemo) || !frame->id || !g_DocEngine) return -1;
  // The frame's link is the first item that names the frame.
  const NoteItemList& notes = g_DocEngine->noteItems;
  // The search ends at the first match even when that item yields no string: its -1 is returned
  // and later items naming the frame are not tried.
  for (int32_t i = 0; i < notes.Size(); i++) {
    const DocNoteBase* item = notes.At(i);
    if (item && item->noteKind == kNoteKindItem && static_cast<const DocNoteItem*>(item)->frameLink == frame->id)
      return LinkStringIndex(drawer, item->noteId);
  }
  return -1;
}

int DocNodeEndsParagraph(const DocNode* node) { return node && (node->flags & kNodeEndsParagraph) ? 1 : 0; }

int DocCellNoteSubKind(const DocCell* cell) {
  // Gives 0 for a cell of another kind, so its sub-kind is not mistaken for a note's.
  return cell && DocCellKind(cell) == kCellNote ? DocCellSubKind(cell) : 0;
}

int DocFrameIsColumns(const DocFrame* frame) { return frame && frame->kind == kFrameColumn ? 1 : 0; }

int ListLabelIsBullet(const DocList* list) {
  // The flags must equal 1 exactly, not merely contain that bit, and just the first level decides.
  if (!list || list->listFlags != 1) return 0;
  const DocListLevel* level = list->LevelAt(0);
  return level && (level->kind == kListBulletLevelKind || level->kind == kListBulletLevelKindAlt) ? 1 : 0;
}

const uint16_t* FontNameAt(DocEngine* engine, int32_t index, uint16_t out[33]) {
  // Emptied first, so a caller that ignores the null result, as TextStyleFor does, still reads a
  // terminated name when there is no engine.
  out[0] = 0;
  if (!engine || engine->fonts.Name(index, out, 33) < 0) return nullptr;
  return out;
}

int32_t NormalisedDegrees(int32_t degrees) {
  constexpr int32_t kFullTurn = 360;
  // The remainder keeps the sign of its operand, so a negative one needs a full turn added: -90
  // gives 270, 450 gives 90 and -360 gives 0.
  const int32_t d = degrees % kFullTurn;
  return d < 0 ? d + kFullTurn : d;
}
