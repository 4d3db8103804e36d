// Text frames: the laid-out lines of a frame become text blocks, one per
// stretch of a line between tabs, anchors and links, with a run per text
// style and right-to-left spans over the stretches that read right to left.
#include <algorithm>
#include <cstring>

#include "pagemodel/document/page.h"
#include "pagemodel/records/direction_spans.h"
#include "pagemodel/records/text_block.h"
#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/letter_scripts.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/labels.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/paragraph.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/pagedraw/draw_ops.h"
#include "richtext/pagedraw/page_draw.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kLineTab = 11;
constexpr uint16_t kTab = 9;
constexpr uint16_t kBreak = 12;
constexpr uint16_t kSpace = 32;
constexpr uint16_t kHardSpace = 0x00A0;
constexpr uint16_t kBulletFallback = '-';
constexpr uint8_t kLinkStart = 0x1;
constexpr uint8_t kLinkEnd = 0x2;
constexpr int32_t kBreakRuleOffset = 15;
constexpr int32_t kBreakRuleWidth = 20;
constexpr uint32_t kBreakUpperColour = 0;
constexpr uint32_t kBreakLowerColour = 0xC0C0C0;
constexpr uint8_t kBreakCap = 1;
constexpr uint8_t kBreakDash = 1;
constexpr int32_t kNoteLabelUnits = 32;
// More leader characters than any page width holds are not written.
constexpr int32_t kMostLeaderCharacters = 1024;
// A subscript's base line drops by this share of the full font size (a
// superscript's rises by half of it).
constexpr int32_t kSubscriptDropDivisor = 5;

uint16_t ScriptBits(const CharFormat* f) { return f->attributes & kAttrScriptBits; }

bool FormatRtl(const CharFormat* f) { return (f->fontFlags & kFontFlagRightToLeft) != 0; }

struct TextWalk {
  PageDraw* pd;
  DocFrame* frame;
  DocEngine* engine;
  DocNode* node = nullptr;
  const int32_t* xs = nullptr;  // cell positions of the node, or null
  int32_t xCount = 0;
  int32_t gap = 0;
  TextBlockRecord* block = nullptr;
  TextRun* run = nullptr;
  int32_t runFormat = -1;
  int runAscii = 0;
  int32_t runStyle = -1;
  uint16_t blockScript = 0;  // raised or lowered bits of the open block
  int32_t link = -1;
  DirectionSpans spans{};   // the open block's right-to-left spans
  // The paragraph's text so far ends with a left-to-right letter as its last
  // strong one (a number after it reads left to right).
  bool paragraphAfterLtr = false;
  uint16_t blockChars = 0;  // characters in block
  int prevAscii = 1;
  // The node's paragraph reads right to left: its line was laid out as its
  // mirror image, and each block, bullet and leader goes to its mirror place.
  bool mirrored = false;
  int32_t axis = 0;

  // The page x of the laid-out stretch [from, to) of the line.
  // (Positions from a damaged file may lie anywhere: the sums saturate.)
  int32_t PageLeft(int32_t from, int32_t to) const {
    return SaturatingAdd(frame->rect.left, mirrored ? SaturatingSub(axis, to) : from);
  }

  int32_t X(int32_t i) const {
    if (!xs) return 0;
    if (i < 0) i = 0;
    if (i >= xCount) i = xCount - 1;
    return xs[i];
  }

  void Append(uint16_t unit) {
    if (!run || blockChars == 0xFFFF || !run->chars.Append(unit)) return;
    run->length = uint16_t(run->chars.Count());
    spans.Add(unit, blockChars++);
  }

  void Close(int32_t cellIndex) {
    if (!block) return;
    block->linkIndex = int16_t(link);
    paragraphAfterLtr = spans.AfterLeftToRight();
    spans.Finish();
    if (xs) {
      const ParaFormat* pf = FormatTableAt(&engine->paraFormats, node->paraFormat);
      block->alignment = DocNodeEndsParagraph(node) ? 0 : uint8_t(pf ? pf->flags & kParaAlignMask : 0);
      const int32_t w = frame->rect.left + X(cellIndex) - block->x;
      block->width = uint16_t(w > 0 ? w : 0);
      if (mirrored) block->x = PageLeft(block->x - frame->rect.left, X(cellIndex));
    }
    block = nullptr;
    run = nullptr;
    runFormat = -1;
    runStyle = -1;
  }

