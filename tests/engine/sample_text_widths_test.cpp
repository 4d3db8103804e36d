// The repository's sample page file (tests/data/sample.krx, the page the
// README's first command shows): each of its lines of text is set in a box
// about as wide as the line itself, so the renderer, which spreads or
// squeezes a line to its box, draws it at its own spacing. Its boxes were
// once the text width for every line, and the title and the Korean line
// were spread letter by letter or word by word across the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/text_visual_order.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "runtime/text/engine_string.h"
#include "support/engine_heap_scope.h"
#include "support/ui_font_finder.h"

namespace {

constexpr int32_t kDpi = 96;
// Zooms at which a line must nearly fill its box on its own: the whole
// page on the handset's 480 x 640 screen (about 56 %), and 100 %.
constexpr int16_t kZooms[] = {56, 100};
// How far a line's own width may fall short of or pass its box's, in
// percent of the box.
constexpr int32_t kSlackPercent = 6;

bool FileThere(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The line's own width at the zoom in the UI font: its runs in their
// styles, a line of a joining script character by character as it is
// drawn.
int32_t OwnWidth(Canvas* c, const TextBlockRecord* block, PageModelDocument* doc, int16_t zoom) {
  int32_t width = 0;
  for (const TextRun* run : block->runs) {
    if (!run || run->chars.Count() == 0 || run->styleIndex >= DocTextStyleCount(doc)) continue;
    const TextStyleRecord* style = DocTextStyleAt(doc, run->styleIndex);
    c->SelectFont(TwipsToScreenEx(style->size, kDpi, 0, zoom), style->bold, 0, 0, 0, 0);
    EngineString text{};
    StrFromUnits(&text, &run->chars[0], run->chars.Count());
    bool joins = false;
    for (uint16_t ch : run->chars) joins = joins || IsJoiningScript(ch);
    if (joins) {
      for (uint16_t ch : run->chars) width += c->GetCharWidthExact(&ch);
    } else {
      width += c->GetTextWidthExact(&text);
    }
    StrRelease(&text);
  }
  return width;
}

TEST(SampleTextWidths, EveryLineOfTheSampleIsSetInABoxOfItsOwnWidth) {
  if (!FileThere(TestUiFontFile())) GTEST_SKIP() << "no UI font beside the tests";
  EngineHeapScope heap;
  g_FontEngineHolder = FontEngineGet();
  ASSERT_NE(g_FontEngineHolder, nullptr);
  BitmapHolder holder{nullptr};
  ASSERT_EQ(BitmapCreate(&holder, 16, 16), 1);
  Canvas canvas;
  ASSERT_EQ(canvas.SelectDib(&holder), 1);
  const std::string path = std::string(PL_TEST_DATA_DIR) + "/sample.krx";
  PageFile* pf = PageFileOpen(path.c_str(), 0);
  ASSERT_NE(pf, nullptr);
  PageModelDocument doc;
  ASSERT_EQ(PageFileLoadDocument(pf, &doc), 1);
  delete pf;
  int32_t lines = 0;
  for (uint32_t p = 0; p < doc.pages.Count(); ++p) {
    for (PageRecord* rec : doc.pages[p]->records) {
      if (!rec || rec->Tag() != kTagTextBlock) continue;
      auto* block = static_cast<TextBlockRecord*>(rec);
      // A right-to-left line is drawn, and measured, from its display order.
      TextBlockRecord shown;
      TextBlockVisualOrder(block, &shown);
      const TextBlockRecord* measured = shown.runs.Count() ? &shown : block;
      std::u16string text;
      for (const TextRun* run : block->runs)
        if (run) text.append(reinterpret_cast<const char16_t*>(&run->chars[0]), run->chars.Count());
      for (int16_t zoom : kZooms) {
        const int32_t box = TwipsToScreen(block->width, kDpi, zoom);
        const int32_t own = OwnWidth(&canvas, measured, &doc, zoom);
        EXPECT_LE(std::abs(own - box) * 100, kSlackPercent * box)
            << "page " << p + 1 << ", line " << lines << " at " << zoom << " %: its own width " << own
            << " in a box of " << box;
      }
      ++lines;
    }
  }
  EXPECT_GE(lines, 10);
  canvas.Dispose(0);
  BitmapFree(&holder);
  FontEngineFree(g_FontEngineHolder);
  g_FontEngineHolder = nullptr;
}

}  // namespace
