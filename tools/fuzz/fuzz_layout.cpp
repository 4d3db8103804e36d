// Layout of fuzzed text with fuzzed formats: the first bytes choose the
// page's columns, their sizes and writing direction, a few character
// formats (size, letter spacing, script, weight, slant, font) and paragraph formats (indents,
// line rule and spacing, space before and after, stretch, alignment, keep
// bits, tabs); the rest is text over a small alphabet (Latin, spaces, tabs,
// line feeds and breaks, Hangul, Thai, Arabic, combining marks) with format
// switches and footnote references; with footnotes on, the first
// column's area holds the texts of eight notes of fuzzed lengths. The text
// is laid out at once and then again after an
// insertion; the layout must end within a step budget with every node
// placed or counted as unplaced.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "richtext/edit/doc_view.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/ops/labels.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/layout/layout_driver.h"
#include "tests/support/doc_tree_builder.h"
#include "tools/fuzz/support/fuzz_bytes.h"

namespace {

constexpr size_t kMaxInput = 6000;
constexpr int kFormats = 4;
constexpr int kNotes = 8;
constexpr uint8_t kNoteRefBytes = 0xE8;  // 0xE8..0xEF: a reference to note 1..8
constexpr uint8_t kFormatBytes = 0xF0;
// Layout steps allowed per cell: a node takes at most 64 passes, and keep
// rules lay the text after a moved paragraph out again.
constexpr int64_t kStepsPerCell = 400;
constexpr int64_t kStepBase = 10000;


const char16_t kAlphabet[] = {u'a', u'b', u'c', u'd', u'e', u' ', u' ', u'\t', u'\n', 11, u'-', u'1', u'.', u',',
                              0xAC00, 0xB098, 0x0E01, 0x0E34, 0x0E48, 0x0627, 0x0644, 0x0301, 0x05D0, 12};

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "layout fuzz: %s\n", what);
  std::abort();
}

