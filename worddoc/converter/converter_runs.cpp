// Runs of Word text into cells and nodes: character-property runs, the
// special characters (anchors, note marks, breaks, code-page leftovers),
// paragraph ends with their estimated heights, and section breaks.
#include <algorithm>
#include <cstdint>

#include "runtime/text/symbol_encoding.h"
#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/converter/doc_layout.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/section/doc_sections.h"
#include "worddoc/style/font_descriptions.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"
#include "richtext/notes/note_settings.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"

namespace {

// Turns Word text into formatted cells appended to a list of nodes, one node standing for about
// one estimated line. ConvertRun cuts the text where the character properties change, interns a
// format for each part, and passes the characters to ConvertFieldChar inside a field or to
// ConvertChar outside one. ConvertChar may rewrite a code, anchor a frame, mark a note or start a
// break, or it may have the character dropped. Paragraph ends, cell ends and pending page breaks
// then reach EndParagraph, which formats the paragraph's nodes and resets its state. The steps
// share the current properties in g_DocCur and running estimates such as lineWidth and estimatedY,
// so their order matters.
constexpr int32_t kMaxNodeCells = 1000;  // a node takes one more cell while it holds at most this many
constexpr int32_t kLatinNameScan = 32;
constexpr uint16_t kLastAsciiLetter = 122;
// This mask covers two bits, and kFrameInParagraph is one of them. A frame reduced to
// kFrameInParagraph alone therefore still passes a test against kFrameInFlow and counts towards
// the line width.
constexpr uint32_t kFrameInFlow = 0x300;
constexpr uint32_t kFrameInParagraph = 0x100;
constexpr uint32_t kNodeConverted = 0x30000;
constexpr uint8_t kPageBreakBefore = 0x10;
constexpr int32_t kBandsBeforePageBreak = 6;
constexpr int32_t kPageBreakBorderWidth = 11;  // 20 x 144 / 254, rounded
constexpr uint8_t kNoShading = 255;
constexpr int32_t kPercent = 100;
constexpr uint16_t kLastByte = 0xFF;
constexpr uint16_t kSymbolFaceName[] = {'S', 'y', 'm', 'b', 'o', 'l'};
constexpr int32_t kSymbolFaceNameUnits = 6;

// Whether font fontIndex of the file is the Symbol face.
bool FileFontIsSymbol(DocFile* file, int32_t fontIndex) {
  uint16_t name[kFontRecordNameUnits];
  // The returned length must be exactly six units, so "Symbol" matches while a longer name that
  // begins with it does not. The comparison is case-sensitive, and a null file gives -1 and so the
  // answer false.
  const int32_t n = file ? DocFontFaceName(file, fontIndex, name, kFontRecordNameUnits) : -1;
  if (n != kSymbolFaceNameUnits) return false;
  for (int32_t i = 0; i < n; i++)
    if (name[i] != kSymbolFaceName[i]) return false;
  return true;
}

// Codes as they stand in the file's text. Two of them depend on the run's special property:
// without it a picture code 1 is dropped, and code 40 is just an opening parenthesis.
enum : uint16_t {
  kChCurrentPage = 0,
  kChPicture = 1,
  kChNoteRef = 2,
  kChSeparator = 3,
  kChSeparatorEnd = 4,
  kChAnnotation = 5,
  kChCellEnd = 7,
  kChDrawnObject = 8,
  kChTab = 9,
  kChLineFeed = 10,
  kChLineBreak = 11,
  kChPageBreak = 12,
  kChParagraphEnd = 13,
  kChColumnBreak = 14,
  kChFieldBegin = 19,
  kChFieldSeparator = 20,
  kChFieldEnd = 21,
  kChSpace = 32,
  kChSymbol = 40,
};

// PageOrSectionBreak tests only the continuous and new-column codes. The others share its default
// branch, which starts a new page.
enum : uint8_t { kBreakContinuous = 0, kBreakNewColumn = 1, kBreakNewPage = 2, kBreakOddPage = 4 };

struct CodeMap {
  uint16_t from, to;
};
// Code-page leftovers and private-use spaces.
constexpr CodeMap kCodeMap[] = {{133, 0x2026}, {146, 39},    {147, 34},    {148, 34},   {150, 45},
                                {151, 45},     {160, 32},    {0xD920, 32}, {0xF06C, 32}, {0xFFA0, 32}};
constexpr uint16_t kSymbolCopyright = 211;
constexpr uint16_t kLatin1Copyright = 169;
constexpr uint16_t kHyphenLeftover = 150;
constexpr uint16_t kHyphen = 45;
constexpr uint16_t kPagePlaceholder = 132;  // the code of a PAGE field's number cell

bool IsAsciiLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters, spaces and tabs marked hidden are not shown; marks, breaks,
// objects and field characters keep their work.
bool IsHiddenText(const ChpProps* chp, uint16_t ch) {
  return chp && chp->vanish && !chp->special && (ch >= kChSpace || ch == kChTab);
}

int32_t Columns(const SepProps* sep) { return sep->columnsMinusOne + 1; }

// The next multiple of limit after y (y itself when limit is not positive).
int32_t NextPageBoundary(int32_t y, int32_t limit) {
  if (limit <= 0) return y;
  // A y already on a multiple moves on by a full limit: with limit 12000, both 5000 and 11999 give
  // 12000, but 12000 gives 24000. The sum is made in 64 bits and held at INT32_MAX, so a very long
  // document cannot wrap to a negative height.
  int64_t r = int64_t(y) + limit - (int64_t(y) % limit);
  return r > INT32_MAX ? INT32_MAX : int32_t(r);
}

// Word shows a note's number as a raised mark, the bare number in its format,
// both at the reference and before the note's text.
void ShowNumbersAsMarks(NoteSettings* settings) {
  StrTruncate(&settings->prefix, 0);
  StrTruncate(&settings->suffix, 0);
  settings->numbersRaised = 1;
}

}  // namespace

