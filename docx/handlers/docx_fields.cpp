// Page-number fields, bookmarks and link kinds.
#include "docx/handlers/docx_fields.h"

#include <cstring>

#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/core/oox_text.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/notes/note_items.h"
#include "richtext/notes/note_settings.h"
#include "richtext/ops/labels.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"
#include "runtime/text/engine_string.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The bookmark-cell sub-kinds.
constexpr uint8_t kBookmarkStartCell = 1;
constexpr uint8_t kBookmarkEndCell = 2;

// The page field's number format, as the field is open (pageField).
enum : uint8_t {
  // Values start at 1 because a pageField of 0 means that no PAGE field is open.
  kPageFieldDecimal = 1,
  kPageFieldLowerRoman = 2,
  kPageFieldUpperRoman = 3,
};

// Takes its look from the run properties current when the field closes, with a runProps of 0xFFFF
// standing for table entry 0. Without a current paragraph or a part handler no cell is added.
void AppendPageNumberCell(DocxBodyHandler* b, uint8_t format) {
  DocNode* p = b->CurrentParagraph();
  if (!p || !b->partHandler) return;
  const DocxRunProps* props = b->partHandler->runPropTable.At(b->runProps == 0xFFFF ? 0 : b->runProps);
  uint16_t code = format == kPageFieldLowerRoman   ? uint16_t(kRomanLowerStyle)
                  : format == kPageFieldUpperRoman ? uint16_t(kRomanUpperStyle)
                                                   : kDocxPageNumberCode;
  DocCell cell = {DocxCharFormatIndex(b, props), code};
  DocCellSetKind(&cell, kCellText, kTextPageField);
  DocCellArrayAppend(p->EnsureCells(), &cell);
}

// Only text is lowered, so prefix must be given in lower case. A text shorter than the prefix
// fails at its terminator, which differs from the prefix's next letter.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; text++, prefix++) {
    char a = *text, b = *prefix;
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// The number format a PAGE field's switch asks for: "\* roman" lower-case,
// "\* ROMAN" upper-case Roman numerals, anything else decimal.
uint8_t PageFieldFormat(const char* instruction) {
  const char* format = instruction ? std::strstr(instruction, "\\*") : nullptr;
  if (!format) return kPageFieldDecimal;
  format += 2;
  while (IsBlank(*format)) format++;
  // Case picks the numeral style, and only the first "\*" switch is looked at: "PAGE \* ROMAN"
  // skips the switch and its blank, then matches here on the second test.
  if (std::strncmp(format, "roman", 5) == 0) return kPageFieldLowerRoman;
  if (std::strncmp(format, "ROMAN", 5) == 0) return kPageFieldUpperRoman;
  return kPageFieldDecimal;
}

}  // namespace

int DocxIsPageFieldCode(const char* instruction) {
  if (!instruction) return 0;
  while (IsBlank(*instruction)) instruction++;
  if (std::strncmp(instruction, "PAGE", 4) != 0) return 0;
  // The four matched letters guarantee that index 4 is at most the terminator. The check keeps out
  // longer words: "PAGEREF x" has 'R' here and fails, while "PAGE" and "PAGE\* roman" pass.
  char after = instruction[4];
  return after == 0 || IsBlank(after) || after == '\\' ? 1 : 0;
}

void DocxSimpleFieldStart(DocxBodyHandler* b, XmlHandlerContext* c) {
  const char* instruction = DocxAttribute(c, "w:instr");
  if (!DocxIsPageFieldCode(instruction)) return;
  b->pageField = PageFieldFormat(instruction);
  // The end event is asked for only once a PAGE field is open, since closing is all that
  // DocxSimpleFieldEnd does.
  c->flags |= XmlFlagWantEnd;
}

void DocxSimpleFieldEnd(DocxBodyHandler* b) { DocxEndPageField(b); }

// The field was opened by DocxFieldCode from its instruction text, so the other field character
// types need no action.
void DocxFieldChar(DocxBodyHandler* b, XmlHandlerContext* c) {
  if (XmlIs(DocxAttribute(c, "w:fldCharType"), "end")) DocxEndPageField(b);
}

void DocxFieldCode(DocxBodyHandler* b, const char* text) {
  if (DocxIsPageFieldCode(text)) b->pageField = PageFieldFormat(text);
}

void DocxEndPageField(DocxBodyHandler* b) {
  if (!b->pageField) return;
  uint8_t format = b->pageField;
  // Cleared before the cell is added, so a second end adds no second number, even if there was no
  // paragraph to take the first.
  b->pageField = 0;
  AppendPageNumberCell(b, format);
}

void DocxBookmarkStart(DocxBodyHandler* b, XmlHandlerContext* c) {
  DocEngine* e = b->engine;
  DocNode* p = b->CurrentParagraph();
  BookmarkList* list = e ? e->notes.bookmarks : nullptr;
  if (!p || !list) return;
  auto* mark = new DocBookmark;
  // The id is the list's size before the append, so it equals the mark's index there, and the
  // first bookmark gets 0.
  mark->id = list->Size();
  const char* name = DocxAttribute(c, "w:name");
  StrAssignCString(&mark->name, name ? name : "");
  // The list keeps the mark once the append succeeds; on failure it is still owned here and is
  // deleted, and no cell refers to it.
  if (!list->Append(mark)) {
    delete mark;
    return;
  }
  // Null run properties leave the engine's default character format unchanged for the mark's cell.
  DocCell cell = {DocxCharFormatIndex(b, nullptr), uint16_t(mark->id)};
  DocCellSetKind(&cell, kCellMark, kBookmarkStartCell);
  DocCellArrayAppend(p->EnsureCells(), &cell);
}

void DocxBookmarkEnd(DocxBodyHandler* b) {
  DocEngine* e = b->engine;
  DocNode* p = b->CurrentParagraph();
  BookmarkList* list = e ? e->notes.bookmarks : nullptr;
  if (!p || !list) return;
  // The end refers to the last bookmark started.
  int32_t count = list->Size();
  // After three starts the size is 3 and the end cell carries 2, the third mark's id. With an
  // empty list it carries 0.
  DocCell cell = {DocxCharFormatIndex(b, nullptr), uint16_t(count > 0 ? count - 1 : 0)};
  DocCellSetKind(&cell, kCellMark, kBookmarkEndCell);
  DocCellArrayAppend(p->EnsureCells(), &cell);
}

int32_t DocxLinkKind(const char* target) {
  if (!target) return kLinkOther;
  if (StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://")) return kLinkHttp;
  if (StartsWithNoCase(target, "mailto:")) return kLinkMailto;
  return kLinkOther;
}
