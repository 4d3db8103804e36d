#pragma once
// Writes small page-model files (".krx") for tests: pages of a size and a
// background colour holding one text block per line of text. The engine
// heap must be set up (an initialised engine or an EngineHeapScope).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"

struct KrxPageContent {
  std::vector<std::string> lines;  // one text block each, top down
  uint32_t background = 0xFFFFFFFF;  // none: white
  uint32_t widthTwips = 11906, heightTwips = 16838;  // A4
};

constexpr int32_t kKrxLineTop = 1200;     // twips
constexpr int32_t kKrxLineStep = 600;
constexpr int32_t kKrxLineLeft = 900;
constexpr uint16_t kKrxFontSize = 220;    // tenths of a point... as the style stores it

// addRecords[i], when given, adds further records (shapes ...) to page i
// after its text blocks.
using KrxRecordAdder = std::function<void(PageModelPage*)>;
inline bool WriteKrx(const std::string& path, const std::vector<KrxPageContent>& pages,
                     const std::vector<KrxRecordAdder>& addRecords = {}) {
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  if (!doc) return false;
  doc->info.pageCount = uint16_t(pages.size());
  doc->info.dpi = 96;
  int32_t style = 0;
  uint16_t font[32] = {'A', 0};
  DocFindOrAddTextStyle(doc, &style, kKrxFontSize, 0, 0, 0, 0, 0, font, 0x000000, 0xFFFFFFFF, 100);
  for (const KrxPageContent& content : pages) {
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = content.widthTwips;
    page->header.height = content.heightTwips;
    page->header.background = content.background;
    int32_t y = kKrxLineTop;
    for (const std::string& line : content.lines) {
      auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
      block->x = kKrxLineLeft;
      block->y = y;
      block->width = uint16_t(content.widthTwips - 2 * kKrxLineLeft);
      block->height = 300;
      TextRun* run = TextBlockAddRun(block);
      run->styleIndex = uint16_t(style);
      for (char c : line) run->chars.Append(uint16_t(uint8_t(c)));
      run->length = uint16_t(run->chars.Count());
      y += kKrxLineStep;
    }
    const size_t index = size_t(&content - pages.data());
    if (index < addRecords.size() && addRecords[index]) addRecords[index](page);
  }
  int32_t ok = DocSaveToFile(doc, path.c_str());
  delete doc;
  return ok == 1;
}

// n plain pages of one background colour.
inline bool WriteKrxPages(const std::string& path, int n, uint32_t background = 0xFFFFFFFF) {
  std::vector<KrxPageContent> pages(static_cast<size_t>(n));
  for (KrxPageContent& p : pages) p.background = background;
  return WriteKrx(path, pages);
}