  bool StartRun(uint16_t formatIndex, const CharFormat* f, int ascii) {
    const int32_t style = TextStyleFor(pd->drawer, f, ascii, xs != nullptr);
    if (style < 0) return false;
    runFormat = formatIndex;
    runAscii = ascii;
    if (run && style == runStyle) return true;  // the same style: one run
    run = TextBlockAddRun(block);
    if (!run) return false;
    run->styleIndex = uint16_t(style);
    runStyle = style;
    return true;
  }

  bool StartBlock(int32_t cellIndex, uint16_t formatIndex, const CharFormat* f, int ascii, bool raise) {
    block = static_cast<TextBlockRecord*>(PageAddRecord(pd->page, kTagTextBlock));
    if (!block) return false;
    block->x = frame->rect.left + (xs ? X(cellIndex) : 0);
    int32_t y = frame->rect.top + node->baseLine + gap / 2;
    if (raise || (f->attributes & kAttrSuperscript)) y -= FormatSize(f, ascii) / 2;
    else if (f->attributes & kAttrSubscript) y += FormatSize(f, ascii) / kSubscriptDropDivisor;
    block->y = y;
    blockScript = raise ? uint16_t(kAttrSuperscript) : ScriptBits(f);
    block->height = uint16_t(node->textHeight > 0 ? node->textHeight : 0);
    const ParaFormat* pf = FormatTableAt(&engine->paraFormats, node->paraFormat);
    spans.Start(block, pf && pf->paraExtra, paragraphAfterLtr);
    blockChars = 0;
    TurnWithOutline();
    run = nullptr;
    runStyle = -1;
    return StartRun(formatIndex, f, ascii);
  }

  // Decorative text turns with its shape, about the frame's centre.
  void TurnWithOutline() {
    if ((frame->flags & kFrameWordArt) != kFrameWordArt || !frame->outline) return;
    const int32_t turn = NormalisedDegrees(frame->outline->rotation);
    if (!turn) return;
    block->rotation = uint16_t(turn);
    TextBlockSetRotationCentre(block, int32_t((int64_t(frame->rect.left) + frame->rect.right) / 2),
                               int32_t((int64_t(frame->rect.top) + frame->rect.bottom) / 2));
  }

  // Puts a character into the open block or a new one (spaces start none).
  void Character(int32_t i, const DocCell* cell, const CharFormat* f, uint16_t code, const uint16_t* text,
                 int32_t textUnits) {
    int ascii = UsesLatinFont(code);
    if (code == kSpace) ascii = prevAscii;
    prevAscii = ascii;
    // A block has one base line: text raised or lowered otherwise than the
    // open block starts a block of its own (cell positions say where).
    if (block && xs && ScriptBits(f) != blockScript && !spans.InSpan()) Close(i);
    if (block) {
      if (!(cell->format == runFormat && ascii == runAscii) && !StartRun(cell->format, f, ascii)) return;
    } else {
      if (code == kSpace) return;
      if (!StartBlock(i, cell->format, f, ascii, false)) return;
    }
    if (text) {
      for (int32_t k = 0; k < textUnits; k++) {
        Append(text[k]);
      }
    } else {
      Append(code);
    }
  }