// Every node with cells is laid out, or the walk counted unplaced text.
void CheckPlaced(DocEngine* engine) {
  for (int32_t p = 1; p <= engine->pages->PageCount(); p++) {
    DocPage* page = engine->pages->PageAt(p);
    for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) {
      DocNodeList* list = f->NodeList();
      for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n)) {
        if (n->CellCount() == 0) continue;
        bool placed = n->baseLine != kNotLaidOut && (n->flags & kNodeCellXValid) && !(n->flags & kNodeNeedsLayout);
        if (!placed)
          std::fprintf(stderr, "th %d d %d base %d flags %x cells %d\n", n->textHeight, n->extraDepth, n->baseLine,
                       n->flags, n->CellCount());
        Check(placed || (n->baseLine == kNotLaidOut && engine->unplacedNodes > 0), "a node neither placed nor counted");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  FuzzBytes in = {data, size};
  DocTreeBuilder b;
  LayoutMetrics metrics;
  LayoutMetricsInit(&metrics);
  g_LayoutMetrics = &metrics;
  DocEngine* engine = b.engine;

  DocPage* page = engine->pages->AppendPage();
  PageSetup& setup = page->setup;
  uint8_t shape = in.U8();
  int columns = 1 + shape % 3;
  setup.vertical = (shape >> 2) & 1;
  const bool notes = (shape >> 3) & 1;
  setup.topMargin = in.S16();
  setup.bottomMargin = in.S16();
  setup.leftMargin = in.S16();
  setup.bandColumns[0] = uint8_t(columns);
  setup.bandHeight[0] = in.S16() * 2;
  for (int c = 0; c < columns; c++) {
    setup.columnWidth[0][c] = in.S16();
    setup.columnGap[0][c] = in.U8() * 8;
    setup.columnOrder[0][c] = uint8_t(c + 1);
  }
  DocFrame* first = page->CreateColumnFrames();
  if (!first) {
    g_LayoutMetrics = nullptr;
    return 0;
  }
  uint16_t chars[kFormats];
  int32_t paras[kFormats];
  for (int i = 0; i < kFormats; i++) {
    CharFormat cf;
    CharFormatInit(&cf);
    cf.eastAsianSize = uint16_t(in.U8() * 8);
    cf.letterSpacing = int16_t(int8_t(in.U8()));
    // Raised or lowered, bold, italic, and a font index (most past the
    // table): each picks a face that measures the run.
    const uint8_t style = in.U8();
    cf.attributes = uint16_t((style & 0x3) | ((style & 0x4) ? kAttrBold : 0) | ((style & 0x8) ? kAttrItalic : 0));
    cf.latinFont = cf.eastAsianFont = uint16_t(style >> 4);
    chars[i] = engine->charFormats.Intern(&cf);
    ParaFormat pf;
    ParaFormatInitDefault(&pf);
    pf.flags = in.U8();
    pf.firstIndent = in.S16();
    pf.leftIndent = in.S16();
    pf.rightIndent = in.S16();
    pf.lineRule = in.U8() % 5;
    pf.lineSpacing = in.S16();
    pf.spaceBefore = in.S16();
    pf.spaceAfter = in.S16();
    pf.spaceStretch = int16_t(int8_t(in.U8()));
    pf.keepFlags = uint16_t(in.U8() & 0x1F);
    pf.defaultTab = in.U8() * 20;
    for (int t = 0; t < 3; t++) {
      pf.tabPos[t] = in.S16();
      pf.tabKind[t] = in.U8() % 4;
    }
    paras[i] = engine->paraFormats.Intern(&pf);
  }

  // Text: low bits pick a character, the high bits now and then a format.
  DocNode* node = nullptr;
  int format = 0;
  int64_t cells = 0;
  while (in.More()) {
    uint8_t v = in.U8();
    if (v >= kFormatBytes) {
      format = v % kFormats;
      continue;
    }
    if (!node) {
      node = new DocNode;
      node->EnsureCells();
      node->paraFormat = paras[format];
      first->NodeList()->Append(node);
    }
    if (v >= kNoteRefBytes) {
      DocCell ref = {chars[format], uint16_t(1 + v % kNotes)};
      DocCellSetKind(&ref, kCellNote, kNoteFootnoteRef);
      DocCellArrayAppend(node->cells, &ref);
      cells++;
      continue;
    }
    char16_t code = kAlphabet[v % (sizeof kAlphabet / sizeof kAlphabet[0])];
    DocCell cell = {chars[format], uint16_t(code)};
    DocCellArrayAppend(node->cells, &cell);
    cells++;
    // Nodes end at line feeds and now and then in the middle of a paragraph.
    if (code == u'\n' || (v & 0x40 && node->CellCount() > 30)) node = nullptr;
  }
  if (first->NodeList()->IsEmpty()) {
    g_LayoutMetrics = nullptr;
    return 0;
  }

  if (notes) {
    // The note texts as a reader leaves them: all in the first area.
    DocEngineSetFootnoteCount(engine, kNotes);
    EngineRect r;
    DocEngineNoteAreaRect(engine, first, &r);
    DocFrame* area = DocEngineNewFootnoteArea(engine, first, &r);
    for (int i = 1; area && i <= kNotes; i++)
      for (int line = 0; line <= (data[i % size] >> (i % 4)) % 5; line++) {
        DocNode* text = new DocNode;
        text->EnsureCells();
        text->noteNumber = i;
        for (char16_t c : std::u16string(u"note text\n")) {
          DocCell cell = {chars[i % kFormats], uint16_t(c)};
          DocCellArrayAppend(text->cells, &cell);
          cells++;
        }
        area->NodeList()->Append(text);
      }
  }

  const int64_t budget = kStepBase + kStepsPerCell * (cells + 1);
  engine->layoutSteps = 0;
  DocEngineLayoutFrom(engine, first->FirstNode(), nullptr, 0, 0);
  Check(engine->layoutSteps <= budget, "layout took more steps than its budget");
  CheckPlaced(engine);

  // An insertion at the start, laid out from there as editing does.
  DocNode* top = page->FirstNode();
  if (top && top->CellCount() > 0) {
    engine->cursor.SetPosition(top, 0, kCursorPosition, 0, 1);
    const char16_t more[] = u"inserted words here\n";
    engine->view.InsertText(reinterpret_cast<const uint16_t*>(more), 20);
    engine->layoutSteps = 0;
    DocNode* from = page->FirstNode();
    DocEngineLayoutFrom(engine, from, from, 0, 0);
    Check(engine->layoutSteps <= budget + kStepBase, "relayout took more steps than its budget");
  }
  g_LayoutMetrics = nullptr;
  return 0;
}
