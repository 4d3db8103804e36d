#include "richtext/ops/char_width.h"

#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/char_format.h"
#include "richtext/format/letter_scripts.h"
#include "richtext/ops/labels.h"
#include "richtext/ops/run_faces.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

int32_t g_MeasureSize = 0;
uint16_t g_MeasureStyle = 0;

namespace {

constexpr int32_t kTwipsPerPoint = 20;
constexpr int32_t kPercent = 100;
constexpr uint16_t kTab = 9;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kVerticalTab = 11;
constexpr uint16_t kFormFeed = 12;
constexpr uint16_t kSpace = 32;
constexpr uint16_t kQuarterSpaceStyle = 0x10;
constexpr uint16_t kSpaceWidthFlag = 0x8000;  // in the format's last word
constexpr uint8_t kSymbolSubKind = 0x80;
constexpr uint16_t kLabelBold = 0x20;
constexpr uint16_t kLabelItalic = 0x40;
constexpr uint16_t kGlyphScale = 1000;
constexpr uint32_t kInlineFrameBits = 0x300;

// The symbol font's codes and the characters they show.
constexpr uint16_t kSymbolFullWidth = 39100;
struct SymbolMap {
  uint16_t from;
  uint16_t to;
};
constexpr SymbolMap kSymbolMap[] = {
    {39100, 51064}, {40379, 45}, {48829, 45}, {40424, 9617}, {48840, 61},
};

// The Korean face whose wide characters stand at 81 percent.
constexpr uint16_t kKoreanFace[] = {0xC11C, 0xC6B8, 0xB3C4, 0xC2DC, 0};

bool InRange(uint16_t c, uint16_t lo, uint16_t hi) { return c >= lo && c <= hi; }
bool IsCombiningMark(uint16_t c) { return InRange(c, 0x0300, 0x036F); }
bool IsRightToLeft(uint16_t c) { return InRange(c, 0x0590, 0x06FF); }

uint16_t NeighbourCode(const DocCellArray* cells, int32_t index, int32_t step) {
  if (!cells) return 0;
  const DocCell* c = cells->CellAt(index + step);
  return c && DocCellCountsAsText(c) ? c->code : 0;
}

// The letters around index that decide how it joins: a lam-alef after
// harakat, with the letter before the lam past more.
constexpr int32_t kJoiningBefore = 2 * (kArabicJoiningMarks + 1);
constexpr int32_t kJoiningAfter = kArabicJoiningMarks + 1;

// The character code at index is drawn as, joined with its neighbours in
// the node (0: left out, the lam of a lam-alef).
uint16_t DrawnForm(const DocCellArray* cells, int32_t index, uint16_t code) {
  uint16_t window[kJoiningBefore + 1 + kJoiningAfter];
  for (int32_t step = -kJoiningBefore; step <= kJoiningAfter; step++)
    window[kJoiningBefore + step] = step ? NeighbourCode(cells, index, step) : code;
  return ArabicDrawnForm(window, kJoiningBefore + 1 + kJoiningAfter, kJoiningBefore);
}

bool FaceIs(DocEngine* engine, uint16_t font, const uint16_t* name) {
  uint16_t face[kFontRecordNameUnits + 1];
  if (!engine || engine->fonts.Name(font, face, kFontRecordNameUnits + 1) < 0) return false;
  for (int32_t i = 0;; i++) {
    if (face[i] != name[i]) return false;
    if (!name[i]) return true;
  }
}

int32_t ScalePercent(DocEngine* engine, const CharFormat* format) {
  int32_t scale = format->eastAsianScale;
  if (scale == 0) scale = kPercent;
  // The face runs wide: its double-byte characters stand at 81 percent.
  if (FaceIs(engine, format->eastAsianFont, kKoreanFace)) scale = (scale * kKoreanFaceScale + kPercent / 2) / kPercent;
  return scale;
}

int32_t Scaled(int32_t width, int32_t scale) { return scale == kPercent ? width : width * scale / kPercent; }

// Sets the glyph engine to a size in points and a style, as given.
void SelectGlyphFont(int32_t points, bool bold, bool italic) {
  if (points < 1) points = 1;
  FontEngineSetFont(g_FontEngineHolder, points, bold, italic, 0, 0, 0, kGlyphScale);
}

// The size and style measured last, which the line builder reads.
void NoteMeasureFont(int32_t size, uint16_t style) {
  g_MeasureSize = size;
  g_MeasureStyle = style;
}

int32_t PointsOf(int32_t size, uint16_t style) {
  int32_t points = size / kTwipsPerPoint;
  if (points < 1) points = 1;
  if (style & kAttrScriptBits) points /= 2;
  return points < 1 ? 1 : points;
}

// The glyph engine's width of code in twips; a missing glyph counts as
// half the point size.
int32_t GlyphTwips(uint16_t code, int32_t points) {
  int32_t width = FontEngineCodeWidth(g_FontEngineHolder, code);
  if (width == 0) width = points / 2;
  return width * kTwipsPerPoint;
}

// The size in twips a character is measured at: halved for raised and
// lowered text, as the glyph engine's point size is.
int32_t MeasuredTwips(int32_t size, uint16_t style) {
  if (size < kTwipsPerPoint) size = kTwipsPerPoint;
  return (style & kAttrScriptBits) ? size / 2 : size;
}

// The width of code in the run's face (its linear advance in twips), else
// the glyph engine's (set to the run's font only then: most characters
// never reach it).
int32_t FaceTwips(DocEngine* engine, uint16_t fontIndex, uint16_t code, int32_t size, uint16_t style, bool bold,
                  bool italic) {
  if (RunFaces* faces = DocEngineRunFaces(engine)) {
    const int32_t width = faces->AdvanceTwips(engine, fontIndex, bold, italic, code, MeasuredTwips(size, style));
    if (width >= 0) return width;
  }
  const int32_t points = PointsOf(size, style);
  SelectGlyphFont(points, bold, italic);
  return GlyphTwips(code, points);
}

uint16_t FontOf(const CharFormat* format, uint16_t code) {
  return UsesLatinFont(code) ? format->latinFont : format->eastAsianFont;
}

bool SpaceIsWide(DocEngine* engine, const CharFormat* format, const DocCellArray* cells, int32_t index) {
  uint32_t flags = engine ? engine->flags : 0;
  bool word = flags & kEngineWordDocument;
  bool noSpacing = flags & kEngineNoParaSpacing;
  if (word && (flags & kEngineWidthBalance) && !(cells && DocCellArrayNarrowNeighbours(cells, index))) return true;
  if (noSpacing && !(format->fontFlags & kSpaceWidthFlag)) return true;
  // Plain text spaces are half a character wide wherever they stand: a test
  // of their neighbours would read the ends of a node as wide ones, and a
  // text's lines would then depend on where its nodes happened to be cut.
  return !word && !noSpacing;
}

}  // namespace

