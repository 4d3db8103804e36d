/*
 * Builds the page frames the converter fills: columns, note areas and single frames, and keeps the
 * anchored frames in shape order. DocPageSetupFromSep turns the section into a page setup and, for
 * even columns, also fills the section's widths and spacings, which the column builders read
 * later. The functions share the converter state, above all its current page and its current
 * frame, whose node list receives the text.
 */
#include "worddoc/converter/doc_page_frames.h"

#include <cstdlib>
#include <cstring>

#include "worddoc/draw/doc_drawing.h"
#include "worddoc/file/doc_file.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/page/page_setup.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kTextBoxInset = 180;
constexpr int32_t kFooterRoom = 284;
constexpr uint32_t kFrameAnchoredBit = 0x100;
constexpr uint32_t kFramePageOnlyBit = 0x200;

// The count is held between 1 and kBandColumns because it bounds the loops over the per-column
// arrays.
int32_t Columns(const SepProps* sep) {
  int32_t n = sep->columnsMinusOne + 1;
  if (n < 1) n = 1;
  return n > kBandColumns ? kBandColumns : n;
}


// A column frame from left to right over top..bottom, counted into the
// page's width sum and text height.
void AddColumn(DocConverterState* s, DocFrameList* list, const SepProps* sep, int32_t left, int32_t right,
               int32_t top, int32_t bottom) {
  DocFrame* f = DocFrameNew(kFrameColumn);
  f->sourceId = s->engine ? s->engine->pages->PageCount() : 0;
  f->SetRect(left, top, right, bottom, 0);
  f->SetPage(s->page, 0);
  s->columnWidthSum = Wrap32(int64_t(s->columnWidthSum) + (int64_t(right) - left));
  int64_t height = int64_t(bottom) - top;
  // When the footer reaches into the bottom margin, its distance comes off the counted height, not
  // off the frame. With a bottom margin of 900 and a footer distance of 720, 900 is below 1004, so
  // 720 is subtracted.
  if (std::abs(sep->bottomMargin) < int64_t(sep->footerDistance) + kFooterRoom) height -= sep->footerDistance;
  s->textHeightLimit = Wrap32(s->textHeightLimit + height);
  // The list takes the frame over only when Append succeeds; otherwise it must be freed here.
  if (!list->Append(f)) delete f;
}

// The columns of one band from x, with the section's widths and spacings.
void AddBand(DocConverterState* s, DocFrameList* list, const SepProps* sep, int64_t x, int32_t top, int32_t bottom,
             int32_t pageWidth) {
  int32_t n = Columns(sep);
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0) x += sep->columnSpacings[i - 1];
    // A single column runs to the right margin and does not read the width array, which
    // DocPageSetupFromSep leaves unfilled in that case. Several columns need their widths in place
    // beforehand.
    int64_t right = n == 1 ? int64_t(pageWidth) - std::abs(sep->rightMargin) : x + sep->columnWidths[i];
    AddColumn(s, list, sep, Wrap32(x), Wrap32(right), top, bottom);
    x = right;
  }
}

}  // namespace

void DocConverterReset(DocConverterState* s) {
  // The engine and file are kept across the reset, since the assignment below overwrites the whole
  // state. Frames the state pointed to are not freed.
  DocEngine* engine = s->engine;
  DocFile* file = s->file;
  *s = DocConverterState{};
  s->engine = engine;
  s->file = file;
  s->firstStep = 1;
  s->paragraphStart = 1;
  s->charFormat = -1;
  // -1 means that no text box is being read; DocNewFrame tests for a value of zero or more.
  s->textBoxStory = -1;
  s->textBoxInsetLeft = s->textBoxInsetRight = kTextBoxInset;
}