void DocConverter::SetCellKind(DocCell* cell, uint8_t kind, uint8_t subKind) {
  const CharFormat* cf = DocCellFormat(cell);
  if (cf->kind == kind && cf->subKind == subKind) return;
  // Formats are interned and shared between cells, so the entry is copied, changed and interned
  // again. Writing to the table entry itself would change the kind of other cells with the same
  // format.
  CharFormat copy = *cf;
  copy.kind = kind;
  copy.subKind = subKind;
  cell->format = engine->charFormats.Intern(&copy);
}

// Converts count characters starting at document position cp. Missing or empty input counts as
// success with nothing done; 0 is returned only when a new node cannot be set up or added, and
// then file->piecePosition is left where it was.
int DocConverter::ConvertRun(int32_t cp, int32_t count, DocNodeList* nodes, const uint16_t* chars) {
  if (!nodes || !chars || count <= 0) return 1;
  const int32_t unit = file->pieceWide ? 2 : 1;
  int32_t position = file->piecePosition;
  DocCell cell = {};
  DocFormatContext context = FormatContext();
  // The run's complex-script format, made when its text first needs it.
  int32_t complexFormat = -1;
  for (int32_t i = 0; i < count;) {
    int32_t end = DocFindChpxRun(file, position);
    int32_t part = count - i;
    if (end > position) {
      // Run ends are byte offsets, so the distance is divided by the character size: with 2-byte
      // text, 20 bytes left in the run give 10 characters. At least one character is taken,
      // because a part of zero would keep the outer loop from advancing.
      part = std::min(part, std::max(1, (end - position) / unit));
      DocApplyChpx(file);
      context = FormatContext();
      charFormat = DocInternChp(&context, g_DocCur.chp);
      // The complex-script format is derived from the current properties, so one made for the
      // previous run must not carry over to this one.
      complexFormat = -1;
    } else if (charFormat < 0) {
      // With no property run at this position the format of the earlier text stays in force;
      // format 0 serves only when there has been none.
      charFormat = 0;
    }
    const CharFormat* cf = FormatTableAt(&engine->charFormats, charFormat);
    const int32_t size = g_DocCur.chp ? g_DocCur.chp->size : 0;
    for (int32_t k = 0; k < part; k++, i++) {
      const int32_t at = cp + i;
      uint16_t ch = chars[i];
      // Characters inside a field are let through even when hidden, since ConvertFieldChar needs
      // them to follow the field.
      if (!inField && IsHiddenText(g_DocCur.chp, ch)) continue;
      if (DocCellFormat(&cell)->kind || DocCellFormat(&cell)->subKind) SetCellKind(&cell, 0, 0);

      // The paragraph's largest font and whether its text is Latin.
      if (ch != kChPicture && ch != kChDrawnObject && ch != kChLineBreak && size > largestFontSize) {
        // A space does not set the paragraph's largest size. The paragraph mark sets it only while
        // paragraphStart holds, that is, in an empty paragraph; after 12-point text, a 36-point
        // mark leaves the line height alone.
        if (ch != kChSpace && !(ch == kChParagraphEnd && !paragraphStart)) largestFontSize = size;
        if (ch <= kLastAsciiLetter || (ch == kChParagraphEnd && paragraphStart)) {
          uint16_t name[kLatinNameScan + 1] = {};
          engine->fonts.Name(cf->latinFont, name, kLatinNameScan + 1);
          // Reads the font name up to its first character that is not an ASCII letter. In "Times
          // New Roman" the scan stops at the first space with latinFont set, while a digit or a
          // non-ASCII character met first clears it.
          for (int32_t n = 0; n < kLatinNameScan; n++) {
            if (IsAsciiLetter(name[n])) {
              latinFont = 1;
              continue;
            }
            if (name[n] != kChSpace && name[n] != 0) latinFont = 0;
            break;
          }
        }
      }
      if (ch == kChSpace && size > largestSpaceSize)
        largestSpaceSize = uint8_t(std::min(size, 255));
      else
        lastTextSize = size;

      // The node: the line goes on while its estimated width fits.
      DocNode* node = nodes->Last();
      // (A line of zero-width cells so far, an annotation mark say, goes on
      // too.)
      bool append = lineWidth <= frameWidth || inField || inSeparator;
      if (!node || resumeNewNode || node->CellCount() > kMaxNodeCells) append = false;
      if (node && node->CellCount() > 0) {
        const DocCell* last = node->LastCell();
        uint8_t kind = DocCellFormat(last)->kind;
        // The kind is tested along with the code because an anchor cell holds a frame id and a
        // note cell holds a note number, and either may happen to be 10 without ending a line.
        if (last->code == kChLineFeed && (kind == kCellText || kind == kCellSpecial)) append = false;
      }
      if (!append) {
        auto* fresh = new DocNode;
        if (!fresh) return 0;
        // The node belongs to this method until the list has taken it, so either failure must
        // delete it here.
        if (!fresh->EnsureCells() || !nodes->Append(fresh)) {
          delete fresh;
          return 0;
        }
        node = fresh;
        nodeCount++;
        resumeNewNode = 0;
        // The overrun moves to the new line: 9200 in a frame of 9000 starts it at 200. A node that
        // opens a paragraph discards this below and starts at 0, or at the left indent for a list
        // item.
        lineWidth = lineWidth > frameWidth ? lineWidth - frameWidth : 0;
        if (paragraphStart || !paraFirstNode) {
          paraFirstNode = node;
          // A drawn object leaves paragraphStart set, so a paragraph holding only an anchor can
          // still take its size from the paragraph mark.
          if (paragraphStart && ch != kChDrawnObject) paragraphStart = 0;
          largestPictureHeight = 0;
          lineWidth = (g_DocCur.pap && g_DocCur.pap->ilfo) ? g_DocCur.pap->leftIndent : 0;
        }
      }
      if (ch == kChFieldBegin) inField = 1;

      int result;
      if (inField) {
        const int32_t before = node->CellCount();
        result = ConvertFieldChar(at, ch, node->cells);
        // ConvertFieldChar adds cells to the node itself, so the cells beyond the old count are
        // searched for anchors and each frame found is told its node and index.
        for (int32_t j = before; j < node->CellCount(); j++)
          if (DocCellFormat(node->CellAt(j))->kind == kCellAnchor)
            if (DocFrame* f = engine->anchoredFrames->FindById(node->CellAt(j)->code)) {
              f->anchorNode = node;
              f->anchorIndex = uint16_t(j);
            }
      } else {
        cell.format = uint16_t(charFormat);
        if (g_DocCur.chp && DocUsesComplexScript(g_DocCur.chp, ch)) {
          if (complexFormat < 0) complexFormat = DocInternComplexChp(&context, g_DocCur.chp);
          cell.format = uint16_t(complexFormat);
        }
        // Either of the two low font flags shows small letters as capitals, for example b (98) as
        // B (66). Only a to z are changed here, and before ConvertChar sees the code.
        if ((cf->fontFlags & 0x03) && ch >= 'a' && ch <= 'z') ch = uint16_t(ch - 'a' + 'A');
        result = ConvertChar(at, ch, &cell, node->cells);
      }
      if (result != -1) {
        // Field marks met outside a field show nothing.
        if (ch != kChFieldEnd && ch != kChFieldSeparator && !suppressText) {
          DocCellArrayAppend(node->cells, &cell);
          if (DocCellFormat(&cell)->kind == kCellAnchor)
            if (DocFrame* f = engine->anchoredFrames->FindById(cell.code)) {
              f->anchorNode = node;
              f->anchorIndex = uint16_t(node->CellCount() - 1);
            }
          // The width is a rough estimate: a cell counts its format's eastAsianSize whatever the
          // letter, and line feeds and line breaks count nothing.
          int32_t width = (cell.code == kChLineFeed || cell.code == kChLineBreak) ? 0 : cf->eastAsianSize;
          if (IsWideCharCode(cell.code)) latinFont = 0;
          lineWidth += width;
          if (inPositionedParagraph) widestLine = std::max(widestLine, lineWidth);
        }
      }
      // A page-break character ends the paragraph only if ConvertChar has set pageBreakPending. A
      // continuous section break leaves it clear, so no paragraph is closed for it.
      if (ch == kChParagraphEnd || ch == kChCellEnd || (ch == kChPageBreak && pageBreakPending)) {
        EndParagraph(node->LastCell(), nodes, paraFirstNode, at);
        latinFont = 0;
        asciiText = 1;
        largestSpaceSize = lastTextSize = 0;
        largestFontSize = 0;
        lineWidth = 0;
      }
      // This is tested after the character is converted, when the field stack is up to date.
      // Ending an inner field leaves the stack non-empty, so the outer field goes on.
      if (ch == kChFieldEnd && g_DocCur.chp && g_DocCur.chp->special && (!fieldStack || fieldStack->Size() == 0))
        inField = 0;
    }
    position += part * unit;
  }
  file->piecePosition = position;
  return 1;
}