int IsWideTextCode(uint16_t c) {
  return InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) ||
         InRange(c, 0xF900, 0xFAFF);
}

int32_t DocEngineCharWidthTwips(DocEngine* engine, const CharFormat* format, uint16_t code, DocCell* cell,
                                const DocCellArray* cells, int32_t index) {
  if (!format) return 0;
  if (code == kTab || code == kLineFeed || code == kVerticalTab) return 0;
  if (code == kFormFeed) return kFormFeedWidth;
  int32_t size = format->eastAsianSize;
  uint16_t style = format->attributes;
  bool wideSpace = false;
  if (code == kSpace) {
    if (engine && engine->documentKind == kDocKindFixedSpaces) return (style & kQuarterSpaceStyle) ? size / 4 : size / 2;
    wideSpace = SpaceIsWide(engine, format, cells, index);
  }
  if (wideSpace) return Scaled(size / 2, ScalePercent(engine, format));
  // Symbol codes lie in the wide range: they are told apart first.
  if (code > 0xFF && format->kind == kCellText && format->subKind == kSymbolSubKind) {
    int32_t width = code == kSymbolFullWidth ? size : size / 2;
    int32_t scale = format->eastAsianScale ? format->eastAsianScale : kPercent;
    if (cell)
      for (const SymbolMap& m : kSymbolMap)
        if (m.from == code) cell->code = m.to;
    return Scaled(width, scale);
  }

  if (IsWideTextCode(code)) {
    int32_t width = size < kMinWideWidth ? kMinWideWidth : size;
    if (style & kAttrScriptBits) width /= 2;
    return Scaled(width, ScalePercent(engine, format));
  }

  int32_t points = PointsOf(size, style);
  NoteMeasureFont(size, style);
  if (IsCombiningMark(code)) return points / 4 * kTwipsPerPoint;
  // Neighbours matter only to a few scripts; most characters skip them.
  const DocCell* after = cells ? cells->CellAt(index + 1) : nullptr;
  bool markFollows = after && IsCombiningMark(after->code);
  if (!IsRightToLeft(code) && !IsThai(code) && !markFollows)
    return FaceTwips(engine, FontOf(format, code), code, size, style, style & kAttrBold, style & kAttrItalic);
  uint16_t previous = NeighbourCode(cells, index, -1);
  uint16_t next = NeighbourCode(cells, index, 1);
  // An Arabic letter is measured in the contextual form and a Vietnamese
  // vowel with the tone it composes with, as they are drawn, in their faces.
  if (!IsThai(code)) {
    uint16_t shown = code;
    if (IsRightToLeft(code)) {
      shown = DrawnForm(cells, index, code);
      // The lam of a lam-alef: its ligature is measured at the alef.
      if (!shown) return 0;
    } else if (IsCombiningMark(next)) {
      if (uint16_t composed = VietnameseComposeTone(code, previous, next)) shown = composed;
    }
    return FaceTwips(engine, FontOf(format, code), shown, size, style, style & kAttrBold, style & kAttrItalic);
  }
  SelectGlyphFont(points, style & kAttrBold, style & kAttrItalic);
  int32_t width = FontEngineCodeWidth(g_FontEngineHolder, code);
  int32_t advance = ThaiCharAdvance(previous, code, width);
  if (advance == 0 && width == 0) advance = points / 2;
  return advance * kTwipsPerPoint;
}

