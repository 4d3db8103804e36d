// The converter's step: the story walk piece by piece and run by run, the
// estimated page breaks, new pages, and the end of the document.
#include <algorithm>
#include <new>

#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kExtentMargin = 80;
constexpr int32_t kStatusPartial = 32;
constexpr int32_t kUnlimitedHeight = 0x7fffffff;
// Bits of the engine flag word the first step sets.
constexpr uint32_t kFlagBalanceWidths = 0x10000;
constexpr int32_t kCharSpacingShift = 17;
constexpr uint32_t kCharSpacingBits = 0x3u << kCharSpacingShift;
constexpr uint32_t kFrameInFlow = 0x300;
// A tall object can push the estimate many pages on; the pages it adds at
// one paragraph start are capped so that a height from the file cannot make
// the walk build pages without end.
constexpr int32_t kMaxPagesAtOnce = 64;
constexpr int32_t kDopDefaultTab = 10;

struct PaperKind {
  uint16_t paper;
  uint8_t kind;
};
constexpr PaperKind kPaperKinds[] = {{0, 4}, {9, 4}, {1, 1}, {5, 6}, {8, 5}, {11, 8}, {12, 3}, {13, 2}};
constexpr uint8_t kOtherPaperKind = 11;

uint8_t SizeKind(uint16_t paper) {
  for (const PaperKind& p : kPaperKinds)
    if (p.paper == paper) return p.kind;
  return kOtherPaperKind;
}

// The story boundaries: main text, then each story in FIB order.
struct StoryBounds {
  int32_t text, t1, t2, t3, t4, t5, t6;
  int32_t footnotes, headers, endnotes;
};

StoryBounds Bounds(const DocFile* f) {
  StoryBounds b;
  b.text = DocStoryStart(f, kStoryFootnotes);
  b.t1 = DocStoryStart(f, kStoryHeaders);
  b.t2 = DocStoryStart(f, kStoryMacro);
  b.t3 = DocStoryStart(f, kStoryAnnotations);
  b.t4 = DocStoryStart(f, kStoryEndnotes);
  b.t5 = DocStoryStart(f, kStoryMainTextBoxes);
  b.t6 = DocStoryStart(f, kStoryHeaderTextBoxes);
  b.footnotes = f->storyLength[kStoryFootnotes];
  b.headers = f->storyLength[kStoryHeaders];
  b.endnotes = f->storyLength[kStoryEndnotes];
  return b;
}

// The first boundary after cp, so that a run never crosses into another
// story (its first CP decides what becomes of it).
int32_t NextBoundary(const StoryBounds& b, int32_t cp) {
  for (int32_t x : {b.text, b.t1 - 1, b.t1, b.t2, b.t3, b.t4, b.t5 - 1, b.t5, b.t6})
    if (x > cp) return x;
  return kUnlimitedHeight;
}

enum class RunAction { kConvert, kOpenFootnotes, kStartEndnotes, kDrop };

RunAction ActionFor(const StoryBounds& b, int32_t cp) {
  if (cp < b.text) return RunAction::kConvert;
  if (cp < b.t1) {
    if (b.footnotes > 0 && cp == b.t1 - 1) return RunAction::kDrop;
    return cp == b.text ? RunAction::kOpenFootnotes : RunAction::kConvert;
  }
  if (cp < b.t2) return b.headers > 0 ? RunAction::kDrop : RunAction::kConvert;
  if (cp < b.t3) return RunAction::kConvert;
  if (cp < b.t4) return RunAction::kDrop;
  if (cp < b.t5) {
    if (cp == b.t5 - 1) return RunAction::kDrop;
    return cp == b.t4 ? RunAction::kStartEndnotes : RunAction::kConvert;
  }
  return RunAction::kDrop;
}

bool PageAnchored(const DocShapeEntry* s) { return s->background && !s->child && !s->deleted; }

int32_t FrameWidthOf(const DocFrame* f) { return f ? f->rect.right - f->rect.left : 0; }

DocFrame* LastFlowFrame(DocPage* page) { return page ? page->flowFrames->Last() : nullptr; }

void Progress() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

}  // namespace

DocConverter* DocConverterInit(DocEngine* engine) {
  void* block = MemAlloc(sizeof(DocConverter));
  if (!block) return nullptr;
  auto* c = new (block) DocConverter();
  c->engine = engine;
  c->file = nullptr;
  DocConverterReset(c);
  c->listCounters.Init();
  return c;
}

