// Headers and footers, built on the pages of each step as the walk makes
// them and once more on the pages still in the tree when the walk is
// complete: each story is converted again for every page it shows on, so
// that page numbers and counts fit the page. Annotations become "Memo"
// note items.
#include <cstring>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/converter/story_convert.h"
#include "worddoc/converter/story_runs.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/section/doc_sections.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

namespace {

// Story kinds of a section, in the order of the header story table.
enum : uint8_t {
  kEvenHeader = 1,
  kOddHeader = 2,
  kEvenFooter = 4,
  kOddFooter = 8,
  kFirstHeader = 16,
  kFirstFooter = 32,
};
constexpr int32_t kSectionStories = 6;
constexpr int32_t kSeparatorStories = 6;  // the note separators before the sections' stories
constexpr int32_t kShownLength = 3;       // shorter stories hold no more than their paragraph marks
constexpr uint32_t kEvenPages = kEvenHeader | kEvenFooter;
constexpr uint32_t kOddPages = kOddHeader | kOddFooter;
constexpr uint32_t kFirstPageOnly = kFirstHeader | kFirstFooter;
constexpr uint8_t kFacingPagesBit = 0x01;  // of the document properties' first byte

constexpr uint16_t kParagraphMark = 13;
constexpr uint16_t kAnnotationRef = 5;
constexpr uint8_t kMarkSubKind = 0xC2;  // the closing mark of a note item

int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Whether a story with these page flags shows on page index i (0-based) of
// the range starting at first. Index 0 is page 1, an odd page: it never
// takes a story meant for even pages. First-page stories show on the
// range's first page whatever its parity.
bool ShownOnPage(uint32_t flags, int32_t i, int32_t first) {
  if (flags & kFirstPageOnly) return i == first;
  bool oddPage = (i % 2) == 0;
  return (flags & (oddPage ? kOddPages : kEvenPages)) != 0;
}

bool IsHeaderKind(uint8_t kind) { return kind == kEvenHeader || kind == kOddHeader || kind == kFirstHeader; }

int32_t CursorSlot(uint8_t kind) {
  switch (kind) {
    case kEvenHeader: return 0;
    case kOddHeader: return 1;
    case kEvenFooter: return 2;
    case kOddFooter: return 3;
    case kFirstHeader: return 4;
    default: return 5;
  }
}

// The current-property records and the property caches, kept across an
// annotation read in the middle of a paragraph's runs.
struct PropsSnapshot {
  PapProps pap;
  ChpProps chp;
  TapProps tap;
  SepProps sep;
  PicProps pic;
  uint8_t oldIndent;
  int32_t currentStyle;
  int16_t paraStyleNumber;
  int32_t papxRunIndex, chpxRunIndex, papxPiece;
  uint8_t papxPage[kFkpPageSize];
  uint8_t chpxPage[kFkpPageSize];
};

template <class T>
void CopyIf(T* to, const T* from) {
  if (to && from) *to = *from;
}

void TakeSnapshot(PropsSnapshot* s, const DocFile* f) {
  CopyIf(&s->pap, g_DocCur.pap);
  CopyIf(&s->chp, g_DocCur.chp);
  CopyIf(&s->tap, g_DocCur.tap);
  CopyIf(&s->sep, g_DocCur.sep);
  CopyIf(&s->pic, g_DocCur.pic);
  s->oldIndent = g_DocCur.oldIndent;
  s->currentStyle = f->currentStyle;
  s->paraStyleNumber = f->paraStyleNumber;
  s->papxRunIndex = f->papxRunIndex;
  s->papxPiece = f->papxPiece;
  s->chpxRunIndex = f->chpxRunIndex;
  std::memcpy(s->papxPage, f->papxPage, kFkpPageSize);
  std::memcpy(s->chpxPage, f->chpxPage, kFkpPageSize);
}

void PutSnapshotBack(const PropsSnapshot* s, DocFile* f) {
  CopyIf(g_DocCur.pap, &s->pap);
  CopyIf(g_DocCur.chp, &s->chp);
  CopyIf(g_DocCur.tap, &s->tap);
  CopyIf(g_DocCur.sep, &s->sep);
  CopyIf(g_DocCur.pic, &s->pic);
  g_DocCur.oldIndent = s->oldIndent;
  f->currentStyle = s->currentStyle;
  f->paraStyleNumber = s->paraStyleNumber;
  f->papxRunIndex = s->papxRunIndex;
  f->papxPiece = s->papxPiece;
  f->chpxRunIndex = s->chpxRunIndex;
  std::memcpy(f->papxPage, s->papxPage, kFkpPageSize);
  std::memcpy(f->chpxPage, s->chpxPage, kFkpPageSize);
}

// An annotation's text: from the character after its reference mark up to
// and including the first paragraph mark, read run by run over length
// characters from the file's place; tables and positioned paragraphs are
// passed over. The units written to out (capacity units at most).
int32_t CollectAnnotationText(DocFile* file, int32_t length, uint16_t* out, int32_t capacity) {
  int32_t collected = 0;
  bool collecting = false;
  while (length > 0 && DocTextPlaceReady(file)) {
    int32_t paragraphEnd = DocParagraphAtPlace(file);
    int32_t n = DocRunLengthAtPlace(file, paragraphEnd);
    if (n > length) n = length;
    if (n <= 0) break;
    const PapProps* pap = g_DocCur.pap;
    bool passOver = pap && (pap->inTable || (pap->wrap && pap->tabCount == 0));
    const int32_t runStart = file->piecePosition;
    if (!passOver) {
      uint16_t* chars = DocReadText(runStart, n, file->pieceWide);
      for (int32_t k = 0; chars && k < n; k++) {
        uint16_t c = chars[k];
        if (!collecting) {
          collecting = c == kAnnotationRef;
          continue;
        }
        if (collected < capacity) out[collected++] = c;
        if (c == kParagraphMark) {
          MemFree(chars);
          return collected;
        }
      }
      MemFree(chars);
    }
    DocPassRun(file, runStart, n);
    length -= n;
  }
  return collected;
}

// Whether the first paragraph of a story at cp draws something though it
// holds no text: a border or shading (a footer's rule is often one empty
// paragraph with a top border). The walk's place and properties are kept.
bool StoryParagraphIsDrawn(DocConverter* c, int32_t cp) {
  DocFile* file = c->file;
  auto* snapshot = static_cast<PropsSnapshot*>(MemAlloc(sizeof(PropsSnapshot)));
  if (!file || !snapshot) {
    MemFree(snapshot);
    return false;
  }
  DocPiecePosition place = c->SavePiecePosition();
  const int32_t walkCp = c->savedCp;
  TakeSnapshot(snapshot, file);
  bool drawn = false;
  if (DocPlaceAtCp(c, cp) && DocTextPlaceReady(file) && DocParagraphAtPlace(file) >= 0 && g_DocCur.pap) {
    const PapProps* pap = g_DocCur.pap;
    drawn = pap->hasShading != 0;
    for (const BrcProps& b : pap->borders) drawn = drawn || (b.kind != 0 && b.width != 0);
  }
  PutSnapshotBack(snapshot, file);
  c->RestorePiecePosition(place);
  c->savedCp = walkCp;
  MemFree(snapshot);
  return drawn;
}

}  // namespace

