// Drawings of .docx in one run: a generated document of 2,000 numbered
// paragraphs in three lists with 200 pictures, 200 VML shapes (text boxes,
// rectangles, ovals, lines and groups in turn) and 200 DrawingML canvases
// among them, opened through the event interface and paged through to its
// last page, every frame drawn; beside the same text without lists,
// pictures and shapes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/document_road.h"
#include "tests/support/docx_builder.h"
#include "tests/support/tiny_gif.h"

namespace {

using namespace document_road;

constexpr int kParagraphs = 2000;
constexpr int kDrawings = 200;
// The spacing comes to 2000 / 200 = 10 paragraphs. WriteDocuments places its drawings at
// remainders 0, 3 and 6 of it, so a spacing of 6 or less would leave out the canvases.
constexpr int kEvery = kParagraphs / kDrawings;
const std::string kDrawingsPath = "/tmp/paperlantern_bench_drawings.docx";
const std::string kPlainPath = "/tmp/paperlantern_bench_drawings_plain.docx";

// Numbers 1, 2 and 3 point to the decimal, letter and bullet definitions 0, 1 and 2.
// WriteDocuments computes a w:numId from 1 to 3, so each of these w:num entries has to stay.
const char kNumbering[] =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
    "w:val=\"lowerLetter\"/><w:lvlText w:val=\"%1)\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
    "</w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"2\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
    "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
    "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
    "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"2\"/></w:num>";

// An inline picture of 457200 EMU a side, half an inch at 914400 EMU to the inch. The blip is
// found by the relationship id rIdImg, which must match the id given to the image part in
// WriteDocuments.
const char kPicture[] =
    "<w:r><w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic>"
    "<pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
    "<a:ext cx=\"457200\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData>"
    "</a:graphic></wp:inline></w:drawing></w:r>";

// A canvas one inch wide and half an inch high, filled by a single rounded rectangle with text.
// The group and its child have the same offset and extent, so the child covers the whole canvas.
const char kCanvas[] =
    "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData><lc:lockedCanvas>"
    "<a:nvGrpSpPr/><a:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
    "</a:grpSpPr><a:sp><a:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
    "<a:prstGeom prst=\"roundRect\"/><a:solidFill><a:srgbClr val=\"CCFFCC\"/></a:solidFill></a:spPr><a:txBody>"
    "<a:bodyPr/><a:p><a:r><a:t>shape</a:t></a:r></a:p></a:txBody></a:sp></lc:lockedCanvas></a:graphicData>"
    "</a:graphic></wp:inline></w:drawing></w:r>";

std::string Vml(int k) {
  // The left margin steps with the kind of shape: k = 7 gives 100 + 2 * 40 = 180pt. The line in
  // case 3 carries its own end points instead of this style.
  const std::string place = "position:absolute;margin-left:" + std::to_string(100 + k % 5 * 40) +
                            "pt;margin-top:0;width:60pt;height:30pt";
  switch (k % 5) {
    case 0:
      return "<v:shape type=\"#_x0000_t202\" style=\"" + place + "\"><v:textbox><w:txbxContent><w:p><w:r><w:t>box " +
             std::to_string(k) + "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>";
    case 1:
      return "<v:rect style=\"" + place + "\" fillcolor=\"#99ccff\"/>";
    case 2:
      return "<v:oval style=\"" + place + "\" fillcolor=\"#ff9999\"/>";
    case 3:
      return "<v:line from=\"100pt,0\" to=\"200pt,30pt\" style=\"position:absolute\"/>";
    default:
      // The group maps 600 by 300 units onto 60pt by 30pt, so a unit is a tenth of a point and
      // each child, 300 units wide, takes one half of the group.
      return "<v:group style=\"" + place + "\" coordsize=\"600,300\"><v:rect style=\"left:0;top:0;width:300;"
             "height:300\"/><v:oval style=\"left:300;top:0;width:300;height:300\"/></v:group>";
  }
}

void WriteDocuments() {
  std::string drawings, plain;
  unsigned seed = 11;
  const char* words[] = {"shape", "picture", "line", "box", "the", "of", "paragraph", "group", "canvas", "a"};
  for (int p = 0; p < kParagraphs; p++) {
    std::string text;
    for (int k = 0; k < 14; k++) {
      // Unsigned arithmetic wraps, so the fixed seed gives the same text on every run. The word is
      // picked from the upper bits because the low bits of such a generator repeat after short
      // cycles. The first step from 11 gives 3548745448; shifted by 16 that is 54149, and the
      // remainder 9 picks "a".
      seed = seed * 1103515245u + 12345u;
      text += words[(seed >> 16) % 10];
      text += ' ';
    }
    const std::string run = "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    std::string extra;
    // A picture, a VML shape and a canvas in turn, each kind 200 times.
    if (p % kEvery == 0) extra = kPicture;
    // Dividing by kEvery numbers the shapes 0 to 199, so Vml goes through its five kinds evenly,
    // 40 of each. Paragraph 13, for example, gets shape 1, a rectangle.
    if (p % kEvery == 3) extra = "<w:r><w:pict>" + Vml(p / kEvery) + "</w:pict></w:r>";
    if (p % kEvery == 6) extra = kCanvas;
    // The list changes every 40 paragraphs: 0 to 39 use list 1, 40 to 79 list 2, 80 to 119 list 3,
    // and paragraph 120 is back in list 1.
    const int list = (p / 40) % 3 + 1;
    drawings += "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(list) +
                "\"/></w:numPr></w:pPr>" + run + extra + "</w:p>";
    // The plain document takes the very same run, so the two benchmarks differ by lists and
    // drawings and not by text.
    plain += "<w:p>" + run + "</w:p>";
  }
  const std::string section = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  DocxBuilder with;
  with.Body(drawings + section).Numbering(kNumbering).Part("image", "media/image1.gif", TinyAnimatedGif(1), "rIdImg");
  with.WriteTo(kDrawingsPath);
  DocxBuilder without;
  without.Body(plain + section);
  without.WriteTo(kPlainPath);
}

const std::vector<std::string>& Documents() {
  // The static is initialised once, so whichever benchmark runs first writes both files. The call
  // is evaluated as an argument before OpenAndPageThrough starts, which keeps the writing out of
  // the measured loop.
  static const std::vector<std::string> paths = [] {
    WriteDocuments();
    return std::vector<std::string>{kDrawingsPath, kPlainPath};
  }();
  return paths;
}

void BM_DocxListsAndDrawingsPagedThrough(benchmark::State& state) { OpenAndPageThrough(state, {Documents()[0]}); }

// Baseline: the same text without lists, pictures and shapes.
void BM_DocxSameTextWithoutDrawingsPagedThrough(benchmark::State& state) {
  OpenAndPageThrough(state, {Documents()[1]});
}

}  // namespace

BENCHMARK(BM_DocxListsAndDrawingsPagedThrough)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxSameTextWithoutDrawingsPagedThrough)->Unit(benchmark::kMillisecond)->Iterations(3);
