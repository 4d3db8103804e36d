// The .xlsx fuzz harness over mutations of real-looking parts inside its
// fixed package, and over corpus packages with bytes changed: every run
// must end cleanly (AddressSanitizer and the leak check watch it).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/byte_mutations.h"
#include "support/corpus_file.h"

// Drives the fuzz entry point declared here from two ordinary tests, so a plain test run covers
// the kind of input a fuzzer would make. The first test takes the part texts below and sends each
// one unchanged, then with random edits from Mutated; the second reads a package from the corpus
// and sends damaged copies of it. Both put selector bytes in front of the body: 1 and a part
// number, or 0 for a whole package. The tests share no state, and their fixed seeds let a failing
// input be met again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Indexed by part choice, so the order of the entries must match the numbers in their comments.
// Each entry is a run of adjacent literals, and the commas between entries are all that keeps two
// parts from joining into one. These three hold just what goes inside a root element, while
// kDrawing and kChartPart carry their own root and namespaces.
const char* const kParts[] = {
    // A worksheet (part choice 0).
    "<dimension ref=\"A1:C9\"/><sheetFormatPr defaultRowHeight=\"12.75\" defaultColWidth=\"9\"/><cols>"
    "<col min=\"1\" max=\"2\" width=\"20\" hidden=\"0\"/></cols><sheetData><row r=\"1\" ht=\"30\" customHeight=\"1\">"
    "<c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c><c r=\"B1\"><f>A1</f><v>12.5</v></c><c t=\"inlineStr\"><is><r><t>a</t></r>"
    "<r><t>b_x000D_</t></r></is></c></row><row><c r=\"C2\" t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c></row>"
    "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A3:C4\"/></mergeCells>",
    // Styles (1).
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"[Red]0.00;(0)\"/></numFmts><fonts count=\"2\"><font><b val=\"0\"/>"
    "<sz val=\"9\"/><color theme=\"4\" tint=\"-0.25\"/></font><font><u/><color rgb=\"FF00FF00\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"darkGrid\"><fgColor indexed=\"10\"/><bgColor auto=\"1\"/>"
    "</patternFill></fill><fill><gradientFill degree=\"45\"><stop position=\"0\"><color theme=\"1\"/></stop>"
    "<stop position=\"1\"><color rgb=\"FF0000FF\"/></stop></gradientFill></fill></fills><borders count=\"1\">"
    "<border diagonalUp=\"1\"><left style=\"double\"><color rgb=\"FF000000\"/></left><diagonal style=\"hair\"/></border>"
    "</borders><cellXfs count=\"2\"><xf/><xf numFmtId=\"164\" fontId=\"1\" fillId=\"1\" borderId=\"0\">"
    "<alignment horizontal=\"centerContinuous\" wrapText=\"1\"/></xf></cellXfs><colors><indexedColors>"
    "<rgbColor rgb=\"FF123456\"/></indexedColors></colors>",
    // Shared strings (2).
    ("<si><t>plain</t></si><si><r><rPr><b/><sz val=\"14\"/><color theme=\"5\"/></rPr><t>rich</t></r><r><t> text</t></r>"
     "<rPh sb=\"0\" eb=\"1\"><t>ph</t></rPh></si><si><t xml:space=\"preserve\"> \xED\x95\x9C\xEA\xB8\x80 </t></si>"),
};