// Returns 0 when the caller is to append the cell and -1 when the character shows nothing. The
// caller must set cell->format first, because SetCellKind builds the new format from it. Between
// the separator marks of a header the work is done but the result is still -1.
int DocConverter::ConvertChar(int32_t cp, uint16_t ch, DocCell* cell, DocCellArray* cells) {
  cell->code = ch;
  const ChpProps* chp = g_DocCur.chp;
  const bool special = chp && chp->special;
  const bool noteStyle = chp && file->footnoteRefStyle >= 0 && chp->styleIndex == file->footnoteRefStyle;
  // Text in the footnote reference style is looked up as a note whatever its character code. If no
  // note stands at cp, the character goes through the ordinary cases below.
  if (noteStyle && MarkNoteReference(cp, cell)) return inSeparator ? -1 : 0;
  if (ch == kChAnnotation && !noteStyle) {
    hasAnnotationMarks = 0;
    AddAnnotationMark(cp, cells);
    return -1;
  }
  switch (ch) {
    case kChCurrentPage:
      // A NUL in the text stands for the number of the page it is shown on.
      cell->code = kPagePlaceholder;
      SetCellKind(cell, kCellText, kTextPageField);
      break;
    case kChPicture: {
      // Without the special-character property there is no picture to
      // anchor: the character is dropped like an unresolved picture.
      if (!special) return -1;
      DocApplyChpx(file);
      DocFrame* f = AddInlinePicture();
      if (!f) return -1;
      cell->code = uint16_t(f->id);
      SetCellKind(cell, kCellAnchor, 0);
      // A frame that already has an owner is in a list, and adding it again would put it in two
      // places.
      if (!f->owner) engine->anchoredFrames->Append(f);
      if (pictureInField) f->flags = (f->flags & ~kFrameInFlow) | kFrameInParagraph;
      int32_t height = f->rect.bottom - f->rect.top;
      int32_t width = f->rect.right - f->rect.left;
      estimatedY = SaturatingAdd(estimatedY, height);
      if ((f->flags & kFrameInFlow) && height > largestPictureHeight) {
        lineWidth += width + (g_DocCur.pap ? g_DocCur.pap->leftIndent : 0);
        if (lineWidth <= frameWidth) largestPictureHeight = height;
        if (inPositionedParagraph) widestLine += width;
      }
      latinFont = 1;
      break;
    }
    case kChNoteRef:
      MarkNoteReference(cp, cell);
      break;
    case kChSeparator:
      if (buildingHeaders) inSeparator = 1;
      return -1;
    case kChSeparatorEnd:
      inSeparator = 0;
      return -1;
    case kChCellEnd:
      cell->code = kChLineFeed;
      break;
    case kChDrawnObject: {
      // The paragraph's properties and style are kept across AddDrawnObject and put back even when
      // it yields no frame. Otherwise the rest of this paragraph would be formatted with whatever
      // values the call leaves behind.
      PapProps savedPap = *g_DocCur.pap;
      int32_t savedStyle = file->currentStyle;
      int16_t savedStyleNumber = file->paraStyleNumber;
      DocFrame* f = AddDrawnObject(cp);
      *g_DocCur.pap = savedPap;
      file->currentStyle = savedStyle;
      file->paraStyleNumber = savedStyleNumber;
      if (!f) return -1;
      cell->code = uint16_t(f->id);
      SetCellKind(cell, kCellAnchor, 0);
      if (!f->owner) {
        // In the order of the file's shapes.
        const int32_t n = file->shapes.Size();
        // At least one entry is requested, so a null result means that memory ran out, not that
        // there are no shapes. In that case the frame is appended at the end, without ordering.
        auto* ids = static_cast<int32_t*>(MemAlloc(size_t(n > 0 ? n : 1) * sizeof(int32_t)));
        int32_t count = 0;
        for (int32_t i = 0; ids && i < n; i++)
          if (auto* s = static_cast<DocShapeEntry*>(file->shapes.Get(i))) ids[count++] = s->shapeId;
        FrameOrderTable order{ids, count};
        if (!ids || !engine->anchoredFrames->InsertInOrder(f, &order)) engine->anchoredFrames->Append(f);
        MemFree(ids);
      }
      if (pictureInField) f->flags = (f->flags & ~kFrameInFlow) | kFrameInParagraph;
      int32_t width = f->rect.right - f->rect.left;
      if (f->flags & kFrameInFlow) {
        estimatedY = SaturatingAdd(estimatedY, f->rect.bottom - f->rect.top);
        lineWidth += width;
      } else if (inTable) {
        rowHasFloating = 1;
      }
      if (inPositionedParagraph) positionedWidth += width;
      latinFont = 1;
      break;
    }
    case kChTab:
      // The third tab in a header paragraph turns text off, and the tab itself is no longer
      // appended. The paragraph end turns text on again before its own cell is tested, so the line
      // feed is kept.
      if (buildingHeaders && ++headerTabs >= 3) suppressText = 1;
      break;
    case kChLineBreak:
      break;
    case kChPageBreak:
      if (!PageOrSectionBreak(cp, cell)) return -1;
      break;
    case kChParagraphEnd:
      cell->code = kChLineFeed;
      if (buildingHeaders) suppressText = 0;
      break;
    case kChColumnBreak:
      cell->code = kChLineFeed;
      SetCellKind(cell, kCellText, kTextColumnBreak);
      break;
    default:
      if (ch == kChSymbol && special) {
        uint16_t c = uint16_t(chp->symbolChar & 0xFF);
        if (FileFontIsSymbol(file, chp->symbolFont)) c = SymbolFaceToUnicode(c);
        cell->code = c == kSymbolCopyright ? kLatin1Copyright : c;
        break;
      }
      // Each entry is compared with the original ch, so a replaced code is not replaced a second
      // time.
      for (const CodeMap& m : kCodeMap)
        if (m.from == ch) cell->code = m.to;
      // Only codes the map left alone go on: 0xF06C lies in this range but has already become a
      // space.
      if (cell->code == ch && ch >= 0xF000 && ch <= 0xF0FF) {
        DocFormatContext context = FormatContext();
        cell->code = DocSymbolFontChar(&context, ch, cell->format);
        if (cell->code == kHyphenLeftover) cell->code = kHyphen;
      }
      // The Symbol face's codes stand for Greek letters and mathematical
      // signs, which other faces draw only by their own code points.
      if (cell->code > kChSpace && cell->code <= kLastByte) {
        // The answer is kept for the last format asked about, so a run of text in one format costs
        // a single look-up.
        if (symbolFaceFormat != cell->format) {
          DocFormatContext context = FormatContext();
          symbolFaceFormat = cell->format;
          symbolFaceAnswer = DocFormatInSymbolFace(&context, cell->format);
        }
        if (symbolFaceAnswer) cell->code = SymbolFaceToUnicode(cell->code);
      }
      break;
  }
  // Only plain text cells are re-marked. Notes, anchors, page fields and breaks keep the kind set
  // above, which other code tests.
  if (hasAnnotationMarks && DocCellFormat(cell)->kind == kCellText && DocCellFormat(cell)->subKind == 0)
    SetCellKind(cell, kCellSpecial, 196);
  return inSeparator ? -1 : 0;
}

