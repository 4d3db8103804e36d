// Page furniture: the page number, paragraph shading and borders, the
// rules between bands and blocks of the page setup, and the separator
// lines of footnote areas, headers and footers.
#include <cstring>

#include "graphics/text/cp949.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/text_block.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/font_catalogue.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/para_runs.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/pagedraw/draw_ops.h"
#include "richtext/pagedraw/page_draw.h"
#include "richtext/pagenum/doc_range.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

constexpr int32_t kPageNumberBytes = 40;
constexpr uint8_t kNumberAtBottom = 2;
constexpr int32_t kMinBorderWidth = 20;
constexpr uint8_t kBorderBox = 15;
constexpr uint8_t kBorderShadowBox = 47;
constexpr uint8_t kBorderTop = 0x1, kBorderBottom = 0x2, kBorderLeft = 0x4, kBorderRight = 0x8;
constexpr uint8_t kBorderBetween = 0x10;
constexpr uint8_t kPlainCap = 1;
constexpr uint8_t kSolidDash = 1;

// Grows a to the smallest rectangle that holds both.
void Unite(EngineRect* a, const EngineRect& b) {
  if (b.left < a->left) a->left = b.left;
  if (b.top < a->top) a->top = b.top;
  if (b.right > a->right) a->right = b.right;
  if (b.bottom > a->bottom) a->bottom = b.bottom;
}

// Measures the first and last node of a run, not those between. Without a rectangle for the first
// the run is not drawn; without one for the last, the first stands alone.
bool RunRect(DocEngine* e, DocFrame* frame, DocNode* first, DocNode* last, EngineRect* out) {
  EngineRect r2;
  if (!DocEngineNodeRect(e, frame, first, out)) return false;
  if (DocEngineNodeRect(e, frame, last, &r2)) Unite(out, r2);
  return true;
}

const ParaFormat* Para(DocEngine* e, const DocNode* n) { return FormatTableAt(&e->paraFormats, n->paraFormat); }

// Whether a page counts as even for outside and inside numbers.
bool EvenPage(DocEngine* e, int32_t number) {
  // With alternate setups on and a choice other than 1 the parity flips, so page 3 counts as even.
  bool even = number % 2 == 0;
  if (e->alternateSetups && e->oddSetupChoice != 1) even = !even;
  return even;
}

// One separator rule of a line element (colour, width w, cap and dash).
void SeparatorRule(PageDraw* pd, const DrawLine* line, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The line element's flag2 goes in as the dash style, so a separator with 0 there draws nothing
  // in AddLine.
  if (!line) return;
  AddLine(pd->drawer, pd->page, x1, y1, x2, y2, uint32_t(line->line.color), line->line.width, line->line.flag1,
          line->line.flag2);
}

}  // namespace