void DocConverterDestroy(DocConverter* c) {
  if (!c) return;
  if (c->pendingCells) DocCellArrayDelete(c->pendingCells);
  delete c->pendingTable;
  c->listCounters.Destroy();
  if (c->fieldStack) c->fieldStack->Dispose(1);
  c->~DocConverter();
  MemFree(c);
}

DocFormatContext DocConverter::FormatContext() const {
  DocFormatContext c{};
  c.engine = engine;
  c.file = file;
  c.paraStyle = uint16_t(file ? file->paraStyleNumber : 1);
  c.paragraph = g_DocCur.pap;
  c.section = g_DocCur.sep;
  c.spacing.paragraphStart = paragraphStart;
  c.spacing.latinFont = latinFont;
  c.spacing.inTable = inTable;
  c.spacing.inFrame = inFrame;
  c.spacing.noTableLineHeightAdjust = file ? file->noTableLineHeightAdjust : 1;
  c.spacing.lastCharSize = lastTextSize;
  c.spacing.largestSpaceSize = largestSpaceSize;
  c.paragraphFontSize = largestFontSize;
  c.inTableOfContents = inTableOfContents;
  c.collectingTable = inTable;
  c.positioned = inFrame;
  c.firstParagraph = !hasPreviousPara;
  c.autoParaSpacing = file && !file->noHtmlParaAutoSpacing;
  c.previousSpaceAfter = hasPreviousPara ? previousPara.spaceAfter : 0;
  if (file && file->dop && file->dopLength >= kDopDefaultTab + 2)
    c.defaultTab = file->dop[kDopDefaultTab] | (file->dop[kDopDefaultTab + 1] << 8);
  return c;
}

DocPiecePosition DocConverter::SavePiecePosition() const {
  return {file->pieceIndex, file->pieceLeft, file->piecePosition, file->pieceWide};
}

void DocConverter::RestorePiecePosition(const DocPiecePosition& p) {
  file->pieceIndex = p.index;
  file->pieceLeft = p.left;
  file->piecePosition = p.position;
  file->pieceWide = p.wide;
}

void DocConverter::SeekCp(int32_t cp) {
  savedCp = cp;
  int32_t i = 0;
  while (i < file->pieceCount && file->pieceStarts[i + 1] <= cp) i++;
  file->pieceIndex = i;
  file->pieceLeft = 0;
  if (i >= file->pieceCount || cp < file->pieceStarts[i]) return;
  auto* piece = static_cast<DocPiece*>(file->pieces.Get(i));
  uint8_t wide = 0;
  int32_t at = DocPieceStreamPosition(piece->fc, &wide);
  int64_t offset = int64_t(cp) - file->pieceStarts[i];
  file->piecePosition = int32_t(at + offset * (wide ? 2 : 1));
  file->pieceWide = wide;
  file->pieceLeft = file->pieceStarts[i + 1] - cp;
}

int DocConverter::Step() {
  if (!file || !engine) return 1;
  if (complete) return 1;
  if (firstStep) {
    engine->flags = (engine->flags & ~(kFlagBalanceWidths | kCharSpacingBits)) |
                    ((uint32_t(file->charSpacingControl) << kCharSpacingShift) & kCharSpacingBits) |
                    (file->noSbcsDbcsBalance ? 0 : kFlagBalanceWidths);
    DocFormatContext context = FormatContext();
    DocAddSerifFonts(&context);
    DocConvertStyles(&context);
    if (engine->readerPages->PageCount() > 0) engine->readerPages->RemoveAt(1, 1, 1);
    AddPage(DocPageListKind::kReader);
    if (engine->pages->PageCount() > 0) engine->pages->RemoveAt(1, 1, 1);
    AddPage(DocPageListKind::kLaidOut);
    file->pieceIndex = 0;
    file->pieceLeft = 0;
    WalkText();
    firstStep = 0;
    // The pages of the step get their headers and footers now, so that the
    // first frame shows them and the pages may leave the tree.
    if (!done && !complete) BuildHeadersAhead();
  } else {
    // The layout may have added or dropped pages since the last step, and
    // may own the nodes made so far: go on at the end of the flow, in a node
    // of our own, also when only the completion is left.
    page = engine->pages->PageAt(engine->pages->PageCount());
    frame = LastFlowFrame(page);
    frameWidth = FrameWidthOf(frame);
    paraFirstNode = nullptr;
    resumeNewNode = 1;
    // Pages the layout dropped since are made again without stories.
    if (headerPagesBuilt > engine->pages->PageCount()) headerPagesBuilt = engine->pages->PageCount();
    if (!done) {
      WalkText();
      // The pages of the step are laid out with their stories (a page
      // without a header keeps a gap above its text), also those of the
      // step that reached the text's end.
      if (!complete) BuildHeadersAhead();
      if (done) return 1;
    }
  }
  if (done) {
    BuildHeadersFooters();
    engine->loadAll = 1;
    if (inHeaderStory) engine->restartLayout = 1;
    done = 0;
    complete = 1;
  }
  DocOrderAnchoredFrames(this);
  if (page) engine->pageExtentWidth = page->pageSize.width + kExtentMargin;
  engine->pageExtentHeight = SaturatingAdd(estimatedY, kExtentMargin);
  return 1;
}