// Fills band 0 of the page setup and returns its column count; lastColumn, when given, receives
// the index of the last column.
int32_t DocPageSetupFromSep(SepProps* sep, PageSetup* p, int32_t* lastColumn) {
  p->topMargin = std::abs(sep->topMargin);
  p->bottomMargin = std::abs(sep->bottomMargin);
  p->leftMargin = std::abs(sep->leftMargin);
  p->rightMargin = std::abs(sep->rightMargin);
  int32_t count = Columns(sep);
  p->bandColumns[0] = uint8_t(count);
  p->vertical = 0;
  p->bandHeight[0] = Wrap32(int64_t(sep->pageHeight) - sep->bottomMargin - sep->topMargin);
  p->bandGap[0] = 0;
  if (count == 1) {
    p->columnWidth[0][0] = Wrap32(int64_t(sep->pageWidth) - sep->rightMargin - sep->leftMargin);
    p->columnGap[0][0] = sep->columnSpacing;
    p->columnOrder[0][0] = 1;
  } else if (sep->evenColumns) {
    // The width left after margins and gaps is shared equally: 12240 less one gap of 720 and
    // margins of 2880 is 8640, or 4320 for each of two columns. The result is written back to the
    // section as well, so it must be writable.
    int64_t w = (int64_t(sep->pageWidth) - int64_t(count - 1) * sep->columnSpacing - sep->rightMargin -
                 sep->leftMargin) / count;
    for (int32_t i = 0; i < count; i++) {
      p->columnWidth[0][i] = sep->columnWidths[i] = Wrap32(w);
      p->columnGap[0][i] = sep->columnSpacings[i] = sep->columnSpacing;
      p->columnOrder[0][i] = uint8_t(i + 1);
    }
  } else {
    for (int32_t i = 0; i < count; i++) {
      p->columnWidth[0][i] = sep->columnWidths[i];
      p->columnGap[0][i] = sep->columnSpacings[i];
      p->columnOrder[0][i] = uint8_t(i + 1);
    }
  }
  p->carriedBytes[0] = p->carriedBytes[1] = sep->lineBetween;
  p->carriedWords[0] = p->carriedWords[1] = sep->lineBetween;
  // The flag is inverted here: 0 with a line between the columns and -1 without one.
  p->carriedWords2[0] = p->carriedWords2[1] = sep->lineBetween ? 0 : -1;
  if (lastColumn) *lastColumn = count - 1;
  return count;
}

void DocAddColumnFrames(DocConverterState* s, DocFrameList* list, const SepProps* sep) {
  if (!list || !sep) return;
  int32_t pageWidth = s->page ? s->page->pageSize.width : sep->pageWidth;
  int32_t top = std::abs(sep->topMargin);
  int32_t bottom = Wrap32(int64_t(sep->pageHeight) - std::abs(sep->bottomMargin));
  AddBand(s, list, sep, std::abs(sep->leftMargin), top, bottom, pageWidth);
  // The current frame becomes the first of the list, which is a new column only if the list was
  // empty before.
  s->frame = list->First();
}

void DocAddSectionColumnFrames(DocConverterState* s, DocFrameList* list, const SepProps* sep) {
  if (!list || !sep || !s->page) return;
  const PageSetup& p = s->page->setup;
  // The band is clamped because it indexes the setup's band arrays.
  int32_t band = s->breakBand < 0 ? 0 : (s->breakBand >= kPageBands ? kPageBands - 1 : s->breakBand);
  // When the break opens the second band, the list's first frame is cut to end where band 0 ends,
  // so that it does not overlap the new columns.
  if (band == 1 && s->breakFrame && list->First()) {
    DocFrame* first = list->First();
    first->SetRect(first->rect.left, first->rect.top, first->rect.right,
                   Wrap32(int64_t(p.topMargin) + p.bandHeight[0]), 0);
  }
  int64_t top = p.topMargin;
  // A band starts below the heights of those before it: a top margin of 1440 and a first band of
  // 5000 put band 1 at 6440. The setup's band heights must therefore be filled before this call.
  for (int32_t b = 0; b < band; ++b) top += p.bandHeight[b];
  int64_t bottom = top + p.bandHeight[band];
  int64_t left = std::abs(int64_t(sep->gutter) + sep->leftMargin);
  AddBand(s, list, sep, left, Wrap32(top), Wrap32(bottom), s->page->pageSize.width);
}

