// Fields: a stack of open fields whose codes are collected, hyperlink marks
// with a note item for each link, page numbers and page counts, phonetic
// guides, enclosed characters, pictures inside fields and black text inside
// a table of contents.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/converter/doc_fields.h"
#include "worddoc/converter/doc_frame_placement.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"
#include "richtext/notes/note_items.h"
#include "richtext/pagenum/doc_range.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"

namespace {

// A field's code lies between units 19 and 20 and its result between 20 and 21. A field with no
// result goes straight from 19 to 21, so its code is first classified at the end.
enum : uint16_t {
  kFieldBegin = 19,
  kFieldSeparator = 20,
  kFieldEnd = 21,
  kChPicture = 1,
  kChDrawnObject = 8,
  kChLineFeed = 10,
};
// These go into the sub-kind of special cells. The start and end marks carry the note item's index
// as their code, while link text cells keep their character.
enum : uint8_t { kMarkLinkStart = 193, kMarkLinkEnd = 194, kLinkText = 196 };
constexpr uint16_t kPagePlaceholder = 132;
// Fields nest at most this deep; deeper ones are skipped whole.
constexpr int32_t kMaxFieldDepth = 32;
// Codes and results are kept up to this many units (the rest is not read).
constexpr int32_t kMaxFieldText = 1024;
// In " eq \o\ac(O,7)" the opening bracket is unit 9, the enclosing shape 10, the comma 11 and the
// enclosed character, 7, unit 12.
constexpr int32_t kEnclosedCharIndex = 12;
constexpr int32_t kPageNumberEdge = 600;

// State of one open field. It must stay plain data: it is allocated raw, cleared with memset and
// freed without a destructor. Both text buffers have one unit more than the bound, for the closing
// zero.
struct FieldRecord {
  int32_t kind;
  uint8_t inCode;
  uint16_t code[kMaxFieldText + 1];
  int32_t codeLength;
  uint16_t result[kMaxFieldText + 1];
  int32_t resultLength;
  int32_t frameId;
  int32_t noteIndex;
  int32_t markPosition;
  DocNoteItem* link;  // the note item of a hyperlink, owned by the engine's list
};

class FieldStack : public OwningPtrArray {
 public:
  void DeleteItem(void* item) override { MemFree(item); }
  int32_t overflow = 0;  // fields opened beyond the depth bound, still open
};

FieldStack* Stack(OwningPtrArray* a) { return static_cast<FieldStack*>(a); }

// The innermost open field, or null when there is no stack or nothing is open.
FieldRecord* Top(OwningPtrArray* a) {
  return a && a->Size() > 0 ? static_cast<FieldRecord*>(a->Get(a->Size() - 1)) : nullptr;
}

// Index of the first match at or after from, or -1. The comparison is case-sensitive, so "eq" does
// not match "EQ".
int32_t Find(const uint16_t* text, int32_t length, const char* word, int32_t from = 0) {
  const int32_t n = int32_t(std::strlen(word));
  for (int32_t i = std::max(0, from); i + n <= length; i++) {
    int32_t k = 0;
    while (k < n && text[i + k] == uint16_t(uint8_t(word[k]))) k++;
    if (k == n) return i;
  }
  return -1;
}

int32_t FindUnit(const uint16_t* text, int32_t length, uint16_t unit, int32_t from) {
  for (int32_t i = std::max(0, from); i < length; i++)
    if (text[i] == unit) return i;
  return -1;
}

// Only a recognised kind is remembered. While the result is negative the code is looked at again
// on each call, so asking early, with the code half collected, does not settle an unknown field.
int32_t Classify(FieldRecord* r) {
  if (r->kind >= 0) return r->kind;
  DocFieldCode code{-1, r->code, r->codeLength, -1};
  r->kind = DocFieldKind(&code);
  return r->kind;
}

// The target of a HYPERLINK or INCLUDEPICTURE code: with "\l" the bookmark
// after it up to the next space, else the text between the first and the
// last quotation marks; for PAGEREF the argument before "\h".
void LinkTarget(const FieldRecord* r, int32_t* from, int32_t* to) {
  const uint16_t* c = r->code;
  const int32_t n = r->codeLength;
  *from = *to = 0;
  // The kind must already be classified here, as it is when a separator is handled. For " PAGEREF
  // _Toc12 \h " the search ends at 8, the space is skipped to 9, and the end moves back from 16 to
  // 15, giving the six units "_Toc12".
  if (r->kind == kFieldPageRef) {
    int32_t start = Find(c, n, "PAGEREF");
    if (start < 0) return;
    start += 7;
    while (start < n && c[start] == ' ') start++;
    int32_t end = Find(c, n, "\\h", start);
    if (end < 0) end = n;
    while (end > start && c[end - 1] == ' ') end--;
    *from = start;
    *to = end;
    return;
  }
  int32_t l = Find(c, n, "\\l");
  // With "\l" the search for quotation marks starts there, so HYPERLINK "a.htm" \l "top" yields
  // top and not the file name.
  int32_t first = FindUnit(c, n, '"', l >= 0 ? l : 0);
  int32_t last = -1;
  for (int32_t i = n - 1; i > first && first >= 0; i--)
    if (c[i] == '"') {
      last = i;
      break;
    }
  if (l >= 0 && first < 0) {
    int32_t start = l + 2;
    while (start < n && c[start] == ' ') start++;
    int32_t end = FindUnit(c, n, ' ', start);
    *from = start;
    *to = end < 0 ? n : end;
    return;
  }
  // A single quotation mark, or none, leaves the range empty as it was set at the start.
  if (first >= 0 && last > first) {
    *from = first + 1;
    *to = last;
  }
}

}  // namespace