// A drawing part (part choice 4): anchors of each kind, a shape with text
// in paragraphs (one empty), a hidden shape, a picture, a group in a group,
// a connector with arrowheads, a freeform and a chart frame.
const char* const kDrawing =
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><xdr:twoCellAnchor><xdr:from><xdr:col>1"
    "</xdr:col><xdr:colOff>12700</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>190500</xdr:rowOff></xdr:from><xdr:to>"
    "<xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>10</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:sp>"
    "<xdr:spPr><a:xfrm rot=\"600000\"><a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm><a:prstGeom "
    "prst=\"roundRect\"/><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"accent1\"/></a:gs><a:gs "
    "pos=\"100000\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst></a:gradFill><a:ln w=\"9525\"><a:solidFill>"
    "<a:schemeClr val=\"dk1\"/></a:solidFill></a:ln></xdr:spPr><xdr:style><a:lnRef idx=\"2\"><a:schemeClr "
    "val=\"accent1\"/></a:lnRef><a:fillRef idx=\"1\"/></xdr:style><xdr:txBody><a:bodyPr anchor=\"t\"/><a:p>"
    "<a:pPr algn=\"ctr\"/><a:r><a:rPr sz=\"1200\" b=\"1\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
    "<a:latin typeface=\"+mn-lt\"/></a:rPr><a:t>ab</a:t></a:r><a:br/></a:p><a:p><a:endParaRPr sz=\"900\"/></a:p>"
    "<a:p><a:r><a:t>cd</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>"
    "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:row>1</xdr:row></xdr:from><xdr:to><xdr:col>2</xdr:col>"
    "<xdr:row>2</xdr:row></xdr:to><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"9\" name=\"h\" hidden=\"1\"/></xdr:nvSpPr>"
    "<xdr:spPr><a:prstGeom prst=\"ellipse\"/></xdr:spPr></xdr:sp><xdr:clientData/></xdr:twoCellAnchor><xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col>"
    "<xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"914400\" "
    "cy=\"914400\"/><xdr:pic><xdr:blipFill><a:blip r:embed=\"rId1\"/><a:tile/></xdr:blipFill><xdr:spPr/></xdr:pic>"
    "<xdr:clientData/></xdr:oneCellAnchor><xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"99999999\" "
    "cy=\"9\"/><xdr:grpSp><xdr:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/><a:chOff "
    "x=\"0\" y=\"0\"/><a:chExt cx=\"20\" cy=\"20\"/></a:xfrm></xdr:grpSpPr><xdr:grpSp><xdr:cxnSp><xdr:spPr>"
    "<a:prstGeom prst=\"line\"/><a:ln><a:prstDash val=\"sysDash\"/><a:headEnd type=\"arrow\" w=\"sm\"/>"
    "<a:tailEnd type=\"stealth\" len=\"lg\"/></a:ln></xdr:spPr></xdr:cxnSp></xdr:grpSp><xdr:sp><xdr:spPr>"
    "<a:custGeom><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:cubicBezTo>"
    "<a:pt x=\"1\" y=\"2\"/><a:pt x=\"3\" y=\"4\"/><a:pt x=\"10\" y=\"10\"/></a:cubicBezTo><a:close/></a:path>"
    "</a:pathLst></a:custGeom><a:pattFill prst=\"dkHorz\"><a:fgClr><a:srgbClr val=\"FF0000\"/></a:fgClr>"
    "</a:pattFill></xdr:spPr></xdr:sp></xdr:grpSp><xdr:clientData/></xdr:absoluteAnchor><xdr:twoCellAnchor>"
    "<xdr:from><xdr:col>5</xdr:col><xdr:row>5</xdr:row></xdr:from><xdr:to><xdr:col>9</xdr:col><xdr:row>15</xdr:row>"
    "</xdr:to><xdr:graphicFrame><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic>"
    "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rId2\"/>"
    "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";

