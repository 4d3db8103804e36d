// Link taps on flowing-text pages shown as one grid page, through the link
// command: the link mode and its colours, the link under a tap selected with
// its target handed over in code page 949, a tap that misses clearing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"

namespace {

// Results and texts grow together, one of each per link notice, so the same index in both belongs
// to one tap.
struct Seen {
  std::vector<std::vector<uint16_t>> frames;
  int32_t width = 0;
  std::vector<int32_t> results;
  std::vector<std::string> texts;
};
// Global because the callback is a plain function without a context argument; the test resets it
// before starting the engine.
Seen g_Seen;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  // Frames that answer a tick are left out, so the number of frames tells whether a command itself
  // redrew the screen.
  if (n->kind == kNoticeFrame && n->code != kEvTick) {
    auto* f = static_cast<EngineFrame*>(n->data);
    if (!f->pixels) return;
    g_Seen.width = f->width;
    // The pixels are copied, so frames already collected stay comparable whatever the engine draws
    // next.
    g_Seen.frames.emplace_back(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
  } else if (n->kind == kNoticeLinkSelect) {
    auto* d = static_cast<NoticeSelectionData*>(n->data);
    g_Seen.results.push_back(d->result);
    // The text is taken by its length, and a null pointer becomes an empty string, which keeps the
    // two lists in step.
    g_Seen.texts.push_back(d->text ? std::string(d->text, size_t(d->length)) : std::string());
  }
}

// Subcommand 1 sets the link mode from the value, and 2 is a tap at x and y. Ticks are pumped
// before returning, so the caller can check the results at once.
void Post(int32_t sub, int32_t value, int32_t x = 0, int32_t y = 0) {
  PostPlainEvent(Callback, kEvLinkCommand, 0, sub, value, x, y);
  PumpTicks(Callback, 5000);
}

// Only exact matches count; pixels blended at the edge of a glyph do not.
int CountPixels(const std::vector<uint16_t>& frame, uint16_t colour) {
  int n = 0;
  for (uint16_t p : frame) n += p == colour;
  return n;
}

// A flowing-text page (source kind 1) with a linked text block, a link area
// and a text block without a link.
std::string WriteLinkedPage() {
  std::string path = ::testing::TempDir() + "/link_tap.krx";
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  doc->info.pageCount = 1;
  doc->info.sourceKind = 1;
  int32_t style = 0, first = 0, second = 0;
  const uint16_t font[] = {'A', 0};
  DocFindOrAddTextStyle(doc, &style, 240, 0, 0, 0, 0, 0, font, 0, 0xFFFFFFFF, 100);
  // The second target is Hangul, so the test sees a real conversion to the code page, which plain
  // ASCII would pass through unchanged.
  const std::u16string targets[] = {u"http://lantern.example/a", u"\uD55C\uAE00"};
  DocFindOrAddStringRecord(doc, &first, reinterpret_cast<const uint16_t*>(targets[0].data()),
                           uint32_t(targets[0].size()), 0, 0);
  DocFindOrAddStringRecord(doc, &second, reinterpret_cast<const uint16_t*>(targets[1].data()),
                           uint32_t(targets[1].size()), 0, 0);
  PageModelPage* page = DocAppendNewPage(doc);
  page->header.width = 6000;
  page->header.height = 8000;
  int32_t y = 720;
  // The two blocks have the same text and differ only in position and link; -1 means no link. They
  // start at 720 and 1320 and are 300 high, so a tap cannot hit both.
  for (int16_t link : {int16_t(first), int16_t(-1)}) {
    auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    block->x = 720;
    block->y = y;
    block->width = 1500;
    block->height = 300;
    block->linkIndex = link;
    TextRun* run = TextBlockAddRun(block);
    run->styleIndex = uint16_t(style);
    for (char c : std::string("linked words")) run->chars.Append(uint16_t(c));
    // The run carries its own length beside the characters, so it is set after the last one is
    // appended.
    run->length = uint16_t(run->chars.Count());
    y += 600;
  }
  auto* area = static_cast<LinkAreaRecord*>(PageAddRecord(page, kTagLinkArea));
  area->x = 720;
  // Well below the text, whose second block ends at 1620, so only the area can answer a tap here.
  area->y = 3000;
  area->width = 1440;
  area->height = 1440;
  area->linkIndex = int16_t(second);
  EXPECT_EQ(DocSaveToFile(doc, path.c_str()), 1);
  delete doc;
  return path;
}

TEST(LinkTap, SelectsTheLinkUnderATapAndClearsItOnAMiss) {
  g_Seen = Seen{};
  ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  PostOpenEvent(Callback, WriteLinkedPage().c_str());
  PumpTicks(Callback, 5000);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  ASSERT_FALSE(g_Seen.frames.empty());
  const uint16_t blue = PixelFromBytes(0, 0, 255), purple = PixelFromBytes(128, 0, 128);
  // No blue before the mode is on, so the blue counted later comes from the link colours.
  EXPECT_EQ(CountPixels(g_Seen.frames.back(), blue), 0);

  Post(1, 1);  // link mode on, the selected link framed
  EXPECT_EQ(obj->linkMode, 1);
  EXPECT_GT(CountPixels(g_Seen.frames.back(), blue), 0) << "linked text is drawn blue";

  // The first run's box as drawn: a tap inside selects its link.
  const TextRun* run = static_cast<TextBlockRecord*>(obj->page->records[0])->runs[0];
  int32_t x = (run->box[0] + run->box[2]) / 2, y = (run->box[1] + run->box[3]) / 2;
  Post(2, 0, x, y);
  ASSERT_EQ(g_Seen.results.size(), 1u);
  EXPECT_EQ(g_Seen.results[0], 1);
  EXPECT_EQ(g_Seen.texts[0], "http://lantern.example/a");
  EXPECT_EQ(obj->selectedLink, 0);
  EXPECT_EQ(obj->selectedText[obj->selectedTextLength], 0);
  EXPECT_GT(CountPixels(g_Seen.frames.back(), purple), 0) << "the selected link is drawn purple";
  EXPECT_GT(CountPixels(g_Seen.frames.back(), PixelFromBytes(135, 206, 250)), 0) << "and framed";

  // The link area, at the zoom.
  int32_t ax = TwipsToScreen(720 + 720, obj->dpiX, obj->zoom) - obj->gridOffsetX;
  int32_t ay = TwipsToScreen(3000 + 720, obj->dpiY, obj->zoom) - obj->gridOffsetY;
  Post(2, 0, ax, ay);
  // Two bytes for each of the two syllables in code page 949.
  EXPECT_EQ(g_Seen.texts.back(), "\xC7\xD1\xB1\xDB");
  EXPECT_EQ(obj->selectedLink, 1);

  // The unlinked block and the empty page clear the selection.
  const TextRun* plain = static_cast<TextBlockRecord*>(obj->page->records[1])->runs[0];
  Post(2, 0, (plain->box[0] + plain->box[2]) / 2, (plain->box[1] + plain->box[3]) / 2);
  EXPECT_EQ(g_Seen.results.back(), 0) << "no text";
  EXPECT_EQ(obj->selectedLink, -1);
  EXPECT_EQ(obj->selectedText, nullptr);
  size_t frames = g_Seen.frames.size();
  // The tap before already cleared the selection, so this miss changes nothing and must not cost a
  // redraw.
  Post(2, 0, 470, 630);
  EXPECT_EQ(g_Seen.frames.size(), frames) << "nothing to select or clear: no frame";
  PostPlainEvent(Callback, kEvEnd, 1);
}

}  // namespace