// Fills in the page number record of the range found for the current page count; without a range
// nothing is recorded. Look, first number, numeral kind and placement come from the character
// format, section and paragraph that are current at the call.
void DocConverter::AddPageNumberField(int32_t format) {
  DocRange* range = DocRangeTableFind(&engine->ranges, engine->pages->PageCount());
  if (!range) return;
  const CharFormat* cf = FormatTableAt(&engine->charFormats, format < 0 ? 0 : format);
  range->show = 1;
  range->size = cf->eastAsianSize;
  range->color = cf->color;
  range->backColor = cf->backColor;
  // Only the first page number field takes the section's starting number; pageNumberStarted keeps
  // later ones from setting it again.
  if (!pageNumberStarted && g_DocCur.sep) {
    range->firstNumber = g_DocCur.sep->firstPageNumber;
    pageNumberStarted = 1;
  }
  if (g_DocCur.sep) {
    uint8_t nfc = g_DocCur.sep->pageNumberFormat;
    // Number formats 1 to 4 pass through unchanged and others become 0, so 3 stays 3 and 7 turns
    // into 0.
    range->numberKind = uint8_t(nfc >= 1 && nfc <= 4 ? nfc : 0);
  }
  DocPageNumberRecord placement{};
  if (g_DocCur.pap) DocPageNumberPlacement(this, g_DocCur.pap, &placement);
  range->position = placement.vertical;
  range->align = placement.horizontal;
  // A starting distance. For a footer ConvertHeaderStory may add the gap from the column's bottom
  // to the footer's top: with 14400 and 15000 the 600 becomes 1200.
  range->edgeDistance = kPageNumberEdge;
}

