// The collected lines as '7' text block records: a line that continues the
// previous one on the same bottom edge, touching or overlapping its end,
// becomes another run of the same record (a change of style inside a
// line); a gap or a new line starts a record.
#include "pagemodel/document/page.h"
#include "pagemodel/records/text_block.h"
#include "pdf/render/pdf_text_collect.h"

namespace {

constexpr uint16_t kNormalScale = 1000;
// A run counts its characters in 16 bits.
constexpr int32_t kMaxRunChars = 0xFFFF;

int32_t Twips(double pixels) {
  constexpr double kLimit = 2147483647.0 / 16;
  if (!(pixels > -kLimit)) pixels = -kLimit;  // NaN included
  if (pixels > kLimit) pixels = kLimit;
  return PixelsToTwips(int32_t(pixels));
}

uint16_t Clamp16(int32_t v) { return v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : uint16_t(v); }

}  // namespace

int32_t PdfTextCollectorWriteRecords(PdfTextCollector* c, PageModelDocument*, PageModelPage* page, int32_t) {
  if (!page) return 1;
  page->header.width = uint32_t(Twips(c->pageWidth));
  page->header.height = uint32_t(Twips(c->pageHeight));
  TextBlockRecord* block = nullptr;
  const PdfTextLine* previous = nullptr;
  for (const PdfTextLine* l = c->lines; l; l = l->next) {
    int32_t left = Twips(l->left), bottom = Twips(l->bottom), width = Twips(l->right) - Twips(l->left);
    int32_t height = bottom - Twips(l->top);
    bool fresh = !block || bottom != block->y || Twips(previous->right) < left || left < Twips(previous->left) ||
                 TextBlockRunCount(block) >= kMaxTextRuns;
    if (fresh) {
      block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
      if (!block) return 1;
      block->x = left;
      block->y = bottom;
      block->width = Clamp16(width);
      // The line's height: word selection tests a tap against the box.
      block->height = Clamp16(height);
      double stretch = l->info ? l->info->stretch : 1;
      if (stretch != 1) block->scale = Clamp16(int32_t(stretch * kNormalScale));
    } else {
      block->width = Clamp16(int32_t(block->width) + width);
      if (height > block->height) block->height = Clamp16(height);
    }
    TextRun* run = TextBlockAddRun(block);
    if (!run) return 1;
    run->styleIndex = l->style;
    for (int32_t i = 0; i < l->charCount && i < kMaxRunChars; i++) run->chars.Append(uint16_t(l->chars[i]));
    run->length = uint16_t(run->chars.Count());
    previous = l;
  }
  return 1;
}