// Returns 1 when the cell is to be appended as a break and 0 when the character leaves no cell. If
// no section starts at cp this is an ordinary page break, which is ignored inside a table.
int DocConverter::PageOrSectionBreak(int32_t cp, DocCell* cell) {
  paragraphStart = 1;
  // DocSelectSection replaces the current section, so the old one is copied first for comparing
  // column counts.
  const SepProps before = *g_DocCur.sep;
  if (!DocSelectSection(file, cp, engine->pages->PageCount())) {
    if (inTable) return 0;
    return PageBreakCell(cell);
  }
  const SepProps* sep = g_DocCur.sep;
  switch (sep->breakKind) {
    case kBreakContinuous: {
      if (Columns(sep) == Columns(&before)) return 0;
      int32_t pageNumber = page ? page->pageNumber : 0;
      // The band number is 1-based and starts again on each page. The first column change on a
      // page therefore goes from 1 to 2, and the change that would reach 6 becomes a page break
      // instead.
      if (sectionBreak.pageNumber != pageNumber || sectionBreak.band < 1) {
        sectionBreak.band = 1;
        sectionBreak.newBand = 1;
        sectionBreak.bandTop = 0;
      }
      sectionBreak.band++;
      if (sectionBreak.band >= kBandsBeforePageBreak) {
        sectionBreak.band = 1;
        return PageBreakCell(cell);
      }
      if (page) SectionBreakInPage(&page->setup);
      sectionBreak.pageNumber = pageNumber;
      sectionBreak.bandLines = -1;
      lineWidth = 0;
      // List numbering starts afresh after the break, and the last level and list are forgotten
      // with it.
      listCounters.Clear();
      lastListLevel = lastIlfo = -1;
      return 0;
    }
    case kBreakNewColumn:
      cell->code = kChLineFeed;
      SetCellKind(cell, kCellText, kTextColumnBreak);
      // With a single column there is no next column on this page, so the break also moves the
      // estimate to the next page and ends the paragraph as a page break does.
      if (page && page->setup.ColumnCount(0) <= 1) {
        estimatedY = NextPageBoundary(estimatedY, textHeightLimit);
        pageBreakPending = 1;
      }
      return 1;
    default:
      // New, even and odd pages; an unknown code starts a new page too.
      return PageBreakCell(cell);
  }
}