void DocConverter::WalkText() {
  Progress();
  // Resume inside the piece, or load one: piece 0 on the first step, the
  // next one after a step that ended at a piece's end.
  bool load = file->pieceLeft <= 0;
  if (load && !firstStep) file->pieceIndex++;
  const StoryBounds bounds = Bounds(file);
  for (;; file->pieceIndex++, load = true) {
    if (load) {
      int32_t i = file->pieceIndex;
      if (i < 0 || i >= file->pieceCount || file->pieceStarts[i] >= bounds.t6) {
        done = 1;
        return;
      }
      auto* piece = static_cast<DocPiece*>(file->pieces.Get(i));
      file->piecePosition = DocPieceStreamPosition(piece->fc, &file->pieceWide);
      file->pieceLeft = std::max(0, file->pieceStarts[i + 1] - file->pieceStarts[i]);
      savedCp = file->pieceStarts[i];
    }
    DocCurrentNodeList(this, true);
    while (file->pieceLeft > 0) {
      Progress();
      const int32_t cp = savedCp;
      const int32_t unit = file->pieceWide ? 2 : 1;
      int32_t paraEnd = DocFindParagraphRun(file, file->piecePosition, file->pieceIndex);
      if (paragraphStart && paraEnd >= 0) DocApplyPapx(file);
      const PapProps* pap = g_DocCur.pap;
      DocNodeList* nodes = DocCurrentNodeList(this, false);

      // Positioned paragraphs and tables are recognised in the main text.
      int32_t resumeAt = -1;
      if (cp < bounds.text && pap && paragraphStart) {
        bool positioned = (pap->wrap == 2 && pap->dropCap == 0x19) ||
                          (pap->wrap != 0 && pap->istd >= 15 && pap->istd <= 17);
        if (positioned) {
          int32_t r = BuildPositionedParagraph(cp, nodes);
          if (r <= 0) {
            EndDocumentShort();
            return;
          }
          resumeAt = r;
        } else if (pap->inTable) {
          int32_t r = BuildTable(cp, paraEnd, 0, nullptr);
          if (r == -1) {
            EndDocumentShort();
            return;
          }
          nodes = DocCurrentNodeList(this, false);
          if (pendingTable) {
            DocFrame* table = FinishTable(nodes, nullptr, pendingTable);
            delete pendingTable;
            pendingTable = nullptr;
            if (table && (table->flags & kFrameInFlow)) estimatedY += table->rect.bottom - table->rect.top;
          }
          if (pendingCells && nodes) {
            auto* n = new DocNode;
            n->cells = pendingCells;
            pendingCells = nullptr;
            if (!nodes->Append(n)) delete n;
          }
          resumeAt = r;
        }
      }
      if (resumeAt > cp) {
        // The builder consumed the paragraphs up to resumeAt. Pieces out of
        // order can put that place in a piece already walked: going back
        // there would walk the same pieces again without end.
        const int32_t walkedPiece = file->pieceIndex;
        SeekCp(resumeAt);
        if (file->pieceIndex < walkedPiece) {
          EndDocumentShort();
          return;
        }
        if (file->pieceIndex >= file->pieceCount) {
          done = 1;
          return;
        }
        if (file->pieceLeft <= 0) break;
      } else {
        int32_t length = file->pieceLeft;
        if (paraEnd > file->piecePosition) length = std::min(length, (paraEnd - file->piecePosition + unit - 1) / unit);
        length = std::min(length, NextBoundary(bounds, cp) - cp);
        if (length <= 0) length = 1;
        RunAction action = ActionFor(bounds, cp);
        if (action == RunAction::kOpenFootnotes) OpenFootnotes();
        if (action == RunAction::kStartEndnotes) {
          page = engine->pages->PageAt(engine->pages->PageCount());
          frame = page ? page->flowFrames->First() : frame;
          frameWidth = FrameWidthOf(frame);
          paraFirstNode = nullptr;
          resumeNewNode = 1;
        }
        const int32_t runStart = file->piecePosition;
        if (action != RunAction::kDrop) {
          nodes = DocCurrentNodeList(this, false);
          uint16_t* chars = DocReadText(file->piecePosition, length, file->pieceWide);
          if (chars) {
            for (int32_t k = 0; k < length; k++)
              if (chars[k] == 5) hasAnnotationMarks = 1;
            // A node that could not be made loses the rest of the run: the
            // document ends there with what was converted.
            bool converted = !nodes || ConvertRun(cp, length, nodes, chars);
            if (chars[0] == 12) DocCurrentNodeList(this, false);
            MemFree(chars);
            if (!converted) {
              EndDocumentShort();
              return;
            }
          } else {
            EndDocumentShort();
            return;
          }
        }
        savedCp = cp + length;
        file->piecePosition = int32_t(int64_t(runStart) + int64_t(length) * unit);
        file->pieceLeft -= length;
      }

      // Estimated page overflow, acted on between paragraphs.
      if (paragraphStart && textHeightLimit > 0 && estimatedY >= textHeightLimit) {
        int32_t pagesToAdd = (estimatedY - textHeightLimit) / textHeightLimit + 1;
        pagesToAdd = std::min(pagesToAdd, kMaxPagesAtOnce);
        for (int32_t k = 0; k < pagesToAdd; k++) AddPage(DocPageListKind::kLaidOut);
        estimatedY = 0;
        DocCurrentNodeList(this, true);
      }
      if (targetPage != kDocNoTargetPage && int64_t(targetPage) + 2 < engine->pages->PageCount()) {
        estimatedY = 0;
        return;
      }
    }
  }
}

