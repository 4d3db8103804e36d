/*
 * Builds the short texts that stand for page numbers and note references, and decides a few
 * character questions beside them. Page numbers go through the page ranges and then the list label
 * writer, and end up as bytes; note numbers go through the footnote or endnote settings and stay
 * 16-bit units. Both writers empty the output before anything can fail, so it is terminated even
 * when no label results.
 */
#include "richtext/ops/labels.h"

#include <cstring>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/para_format.h"
#include "richtext/list/list_label.h"
#include "richtext/pagenum/doc_range.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

constexpr uint16_t kIdeographicComma = 0x3001;
constexpr uint16_t kIdeographicFullStop = 0x3002;
constexpr uint16_t kMiddleDot = 0x00B7;

void Append(char* out, int32_t capacity, const char* text) {
  size_t used = std::strlen(out);
  size_t n = std::strlen(text);
  // Cuts the text to leave room for the terminator: an empty buffer of 4 takes "123" from "1234".
  // Needs out to be terminated within capacity already, or the subtraction would wrap.
  if (used + n + 1 > size_t(capacity)) n = size_t(capacity) - used - 1;
  std::memcpy(out + used, text, n);
  out[used + n] = 0;
}

}  // namespace

void DocEngineFormatPageNumber(DocEngine* engine, int32_t number, int32_t style, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (engine && (engine->flags & kEngineFramesLocal)) {
    Append(out, capacity, "#");
    return;
  }
  int32_t last = engine && engine->pages ? engine->pages->PageCount() : 0;
  // A number outside 1 to the page count, or a null engine, is formatted as 0 rather than refused.
  int32_t shown = engine && number >= 1 && number <= last ? DocRangePageNumber(&engine->ranges, number, last) : 0;
  // The page-number styles name list-label kinds: the label writer of lists
  // numbers pages too.
  const int32_t kind = style == kRomanUpperStyle   ? kLabelUpperRoman
                       : style == kRomanLowerStyle ? kLabelLowerRoman
                                                   : kLabelDecimal;
  uint16_t label[kListLabelCapacity + 1];
  const int32_t n = ListLabelFormat(shown < 0 ? 0 : shown, label, kind);
  char text[kPageNumberText];
  int32_t length = 0;
  for (; length < n && length < kPageNumberText - 1; length++) text[length] = char(label[length]);
  text[length] = 0;
  Append(out, capacity, text);
}

uint16_t VerticalPunctuation(uint16_t code, uint16_t previous) {
  if (code == ',') return kIdeographicComma;
  // The character before decides: the point in "3.5" becomes a middle dot, while one after a
  // letter becomes an ideographic full stop.
  if (code == '.') return previous >= '0' && previous <= '9' ? kMiddleDot : kIdeographicFullStop;
  return code;
}

int IsLatinWordChar(uint16_t code, uint8_t paraByte) {
  // The Korean bit wins: with both bits set, no character counts as part of a Latin word.
  if (!(paraByte & kParaKeepLatinWords) || (paraByte & kParaKeepKoreanWords)) return 0;
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

int32_t DocEngineNoteLabel(DocEngine* engine, int32_t number, uint16_t* out, uint8_t kind) {
  if (!out) return 0;
  out[0] = 0;
  if (!engine || number < 0 || number > kNoteNumberMax) return 0;
  bool footnote = kind == kNoteRefFootnote || kind == kNoteNumberFootnote;
  bool endnote = kind == kNoteRefEndnote || kind == kNoteNumberEndnote;
  if (!footnote && !endnote) return 0;
  const NoteSettings& settings = footnote ? engine->notes.footnotes : engine->notes.endnotes;
  // Footnotes that restart on every page count the references of their page.
  const int32_t onPage = footnote && settings.restartPerPage ? engine->view.FootnoteNumberOnPage(number) : 0;
  // onPage stays 0 for endnotes and for footnotes that do not restart on each page.
  const int64_t shown = settings.ShownNumber(number, onPage);
  // The range is tested again on the 64-bit result, before it is narrowed for Label.
  if (shown < 0 || shown > kNoteNumberMax) return 0;
  return settings.Label(int32_t(shown), out, kNoteLabelUnits, 1);
}

int DocEngineNoteLabelRaised(DocEngine* engine, const DocCell* cell) {
  if (!cell) return 0;
  uint8_t sub = DocCellSubKind(cell);
  // References are raised whatever the settings say, even without an engine; only the note's own
  // number follows numbersRaised.
  if (sub == kNoteRefFootnote || sub == kNoteRefEndnote) return 1;
  if (!engine) return 0;
  if (sub == kNoteNumberFootnote) return engine->notes.footnotes.numbersRaised ? 1 : 0;
  if (sub == kNoteNumberEndnote) return engine->notes.endnotes.numbersRaised ? 1 : 0;
  return 0;
}