// Takes one character of a run in field state and moves the innermost field through code, result
// and end. It returns -1 on every path because it appends the cells itself, so the caller has none
// to add.
int DocConverter::ConvertFieldChar(int32_t cp, uint16_t c, DocCellArray* cells) {
  if (!fieldStack) {
    void* block = MemAlloc(sizeof(FieldStack));
    if (!block) return -1;
    auto* s = new (block) FieldStack();
    s->Init();
    fieldStack = s;
  }
  FieldStack* stack = Stack(fieldStack);
  DocCell cell = {uint16_t(charFormat < 0 ? 0 : charFormat), c};

  if (c == kFieldBegin) {
    // With 32 fields open, the next begin only raises overflow. From then on everything is dropped
    // until as many ends have come, which keeps the ends paired with the right records.
    if (stack->overflow > 0 || stack->Size() >= kMaxFieldDepth) {
      stack->overflow++;
      return -1;
    }
    auto* r = static_cast<FieldRecord*>(MemAlloc(sizeof(FieldRecord)));
    if (!r) return -1;
    std::memset(r, 0, sizeof *r);
    r->kind = -1;
    r->inCode = 1;
    // Zero is a valid index, so -1 stands for "none" in these three.
    r->frameId = r->noteIndex = r->markPosition = -1;
    if (!stack->Append(r)) MemFree(r);
    return -1;
  }
  if (stack->overflow > 0) {
    if (c == kFieldEnd) stack->overflow--;
    return -1;
  }
  FieldRecord* r = Top(stack);
  if (!r) {
    // A field end that lacked its property left the run in field state:
    // separators and ends have nothing to act on, other text is plain.
    inField = 0;
    if (c == kFieldSeparator || c == kFieldEnd) return -1;
    if (ConvertChar(cp, c, &cell, cells) != -1 && !suppressText) DocCellArrayAppend(cells, &cell);
    return -1;
  }

  if (c == kFieldSeparator) {
    // A second separator in the same field is ignored.
    if (!r->inCode) return -1;
    r->inCode = 0;
    int32_t kind = Classify(r);
    // Inside a table of contents, hyperlinks and included pictures get no link item, but page
    // references still do.
    bool link = ((kind == kFieldHyperlink || kind == kFieldIncludePicture) && !inTableOfContents) ||
                kind == kFieldPageRef;
    if (link) {
      // The link's own note item: both marks name it.
      auto* item = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
      if (item) {
        int32_t from = 0, to = 0;
        LinkTarget(r, &from, &to);
        item->Set(0, 0, "", r->code + from, to - from, kHyperlinkFrameBlank);
        item->linkKind = NoteLinkKindForTarget(&item->targetText);
        StrAssignCString(&item->label, kNoteLabelHyperlink);
        r->noteIndex = engine->noteItems.Insert(item);
        r->link = item;
      }
      // Only an outermost field writes marks. A nested link keeps its item, and markPosition stays
      // -1 so that the end writes no closing mark either.
      if (r->noteIndex >= 0 && stack->Size() < 2 && cells) {
        cell.code = uint16_t(r->noteIndex);
        SetCellKind(&cell, kCellSpecial, kMarkLinkStart);
        r->markPosition = cells->CellCount();
        DocCellArrayAppend(cells, &cell);
      }
    } else if (kind == kFieldPage) {
      // Outside headers and footers the flag stays clear and the result saved in the file is shown
      // as ordinary text.
      if (buildingHeaders) pageNumberPending = 1;
    } else if (kind == kFieldToc) {
      inTableOfContents = 1;
    }
    return -1;
  }

  if (c == kFieldEnd) {
    int32_t kind = Classify(r);
    auto append = [&](uint16_t code) {
      DocCell x = {uint16_t(charFormat < 0 ? 0 : charFormat), code};
      if (cells) DocCellArrayAppend(cells, &x);
    };
    if (kind == kFieldEq) {
      // "\o\ad(\s\up n(guide),base)": the base, then the guide in brackets.
      const uint16_t* t = r->code;
      const int32_t n = r->codeLength;
      int32_t at = Find(t, n, "\\o\\ad(\\s\\up ");
      int32_t open = at < 0 ? -1 : FindUnit(t, n, '(', at + 12);
      if (open >= 0) {
        int32_t close = FindUnit(t, n, ')', open + 1);
        int32_t guideEnd = close < 0 ? n : close;
        int32_t baseStart = close < 0 ? n : close + 2;
        int32_t baseEnd = FindUnit(t, n, ')', baseStart);
        if (baseEnd < 0) baseEnd = n;
        for (int32_t i = baseStart; i < baseEnd; i++) append(t[i]);
        append('(');
        for (int32_t i = open + 1; i < guideEnd; i++) append(t[i]);
        append(')');
      }
    } else if ((kind == kFieldHyperlink && !inTableOfContents) || kind == kFieldIncludePicture ||
               kind == kFieldPageRef) {
      if (r->link) StrAssignUnits(&r->link->displayText, r->result, uint32_t(r->resultLength));
      if (r->markPosition >= 0 && r->noteIndex >= 0 && cells) {
        DocCell x = {uint16_t(charFormat < 0 ? 0 : charFormat), uint16_t(r->noteIndex)};
        SetCellKind(&x, kCellSpecial, kMarkLinkEnd);
        DocCellArrayAppend(cells, &x);
      }
    } else if (kind < 0) {
      // An enclosed character is recognised by its text, as DocFieldKind gave no kind for it.
      if (Find(r->code, r->codeLength, "eq") >= 0 && Find(r->code, r->codeLength, "\\o\\ac") >= 0 &&
          r->codeLength > kEnclosedCharIndex)
        append(r->code[kEnclosedCharIndex]);
    } else if (kind == kFieldNumPages && !headersAhead) {
      char digits[12];
      int32_t n = std::snprintf(digits, sizeof digits, "%d", engine->pages->PageCount());
      for (int32_t i = 0; i < n && i < 10; i++) append(uint16_t(digits[i]));
    } else if (kind == kFieldPage && pageNumberPending) {
      const PapProps* pap = g_DocCur.pap;
      // A paragraph anchored both ways turns the number into a record of the page range; otherwise
      // a placeholder cell stands in the text.
      if (pap && pap->horizontalAnchor && pap->verticalAnchor) {
        AddPageNumberField(charFormat);
      } else if (cells) {
        DocCell x = {uint16_t(charFormat < 0 ? 0 : charFormat), kPagePlaceholder};
        SetCellKind(&x, kCellText, kTextPageField);
        DocCellArrayAppend(cells, &x);
      }
      pageNumberPending = 0;
    }
    stack->RemoveAt(stack->Size() - 1);
    // The table of contents lasts until the outermost field closes, so the entries' own nested
    // fields do not end it.
    if (stack->Size() == 0) inTableOfContents = 0;
    return -1;
  }

  if (r->inCode) {
    // A picture in a macro button's code is shown, not collected as part of the code.
    if (c == kChPicture && Classify(r) == kFieldMacroButton) {
      FieldPicture(cp, c, r, cells);
      return -1;
    }
    if (r->codeLength < kMaxFieldText) {
      r->code[r->codeLength++] = c;
      r->code[r->codeLength] = 0;
    }
    return -1;
  }

  // The result.
  if (r->frameId < 0 && (c == kChPicture || c == kChDrawnObject)) {
    FieldPicture(cp, c, r, cells);
    return -1;
  }
  int32_t kind = Classify(r);
  // The page count is known once the text is read; a header built ahead
  // shows the count the file saved.
  if (!pageNumberPending && (kind != kFieldNumPages || headersAhead)) {
    if (ConvertChar(cp, c, &cell, cells) == -1) return -1;
    // charFormat follows only for plain text, so the characters after it start from the black
    // format too.
    if (inTableOfContents && DocCellFormat(&cell)->color != 0) {
      CharFormat black = *DocCellFormat(&cell);
      black.color = 0;
      cell.format = engine->charFormats.Intern(&black);
      if (DocCellFormat(&cell)->kind == kCellText && DocCellFormat(&cell)->subKind == 0) charFormat = cell.format;
    }
    // The text is gathered before the cell may become link text, and even when suppressText keeps
    // it off the page.
    if (cell.code != kChLineFeed && r->resultLength < kMaxFieldText) {
      r->result[r->resultLength++] = cell.code;
      r->result[r->resultLength] = 0;
    }
    if ((kind == kFieldHyperlink || kind == kFieldPageRef) && DocCellFormat(&cell)->kind == kCellText &&
        DocCellFormat(&cell)->subKind == 0)
      SetCellKind(&cell, kCellSpecial, kLinkText);
  } else if (!(pageNumberPending && inTable)) {
    // The saved digits are dropped, as the field's end writes the count or page number itself.
    return -1;
  }
  if (suppressText || !cells) return -1;
  DocCellArrayAppend(cells, &cell);
  // Adds the full East Asian size for each cell, whatever the character's real width.
  if (buildingHeaders) lineWidth += DocCellFormat(&cell)->eastAsianSize;
  return -1;
}