int DocConverter::PageBreakCell(DocCell* cell) {
  cell->code = kChLineFeed;
  SetCellKind(cell, kCellText, kTextPageBreak);
  estimatedY = NextPageBoundary(estimatedY, textHeightLimit);
  // ConvertRun sees this flag straight after the cell is appended and calls EndParagraph, which
  // clears it.
  pageBreakPending = 1;
  return 1;
}

// Looks cp up in the table for its story and turns the cell into a note cell holding the 1-based
// number. Returns 0 and leaves the cell alone if no note stands there. References are searched in
// the main text; in the footnote and endnote stories the starts of the note texts are searched,
// relative to the story's start.
int DocConverter::MarkNoteReference(int32_t cp, DocCell* cell) {
  auto find = [](const DocWordArray& a, int32_t entries, int32_t value) {
    for (int32_t i = 0; i < entries && i < a.count; i++)
      if (a.words[i] == value) return i + 1;
    return 0;
  };
  // A reference table holds n + 1 positions and n 2-byte records.
  auto refEntries = [](const DocWordArray& a) { return a.count > 0 ? (4 * a.count - 1) / 6 : 0; };
  auto textEntries = [](const DocWordArray& a) { return a.count > 0 ? a.count - 1 : 0; };
  const int32_t mainEnd = file->storyLength[kStoryMain];
  const int32_t footEnd = DocStoryStart(file, kStoryHeaders);
  const int32_t endStart = DocStoryStart(file, kStoryEndnotes);
  const int32_t endEnd = DocStoryStart(file, kStoryMainTextBoxes);
  uint8_t subKind = 0;
  int32_t number = 0;
  const uint8_t* dop = file->dop;
  auto dopWord = [&](int32_t at) { return (dop && file->dopLength >= at + 2) ? dop[at] | (dop[at + 1] << 8) : 0; };
  constexpr int32_t kFootnoteFormat = 492, kEndnoteFormat = 494, kLargestFormat = 4;
  if (cp < mainEnd) {
    if ((number = find(file->footnoteRefs, refEntries(file->footnoteRefs), cp))) {
      subKind = 1;
      NoteSettings& s = engine->notes.footnotes;
      s.settingsWord++;
      int32_t f = dopWord(kFootnoteFormat), e = dopWord(kEndnoteFormat);
      s.numberKind = uint8_t((f > kLargestFormat || e > kLargestFormat) ? 0 : f);
      s.restartPerPage = g_DocCur.sep && g_DocCur.sep->footnoteRestart == kFootnotesRestartEachPage ? 1 : 0;
      ShowNumbersAsMarks(&s);
    } else if ((number = find(file->endnoteRefs, refEntries(file->endnoteRefs), cp))) {
      subKind = 4;
      NoteSettings& s = engine->notes.endnotes;
      s.settingsWord++;
      s.numberKind = uint8_t(dopWord(kEndnoteFormat) & 0xFF);
      ShowNumbersAsMarks(&s);
    }
  } else if (cp < footEnd) {
    if ((number = find(file->footnoteTexts, textEntries(file->footnoteTexts), cp - mainEnd))) subKind = 2;
  } else if (cp >= endStart && cp < endEnd) {
    if ((number = find(file->endnoteTexts, textEntries(file->endnoteTexts), cp - endStart))) subKind = 8;
  }
  if (!subKind) return 0;
  cell->format = uint16_t(charFormat < 0 ? 0 : charFormat);
  SetCellKind(cell, kCellNote, subKind);
  cell->code = uint16_t(number);
  return 1;
}