// A chart part (part choice 5): two chart groups, a legend with a manual
// layout and shape properties, series with orders, names, caches,
// references, fills, lines, markers and point formats, axes with ids,
// scaling, gridlines, number format and lines, and a plot area with its
// own fill.
const char* const kChartPart =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:layout/><c:barChart>"
    "<c:barDir val=\"bar\"/><c:grouping val=\"percentStacked\"/><c:varyColors val=\"1\"/><c:ser><c:idx val=\"0\"/>"
    "<c:order val=\"1\"/><c:tx><c:strRef><c:f>S!$A$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\">"
    "<c:v>one</c:v></c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strRef><c:f>S!$A$2:$A$4</c:f><c:strCache>"
    "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>a</c:v></c:pt><c:pt idx=\"2\"><c:v>c</c:v></c:pt></c:strCache>"
    "</c:strRef></c:cat><c:val><c:numRef><c:f>S!$B$2:$B$4</c:f><c:numCache><c:ptCount val=\"3\"/><c:pt "
    "idx=\"0\"><c:v>1.5</c:v></c:pt><c:pt idx=\"1\"><c:v>-2</c:v></c:pt><c:pt idx=\"2\"><c:v>3e2</c:v></c:pt>"
    "</c:numCache></c:numRef></c:val></c:ser><c:ser><c:order val=\"0\"/><c:spPr><a:solidFill><a:srgbClr "
    "val=\"333399\"/></a:solidFill><a:ln><a:noFill/></a:ln></c:spPr><c:dPt><c:idx val=\"0\"/><c:spPr><a:ln "
    "w=\"9525\"/></c:spPr></c:dPt><c:val><c:numLit><c:pt idx=\"0\"><c:v>4"
    "</c:v></c:pt></c:numLit></c:val></c:ser><c:overlap val=\"-50\"/></c:barChart><c:lineChart><c:ser><c:order "
    "val=\"2\"/><c:spPr><a:ln w=\"28575\"><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:ln>"
    "</c:spPr><c:marker><c:symbol val=\"triangle\"/><c:size val=\"9\"/><c:spPr><a:noFill/></c:spPr></c:marker>"
    "<c:val><c:numLit><c:pt idx=\"0\"><c:v>5</c:v></c:pt><c:pt idx=\"1\"><c:v>6</c:v></c:pt></c:numLit>"
    "</c:val></c:ser><c:axId val=\"7\"/><c:axId val=\"8\"/></c:lineChart><c:catAx><c:axId val=\"7\"/><c:delete "
    "val=\"0\"/><c:majorTickMark val=\"out\"/><c:tickLblPos val=\"low\"/><c:scaling><c:orientation "
    "val=\"maxMin\"/></c:scaling></c:catAx><c:valAx><c:axId val=\"8\"/><c:scaling><c:logBase val=\"10\"/>"
    "<c:min val=\"0.5\"/><c:max val=\"1e300\"/></c:scaling><c:majorGridlines><c:spPr><a:ln><a:solidFill>"
    "<a:srgbClr val=\"CCCCCC\"/></a:solidFill></a:ln></c:spPr></c:majorGridlines><c:minorGridlines/><c:numFmt "
    "formatCode=\"[$$-409]#,##0.00;\\([$$-409]#,##0.00\\)\" sourceLinked=\"0\"/><c:spPr><a:ln><a:noFill/></a:ln>"
    "</c:spPr></c:valAx><c:spPr><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr "
    "val=\"FF0000\"/></a:gs></a:gsLst></a:gradFill></c:spPr></c:plotArea><c:legend><c:legendPos val=\"tr\"/>"
    "<c:layout><c:manualLayout><c:x val=\"0.5\"/><c:y val=\"0.1\"/><c:w val=\"0.3\"/><c:h val=\"0.2\"/>"
    "</c:manualLayout></c:layout><c:spPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill></c:spPr>"
    "</c:legend></c:chart><c:spPr><a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>"
    "</c:chartSpace>";