void DocConverter::BuildHeadersAhead() {
  if (!engine || !engine->pages) return;
  const int32_t pages = engine->pages->PageCount();
  if (headerPagesBuilt > pages) headerPagesBuilt = pages;
  if (headerPagesBuilt < engine->settledPages) headerPagesBuilt = engine->settledPages;
  // From the first page not settled that lacks its own stories (the layout
  // may have copied the page before's onto a page it added).
  for (int32_t n = engine->settledPages + 1; n <= headerPagesBuilt; n++)
    if (!PageStoriesBuilt(n)) headerPagesBuilt = n - 1;
  BuildStoriesOnPages(headerPagesBuilt, pages, true);
  headerPagesBuilt = pages;
}

void DocConverter::BuildHeadersFooters() {
  if (!engine || !engine->pages) return;
  // Pages built ahead keep their stories: they were laid out with them,
  // and settled pages are never laid out again.
  const int32_t pages = engine->pages->PageCount();
  int32_t from = headerPagesBuilt > engine->settledPages ? headerPagesBuilt : engine->settledPages;
  BuildStoriesOnPages(from < pages ? from : pages, pages, false);
  headerPagesBuilt = pages;
}

void DocConverter::BuildStoriesOnPages(int32_t fromPage, int32_t toPage, bool ahead) {
  if (!file || !engine || !engine->pages || file->sectionCount <= 0 || fromPage >= toPage) return;
  int32_t fc = file->FibLong(kFibHeaderStories);
  int32_t lcb = file->FibLong(kFibHeaderStories + 4);
  const uint8_t* plc = lcb > 0 ? file->TableRange(fc, lcb) : nullptr;
  int32_t entryCount = lcb / 4;
  if (!plc || entryCount <= kSeparatorStories) return;
  auto entry = [plc](int32_t k) { return int32_t(LoadLe32(plc + 4 * k)); };

  int32_t storyStart = DocStoryStart(file, kStoryHeaders);
  int32_t storyEnd = DocStoryStart(file, kStoryHeaders + 1);
  // Ahead of the walk's end only the sections it reached have pages (the
  // last of them up to the last page), and the walk's own section and the
  // state that only the stories after the text may change are kept.
  if (!ahead) DocSelectSection(file, storyStart, engine->pages->PageCount());
  const uint8_t walkInHeaderStory = inHeaderStory, walkPageNumberStarted = pageNumberStarted;
  const uint8_t walkHasPageNumberField = hasPageNumberField;
  const int32_t walkAnnotationCount = annotationCount;
  buildingHeaders = 1;
  headersAhead = ahead ? 1 : 0;
  storyPagesFrom = fromPage;
  storyPagesTo = toPage;
  bool facing = file->dop && file->dopLength > 0 && (file->dop[0] & kFacingPagesBit);

  DocRunState saved;
  DocSaveRunState(this, &saved);
  DocResetRunState(this, 0);
  DocPage* savedPage = page;
  DocFrame* savedFrame = frame;
  DocPiecePosition place = SavePiecePosition();
  SepProps* currentSep = g_DocCur.sep;
  SepProps walkSep;
  if (currentSep) walkSep = *currentSep;
  // What the pages held is replaced: the layout's copies of the page
  // before, or stories built ahead.
  for (int32_t i = fromPage; i < toPage; i++) DropStoriesOnPage(engine->pages->PageAt(i + 1));

  DocTextCursor cursors[kSectionStories] = {};
  int32_t base0 = entry(0);
  int32_t sections = file->sectionCount;
  // The walk is in the first section until it selects another.
  const int32_t reached = file->currentSection > 0 ? file->currentSection + 1 : 1;
  if (ahead && reached < sections) sections = reached;
  for (int32_t s = 0; s < sections; s++) {
    int32_t base = kSeparatorStories + kSectionStories * s;
    if (base + kSectionStories >= entryCount) break;
    auto* sep = static_cast<SepProps*>(file->sectionProps.Get(s));
    if (!sep) continue;
    // The section's own properties are current while its stories are
    // converted (frames in them are placed on its pages).
    if (g_DocCur.sep) *g_DocCur.sep = *sep;
    // Story k: its start CP and length; a story that the table places
    // outside the header story has no text (-1: nor does it inherit).
    int32_t start[kSectionStories], length[kSectionStories];
    for (int32_t k = 0; k < kSectionStories; k++) {
      int64_t from = int64_t(storyStart) + entry(base + k) - base0;
      int64_t n = int64_t(entry(base + k + 1)) - entry(base + k);
      if (n > 0 && from + n > storyEnd) n = storyEnd - from;
      if (from < storyStart || from > storyEnd || n < 0) n = -1;
      start[k] = int32_t(from < 0 ? 0 : (from > storyEnd ? storyEnd : from));
      length[k] = int32_t(n);
    }
    int32_t firstPage = file->sectionValues ? file->sectionValues[s] : 0;
    int32_t endPage = file->sectionValues ? file->sectionValues[s + 1] : 0;
    if (ahead && s == sections - 1) endPage = toPage;
    if (firstPage < 0) firstPage = 0;
    if (endPage < firstPage) endPage = firstPage;
    int32_t w = firstPage;
    if (sep->titlePage) w = endPage < w + 1 ? endPage : w + 1;

    // Story k with the page flags over [from, to): a new cursor when it
    // has text, the previous section's of the same kind when it is empty.
    auto story = [&](int32_t k, uint8_t kind, uint32_t flags, int32_t from, int32_t to) {
      DocTextCursor* cursor = &cursors[CursorSlot(kind)];
      if (length[k] >= kShownLength || (length[k] > 0 && StoryParagraphIsDrawn(this, start[k]))) {
        DocTextCursorInit(file, cursor, length[k], start[k], sep, kind);
      } else if (length[k] == 0 && cursor->active) {
        cursor->owner = sep;  // framed by this section's margins
      } else {
        return false;
      }
      ConvertHeaderStory(flags, cursor, from, to);
      return true;
    };
    enum { kEvenH, kOddH, kEvenF, kOddF, kFirstH, kFirstF };
    bool evenHeader = false;
    if (facing) {
      if (length[kEvenH] == 0) {
        evenHeader = story(kEvenH, kEvenHeader, kEvenHeader, w, endPage);
      } else if (length[kEvenH] >= kShownLength) {
        evenHeader = true;
        if (length[kOddH] < kShownLength) story(kEvenH, kEvenHeader, kEvenHeader, w, endPage);
      }
    }
    story(kOddH, kOddHeader, facing && !evenHeader ? kOddHeader : kOddHeader | kEvenHeader, w, endPage);
    bool evenFooter = false;
    if (facing) {
      if (length[kEvenF] == 0) {
        evenFooter = story(kEvenF, kEvenFooter, kEvenFooter, w, endPage);
      } else if (length[kEvenF] >= kShownLength) {
        evenFooter = true;
        if (length[kOddF] < kShownLength) story(kEvenF, kEvenFooter, kEvenFooter, w, endPage);
      }
    }
    uint32_t footerFlags = kOddFooter | (evenFooter || !facing ? kEvenFooter : 0);
    story(kOddF, kOddFooter, footerFlags, w, endPage);
    if (sep->titlePage) {
      int32_t titleEnd = firstPage < endPage ? firstPage + 1 : firstPage;
      bool firstHeader = story(kFirstH, kFirstHeader, footerFlags | kFirstHeader, firstPage, titleEnd);
      story(kFirstF, kFirstFooter, footerFlags | kFirstFooter | (firstHeader ? kFirstHeader : 0), firstPage,
            titleEnd);
    }
  }

  buildingHeaders = 0;
  headersAhead = 0;
  if (ahead) {
    inHeaderStory = walkInHeaderStory;
    pageNumberStarted = walkPageNumberStarted;
    hasPageNumberField = walkHasPageNumberField;
    footerPageNumberPending = 0;
    annotationCount = walkAnnotationCount;
  }
  if (currentSep && g_DocCur.sep == currentSep) *currentSep = walkSep;
  RestorePiecePosition(place);
  page = savedPage;
  frame = savedFrame;
  DocRestoreRunState(this, saved);
}