// Closes the paragraph that began at firstNode: settles its format, gives it to the paragraph's
// nodes, adds their estimated height and resets the state for the next paragraph.
void DocConverter::EndParagraph(DocCell* lastCell, DocNodeList* nodes, DocNode* firstNode, int32_t cp) {
  const PapProps* pap = g_DocCur.pap;
  DocFormatContext context = FormatContext();
  paraFormat = pap ? DocInternPap(&context, pap) : 0;
  const bool breakCell = lastCell && DocCellIsPageBreak(lastCell);
  if (pap && pap->ilfo && !pageBreakPending && !breakCell) BuildListParagraph(nodes);
  // The paragraph that carries a page break gets no spacing, borders or shading, so the break
  // draws nothing of its own. The changed copy is interned, leaving the shared format as it was.
  if (pageBreakPending) {
    ParaFormat pf = *FormatTableAt(&engine->paraFormats, paraFormat);
    pf.spaceBefore = pf.spaceAfter = 0;
    pf.borderSides = 0;
    pf.borderStyle = 0;
    pf.borderLines = 1;
    pf.shadingPattern = kNoShading;
    pf.borderSpare = 0;
    pf.borderWidth = kPageBreakBorderWidth;
    pf.borderColor = 0;
    pf.shadingBackColor = pf.shadingForeColor = -1;
    pf.shadingSpare = 0;
    paraFormat = DocInternParaFormat(&context, &pf);
  }
  const ParaFormat* pf = FormatTableAt(&engine->paraFormats, paraFormat);
  // Font sizes are in half-points and a half-point is 10 twips, so size 24 gives 240. At 150
  // percent spacing the line is 360 twips high.
  const int32_t fontTwips = largestFontSize * 10;
  int32_t lineHeight, leading;
  if (pf->lineRule == kLineRuleProportional) {
    lineHeight = MulDivRoundF(fontTwips, pf->lineSpacing, kPercent);
    leading = MulDivRoundF(fontTwips, pf->lineSpacing - kPercent, kPercent);
  } else {
    lineHeight = pf->lineSpacing;
    leading = pf->lineRule;
  }
  lineHeight += pf->spaceBefore + pf->spaceAfter;
  if (buildingHeaders) {
    if (headerTabs > 0 && headerTabs < kTabStops && pf->tabPos[headerTabs] >= frameWidth) lineHeight += lineHeight;
    headerTabs = 0;
  }

  // The first node may stand in another list than the one given, and walking nodes from it would
  // then be wrong. Without it, only a list with a single node is formatted.
  if (firstNode && firstNode->owner != nodes) firstNode = nullptr;
  const int32_t style = file->paraStyleNumber;
  const int32_t note = DocNoteNumberAtCp(file, cp);
  auto format = [&](DocNode* n) {
    n->paraFormat = paraFormat;
    n->flags |= kNodeConverted;
    n->paraWord = style;
    n->noteNumber = note;
  };
  if (firstNode) {
    for (DocNode* n = firstNode; n;) {
      // The next node is fetched first because the current one may be deleted below. Empty nodes
      // are removed except in tables.
      DocNode* next = nodes->Next(n);
      for (int32_t i = 0; i < n->CellCount(); i++)
        if (n->CellAt(i)->code > kLastAsciiLetter) asciiText = 0;
      if (n->CellCount() == 0 && !inTable) {
        DocNodeDelete(n);
        nodeCount--;
      } else {
        format(n);
        // PageBreakCell has already moved the estimate to the next page, so the break's own line
        // must not be added to it.
        if (!pageBreakPending) {
          estimatedY = SaturatingAdd(estimatedY, lineHeight);
          sectionBreak.bandLines++;
        }
      }
      n = next;
    }
  } else if (nodes && nodes->First() && nodes->First() == nodes->Last()) {
    format(nodes->First());
    if (!buildingHeaders) estimatedY += lineHeight;
  }
  (void)leading;

  if (pf->keepFlags & kPageBreakBefore) {
    estimatedY = NextPageBoundary(estimatedY, textHeightLimit);
    DocNode* before = firstNode ? nodes->Prev(firstNode) : nullptr;
    if (before && before->LastCell() && before->LastCell()->code == kChLineFeed)
      SetCellKind(before->LastCell(), kCellText, kTextPageBreak);
  }
  paragraphStart = 1;
  lineWidth = 0;
  largestFontSize = 0;
  pageBreakPending = 0;
  paraFirstNode = nullptr;
  previousPara = *pf;
  hasPreviousPara = 1;
}

