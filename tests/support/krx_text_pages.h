#pragma once
// Writes a page file whose pages hold lines of text: each page a list of
// text blocks, one run each, placed one under the other from the top left.
// For tests and benchmarks that drive the viewer over written documents.
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/text_block.h"

struct KrxTextPage {
  std::vector<std::u16string> lines;
  uint32_t width = 12240, height = 15840;  // twips: a letter page
  int32_t firstLineY = 720;                // baseline of the first line
  bool measured = false;                   // blocks without a width: drawn as measured
};

constexpr uint16_t kKrxLineHeight = 300;
constexpr uint16_t kKrxTextSize = 240;
constexpr uint32_t kKrxCharWidth = 110;

// 1 when written.
inline int WriteKrxTextPages(const std::string& path, const std::vector<KrxTextPage>& pages) {
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  doc->info.pageCount = uint32_t(pages.size());
  int32_t style = 0;
  const uint16_t font[] = {'A', 0};
  DocFindOrAddTextStyle(doc, &style, kKrxTextSize, 0, 0, 0, 0, 0, font, 0, 0xFFFFFFFF, 100);
  for (const KrxTextPage& p : pages) {
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = p.width;
    page->header.height = p.height;
    int32_t y = p.firstLineY;
    for (const std::u16string& line : p.lines) {
      auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
      block->x = 720;
      block->y = y;
      block->height = kKrxLineHeight;
      // About the width the screen font gives the text, so that the spacing
      // rule moves the characters little.
      uint32_t width = uint32_t(line.size()) * kKrxCharWidth;
      uint32_t room = p.width > 1440 ? p.width - 1440 : p.width;
      block->width = p.measured ? 0 : uint16_t(width < room ? width : room);
      TextRun* run = TextBlockAddRun(block);
      run->styleIndex = uint16_t(style);
      for (char16_t c : line) run->chars.Append(uint16_t(c));
      run->length = uint16_t(run->chars.Count());
      y += kKrxLineHeight;
    }
  }
  int ok = DocSaveToFile(doc, path.c_str());
  delete doc;
  return ok;
}
