// Positioned paragraphs and dropped capitals become floating text frames
// placed by the paragraph's frame properties; a text box's story range is
// converted into its shape's frame. Both run on a saved converter state.
#include <climits>

#include "worddoc/converter/doc_frame_placement.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/converter/story_convert.h"
#include "worddoc/converter/story_runs.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/little_endian.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kNoSplitWidth = 0x7FFFFFFF;  // nodes of a positioned paragraph are not split by width
constexpr int32_t kFrameRoom = 283;            // 5 mm added to a set frame width or height
constexpr int32_t kDefaultFrameWidth = 300;
constexpr uint16_t kFrameHeightBits = 0x7FFF;
constexpr uint32_t kFramePositionedText = 0x1000;
constexpr uint16_t kLineEndCode = 10;
constexpr int32_t kTextBoxEntrySize = 8;  // two CPs: the box's range

bool OnlyCellIsLineEnd(const DocNode* n) { return n && n->CellCount() == 1 && n->FirstCell()->code == kLineEndCode; }

// The text frame of a positioned paragraph, sized from its properties or
// its text, holding nodes.
DocFrame* PositionedTextFrame(DocConverter* c, const PapProps& pap, DocNodeList* nodes) {
  int32_t width = kDefaultFrameWidth;
  if (pap.frameWidth > 0)
    width = Wrap32(int64_t(pap.frameWidth) + kFrameRoom);
  else if (c->widestLine > 0)
    width = c->widestLine;
  int32_t frameHeight = pap.frameHeight & kFrameHeightBits;
  int32_t height = c->estimatedY;
  if (frameHeight > 0 && frameHeight >= c->estimatedY) height = frameHeight + kFrameRoom;
  EngineRect rect = {0, 0, width, height};
  DocFrame* f = DocNewFrame(c, kFrameTextBox, rect, false, c->page ? c->page->pageNumber : 0, false);
  f->content = nodes;
  nodes->ownerFrame = f;
  f->flags |= kFramePositionedText;
  if (g_DocCur.sep) DocPlaceParagraphFrame(c, &pap, g_DocCur.sep, f);
  return f;
}

}  // namespace

int32_t DocConvertPositioned(DocConverter* c, int32_t cp, DocNodeList* nodes, int32_t endCp) {
  DocFile* file = c->file;
  if (!file || !nodes || !g_DocCur.pap) return cp;
  PapProps first = *g_DocCur.pap;
  DocRunState saved;
  DocSaveRunState(c, &saved);
  DocResetRunState(c, 0);
  c->inPositionedParagraph = 1;
  c->inFrame = 1;
  c->widestLine = 0;
  c->positionedWidth = 0;
  auto* text = new DocNodeList;
  DocFrame* table = nullptr;
  bool failed = false;
  while (cp < endCp && DocTextPlaceReady(file)) {
    int32_t paragraphEnd = DocParagraphAtPlace(file);
    const PapProps* pap = g_DocCur.pap;
    if (!pap->wrap) break;
    if (pap->inTable) {
      int32_t after = c->BuildTable(cp, paragraphEnd, 1, nullptr);
      if (after < 0) {
        failed = true;
        break;
      }
      if (DocFrame* t = DocTakePendingTable(c, text)) {
        table = t;
        c->estimatedY = Wrap32(int64_t(c->estimatedY) + t->Height(1, 0));
        c->widestLine = Wrap32(int64_t(c->widestLine) + t->Width(1, 0));
        if (t->placement == kPlaceFromParagraph) t->offsetY = 0;
      }
      if (after > cp) {
        cp = after;
        continue;
      }
    }
    int32_t n = DocRunLengthAtPlace(file, paragraphEnd);
    if (n > endCp - cp) n = endCp - cp;
    if (n <= 0) break;
    const int32_t runStart = file->piecePosition;
    uint16_t* chars = DocReadText(runStart, n, file->pieceWide);
    c->frameWidth = kNoSplitWidth;
    if (chars) {
      c->ConvertRun(cp, n, text, chars);
      MemFree(chars);
    }
    DocPassRun(file, runStart, n);
    cp += n;
  }
  if (failed) {
    // Nothing of the paragraph stays, and the text around it goes on from
    // the state it had.
    DocDropAnchoredFrames(c->engine, text);
    delete text;
    DocRestoreRunState(c, saved);
    return -1;
  }
  if (OnlyCellIsLineEnd(text->Last())) DocNodeDelete(text->Last());
  if (text->IsEmpty()) {
    delete text;
    DocRestoreRunState(c, saved);
    return cp;
  }
  // Objects out of the line count towards the frame's width too.
  if (c->positionedWidth > c->widestLine) c->widestLine = c->positionedWidth;
  DocFrame* result;
  if (table && text->First() == text->Last() && text->First()->CellCount() == 1) {
    result = table;
    delete text;
  } else {
    result = PositionedTextFrame(c, first, text);
  }
  if (c->engine && c->engine->anchoredFrames && !result->owner) c->engine->anchoredFrames->Append(result);
  if (DocNode* anchor = c->AnchorNode(result, false)) {
    anchor->baseLine = Wrap32(int64_t(result->Height(0, 0)) + c->estimatedY);  // the estimated top
    if (!anchor->owner && !nodes->InsertAfter(nodes->Last(), anchor)) DocNodeDelete(anchor);
  }
  DocRestoreRunState(c, saved);
  return cp;
}