// Closes the current band of the page at the estimated height and opens the next one with the new
// section's columns. sectionBreak.band must already be raised; band 1 or a band beyond the page's
// limit changes nothing.
void DocConverter::SectionBreakInPage(PageSetup* setup) {
  const SepProps* sep = g_DocCur.sep;
  int32_t b = sectionBreak.band - 1;  // the new band, 0-based
  if (!setup || !sep || b < 1 || b >= kPageBands) return;
  int64_t before = 0;
  for (int32_t i = 0; i < b - 1; i++) before += setup->bandHeight[i];
  int32_t top = std::max(0, estimatedY);
  // With band 0 at 3000 and text down to 7000, opening band 2 gives band 1 the height 4000. If the
  // text area is 12960 high, band 2 receives the remaining 5960. Neither height goes below zero.
  setup->bandHeight[b - 1] = int32_t(std::max<int64_t>(0, top - before));
  int64_t total = int64_t(std::abs(sep->pageHeight)) - std::abs(sep->topMargin) - std::abs(sep->bottomMargin);
  setup->bandHeight[b] = int32_t(std::max<int64_t>(0, total - before - setup->bandHeight[b - 1]));
  int32_t n = std::min<int32_t>(Columns(sep), kBandColumns);
  setup->bandColumns[b] = uint8_t(n);
  for (int32_t i = 0; i < n; i++) {
    if (sep->evenColumns || n == 1) {
      // For two equal columns on a page 12240 wide, with spacing 720 and margins of 1440, each is
      // (12240 - 720 - 2880) / 2 = 4320. The results also go into the current section, which is
      // passed on when the column frames are built.
      int64_t w = (int64_t(page ? page->pageSize.width : sep->pageWidth) - int64_t(n - 1) * sep->columnSpacing -
                   sep->leftMargin - sep->rightMargin) / n;
      setup->columnWidth[b][i] = g_DocCur.sep->columnWidths[i] = int32_t(w);
      setup->columnGap[b][i] = g_DocCur.sep->columnSpacings[i] = sep->columnSpacing;
    } else {
      setup->columnWidth[b][i] = sep->columnWidths[i];
      setup->columnGap[b][i] = sep->columnSpacings[i];
    }
    setup->columnOrder[b][i] = uint8_t(i + 1);
  }
  sectionBreak.bandTop = top;
  breakBand = b;
  // The old frame is recorded before frame is moved to the new band's first column.
  breakFrame = frame;
  // The last frame is noted before the new ones are added, so that the first new frame can be
  // found just after it.
  DocFrame* last = page ? page->flowFrames->Last() : nullptr;
  if (!page) return;
  DocAddSectionColumnFrames(this, page->flowFrames, sep);
  DocFrame* first = last ? page->flowFrames->Next(last) : page->flowFrames->First();
  if (first) {
    frame = first;
    // Later text is measured against the new column's width. The paragraph's first node is
    // forgotten because it stands in the old frame's list.
    frameWidth = first->rect.right - first->rect.left;
    paraFirstNode = nullptr;
    DocCurrentNodeList(this, false);
  }
}