// Gives a copy of s with one to eight random edits, each made on the result of the one before.
// Since s is taken by value, the caller's seed stays whole for its next run. The edits pay no
// regard to tags or quotes, so these can end up unbalanced. The generator comes by pointer because
// its state has to move on between calls; a copy would repeat the same edits.
std::vector<uint8_t> Mutated(std::string s, std::mt19937* rng) {
  // The remainder is 0 to 7, so a draw of 13 gives 5 and with it six edits; the 1 added makes sure
  // there is at least one.
  int edits = 1 + int((*rng)() % 8);
  // Erasing can empty a short text, and the remainder by s.size() below would then divide by zero,
  // so the loop ends early.
  for (int e = 0; e < edits && !s.empty(); ++e) {
    // Below s.size(), which keeps the index, the erase and the inserts at valid positions.
    size_t at = (*rng)() % s.size();
    switch ((*rng)() % 4) {
      // Can give a zero byte or broken UTF-8, and now and then the byte that was there already.
      case 0: s[at] = char((*rng)() % 256); break;
      // The length is 1 to 16, and erase stops at the end of the string by itself: with 5 bytes
      // left, a length of 12 removes 5.
      case 1: s.erase(at, 1 + (*rng)() % 16); break;
      // Copies 1 to 32 bytes from one place to another, which can double an attribute or an
      // opening tag. substr makes its own string, so the insert cannot disturb its source, and it
      // too stops at the end.
      case 2: s.insert(at, s.substr((*rng)() % s.size(), 1 + (*rng)() % 32)); break;
      // Eleven nines are more than a 32-bit integer holds. Put before the 0 of a width of 20, they
      // give a 2, eleven nines and a 0, so sizes, counts and indexes reach far past their usual
      // range.
      default: s.insert(at, "99999999999"); break;
    }
  }
  // Copied by range, so zero bytes written by an edit stay in the body instead of ending it.
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(XlsxFuzzReplay, MutatedPartsEndCleanly) {
  // One generator serves the whole test, so a change to the number of parts or runs shifts the
  // edits of everything after it.
  std::mt19937 rng(54);
  for (int part = 0; part < 6; ++part) {
    // Choices 4 and 5 have seeds of their own. For the rest the remainder picks the entry: 0 to 2
    // take their own text, and 3 takes the worksheet text again, as 3 % 3 is 0.
    const std::string seed = part == 5 ? kChartPart : part == 4 ? kDrawing : kParts[part % 3];
    // Sixty runs for each of six choices make 360 inputs.
    for (int i = 0; i < 60; ++i) {
      // The first byte asks for a single part, and the second is the part choice that the comments
      // on the seeds give.
      std::vector<uint8_t> input = {1, uint8_t(part)};
      // Run 0 sends the seed untouched, so well-formed content is covered too; the generator does
      // not advance for it.
      std::vector<uint8_t> body = i == 0 ? std::vector<uint8_t>(seed.begin(), seed.end()) : Mutated(seed, &rng);
      input.insert(input.end(), body.begin(), body.end());
      // ASSERT ends the whole test at the first result other than 0, so no later part is tried
      // after it.
      ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
    }
  }
}

TEST(XlsxFuzzReplay, CorpusPackagesWithChangedBytesEndCleanly) {
  PL_CORPUS_FILE_OR_SKIP(path, "xlsx/poi__spreadsheet__Themes.xlsx");
  // Binary mode keeps the bytes as stored on platforms that would otherwise translate line ends
  // and so damage the ZIP data.
  std::ifstream in(path, std::ios::binary);
  // istreambuf_iterator takes the whitespace bytes that istream_iterator would skip. The extra
  // parentheses around the first argument stop the line from being parsed as a function
  // declaration.
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 1 added keeps the cutting step above zero even when the file reads as empty; a package of
  // 1000 bytes gives a step of 251.
  ReplayDamaged(file, {.cutEvery = file.size() / 4 + 1, .changedCopies = 36, .bytesChanged = 4, .seed = 7},
                [](const std::vector<uint8_t>& copy) {
                  // Built afresh for each copy, since copy is const and the selector byte has to
                  // stand in front of it.
                  std::vector<uint8_t> input = {0};  // the whole package
                  input.insert(input.end(), copy.begin(), copy.end());
                  // A failed ASSERT returns from this lambda alone, unlike the one in the test
                  // above, so later copies can still be tried.
                  ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
                });
}

}  // namespace