void DocConverter::FieldPicture(int32_t cp, uint16_t c, void* record, DocCellArray* cells) {
  auto* r = static_cast<FieldRecord*>(record);
  DocCell cell = {uint16_t(charFormat < 0 ? 0 : charFormat), c};
  // The character is converted as if outside a field, with pictureInField set just for this call.
  // inField is set again afterwards because the field is still open.
  inField = 0;
  pictureInField = 1;
  int kept = ConvertChar(cp, c, &cell, cells);
  pictureInField = 0;
  inField = 1;
  if (kept == -1 || !cells) return;
  DocCellArrayAppend(cells, &cell);
  // Without an anchor frameId stays -1, so the next picture in the result is tried in the same
  // way.
  if (DocCellFormat(&cell)->kind != kCellAnchor) return;
  r->frameId = cell.code;
  DocFrame* f = engine->anchoredFrames->FindById(cell.code);
  if (f) f->flags |= kFrameMemo;
  // The result of an EMBED field is the object's preview.
  if (f && (f->flags & kFramePicture) && Find(r->code, r->codeLength, "EMBED") >= 0)
    static_cast<DocPictureFrame*>(f)->pictureFlags |= kPictureOfObject;
  // A picture in a link's result carries the link: the item names its frame.
  if (r->link) r->link->frameLink = cell.code;
}
