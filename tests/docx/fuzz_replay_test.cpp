// The fuzz harness replayed on the corpus packages, on built packages cut at
// many lengths and with bytes flipped, and on document parts cut short: each
// input is converted, laid out and drawn page by page without a fault (the
// harness aborts when a laid-out page cannot be drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docx_fixture.h"
#include "engine/convert/doc_cache.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/state/engine_state.h"
#include "support/byte_mutations.h"
#include "support/corpus_file.h"

// Builds inputs for the fuzz entry point declared here and runs them inside the test process.
// Replay puts a mode byte before the bytes under test: 0 goes with whole packages, and 0xFF, 0xC0
// and 0xE0 with bare XML parts. ReplayDamaged hands its copies to a lambda that calls Replay. The
// last test leaves the harness out and drives the cache through the global memory image, so it has
// to put back the globals it sets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Replay(uint8_t mode, const std::vector<uint8_t>& bytes) {
  // The vector starts out filled with the mode and is then overwritten from its second byte on, so
  // input[0] alone keeps it. Empty bytes still give an input of one byte.
  std::vector<uint8_t> input(1 + bytes.size(), mode);
  std::copy(bytes.begin(), bytes.end(), input.begin() + 1);
  EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  // The cache has to be gone after the run, or one input's document would still be there for the
  // next.
  EXPECT_EQ(g_DocCache, nullptr);
}

// Copies by range, not as a C string, so the NUL between two joined parts stays in the input.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(DocxFuzzReplay, CorpusPackages) {
  PL_CORPUS_FILE_OR_SKIP(dir, "docx");
  const std::vector<std::string> files = CorpusFolderFiles("docx", ".docx");
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(path);
    Replay(0, bytes);
  }
  // With no files the loop would run zero times and the test would pass unnoticed.
  EXPECT_GT(files.size(), 0u);
}