// Builds the label from the page's range, measures it to find its place, then adds one text block
// with a single run. A page whose displayed number is not positive, whose range does not show
// numbers or whose label comes out empty gets no block.
void DrawPageNumber(PageDraw* pd) {
  DocEngine* e = g_DocEngine;
  DocPage* page = pd->docPage;
  // Two numbers are in play: the label prints this displayed one, while the range lookup and the
  // even or odd test use the page's own pageNumber.
  const int32_t shown = e->DisplayPageNumber(page->pageNumber);
  if (shown <= 0) return;
  const DocRange* section = DocRangeTableFind(&e->ranges, page->pageNumber);
  if (!section || !(section->show & 0x1)) return;
  char text[kPageNumberBytes] = {};
  PageNumberLabel(section, text, kPageNumberBytes, shown, section->dashes == kPageNumberDashes,
                  section->dashes == kPageNumberDashes);
  if (!text[0]) return;

  EngineString name;
  StrFromUnits(&name, section->fontName, 0);
  // The name can fill its array with no 0 at the end, so the count stops at kRangeFontNameUnits as
  // well as at a terminator.
  int32_t n = 0;
  while (n < kRangeFontNameUnits && section->fontName[n]) n++;
  StrAssignUnits(&name, section->fontName, uint32_t(n));
  const uint16_t font = e->FontIndexForName(&name);
  StrRelease(&name);
  CharFormat cf;
  CharFormatInit(&cf);
  // Both scripts get the same face and size, so the Latin style requested below also suits a label
  // with Korean characters.
  cf.eastAsianFont = cf.latinFont = font;
  cf.eastAsianSize = cf.latinSize = uint16_t(section->size > 0 ? section->size : kDefaultTextSize);
  cf.attributes = section->attributes;
  cf.color = section->color;

  const int32_t size = cf.latinSize;
  const int32_t w = DocEngineMeasureByteLabel(e, text, size, 0);
  const int32_t width = page->pageSize.width;
  const PageSetup& s = page->setup;
  // The number stands one font size outside the body area. On an A4 page with margins of 1134 and
  // size 200, the bottom position gives 16838 + 200 - 1134 = 15904 and the top one 1134 - 200 =
  // 934.
  const int32_t y =
      section->position == kNumberAtBottom ? page->pageSize.height + size - s.bottomMargin : s.topMargin - size;
  int32_t x = s.leftMargin;
  // Leaves the label's end on the right margin: 11906 - 1134 - 400 = 10372 for a label 400 wide.
  const int32_t right = width - s.rightMargin - w;
  const bool even = EvenPage(e, page->pageNumber);
  // Alignments 3 and 4 depend on parity: 3 goes left on even pages and right on odd ones, 4 the
  // other way round. Values outside 1-4 keep the left margin.
  switch (section->align) {
    case 1: x = (width - w) / 2; break;
    case 2: x = right; break;
    case 3: x = even ? s.leftMargin : right; break;
    case 4: x = even ? right : s.leftMargin; break;
    default: break;
  }
  const int32_t style = TextStyleFor(pd->drawer, &cf, 1);
  auto* block = style >= 0 ? static_cast<TextBlockRecord*>(PageAddRecord(pd->page, kTagTextBlock)) : nullptr;
  if (!block) return;
  block->x = x;
  block->y = y;
  // A negative measure would wrap to a large number in the 16-bit field, so it becomes 0.
  block->width = uint16_t(w > 0 ? w : 0);
  block->height = uint16_t(size);
  TextRun* run = TextBlockAddRun(block);
  if (!run) return;
  run->styleIndex = uint16_t(style);
  // The label is 8-bit text whose double-byte characters (Korean number
  // styles) are code page 949; the page holds Unicode.
  EngineString units;
  Cp949ToUnicodeString(&units, reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
  for (int32_t i = 0; i < StrLength(&units); i++) run->chars.Append(StrCharAt(&units, uint32_t(i)));
  StrRelease(&units);
  // Counted from the stored units, not from the label's bytes: a double-byte character takes two
  // bytes but one unit.
  run->length = uint16_t(run->chars.Count());
}

// Paints one box for each run of background nodes, so neighbouring paragraphs the engine groups
// together show no seam. The colour is that of the run's last node.
void DrawParagraphShading(PageDraw* pd, DocFrame* frame) {
  DocEngine* e = g_DocEngine;
  DocNodeList* list = frame->NodeList();
  if (!list) return;
  for (DocNode* n = DocEngineNextBackgroundNode(e, frame, list, list->First()); n;) {
    DocNode* last = DocEngineBackgroundRunEnd(e, frame, list, n);
    // A run with no end reported is taken as the single node n, which also gives the step below a
    // node to move on from.
    if (!last) last = n;
    EngineRect r;
    if (RunRect(e, frame, n, last, &r))
      AddBox(pd->drawer, pd->page, r.left, r.top, r.right, r.bottom, 0, kPlainCap, 0, kColourNone,
             uint32_t(Para(e, last)->shadingBackColor));
    // Resumes after the run's last node; resuming from n would paint the same run again.
    n = DocEngineNextBackgroundNode(e, frame, list, list->Next(last));
  }
}

// Treats each run of bordered nodes as one outline. All sides at once become a rectangle, other
// combinations separate rules, and the between bit adds a rule for each line of the run.
void DrawParagraphBorders(PageDraw* pd, DocFrame* frame) {
  DocEngine* e = g_DocEngine;
  DocNodeList* list = frame->NodeList();
  if (!list) return;
  for (DocNode* n = DocEngineNextBorderedNode(e, list, list->First()); n;) {
    DocNode* last = DocEngineBorderRunEnd(e, list, n);
    if (!last) last = n;
    EngineRect r;
    // The last node's paragraph format sets width, colour, sides and look for the whole run.
    const ParaFormat* pf = Para(e, last);
    if (RunRect(e, frame, n, last, &r)) {
      // An outline is at least 20 twips wide, so a border of 5 or 0 is drawn at 20.
      const int32_t width = pf->borderWidth > kMinBorderWidth ? pf->borderWidth : kMinBorderWidth;
      const uint32_t colour = uint32_t(pf->borderColor);
      const uint8_t mask = pf->borderSides;
      // The border's line count (single, double, thick and thin) is the
      // cap kind of its line style, its look (solid, dotted, dashed) the
      // dash style.
      const uint8_t cap = pf->borderLines ? pf->borderLines : kPlainCap;
      // AddLine draws nothing for dash style 0, so an unset look has to become solid here.
      const uint8_t dash = pf->borderStyle ? pf->borderStyle : kSolidDash;
      // The value 47 is 15 plus bit 0x20, and both give the same plain rectangle. A mask of 31,
      // all sides plus the between bit, does not match and is drawn as four rules and the lines
      // between.
      if (mask == kBorderBox || mask == kBorderShadowBox) {
        if (colour != kColourNone) AddBox(pd->drawer, pd->page, r.left, r.top, r.right, r.bottom, width, cap, dash,
                                          colour, kColourNone);
      } else if (colour != kColourNone) {
        if (mask & kBorderTop) AddLine(pd->drawer, pd->page, r.left, r.top, r.right, r.top, colour, width, cap, dash);
        if (mask & kBorderBottom)
          AddLine(pd->drawer, pd->page, r.left, r.bottom, r.right, r.bottom, colour, width, cap, dash);
        if (mask & kBorderLeft) AddLine(pd->drawer, pd->page, r.left, r.top, r.left, r.bottom, colour, width, cap, dash);
        if (mask & kBorderRight)
          AddLine(pd->drawer, pd->page, r.right, r.top, r.right, r.bottom, colour, width, cap, dash);
        if (mask & kBorderBetween) {
          // A rule under every line of the run, the last one included.
          for (DocNode* m = n;; m = list->Next(m)) {
            EngineRect lr;
            if (DocEngineNodeRect(e, frame, m, &lr)) {
              // Keeps the rule just inside the line's bottom edge: bottom 1000 and width 20 give
              // 1000 - 10 - 1 = 989.
              const int32_t y = lr.bottom - pf->borderWidth / 2 - 1;
              AddLine(pd->drawer, pd->page, lr.left, y, lr.right, y, colour, pf->borderWidth, cap, dash);
            }
            // The end of the list is tested too, so m does not become null should last not be
            // reached.
            if (m == last || !list->Next(m)) break;
          }
        }
      }
    }
    n = DocEngineNextBorderedNode(e, list, list->Next(last));
  }
}

// The rule settings the setup carries: one width, and a colour and cap kind
// for the rules between bands and for those between blocks.
namespace {
struct SetupRules {
  int32_t width;
  int32_t bandColour, blockColour;
  uint8_t bandCap, blockCap;
};

SetupRules RulesOf(const PageSetup& s) {
  // The initialiser is positional: its order must stay that of the fields in SetupRules.
  return {s.carriedWords[0], s.carriedWords2[0], s.carriedWords2[1], s.carriedBytes[0], s.carriedBytes[1]};
}
}  // namespace

// Walks the bands from the top margin down, putting a horizontal rule in the gap after a band and
// vertical rules in the gaps between its columns. A colour of -1 turns off either sort on its own.
void DrawColumnLines(PageDraw* pd) {
  DocPage* page = pd->docPage;
  const PageSetup& s = page->setup;
  const SetupRules rules = RulesOf(s);
  const int32_t bands = s.BandCount();
  // Vertical pages keep no rules: tested on the other axis they never fit.
  if (bands == 0 || rules.width == 0 || s.vertical) return;
  const int32_t top = s.topMargin, bottom = page->pageSize.height - s.bottomMargin;
  const int32_t left = s.leftMargin, right = page->pageSize.width - s.rightMargin;
  int32_t bandTop = top;
  for (int32_t b = 0; b < bands; b++) {
    // With the top at 1134, a band 3000 high and a gap of 200, the band ends at 4134, its rule
    // lies at 4234 and the next band starts at 4334.
    const int32_t bandBottom = bandTop + s.bandHeight[b];
    // The last band has no neighbour below and so gets no rule.
    if (b + 1 < bands && rules.bandColour != -1) {
      const int32_t y = bandBottom + s.bandGap[b] / 2;
      if (y > top && y < bottom)
        AddLine(pd->drawer, pd->page, left, y, right, y, uint32_t(rules.bandColour), rules.width, rules.bandCap,
                kSolidDash);
    }
    if (rules.blockColour != -1) {
      int32_t x = left;
      const int32_t columns = s.ColumnCount(b);
      for (int32_t c = 0; c + 1 < columns; c++) {
        // The middle of the gap after column c: from x 1134, a column of 4000 and a gap of 400 put
        // the rule at 5334 and the next column at 5534.
        const int32_t at = x + s.columnWidth[b][c] + s.columnGap[b][c] / 2;
        // Moves on before the test below, so a rule skipped for lying outside the margins does not
        // shift the later ones.
        x += s.columnWidth[b][c] + s.columnGap[b][c];
        if (at <= left || at >= right) continue;
        // A band reaching past the body area has its rules cut at the margins.
        const int32_t y1 = bandTop < top ? top : bandTop, y2 = bandBottom > bottom ? bottom : bandBottom;
        AddLine(pd->drawer, pd->page, at, y1, at, y2, uint32_t(rules.blockColour), rules.width, rules.blockCap,
                kSolidDash);
      }
    }
    bandTop = bandBottom + s.bandGap[b];
  }
}

// Draws the one rule that sets a frame apart from the body, for note areas, column frames, headers
// and footers; other kinds get none. On vertical pages the rule runs down the page beside the
// frame.
void DrawFrameSeparator(PageDraw* pd, DocFrame* frame) {
  DocEngine* e = g_DocEngine;
  DocPage* page = pd->docPage;
  const bool vertical = page->setup.vertical != 0;
  const EngineRect& r = frame->rect;
  if (frame->kind == kFrameNoteArea || frame->kind == kFrameColumn) {
    // Note areas follow the footnote settings, column frames the endnote settings.
    const NoteSettings& ns = frame->kind == kFrameNoteArea ? e->notes.footnotes : e->notes.endnotes;
    if (!ns.sepFlag || !ns.separator) return;
    const int32_t w = ns.separator->line.width;
    // The second flag asks for the frame's whole extent, measured along the rule's direction;
    // otherwise the fixed length holds.
    const int32_t length = ns.sepFlag2 ? (vertical ? r.bottom - r.top : r.right - r.left) : ns.sepLength;
    if (!vertical) {
      // Above the frame by the allowance and half the rule's width: top 14000, allowance 100 and
      // width 20 give 13890.
      const int32_t y = r.top - ns.sepAllowance2 - w / 2;
      SeparatorRule(pd, ns.separator, r.left, y, r.left + length, y);
    } else {
      const int32_t x = r.right + ns.sepAllowance2 + w / 2;
      SeparatorRule(pd, ns.separator, x, r.top, x, r.top + length);
    }
    return;
  }
  const bool header = frame->kind == kFrameHeader;
  if (!header && frame->kind != kFrameFooter) return;
  // Just the frame the page itself names as its header or footer gets a rule; another frame of the
  // same kind does not.
  if (frame != (header ? page->HeaderFrame() : page->FooterFrame())) return;
  const PageSeparator& sep = header ? page->topSeparator : page->bottomSeparator;
  if (!sep.bytes[0] || !sep.line) return;
  const int32_t w = sep.line->line.width;
  const PageSetup& s = page->setup;
  // Full length is the space between the margins, not the frame's own extent: 11906 - 1134 - 1134
  // = 9638 on an A4 page.
  const int32_t full = vertical ? page->pageSize.height - s.topMargin - s.bottomMargin
                                : page->pageSize.width - s.leftMargin - s.rightMargin;
  const int32_t length = sep.bytes[1] ? full : sep.sepLength;
  if (!vertical) {
    // The rule goes on the side facing the body: below a header, above a footer. A header ending
    // at 1000 with offset 80 and width 20 has it at 1090, a footer starting at 15000 at 14910.
    const int32_t y = header ? r.bottom + sep.sepOffset + w / 2 : r.top - sep.sepOffset - w / 2;
    SeparatorRule(pd, sep.line, r.left, y, r.left + length, y);
  } else {
    // On a vertical page the header's rule lies left of its frame and the footer's right of it.
    const int32_t x = header ? r.left - sep.sepOffset - w / 2 : r.right + sep.sepOffset + w / 2;
    SeparatorRule(pd, sep.line, x, r.top, x, r.top + length);
  }
}
