// Pages of the body: a new page of a section (paper, margins, columns and
// its headers and footers), sections applied again to the pages they
// cover when they end, and the page arrangement after each step.
#include <cstdlib>
#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "ooxml/walks/part_walks.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/notes/page_separator.h"
#include "richtext/page/page_setup.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

int32_t Clamp32(int64_t v) {
  if (v > 0x3FFFFFFF) return 0x3FFFFFFF;
  if (v < -0x3FFFFFFF) return -0x3FFFFFFF;
  return int32_t(v);
}

// Widths a page takes, so that a size in the file cannot make a page the
// layout cannot hold.
constexpr int32_t kMinPageSide = 720;
constexpr int32_t kMaxPageSide = 31680 * 2;
constexpr int32_t kPageGap = 80;
constexpr int32_t kPageEdge = 40;

int32_t PageSide(int32_t v) { return v < kMinPageSide ? kMinPageSide : v > kMaxPageSide ? kMaxPageSide : v; }

}  // namespace

int32_t DocxColumnCount(const DocxSectionProps* s) {
  int32_t n = s ? s->columnCount : 1;
  return n < 1 ? 1 : n > kDocxMaxColumns ? kDocxMaxColumns : n;
}

uint8_t DocxPaperCode(int32_t width, int32_t height) {
  switch (width) {
    case 8391: return 8;
    case 10318: return 2;
    case 11906: return 4;
    case 12246: return height == 20126 ? 6 : 1;
    case 14570: return 3;
    case 16838: return 5;
    default: return 11;
  }
}

int32_t DocxPageColumns(DocxBodyHandler*, PageSetup* p, const DocxSectionProps* s) {
  PageSetupInit(p);
  int32_t width = PageSide(s->pageWidth), height = PageSide(s->pageHeight);
  p->topMargin = Abs(s->topMargin);
  p->bottomMargin = Abs(s->bottomMargin);
  p->leftMargin = Abs(Clamp32(int64_t(s->leftMargin) + s->gutter));
  p->rightMargin = Abs(s->rightMargin);
  // Margins that leave no text area keep an inch of it.
  if (int64_t(p->leftMargin) + p->rightMargin > width - kMinPageSide) p->leftMargin = p->rightMargin = (width - kMinPageSide) / 2;
  if (int64_t(p->topMargin) + p->bottomMargin > height - kMinPageSide) p->topMargin = p->bottomMargin = (height - kMinPageSide) / 2;
  int32_t n = DocxColumnCount(s);
  std::memset(p->bandColumns, 0, sizeof p->bandColumns);
  p->bandColumns[0] = uint8_t(n);
  p->vertical = 0;
  p->bandHeight[0] = height - p->bottomMargin - p->topMargin;
  int32_t text = width - p->rightMargin - p->leftMargin;
  int32_t space = s->columnSpace < 0 ? 0 : s->columnSpace;
  int32_t equal = 0;
  if (n < 2) {
    p->columnWidth[0][0] = text;
    p->columnGap[0][0] = space;
    p->columnOrder[0][0] = 1;
    return text;
  }
  // A list of widths shorter than the count gives equal columns.
  bool listed = !s->equalWidth && s->columnsGiven >= n;
  if (!listed) {
    equal = Clamp32((int64_t(text) - int64_t(space) * n) / n);
    if (equal < 1) {
      space = 0;
      equal = text / n;
    }
  }
  for (int32_t i = 0; i < n; i++) {
    // Listed widths and spaces stay within the text area.
    auto within = [text](int32_t v) { return v < 0 ? 0 : v > text ? text : v; };
    p->columnWidth[0][i] = listed ? within(s->columnWidths[i]) : equal;
    p->columnGap[0][i] = listed ? within(s->columnSpaces[i]) : space;
    p->columnOrder[0][i] = uint8_t(i + 1);
  }
  return equal;
}

// The column frames of the page from its set-up, numbered by the engine;
// the first becomes the current frame and the budgets follow the columns.
static void MakeColumnFrames(DocxBodyHandler* b, DocPage* page) {
  int32_t serial = b->engine->frameCounter;
  page->CreateColumnFrames();
  b->engine->frameCounter = serial;
  b->columnWidth = 0;
  b->pageHeight = 0;
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) {
    f->id = b->engine->NextFrameId();
    f->sourceId = page->pageNumber;
    b->columnWidth = f->rect.right - f->rect.left;
    b->pageHeight = Clamp32(int64_t(b->pageHeight) + (f->rect.bottom - f->rect.top));
  }
  b->currentFrame = page->flowFrames->First();
}

static void SetPageGeometry(DocPage* page, const DocxSectionProps* s) {
  page->pageSize.width = PageSide(s->pageWidth);
  page->pageSize.height = PageSide(s->pageHeight);
  page->pageSize.sizeKind = DocxPaperCode(s->pageWidth, s->pageHeight);
  page->pageSize.sizeFlag = page->pageSize.height < page->pageSize.width ? 1 : 0;
}