void DocConverter::ConvertHeaderStory(uint32_t pageFilter, DocTextCursor* cursor, int32_t firstPage,
                                      int32_t endPage) {
  if (!cursor || !file || !engine || !engine->pages) return;
  const SepProps* sep = cursor->owner ? cursor->owner : g_DocCur.sep;
  if (!sep) return;
  inHeaderStory = 1;
  estimatedY = 0;
  bool header = IsHeaderKind(cursor->kind);
  EngineRect rect;
  rect.left = sep->leftMargin < 0 ? -sep->leftMargin : sep->leftMargin;
  rect.right = Wrap32(int64_t(sep->pageWidth) - (sep->rightMargin < 0 ? -int64_t(sep->rightMargin) : sep->rightMargin));
  if (header) {
    rect.top = sep->headerDistance;
    rect.bottom = sep->topMargin < 0 ? -sep->topMargin : sep->topMargin;
  } else {
    rect.top = sep->footerDistance;
    rect.bottom = Wrap32(int64_t(sep->pageHeight) - sep->footerDistance);
  }
  if (firstPage < 0) firstPage = 0;
  for (int32_t i = firstPage < storyPagesFrom ? storyPagesFrom : firstPage; i < endPage && i < storyPagesTo; i++) {
    if (!ShownOnPage(pageFilter, i, firstPage)) continue;
    SchedulerYield(&g_Scheduler);
    DocPage* p = engine->pages->PageAt(i + 1);
    if (!p) break;
    if (!p->marginFrames) continue;
    page = p;
    DocFrame* f = DocNewFrame(this, header ? kFrameHeader : kFrameFooter, rect, false, i + 1, true);
    if (!p->marginFrames->Append(f)) {
      delete f;
      continue;
    }
    f->SetPage(p, kSetPageAll);
    frame = f;
    frameWidth = f->Width(0, 0);
    // Each copy starts a fresh list with no line, paragraph, table or field
    // begun; the estimated position is the copy's own.
    DocDropOpenWork(this);
    DocResetRunState(this, 0);
    file->pieceIndex = cursor->pieceIndex;
    file->piecePosition = cursor->position;
    file->pieceWide = cursor->wide;
    file->pieceLeft = cursor->pieceLeft;
    // A page-number record made by this copy (a PAGE field in a framed
    // paragraph) is the footer's to move.
    uint8_t hadPageNumber = hasPageNumberField;
    hasPageNumberField = 0;
    // The story's own final paragraph mark is left out.
    DocConvertStoryRange(this, cursor->startCp, cursor->length - 1, f->NodeList());
    if (!header && hasPageNumberField) footerPageNumberPending = 1;
    hasPageNumberField |= hadPageNumber;
    if (header) {
      p->topSeparator.sepOffset = f->rect.top;
      p->topSeparator.gap = 0;
      if (f->Height(0, 0) < estimatedY)
        f->SetRect(f->rect.left, f->rect.top, f->rect.right, Wrap32(int64_t(f->rect.top) + estimatedY), 0);
    } else {
      p->bottomSeparator.sepOffset = f->rect.bottom;
      p->bottomSeparator.gap = 0;
      f->SetRect(f->rect.left, Wrap32(int64_t(f->rect.bottom) - estimatedY), f->rect.right, f->rect.bottom, 0);
      if (footerPageNumberPending) {
        DocRange* range = DocRangeTableFind(&engine->ranges, p->pageNumber);
        DocFrame* column = p->flowFrames ? p->flowFrames->First() : nullptr;
        if (range && column)
          range->edgeDistance = Wrap32(int64_t(range->edgeDistance) + f->rect.top - column->rect.bottom);
        footerPageNumberPending = 0;
      }
    }
    estimatedY = 0;
  }
}