  // A tab whose stop has a leader fills its room with the leader character
  // (dots of a contents line), set flush against the text after the tab.
  void Leader(int32_t i, DocCell* cell, const CharFormat* f) {
    if (!xs || i + 1 >= xCount) return;
    const ParaFormat* pf = FormatTableAt(&engine->paraFormats, node->paraFormat);
    if (!pf) return;
    // The stop the layout took: the first one past the tab's start.
    uint8_t kind = 0;
    int32_t leader = 0;
    const int32_t at = X(i) - frame->insets.left, limit = frame->rect.right - frame->rect.left;
    if (DocCellSubKind(cell) & kTextListLabel)
      ParaFormatLabelTabStop(pf, at, limit, &kind, &leader);
    else
      ParaFormatNextTabStop(pf, at, limit, &kind, &leader);
    if (leader <= kSpace || leader > 0xFFFF) return;
    const int32_t from = X(i), to = X(i + 1);
    const int32_t w = DocEngineCharWidthTwips(engine, f, uint16_t(leader), nullptr, nullptr, 0);
    if (w <= 0 || to - from < w) return;
    const int32_t n = std::min((to - from) / w, kMostLeaderCharacters);
    if (!StartBlock(i, cell->format, f, leader < 256, false)) return;
    block->x = frame->rect.left + to - n * w;
    for (int32_t k = 0; k < n; k++) Append(uint16_t(leader));
    TextBlockRecord* dots = block;
    Close(i + 1);
    dots->alignment = 0;
  }

  void BreakRules() {
    const int32_t middle = frame->rect.top + node->baseLine - node->textHeight / 2;
    AddLine(pd->drawer, pd->page, frame->rect.left, middle - kBreakRuleOffset, frame->rect.right,
            middle - kBreakRuleOffset, kBreakUpperColour, kBreakRuleWidth, kBreakCap, kBreakDash);
    AddLine(pd->drawer, pd->page, frame->rect.left, middle + kBreakRuleOffset, frame->rect.right,
            middle + kBreakRuleOffset, kBreakLowerColour, kBreakRuleWidth, kBreakCap, kBreakDash);
  }

  // The first cell after the label cell i that is neither part of the
  // label nor the tab after it: the bullet is sized by the room up to the
  // item's text, not by the width of the label's own glyph.
  int32_t LabelEnd(int32_t i) const {
    const int32_t count = node->CellCount();
    int32_t k = i + 1;
    for (; k < count; k++) {
      const DocCell* c = node->CellAt(k);
      if (!DocCellCountsAsText(c)) break;
      const CharFormat* cf = DocCellFormat(c);
      const bool label = cf && cf->kind == kCellText && cf->subKind == kTextListLabel;
      if (!label && c->code != kTab) break;
    }
    return k;
  }

  bool Bullet(int32_t i, const CharFormat* f, uint16_t code) {
    const int32_t size = FormatSize(f, UsesLatinFont(code));
    int32_t cellWidth = size;
    if (xs) {
      cellWidth = X(LabelEnd(i)) - X(i);
      if (cellWidth == 0) cellWidth = size / 2;
    }
    const int32_t from = X(i);
    const int32_t x = PageLeft(from, from + BulletSide(cellWidth, code, nullptr));
    const int32_t y = frame->rect.top + node->baseLine + gap / 2 - size;
    Close(i);
    return AddBulletShape(pd->drawer, pd->page, x, y, cellWidth, size, uint32_t(f->color), code) != nullptr;
  }

  void TextCell(int32_t i, DocCell* cell, const CharFormat* f) {
    const uint16_t code = cell->code;
    const bool rtlHere = spans.InSpan() || FormatRtl(f);
    if (code == kLineFeed || code == kLineTab) {
      if (block && TextBlockCharCount(block) > 0) Append(kHardSpace);
      spans.Break(blockChars);
      return;
    }
    if (code == kTab) {
      // In a left-to-right line a right-to-left stretch reads across its
      // tabs as one block; a right-to-left paragraph's line is mirrored, so
      // its tabs part its blocks (and draw their leaders) as in any line.
      if (rtlHere && !mirrored) {
        const int32_t size = FormatSize(f, 1);
        int32_t n = size > 0 ? 2 * (X(i + 1) - X(i)) / size : 1;
        if (n < 1) n = 1;
        for (int32_t k = 0; k < n && block; k++) Append(kSpace);
      } else {
        Close(i);
        Leader(i, cell, f);
      }
      return;
    }
    if (code == kBreak) {
      BreakRules();
      return;
    }
    if (f->kind == kCellText && f->subKind == kTextListLabel && code != kSpace) {
      const DocList* list = node->listNumber > 0 ? engine->lists.At(node->listNumber - 1) : nullptr;
      const DocListLevel* level = list ? list->LevelAt(0) : nullptr;
      if (level && level->kind == 127) {
        if (Bullet(i, f, code)) return;
        Character(i, cell, f, kBulletFallback, nullptr, 0);
        return;
      }
    }
    if (f->kind == kCellText && f->subKind == kTextPageField) {
      char number[kPageNumberText] = {};
      DocEngineFormatPageNumber(engine, pd->drawer->pageNumber, code, number, kPageNumberText);
      uint16_t units[kPageNumberText];
      int32_t n = 0;
      for (; n < kPageNumberText - 1 && number[n]; n++) units[n] = uint8_t(number[n]);
      if (n > 0) Character(i, cell, f, units[0], units, n);
      return;
    }
    Character(i, cell, f, code, nullptr, 0);
  }