DocPage* DocxAddPage(DocxBodyHandler* b, const DocxSectionProps* s) {
  if (!b || !b->engine) return nullptr;
  if (!s) s = b->currentSection;
  DocxSectionProps fallback;
  if (!s) s = &fallback;
  DocPage* page = b->engine->pages->AppendPage();
  if (!page) return nullptr;
  SetPageGeometry(page, s);
  DocxPageColumns(b, &page->setup, s);
  PageSeparatorSetOffset(&page->topSeparator, page->setup.topMargin);
  PageSeparatorSetOffset(&page->bottomSeparator, page->setup.bottomMargin);
  page->headerSource = page->pageNumber;
  page->pageFlags &= ~kPageShowsHeaderSource;
  b->currentPage = page;
  MakeColumnFrames(b, page);
  b->heightSinceBreak = 0;
  if (DocNodeList* list = b->CurrentNodeList()) b->nodesBefore = list->Count();
  if (s->headerCount || s->footerCount) DocxApplyHeaderFooterRefs(b, s, -1);
  int32_t widest = page->pageSize.width + kPageGap;
  if (widest > b->engine->pageExtentWidth) b->engine->pageExtentWidth = widest;
  return page;
}

void DocxApplyHeaderFooterRefs(DocxBodyHandler* b, const DocxSectionProps* s, int32_t pageNumber) {
  DocxPartHandler* parts = b->partHandler;
  if (!parts || !s) return;
  DocPage* page = pageNumber < 0 ? b->currentPage : b->engine->pages->PageAt(pageNumber);
  if (!page) return;
  int32_t n = page->pageNumber;
  // What the paragraph being read keeps across the header and footer parts.
  DocxParagraphState saved;
  b->SaveParagraphState(&saved);
  b->inHeaderFooter = 1;
  b->framedParagraph = 0;
  b->nestedList = nullptr;
  bool even = parts->settings && parts->settings->evenAndOddHeaders && n % 2 == 0;
  for (int pass = 0; pass < 2; pass++) {
    const DocxHeaderFooterRef* refs = pass == 0 ? s->headerRefs : s->footerRefs;
    int32_t count = pass == 0 ? s->headerCount : s->footerCount;
    const DocxHeaderFooterRef* use = nullptr;
    if (s->titlePage && b->firstPageOfSection) use = DocxFindReference(refs, count, "first");
    if (!use && even) use = DocxFindReference(refs, count, "even");
    if (!use) {
      use = DocxFindReference(refs, count, "default");
      // The first-page and even references never stand in for the others.
      if (use && (XmlIs(use->type, "first") || XmlIs(use->type, "even")) && !XmlIs(use->type, "default")) use = nullptr;
    }
    if (!use || use->id.Empty()) continue;
    b->headerPage = page;
    DocxParseHeaderFooterPart(parts, use->id.Data(), pass == 0 ? kFrameHeader : kFrameFooter);
    b->headerPage = nullptr;
  }
  b->firstPageOfSection = 0;
  b->inHeaderFooter = 0;
  b->RestoreParagraphState(&saved);
}

void DocxArrangePages(DocxBodyHandler* b) {
  DocEngine* e = b->engine;
  if (!e || !e->pages) return;
  int32_t widest = 0;
  int64_t total = 0;
  int32_t count = e->pages->PageCount();
  for (int32_t i = 1; i <= count; i++) {
    DocPage* p = e->pages->PageAt(i);
    if (!p) continue;
    if (p->pageSize.width > widest) widest = p->pageSize.width;
    total += p->pageSize.height;
  }
  e->pageExtentWidth = widest + kPageGap;
  e->pageExtentHeight = Clamp32(total + int64_t(kPageEdge) * (count + 1));
}

int DocxOpenNotesArea(DocxBodyHandler* b, int footnotes) {
  DocEngine* e = b->engine;
  if (!e) return 0;
  if (!footnotes) {
    // Endnotes follow the text on the last page.
    b->currentPage = e->pages->PageAt(e->pages->PageCount());
    b->currentFrame = b->currentPage ? b->currentPage->flowFrames->First() : nullptr;
    return b->currentFrame ? 1 : 0;
  }
  DocFrame* column = b->currentFrame;
  if (!column || !b->currentPage) return 0;
  // The lower part of the column, as tall as half its top edge's distance
  // from the page's top.
  EngineRect r = {column->rect.left, column->rect.bottom - column->rect.top / 2, column->rect.right,
                  column->rect.bottom};
  DocFrame* area = DocxCreateFrame(b, kFrameNoteArea, r, 0, column->sourceId, 0);
  if (!area) return 0;
  area->pairedId = column->id;
  column->pairedId = area->id;
  if (!b->currentPage->marginFrames->Append(area)) {
    delete area;
    return 0;
  }
  b->currentFrame = area;
  return 1;
}
