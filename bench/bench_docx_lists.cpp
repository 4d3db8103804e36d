// Lists and notes of .docx in one run: a generated document of 2,000
// numbered and bulleted paragraphs in three lists (a two-level decimal list,
// a letter list and a bullet list) with a footnote every 20 paragraphs,
// opened through the event interface and paged through to its last page,
// every frame drawn; beside the same text without lists and notes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/document_road.h"
#include "docx/handlers/docx_handlers.h"
#include "tests/support/docx_builder.h"

namespace {

using namespace document_road;

constexpr int kParagraphs = 2000;
constexpr int kNoteEvery = 20;
const std::string kListsPath = "/tmp/paperlantern_bench_lists.docx";
const std::string kPlainPath = "/tmp/paperlantern_bench_lists_plain.docx";

const char kNumbering[] =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.%2\"/>"
    "<w:pPr><w:ind w:left=\"1440\" w:hanging=\"540\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
    "w:val=\"lowerLetter\"/><w:lvlText w:val=\"%1)\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
    "</w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"2\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
    "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr><w:rPr>"
    "<w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
    "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"2\"/></w:num>";

// The two documents: with lists and notes, and the same text plain.
void WriteDocuments() {
  std::string lists, plain, notes;
  unsigned seed = 7;
  const char* words[] = {"list", "item", "number", "label", "the", "of", "paragraph", "note", "level", "a"};
  int noteId = 1;
  for (int p = 0; p < kParagraphs; p++) {
    std::string text;
    for (int k = 0; k < 14; k++) {
      seed = seed * 1103515245u + 12345u;
      text += words[(seed >> 16) % 10];
      text += ' ';
    }
    // Three lists in turns of 40 paragraphs; every fourth item of the
    // decimal list one level down.
    const int list = (p / 40) % 3 + 1;
    const int level = list == 1 && p % 4 == 3 ? 1 : 0;
    std::string run = "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    std::string note;
    if (p % kNoteEvery == 0) {
      note = "<w:r><w:footnoteReference w:id=\"" + std::to_string(noteId) + "\"/></w:r>";
      notes += "<w:footnote w:id=\"" + std::to_string(noteId) +
               "\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> The note of paragraph " +
               std::to_string(p) + ".</w:t></w:r></w:p></w:footnote>";
      noteId++;
    }
    lists += "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" +
             std::to_string(list) + "\"/></w:numPr></w:pPr>" + run + note + "</w:p>";
    plain += "<w:p>" + run + "</w:p>";
  }
  const std::string section = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  const std::string styles = "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>";
  DocxBuilder withLists;
  withLists.Body(lists + section).Styles(styles).Numbering(kNumbering);
  withLists.Part("footnotes", "footnotes.xml",
                 std::string("<?xml version=\"1.0\"?><w:footnotes ") + DocxBuilder::kNs +
                     "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p/></w:footnote>" + notes + "</w:footnotes>");
  withLists.WriteTo(kListsPath);
  DocxBuilder without;
  without.Body(plain + section).Styles(styles);
  without.WriteTo(kPlainPath);
}

const std::vector<std::string>& Documents() {
  static const std::vector<std::string> paths = [] {
    WriteDocuments();
    return std::vector<std::string>{kListsPath, kPlainPath};
  }();
  return paths;
}

void BM_DocxListsAndNotesPagedThrough(benchmark::State& state) {
  OpenAndPageThrough(state, {Documents()[0]});
}

// Baseline: the same text without lists and notes.
void BM_DocxSameTextPlainPagedThrough(benchmark::State& state) {
  OpenAndPageThrough(state, {Documents()[1]});
}

}  // namespace

BENCHMARK(BM_DocxListsAndNotesPagedThrough)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxSameTextPlainPagedThrough)->Unit(benchmark::kMillisecond)->Iterations(3);