// Creates a frame on the current page without adding it to a list, so the caller has to place or
// free it.
DocFrame* DocNewFrame(DocConverterState* s, uint8_t kind, const EngineRect& rect, bool anchored, int32_t sourceId,
                      bool createContent) {
  DocFrame* f;
  if (kind == kDocFramePictureRequest) {
    // Inside a text box story a picture request becomes a text box with content, whatever
    // createContent says; elsewhere it becomes a picture frame of the rectangle kind.
    if (s->textBoxStory >= 0) {
      f = new DocFrame;
      f->kind = kFrameTextBox;
      createContent = true;
    } else {
      f = new DocPictureFrame;
      f->kind = kFrameRect;
    }
  } else {
    f = new DocFrame;
    f->kind = kind;
  }
  f->sourceId = sourceId;
  f->originId = 0;
  f->vertical = 0;
  f->placement = 0;
  f->offsetX = f->offsetY = 0;
  f->rect = rect;
  f->SetPage(s->page, 0);
  f->flags = (f->flags & ~(kFrameAnchoredBit | kFramePageOnlyBit)) | (anchored ? kFrameAnchoredBit : 0);
  if (createContent) DocFrameMakeContent(f);
  f->SetPage(s->page, 0);
  return f;
}

// Returns null when there is no current frame or it holds no text. Content is created on first
// use, with the node count at zero. For existing content the count is refreshed only on request,
// so after changing frames a caller that needs it must pass recount.
DocNodeList* DocCurrentNodeList(DocConverterState* s, bool recount) {
  DocFrame* f = s->frame;
  if (!f || !DocFrameIsText(f->kind)) return nullptr;
  if (!f->content) {
    DocFrameMakeContent(f);
    s->nodeCount = 0;
  } else if (recount) {
    s->nodeCount = f->NodeList()->Count();
  }
  return f->NodeList();
}

int DocOpenFootnoteFrame(DocConverterState* s) {
  DocFrame* column = s->frame;
  if (!column || column->kind != kFrameColumn || !s->page) return 0;
  DocFrame* f = DocFrameNew(kFrameNoteArea);
  // The note area starts as the lower half of the column: from 1440 to 14400 its top is 7920. The
  // column's own rect is not shortened here.
  int32_t top = Wrap32((int64_t(column->rect.top) + column->rect.bottom) / 2);
  f->SetRect(column->rect.left, top, column->rect.right, column->rect.bottom, 0);
  f->sourceId = column->sourceId;
  f->originId = column->id;
  column->originId = f->id;
  // The layout pairs a column with its note area by these.
  f->pairedId = column->id;
  column->pairedId = f->id;
  f->SetPage(s->page, 0);
  if (!s->page->marginFrames->Append(f)) {
    delete f;
    return 0;
  }
  // From here on the note area is the current frame, so DocCurrentNodeList returns its nodes. A
  // caller that wants to go on in the column must keep its own pointer.
  s->frame = f;
  if (!s->firstStep) s->pagesChanged = 1;
  return 1;
}

// Sorts the anchored frames into the order of the file's shapes, moving them within the list. The
// cursor marks the first frame not yet matched. For shapes B, A, C and frames A, C, B, B moves
// before A, and then A and C match in place.
void DocOrderAnchoredFrames(DocConverterState* s) {
  if (!s->engine || !s->file) return;
  DocFrameList* frames = s->engine->anchoredFrames;
  const OwningPtrArray& shapes = s->file->shapes;
  if (!frames || frames->IsEmpty() || shapes.Size() == 0) return;
  DocFrame* cursor = frames->First();
  int32_t count = frames->Count();
  // Starts at 1, so entry 0 takes no part in the ordering.
  for (int32_t i = 1; i < shapes.Size() && cursor; ++i) {
    auto* shape = static_cast<const DocShapeEntry*>(shapes.Get(i));
    if (!shape) continue;
    if (cursor->linkId == shape->shapeId) {
      cursor = frames->Next(cursor);
      continue;
    }
    // The frame of this shape further on moves before the cursor.
    DocFrame* found = frames->Next(cursor);
    for (int32_t k = 0; found && k < count && found->linkId != shape->shapeId; ++k) found = frames->Next(found);
    // A shape without an anchored frame is passed over and the cursor stays where it is.
    if (!found || found->linkId != shape->shapeId) continue;
    // The frame is unlinked before it is inserted again, as it can hold only one place in the
    // list. The cursor does not advance, because its own shape is still to come.
    frames->Unlink(found);
    frames->InsertBefore(cursor, found);
  }
}