void DocConverter::EndDocumentShort() {
  engine->loadAll = 1;
  engine->statusCode = kStatusPartial;
  g_EngineStatus = kStatusPartial;
  g_PartialDocument = 1;
  complete = 1;
}

void DocConverter::OpenFootnotes() {
  // The footnotes flow on from a page column; met elsewhere (inside a
  // table cell, say) they open under the page's first column instead.
  if (!frame || frame->kind != kFrameColumn) {
    DocFrame* first = page ? page->flowFrames->First() : nullptr;
    if (first && first->kind == kFrameColumn) frame = first;
  }
  if (!DocOpenFootnoteFrame(this)) return;
  if (pagesChanged) engine->restartLayout = 1;
  textHeightLimit = kUnlimitedHeight;
  frameWidth = FrameWidthOf(frame);
  paraFirstNode = nullptr;
  DocCurrentNodeList(this, false);
}

void DocConverter::AddPage(DocPageListKind which) {
  DocPageList* list = which == DocPageListKind::kLaidOut ? engine->pages : engine->readerPages;
  DocPage* p = list->AppendPage();
  if (!p) return;
  const SepProps* sep = g_DocCur.sep;
  if (sep) {
    p->pageSize.width = sep->pageWidth;
    p->pageSize.height = sep->pageHeight;
    p->pageSize.sizeFlag = sep->pageHeight < sep->pageWidth ? 1 : 0;
    p->pageSize.sizeKind = SizeKind(sep->paperCode);
    DocPageSetupFromSep(g_DocCur.sep, &p->setup);
  }
  p->headerSource = 1;
  if (which == DocPageListKind::kLaidOut) {
    page = p;
    p->pageFlags |= kPageShowsHeaderSource;
    columnWidthSum = 0;
    textHeightLimit = 0;
    DocAddColumnFrames(this, p->flowFrames, sep);
    frameWidth = FrameWidthOf(frame);
    paraFirstNode = nullptr;
    return;
  }
  // Shapes anchored to the page go to every page as background.
  for (int32_t i = 0; i < file->shapes.Size(); i++) {
    auto* shape = static_cast<DocShapeEntry*>(file->shapes.Get(i));
    if (!shape || !PageAnchored(shape)) continue;
    DocFrame* f = AddPageShape(shape, p->pageSize.width, p->pageSize.height);
    if (!f) break;
    if (!f->owner && !engine->pageShapes->Append(f)) delete f;
  }
}