  void NoteCell(int32_t i, DocCell* cell, const CharFormat* f) {
    if (!DocCellNoteSubKind(cell)) return;
    uint16_t label[kNoteLabelUnits] = {};
    const int32_t n = DocEngineNoteLabel(engine, cell->code, label, f->subKind);
    if (n <= 0) return;
    const bool raised = DocEngineNoteLabelRaised(engine, cell) || (f->attributes & kAttrSuperscript);
    if (!raised) {
      Character(i, cell, f, label[0], label, n);
      return;
    }
    CharFormat up = *f;
    up.attributes |= kAttrSuperscript;
    if (block && run && (FormatTableAt(&engine->charFormats, runFormat)->attributes & kAttrSuperscript)) {
      if (StartRun(cell->format, &up, UsesLatinFont(label[0])))
        for (int32_t k = 0; k < n; k++) Append(label[k]);
      return;
    }
    Close(i);
    if (!StartBlock(i, cell->format, &up, UsesLatinFont(label[0]), false)) return;
    for (int32_t k = 0; k < n; k++) Append(label[k]);
    Close(i + 1);
  }

  void LinkCell(int32_t i, DocCell* cell) {
    const uint8_t sub = DocCellSubKind(cell);
    if (sub & kLinkStart) {
      const int32_t index = LinkStringIndex(pd->drawer, cell->code);
      if (index != -1) {
        if (!spans.InSpan()) {
          const int32_t keep = link;
          Close(i);
          link = keep;
        }
        link = index;
      }
    } else if ((sub & kLinkEnd) && link != -1) {
      if (!spans.InSpan()) Close(i);
      link = -1;
    }
  }

  void AnchorCell(int32_t i, DocCell* cell, const CharFormat* f) {
    DocFrame* anchored = DocCellAnchorFrame(cell, engine);
    if (!anchored || !(anchored->flags & kFrameAnchoredMask)) return;
    if (!spans.InSpan() && !FormatRtl(f)) Close(i);
    if ((engine->flags & kEngineLinkedBoxes) && anchored->rect.left >= frame->rect.right) return;
    DrawFrame(pd, anchored);
  }

  void Node(DocNode* n) {
    if (!node || DocNodeEndsParagraph(node)) paragraphAfterLtr = false;
    node = n;
    const int32_t count = n->CellCount();
    if (count == 0 || n->baseLine < 1) return;
    if (count == 1) {
      const DocCell* only = n->CellAt(0);
      if (DocCellCountsAsText(only) &&
          (only->code == kLineFeed || only->code == kLineTab || only->code == kTab))
        return;
    }
    xCount = n->cellX.Size() / int32_t(sizeof(int32_t));
    xs = (n->flags & kNodeCellXValid) && xCount > 0 ? reinterpret_cast<const int32_t*>(n->cellX.Data()) : nullptr;
    mirrored = xs && DocEngineNodeMirrored(engine, frame, n);
    axis = DocFrameMirrorAxis(frame);
    gap = DocEngineNodeGap(engine, n, 1);
    prevAscii = 1;
    for (int32_t i = 0; i < count; i++) {
      DocCell* cell = n->CellAt(i);
      const CharFormat* f = DocCellFormat(cell);
      if (DocCellCountsAsText(cell)) {
        TextCell(i, cell, f);
      } else {
        switch (DocCellKind(cell)) {
          case kCellNote: NoteCell(i, cell, f); break;
          case kCellSpecial: LinkCell(i, cell); break;
          case kCellAnchor: AnchorCell(i, cell, f); break;
          default: break;
        }
      }
    }
    Close(count);
  }
};

}  // namespace