bool DocConverter::PageStoriesBuilt(int32_t n) const {
  DocPage* p = engine && engine->pages && n <= headerPagesBuilt ? engine->pages->PageAt(n) : nullptr;
  if (!p || !p->marginFrames) return false;
  for (DocFrame* f = p->marginFrames->First(); f; f = p->marginFrames->Next(f))
    if ((f->kind == kFrameHeader || f->kind == kFrameFooter) && f->sourceId != n) return false;
  return true;
}

void DocConverter::DropStoriesOnPage(DocPage* p) {
  if (!p || !p->marginFrames) return;
  for (DocFrame* f = p->marginFrames->First(); f;) {
    DocFrame* next = p->marginFrames->Next(f);
    if (f->kind == kFrameHeader || f->kind == kFrameFooter) {
      if (f->NodeList()) DocDropAnchoredFrames(engine, f->NodeList());
      DocFrameDelete(f);
    }
    f = next;
  }
}

int DocConverter::AddAnnotationMark(int32_t, DocCellArray* cells) {
  // The item first, so that the mark names it.
  AddAnnotation();
  if (!cells) return 1;
  DocCell mark;
  DocCellMake(&mark, uint16_t(memoId), 0, kCellSpecial, kMarkSubKind);
  DocCellArrayAppend(cells, &mark);
  return 1;
}