int32_t DocEngineFieldWidth(DocEngine* engine, const CharFormat* format, const DocCell* cell) {
  if (!format || !cell || format->subKind != kTextPageField) return 0;
  char text[kPageNumberText];
  int32_t page = g_LayoutMetrics ? g_LayoutMetrics->layoutPage : 0;
  DocEngineFormatPageNumber(engine, page, cell->code, text, kPageNumberText);
  return DocEngineMeasureByteLabel(engine, text, format->eastAsianSize, format->attributes);
}

namespace {

// Labels carry no font of their own: they are measured in the document's
// first font.
constexpr uint16_t kLabelFont = 0;

template <class Unit>
int32_t MeasureUnits(DocEngine* engine, const Unit* units, int32_t size, uint16_t style) {
  if (!units) return 0;
  const bool bold = style & kLabelBold, italic = style & kLabelItalic;
  SelectGlyphFont(PointsOf(size, style), bold, italic);
  NoteMeasureFont(size, style);
  RunFaces* faces = DocEngineRunFaces(engine);
  int32_t total = 0;
  for (int32_t i = 0; units[i]; i++) {
    uint16_t code = uint16_t(units[i]) & (sizeof(Unit) == 1 ? 0xFF : 0xFFFF);
    if (code == kSpace) {
      total += size / 2;
      continue;
    }
    const int32_t width = faces ? faces->AdvanceTwips(engine, kLabelFont, bold, italic, code, MeasuredTwips(size, style)) : -1;
    total += width >= 0 ? width : FontEngineCodeWidth(g_FontEngineHolder, code) * kTwipsPerPoint;
  }
  return total;
}

DocFrame* InlineFrame(DocEngine* engine, const DocCell* cell) {
  DocFrame* f = DocCellAnchorFrame(cell, engine);
  return f && (f->flags & kInlineFrameBits) ? f : nullptr;
}

int32_t FrameExtent(const DocFrame* f, int vertical) { return vertical ? f->Height(1, 0) : f->Width(1, 0); }

}  // namespace

int32_t DocEngineMeasureLabel(DocEngine* engine, const uint16_t* units, int32_t size, uint16_t style) {
  return MeasureUnits(engine, units, size, style);
}

int32_t DocEngineMeasureByteLabel(DocEngine* engine, const char* text, int32_t size, uint16_t style) {
  return MeasureUnits(engine, text, size, style);
}

int32_t DocEngineCellWidth(DocEngine* engine, DocCell* cell, int vertical, const DocCellArray* cells, int32_t index) {
  if (!cell) return 0;
  const CharFormat* format = DocCellFormat(cell);
  bool text = format->kind == kCellText || (format->kind == kCellSpecial && (format->subKind & kSpecialCountsAsText));
  if (text) {
    if (format->kind == kCellText && (format->subKind & (kTextPageField | kTextZeroWidthField)))
      return DocEngineFieldWidth(engine, format, cell);
    return DocEngineCharWidthTwips(engine, format, cell->code, cell, cells, index);
  }
  if (format->kind == kCellAnchor) {
    DocFrame* f = InlineFrame(engine, cell);
    return f ? FrameExtent(f, vertical) : 0;
  }
  if (format->kind == kCellNote) {
    uint16_t label[kNoteLabelUnits];
    DocEngineNoteLabel(engine, cell->code, label, format->subKind);
    uint16_t style = format->attributes;
    if (DocEngineNoteLabelRaised(engine, cell)) style |= kAttrSuperscript;
    return DocEngineMeasureLabel(engine, label, format->eastAsianSize, style);
  }
  return 0;
}

int32_t DocEngineCellWidthAt(DocEngine* engine, DocNode* node, int32_t index) {
  DocCell* cell = node ? node->CellAt(index) : nullptr;
  if (!cell) return 0;
  DocFrame* frame = node->Frame();
  int vertical = frame ? frame->vertical : 0;
  if (DocCellKind(cell) == kCellAnchor) {
    DocFrame* f = frame ? InlineFrame(engine, cell) : nullptr;
    return f ? FrameExtent(f, vertical) : 0;
  }
  return DocEngineCellWidth(engine, cell, vertical, node->cells, index);
}

int32_t DocEngineCellHeight(DocEngine* engine, DocNode* node, int32_t index) {
  DocCell* cell = node ? node->CellAt(index) : nullptr;
  if (!cell) return 0;
  if (DocCellKind(cell) == kCellAnchor) {
    DocFrame* f = InlineFrame(engine, cell);
    return f ? f->Height(1, 0) : 0;
  }
  return DocCellFormat(cell)->eastAsianSize;
}