void DrawTextFrame(PageDraw* pd, DocFrame* frame) {
  if (!frame || !g_DocEngine) return;
  if (frame->vertical == 1) {
    DrawVerticalTextFrame(pd, frame);
    return;
  }
  frame->flags &= ~kFrameBorderedText;
  DrawParagraphShading(pd, frame);
  DrawCharacterShading(pd, frame);
  DocNodeList* list = frame->NodeList();
  if (list) {
    TextWalk walk{pd, frame, g_DocEngine};
    for (DocNode* n = list->First(); n; n = list->Next(n)) walk.Node(n);
  }
  if (frame->flags & kFrameBorderedText) DrawParagraphBorders(pd, frame);
}

void DrawVerticalTextFrame(PageDraw* pd, DocFrame* frame) {
  DocEngine* engine = g_DocEngine;
  DocNodeList* list = frame->NodeList();
  if (!list || !engine) return;
  for (DocNode* n = list->First(); n; n = list->Next(n)) {
    const int32_t count = n->CellCount();
    if (count == 0 || n->baseLine < 1) continue;
    const int32_t xCount = n->cellX.Size() / int32_t(sizeof(int32_t));
    const int32_t* xs =
        (n->flags & kNodeCellXValid) && xCount > 0 ? reinterpret_cast<const int32_t*>(n->cellX.Data()) : nullptr;
    for (int32_t i = 0; i < count; i++) {
      DocCell* cell = n->CellAt(i);
      const CharFormat* f = DocCellFormat(cell);
      const uint16_t code = cell->code;
      const int32_t size = FormatSize(f, UsesLatinFont(code));
      const int32_t x = frame->rect.right + (n->extraDepth + n->textHeight - size) / 2 - n->baseLine;
      const int32_t y = frame->rect.top + (xs && i < xCount ? xs[i] : 0) + size;
      if (DocCellKind(cell) == kCellAnchor) {
        DocFrame* anchored = DocCellAnchorFrame(cell, engine);
        if (anchored && (anchored->flags & kFrameAnchoredMask)) DrawFrame(pd, anchored);
        continue;
      }
      if (!DocCellCountsAsText(cell)) continue;
      if (code == kTab || code == kLineFeed || code == kLineTab || code == kSpace) continue;
      if (code == kBreak) {
        const int32_t middle = frame->rect.right - n->baseLine + n->textHeight / 2;
        AddLine(pd->drawer, pd->page, middle + kBreakRuleOffset, frame->rect.top, middle + kBreakRuleOffset,
                frame->rect.bottom, kBreakUpperColour, kBreakRuleWidth, kBreakCap, kBreakDash);
        AddLine(pd->drawer, pd->page, middle - kBreakRuleOffset, frame->rect.top, middle - kBreakRuleOffset,
                frame->rect.bottom, kBreakLowerColour, kBreakRuleWidth, kBreakCap, kBreakDash);
        continue;
      }
      if (f->subKind == kTextListLabel &&
          ListLabelIsBullet(n->listNumber > 0 ? engine->lists.At(n->listNumber - 1) : nullptr))
        continue;
      if (f->subKind == kTextPageField) {
        char number[kPageNumberText] = {};
        DocEngineFormatPageNumber(engine, pd->drawer->pageNumber, code, number, kPageNumberText);
        for (int32_t k = 0; k < kPageNumberText && number[k]; k++)
          AddCharacterBlock(pd->drawer, pd->page, uint8_t(number[k]), f, x, y + k * size);
        continue;
      }
      AddCharacterBlock(pd->drawer, pd->page, code, f, x, y);
    }
  }
}