int32_t DocConverter::BuildPositionedParagraph(int32_t cp, DocNodeList* nodes) {
  int32_t after = DocConvertPositioned(this, cp, nodes, DocStoryEndAt(this, cp));
  return after <= 0 ? 0 : after;
}

void DocConverter::BuildTextBoxContent(DocFrame* box, int32_t entryOffset) {
  if (!box || !file) return;
  DocNodeList* nodes = box->NodeList();
  if (!nodes) return;
  // Boxes met while headers and footers are converted are the header
  // boxes.
  bool header = inHeaderStory != 0;
  int32_t fibOffset = header ? kFibHeaderTextBoxes : kFibMainTextBoxes;
  int32_t fc = file->FibLong(fibOffset);
  int32_t lcb = file->FibLong(fibOffset + 4);
  if (entryOffset < 0 || lcb < kTextBoxEntrySize || entryOffset > lcb - kTextBoxEntrySize) return;
  const uint8_t* plc = file->TableRange(fc, lcb);
  if (!plc) return;
  int32_t story = header ? kStoryHeaderTextBoxes : kStoryMainTextBoxes;
  int32_t storyLength = file->storyLength[story] > 0 ? file->storyLength[story] : 0;
  // The range stays inside its story: the boxes' texts follow each other.
  auto inStory = [storyLength](int32_t v) { return v < 0 ? 0 : (v > storyLength ? storyLength : v); };
  int32_t a = inStory(int32_t(LoadLe32(plc + entryOffset)));
  int32_t b = inStory(int32_t(LoadLe32(plc + entryOffset + 4)));
  int32_t length = b - a;
  if (length <= 0) return;
  if (length > 1) length--;  // the box's final paragraph mark
  int32_t start = DocStoryStart(file, story) + a;

  DocRunState saved;
  DocSaveRunState(this, &saved);
  DocPiecePosition place = SavePiecePosition();
  DocResetRunState(this, 1);
  tableCellFrame = box;
  // Lines break at the box's own width while its text is converted.
  frameWidth = box->Width(0, 0);
  if (DocPlaceAtCp(this, start)) DocConvertStoryRange(this, start, length, nodes);
  int32_t textHeight = estimatedY;
  RestorePiecePosition(place);
  DocRestoreRunState(this, saved);
  // The caller sizes the box by the estimated height of its text.
  estimatedY = textHeight;
}