void DocConverter::AddAnnotation() {
  memoId = 0;
  if (!file || !engine) return;
  int32_t n = annotationCount++;
  const DocWordArray& texts = file->annotationTexts;
  if (!texts.words || n < 0 || n + 1 >= texts.count) return;
  int32_t storyStart = DocStoryStart(file, kStoryAnnotations);
  int32_t storyEnd = DocStoryStart(file, kStoryAnnotations + 1);
  int64_t start = int64_t(storyStart) + texts.words[n] - texts.words[0];
  int64_t length = int64_t(texts.words[n + 1]) - texts.words[n];
  if (start < storyStart || start > storyEnd) return;
  if (length > storyEnd - start) length = storyEnd - start;
  if (length < 0) length = 0;

  auto* snapshot = static_cast<PropsSnapshot*>(MemAlloc(sizeof(PropsSnapshot)));
  if (!snapshot) return;
  DocPiecePosition place = SavePiecePosition();
  int32_t walkCp = savedCp;
  TakeSnapshot(snapshot, file);
  uint16_t* text = nullptr;
  int32_t collected = 0;
  bool found = DocPlaceAtCp(this, int32_t(start)) != 0;
  if (found) {
    // Every character takes a byte of the main stream at least.
    int64_t capacity = length;
    int32_t streamSize = g_DocMainStream ? g_DocMainStream->size : 0;
    if (capacity > streamSize) capacity = streamSize;
    text = static_cast<uint16_t*>(MemAlloc(size_t(capacity + 1) * 2));
    if (text) collected = CollectAnnotationText(file, int32_t(length), text, int32_t(capacity));
  }
  PutSnapshotBack(snapshot, file);
  RestorePiecePosition(place);
  savedCp = walkCp;
  MemFree(snapshot);
  if (!found) return;
  auto* item = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
  if (item) {
    item->Set(kLinkComment, 0, kNoteLabelMemo, text, collected, nullptr);
    StrAssignCString(&item->label, kNoteLabelMemo);
    int32_t id = engine->noteItems.Insert(item);
    if (id < 0)
      delete item;
    else
      memoId = id;
  }
  MemFree(text);
}