TEST(DocxFuzzReplay, BuiltPackagesCutAndFlipped) {
  std::string body;
  for (int i = 0; i < 60; i++)
    body += "<w:p><w:r><w:rPr><w:caps/></w:rPr><w:t>line " + std::to_string(i) +
            "</w:t><w:tab/><w:br/></w:r></w:p><w:tbl><w:tr><w:tc>" + Para("cell") + "</w:tc></w:tr></w:tbl>";
  DocxBuilder b;
  b.Body(body + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" + SectPr())
      .Styles("<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:name w:val=\"A\"/></w:style>");
  const std::vector<uint8_t> whole = b.Bytes();
  ASSERT_GT(whole.size(), 200u);
  // The step is never zero and gives about 23 cuts whatever the size: 2300 bytes give 2300 / 23 +
  // 1 = 101. The seed is a constant, so repeated runs ask for the same flips.
  ReplayDamaged(whole, {.cutEvery = whole.size() / 23 + 1, .flippedCopies = 24, .bitsFlipped = 8, .seed = 12345},
                [](const std::vector<uint8_t>& copy) { Replay(0, copy); });
}

TEST(DocxFuzzReplay, DocumentPartsOfTheFixedPackage) {
  const std::string part = std::string("<w:document ") + DocxBuilder::kNs + "><w:body>" + Para("a") +
                           "<w:p><w:r><w:t>b</w:t><w:br w:type=\"page\"/><w:lastRenderedPageBreak/></w:r></w:p>" +
                           "<mc:AlternateContent><mc:Fallback>" + Para("c") + "</mc:Fallback></mc:AlternateContent>" +
                           SectPr() + "</w:body></w:document>";
  // A step of 7 bytes lets cuts fall inside tag names, attribute values and text.
  ReplayDamaged(part, {.cutEvery = 7}, [](const std::string& copy) { Replay(0xFF, Bytes(copy)); });
  // Deep nesting and a long text.
  std::string deep = std::string("<w:document ") + DocxBuilder::kNs + "><w:body>";
  // None of these 200 elements is closed, nor are the body and the document, so the part ends 202
  // levels deep.
  for (int i = 0; i < 100; i++) deep += "<w:sdt><w:sdtContent>";
  deep += Para(std::string(9000, 'x'));
  Replay(0xFF, Bytes(deep));
}

TEST(DocxFuzzReplay, StylesAndSettingsPartsFromTheBytes) {
  const std::string styles = std::string("<?xml version=\"1.0\"?><w:styles ") + DocxBuilder::kNs +
                             "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
                             "<w:pPrDefault><w:pPr><w:spacing w:after=\"200\" w:line=\"276\"/></w:pPr>"
                             "</w:pPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" "
                             "w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style><w:style "
                             "w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
                             "<w:basedOn w:val=\"Normal\"/><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"9\"/>"
                             "</w:tabs></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style></w:styles>";
  const std::string settings = std::string("<?xml version=\"1.0\"?><w:settings ") + DocxBuilder::kNs +
                               "><w:evenAndOddHeaders/><w:clrSchemeMapping w:bg1=\"light1\" w:t1=\"dark1\"/>"
                               "</w:settings>";
  // The NUL is added as a char, because a string literal holding just a NUL would add nothing. A
  // cut before it leaves a copy without settings.
  std::string both = styles + '\0' + settings;
  ReplayDamaged(both, {.cutEvery = 11, .flippedCopies = 16, .bitsFlipped = 6, .seed = 777},
                [](const std::string& copy) { Replay(0xC0, Bytes(copy)); });
}

TEST(DocxFuzzReplay, NumberingAndNotesPartsFromTheBytes) {
  std::string levels;
  // Levels 0 to 9 are one more than the nine a definition can have, and the start is the largest
  // signed 32-bit value, so counting on from it would overflow.
  for (int i = 0; i < 10; i++)
    levels += "<w:lvl w:ilvl=\"" + std::to_string(i) + "\"><w:start w:val=\"2147483647\"/><w:numFmt w:val=\"" +
              (i % 2 ? "upperRoman" : "bullet") + "\"/><w:lvlText w:val=\"%9%8%7%6%5%4%3%2%1\xEF\x82\xB7%\"/>"
              "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr><w:rPr><w:rStyle w:val=\"x\"/></w:rPr>"
              "</w:lvl>";
  const std::string numbering = std::string("<?xml version=\"1.0\"?><w:numbering ") + DocxBuilder::kNs +
                                "><w:abstractNum w:abstractNumId=\"0\">" + levels +
                                "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink "
                                "w:val=\"s\"/></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>"
                                "</w:num><w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>";
  const std::string notes = std::string("<?xml version=\"1.0\"?><w:footnotes ") + DocxBuilder::kNs +
                            "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p/></w:footnote><w:footnote "
                            "w:id=\"0\"><w:p><w:r><w:footnoteRef/><w:t>n</w:t><w:br w:type=\"page\"/>"
                            "<w:lastRenderedPageBreak/></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"
                            "</w:footnote><w:footnote w:id=\"1\"><w:p><w:r><w:t>m</w:t></w:r></w:p></w:footnote>"
                            "<w:endnote w:id=\"2\"><w:p><w:r><w:endnoteRef/></w:r></w:p></w:endnote></w:footnotes>";
  std::string both = numbering + '\0' + notes;
  ReplayDamaged(both, {.cutEvery = 13, .flippedCopies = 16, .bitsFlipped = 6, .seed = 4242},
                [](const std::string& copy) { Replay(0xE0, Bytes(copy)); });
}

}  // namespace

namespace {

// What the harness drives: a package from the open request's memory image
// through the converted-document cache gives drawn pages with the text.
TEST(DocxFuzzReplay, TheCacheConvertsAPackageFromTheMemoryImage) {
  DocxInstallReader();
  DocxBuilder b;
  b.Body(Para("from memory") + SectPr());
  const std::vector<uint8_t> bytes = b.Bytes();
  // The image is a bare pointer and a length, so bytes has to live until the global is set back
  // below.
  g_OpenMemoryImage = {kOpenSourceMemoryImage, bytes.data(), uint32_t(bytes.size())};
  ConvertRequest request{};
  request.status = 1;
  // No file is expected at this path, so the text has to come from the memory image.
  ASSERT_EQ(ConvertTextDocumentPage("/nonexistent/memory.docx", 1, &request), 1);
  ASSERT_NE(g_DocCache, nullptr);
  EXPECT_EQ(FlowText(g_DocCache->engine), u"from memory\n");
  // The test deletes the page and the document itself, and releases the cache before the document
  // goes.
  delete request.page;
  DocCacheRelease();
  delete request.document;
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
  DocxSetReader(nullptr);
}

}  // namespace
