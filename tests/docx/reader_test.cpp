// The reader on small built packages: loading the supporting parts, the
// cells of paragraphs and runs, breaks, the steps and their suspension, and
// bad input.
#include <gtest/gtest.h>

#include <string>

#include "docx_fixture.h"
#include "richtext/engine/font_table.h"
#include "richtext/format/format_table.h"
#include "richtext/notes/note_items.h"

namespace {

// Builds n paragraphs numbered from 0 to n - 1, so a test can tell from the text how far the parse
// got. The section properties come last and add no text.
std::string ManyParagraphs(int n) {
  std::string body;
  for (int i = 0; i < n; i++) body += Para("paragraph " + std::to_string(i));
  return body + SectPr();
}

// Looks a font up by name in the engine's table; -1 means it is not there. The name is widened
// byte by byte, which suits ASCII names only, and its length is passed along with it.
int FontIndex(DocEngine* e, const char* name) {
  std::u16string wide(name, name + std::strlen(name));
  return e->fonts.FontIndexByName(reinterpret_cast<const uint16_t*>(wide.data()), int32_t(wide.size()));
}

// Opens a package whose font part lists three fonts and checks which names the engine then knows.
// "Serif" is expected to stay out of the table although the part names it, while "Arial" is found.
TEST(DocxLoad, SupportingPartsAreOptionalAndFontsAreCopied) {
  const std::string longName(40, 'F');
  DocxBuilder b;
  b.Body(Para("Hello") + SectPr())
      .Fonts("<w:font w:name=\"Serif\"/><w:font w:name=\"" + longName + "\"/><w:font w:name=\"Arial\"/>")
      .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"NoName\"/>");
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("fonts.docx")), 1);  // no numbering, theme or settings part
  EXPECT_EQ(o.engine()->statusCode, 1);
  EXPECT_EQ(FlowText(o.engine()), u"Hello\n");
  EXPECT_EQ(FontIndex(o.engine(), "Serif"), -1);
  EXPECT_GE(FontIndex(o.engine(), "Arial"), 0);
  // The font was declared with 40 letters but is found under its first 32, so the reader cuts the
  // name before the engine stores it.
  int32_t cut = FontIndex(o.engine(), std::string(32, 'F').c_str());
  ASSERT_GE(cut, 0);
  uint16_t name[40] = {};
  // The buffer holds 40 units, more than the expected 32, so the length reported comes from the
  // stored name and not from the room given here.
  EXPECT_EQ(o.engine()->fonts.Name(cut, name, 40), 32);
  // A style without a name gets no engine style.
  EngineString normal;
  StrFromCString(&normal, "Normal");
  EXPECT_NE(o.engine()->styles.FindByName(&normal), nullptr);
}

TEST(DocxLoad, FontCharsetFamilyAndPitchReachTheEngine) {
  // One font element and the two bytes expected for it. In pitchAndFamily the low four bits hold
  // the pitch (fixed 1, variable 2) and the high four the family (roman 1, swiss 2, modern 3,
  // script 4): swiss with variable pitch gives 0x22.
  struct Case {
    const char* name;
    const char* children;
    uint8_t charset;
    uint8_t pitchAndFamily;
  };
  // The charset is read as hexadecimal, so "81" gives 129. Of "1CC" the low byte 0xCC is kept,
  // "zz" gives 255 and a missing element gives 129. "auto" and "default" add no bits, and the
  // unknown second family of "Roman" leaves the first one standing.
  const Case cases[] = {
      {"Swissy", "<w:charset w:val=\"00\"/><w:family w:val=\"swiss\"/><w:pitch w:val=\"variable\"/>", 0, 0x22},
      {"Hangul", "<w:charset w:val=\"81\"/><w:family w:val=\"modern\"/><w:pitch w:val=\"fixed\"/>", 129, 0x31},
      {"Plain", "<w:panose1 w:val=\"020B0604020202020204\"/><w:sig w:usb0=\"1\"/>", 129, 0},
      {"Odd", "<w:charset w:val=\"zz\"/><w:family w:val=\"auto\"/><w:pitch w:val=\"default\"/>", 255, 0},
      {"Roman", "<w:charset w:val=\"1CC\"/><w:family w:val=\"roman\"/><w:family w:val=\"other\"/>", 0xCC, 0x10},
      {"Script", "<w:family w:val=\"script\"/><w:pitch w:val=\"variable\"/>", 129, 0x42},
  };
  std::string table;
  // All the fonts go into one part, so a value carried over from one font to the next would show:
  // "Script" has no charset and follows "Roman" with 0xCC, yet must get 129.
  for (const Case& k : cases) table += std::string("<w:font w:name=\"") + k.name + "\">" + k.children + "</w:font>";
  DocxBuilder b;
  b.Body(Para("x") + SectPr()).Fonts(table);
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("fontbytes.docx")), 1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int32_t i = FontIndex(o.engine(), k.name);
    ASSERT_GE(i, 0);
    const uint8_t* record = o.engine()->fonts.At(i);
    ASSERT_NE(record, nullptr);
    // The record is checked by byte offset, 23 for the charset and 27 for pitch and family, so
    // these two lines depend on the layout of the font record.
    EXPECT_EQ(record[23], k.charset);
    EXPECT_EQ(record[27], k.pitchAndFamily);
  }
}

// The body has neither a section element nor any supporting part. The reader must still report
// full success, status 1, and lay the text out on at least one page.
TEST(DocxLoad, NoSupportingPartAtAllAndNoSectionStillOpen) {
  DocxBuilder b;
  b.Body(Para("one") + Para("two"));
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("bare.docx")), 1);
  EXPECT_EQ(o.engine()->statusCode, 1);
  EXPECT_EQ(FlowText(o.engine()), u"one\ntwo\n");
  EXPECT_GE(o.engine()->pages->PageCount(), 1);
}

TEST(DocxBody, RunsAndBreaksGiveTheirCells) {
  // Each row is a body and the flow text expected from it, where a paragraph end reads as a
  // newline and a line break as 0x0b. Capitals are stored in the cells themselves, so caps and
  // small caps both change the text.
  struct Case {
    const char* name;
    std::string body;
    // Expected strings are split after an escape such as \x0b when a "b" follows, because a hex
    // escape takes in every hex digit after it and would read \x0bb as one character.
    std::u16string text;
  } cases[] = {
      {"caps", "<w:p><w:r><w:rPr><w:caps/></w:rPr><w:t>abc xyz</w:t></w:r></w:p>", u"ABC XYZ\n"},
      {"small caps", "<w:p><w:r><w:rPr><w:smallCaps/></w:rPr><w:t>ab</w:t></w:r></w:p>", u"AB\n"},
      {"caps off", "<w:p><w:r><w:rPr><w:caps w:val=\"false\"/></w:rPr><w:t>ab</w:t></w:r></w:p>", u"ab\n"},
      {"tab", "<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>", u"a\tb\n"},
      {"line break", "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>", u"a\x0b" u"b\n"},
      {"rendered break after text", "<w:p><w:r><w:t>a</w:t><w:lastRenderedPageBreak/><w:t>b</w:t></w:r></w:p>",
       u"ab\n"},
      {"runs inside inserts and links (a link's start cell names note item 1)",
       "<w:p><w:ins><w:r><w:t>a</w:t></w:r></w:ins><w:hyperlink><w:r><w:t>b</w:t></w:r></w:hyperlink></w:p>",
       u"a\x01" u"b\n"},
      {"deleted text", "<w:p><w:r><w:t>a</w:t></w:r><w:del><w:r><w:delText>x</w:delText></w:r></w:del></w:p>",
       u"a\n"},
      {"alternate content reads the fallback",
       "<w:p><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:r><w:t>choice</w:t></w:r></mc:Choice>"
       "<mc:Fallback><w:r><w:t>fallback</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>",
       u"fallback\n"},
      {"content control", "<w:sdt><w:sdtPr><w:id w:val=\"1\"/></w:sdtPr><w:sdtContent>" + Para("in") +
       "</w:sdtContent></w:sdt>", u"in\n"},
      {"empty paragraph", "<w:p/>", u"\n"},
  };
  for (const Case& c : cases) {
    DocxBuilder b;
    b.Body(c.body + SectPr());
    DocxOpen o;
    ASSERT_EQ(o.Open(b.WriteFile("cells.docx")), 1) << c.name;
    EXPECT_EQ(FlowText(o.engine()), c.text) << c.name;
  }
}

// A page break inside a run splits the paragraph: the break becomes a paragraph end cell, and the
// rest of the run goes on in a new paragraph on the next page.
TEST(DocxBody, PageBreakEndsItsParagraphAndAddsAPage) {
  DocxBuilder b;
  b.Body("<w:p><w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t></w:r></w:p>" + SectPr());
  DocxSteps s(b.WriteFile("pagebreak.docx"));
  ASSERT_EQ(s.opened, 1);
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  std::vector<DocCell> cells = FlowCells(s.b.engine);
  ASSERT_GE(cells.size(), 4u);
  EXPECT_EQ(cells[0].code, u'a');
  // The break has the code of an ordinary paragraph end, 10. Only its sub kind tells the two
  // apart, so code that looks at the code alone takes it for a plain end.
  EXPECT_EQ(cells[1].code, 10);
  EXPECT_EQ(DocCellSubKind(&cells[1]), kTextPageBreak);
  EXPECT_EQ(cells[2].code, u'b');
  EXPECT_EQ(s.b.engine->pages->PageCount(), 2);
  // The text after the break went to the new page.
  DocNode* onSecond = s.b.engine->pages->PageAt(2)->FirstNode();
  ASSERT_NE(onSecond, nullptr);
  EXPECT_EQ(onSecond->FirstCell()->code, u'b');
}

// Another program's last page break starts the paragraph on a reader page
// of its own, without a break cell: the layout flows the text over pages as
// its own lines fall.
TEST(DocxBody, RenderedBreakAtParagraphStartStartsAPageWithoutABreak) {
  DocxBuilder b;
  b.Body(Para("a") + "<w:p><w:r><w:lastRenderedPageBreak/><w:t>b</w:t></w:r></w:p>" + SectPr());
  DocxSteps s(b.WriteFile("rendered.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  EXPECT_EQ(s.b.engine->pages->PageCount(), 2);
  // Two paragraph ends and nothing else: the new page shows in the page list but leaves no trace
  // in the text.
  EXPECT_EQ(FlowText(s.b.engine), u"a\nb\n");
  DocPage* second = s.b.engine->pages->PageAt(2);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->FirstNode(), nullptr);
  EXPECT_EQ(second->FirstNode()->CellAt(0)->code, u'b');
}

// Cell paragraphs come in the flow row by row, each with its own paragraph end, whereas the break
// inside B1 stays a 0x0b and does not end the cell's paragraph.
TEST(DocxBody, TableCellsReadRowByRowAndLineBreaksStayInTheCell) {
  auto cell = [](const std::string& inner) { return "<w:tc><w:tcPr><w:tcW w:w=\"2000\"/></w:tcPr>" + inner + "</w:tc>"; };
  std::string table = "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>" + cell(Para("A1")) +
                      cell("<w:p><w:r><w:t>B1</w:t><w:br/><w:t>more</w:t></w:r></w:p>") + "</w:tr><w:tr>" +
                      cell(Para("A2")) + cell(Para("B2")) + "</w:tr></w:tbl>";
  DocxBuilder b;
  b.Body(Para("before") + table + Para("after") + SectPr());
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("table.docx")), 1);
  // The table's anchor paragraph ends after its cells.
  EXPECT_EQ(FlowText(o.engine()), u"before\nA1\nB1\x0bmore\nA2\nB2\n\nafter\n");
}

// A run of 300 characters does not fit in one node. The nodes it is split into must share one
// valid paragraph format index, since they are still a single paragraph.
TEST(DocxBody, LongRunsSplitIntoNodesOfOneParagraphFormat) {
  DocxBuilder b;
  b.Body(Para(std::string(300, 'x')) + SectPr());
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("long.docx")), 1);
  DocNode* first = o.engine()->FirstNode();
  ASSERT_NE(first, nullptr);
  int nodes = 0;
  for (DocNode* n = first; n; n = n->NextInFlow()) {
    nodes++;
    EXPECT_EQ(n->paraFormat, first->paraFormat);
    EXPECT_GE(n->paraFormat, 0);
  }
  EXPECT_GT(nodes, 1);
  // One newline at the very end shows that the split between nodes put no paragraph end into the
  // text.
  EXPECT_EQ(FlowText(o.engine()), std::u16string(300, u'x') + u"\n");
}

// With kAllPages a single Load reads the part to its end, sets loadAll and leaves nothing more to
// load.
TEST(DocxStep, WithoutATargetThePartIsReadInOneStep) {
  DocxBuilder b;
  b.Body(ManyParagraphs(400));
  DocxSteps s(b.WriteFile("onestep.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  EXPECT_TRUE(s.b.engine->loadAll);
  EXPECT_FALSE(s.loader->HasMore());
  // The same 400 paragraphs fill more than four pages, so the four pages counted in the next test
  // come from the suspension and not from the length of the text.
  EXPECT_GT(s.b.engine->pages->PageCount(), 4);
  EXPECT_NE(FlowText(s.b.engine).find(u"paragraph 399\n"), std::u16string::npos);
}

// Loads one document in three steps and compares the text after each, so that a paragraph dropped
// or repeated at a suspension shows up.
TEST(DocxStep, ATargetSuspendsTheParseAndTheNextStepResumesIt) {
  DocxBuilder b;
  b.Body(ManyParagraphs(400));
  DocxSteps s(b.WriteFile("steps.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, 1), 1);
  // A target of 1 does not stop at one page: the parse goes on until there are four and is then
  // suspended, with loadAll unset and HasMore true.
  EXPECT_EQ(s.b.engine->pages->PageCount(), 4);
  EXPECT_EQ(s.body()->suspended, 1);
  EXPECT_FALSE(s.b.engine->loadAll);
  EXPECT_TRUE(s.loader->HasMore());
  std::u16string first = FlowText(s.b.engine);
  EXPECT_EQ(first.find(u"paragraph 399"), std::u16string::npos);
  // The next step goes on at the next paragraph: nothing lost, nothing twice.
  ASSERT_EQ(s.loader->Load(s.b.engine, 1), 1);
  std::u16string second = FlowText(s.b.engine);
  ASSERT_GT(second.size(), first.size());
  // The earlier text must be an exact prefix of the later one, so resuming changes nothing that
  // was already read.
  EXPECT_EQ(second.substr(0, first.size()), first);
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  EXPECT_TRUE(s.b.engine->loadAll);
  std::u16string all = FlowText(s.b.engine);
  std::u16string expected;
  // The expected text is built apart from the reader, from the same numbering as ManyParagraphs,
  // and widened character by character.
  for (int i = 0; i < 400; i++) {
    std::string p = "paragraph " + std::to_string(i) + "\n";
    expected += std::u16string(p.begin(), p.end());
  }
  EXPECT_EQ(all, expected);
  EXPECT_EQ(s.b.engine->statusCode, 1);
}

// Input that ends too early is no failure to open: Open still returns 1, and status 16 instead of
// 1 tells that only a part was read.
TEST(DocxBadInput, ACutDocumentPartShowsWhatWasReadAsPartial) {
  std::string whole = std::string("<?xml version=\"1.0\"?><w:document ") + DocxBuilder::kNs + "><w:body>" +
                      Para("first") + Para("second") + Para("third") + SectPr() + "</w:body></w:document>";
  // The part ends after "th", inside the text of the third paragraph, with the run, paragraph,
  // body and document elements all left open.
  std::string cut = whole.substr(0, whole.find("third") + 2);
  DocxBuilder b;
  b.DocumentXml(cut);
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("cut.docx")), 1);
  EXPECT_EQ(o.engine()->statusCode, 16);
  std::u16string text = FlowText(o.engine());
  // "first" and "second" with their newlines make 6 + 7 = 13 characters. How much of the third
  // paragraph is kept is left open here.
  EXPECT_EQ(text.substr(0, 13), u"first\nsecond\n");
  // The paragraph cut open was closed.
  EXPECT_EQ(text.back(), u'\n');
}

// A file that is not a zip makes Open return 0. The engine can still be asked for its status
// afterwards, which is -4.
TEST(DocxBadInput, NoPackageOrNoDocumentPart) {
  DocxOpen o;
  std::string path = ::testing::TempDir() + "/not_a_zip.docx";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("plain text, no zip", f);
  std::fclose(f);
  EXPECT_EQ(o.Open(path), 0);
  EXPECT_EQ(o.engine()->statusCode, -4);
  std::remove(path.c_str());
}

// A style id of 200 characters has to match in full between the style part and the paragraph. If
// it were lost on the way, the text would stay in lower case.
TEST(DocxBadInput, LongStyleIdsStillMatch) {
  const std::string id(200, 's');
  DocxBuilder b;
  b.Styles("<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"Long\"/>"
           "<w:rPr><w:caps/></w:rPr></w:style>");
  // The run has a property of its own, bold, so the style's caps must be merged with direct
  // formatting and not replaced by it.
  b.Body("<w:p><w:pPr><w:pStyle w:val=\"" + id + "\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>abc</w:t></w:r></w:p>" +
         SectPr());
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("longid.docx")), 1);
  // The paragraph style's run properties (caps) reach the run.
  EXPECT_EQ(FlowText(o.engine()), u"ABC\n");
}

}  // namespace

namespace {

// The nameless style stands between the other two on purpose: numbering by position in the part
// would put the heading two after Normal instead of one.
TEST(DocxLoad, StylesKeepTheirBasedOnStyle) {
  DocxBuilder b;
  b.Body(Para("x") + SectPr())
      .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"NoName\"/>"
              "<w:style w:type=\"paragraph\" w:styleId=\"H1\"><w:name w:val=\"heading 1\"/>"
              "<w:basedOn w:val=\"Normal\"/></w:style>");
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("basedon.docx")), 1);
  EngineString n1, n2;
  StrFromCString(&n1, "Normal");
  StrFromCString(&n2, "heading 1");
  DocStyle* normal = o.engine()->styles.FindByName(&n1);
  DocStyle* heading = o.engine()->styles.FindByName(&n2);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(heading, nullptr);
  // The part refers to the base style by its text id, while the engine keeps the number of the
  // style, so the reader has to translate one into the other.
  EXPECT_EQ(heading->basedOn, normal->styleId);
  // The style without a name is not counted: the heading follows Normal.
  EXPECT_EQ(heading->styleId, normal->styleId + 1);
}

}  // namespace

#include "richtext/tree/doc_frame.h"
#include "runtime/base/geometry.h"

namespace {

// Calls the frame functions directly on the body handler once a document is loaded, since they
// work on its current paragraph and on the engine's frame counter.
TEST(DocxFrames, CreatedFramesAreNumberedAndAnchoredInTheParagraph) {
  DocxBuilder b;
  b.Body(Para("x") + SectPr());
  DocxSteps s(b.WriteFile("frames.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  DocxBodyHandler* body = s.body();
  // Read after the load and before the first frame, so the id check does not depend on how many
  // frames the load itself made.
  const int32_t counter = s.b.engine->frameCounter;
  EngineRect r = {100, 200, 1100, 1200};
  DocFrame* text = DocxCreateFrame(body, kFrameTextBox, r, 1, 3, 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->id, counter + 1);
  EXPECT_EQ(text->sourceId, 3);
  // Of the two bits in 0x300 the text box has just 0x100. The picture below, made with 0 for the
  // fourth and sixth arguments, has neither.
  EXPECT_EQ(text->flags & 0x300u, 0x100u);
  EXPECT_EQ(text->rect.right, 1100);
  EXPECT_NE(text->NodeList(), nullptr);
  // The picture request is not itself a frame kind. It normally gives a plain kFrameRect, but
  // while shapePicture is set it gives a text box that has content.
  DocFrame* picture = DocxCreateFrame(body, kDocxPictureFrameRequest, r, 0, 1, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, kFrameRect);
  EXPECT_EQ(picture->flags & 0x300u, 0u);
  body->shapePicture = 1;
  DocFrame* fill = DocxCreateFrame(body, kDocxPictureFrameRequest, r, 0, 1, 0);
  // The flag lives in the handler and steers later calls too, so it is cleared right after the one
  // frame it is meant for.
  body->shapePicture = 0;
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->kind, kFrameTextBox);
  EXPECT_NE(fill->content, nullptr);
  // Anchoring appends a cell to the current paragraph whose code is the frame's id, flags the node
  // as holding an anchor, and makes the engine's anchoredFrames the frame's owner.
  DocxAnchorFrame(body, text);
  DocNode* p = body->CurrentParagraph();
  ASSERT_NE(p, nullptr);
  ASSERT_GT(p->CellCount(), 0);
  EXPECT_EQ(p->LastCell()->code, text->id);
  EXPECT_EQ(DocCellKind(p->LastCell()), kCellAnchor);
  EXPECT_TRUE(p->flags & kNodeHoldsAnchor);
  EXPECT_EQ(text->owner, s.b.engine->anchoredFrames);
  // These two were not anchored, so the test has to delete them. The text frame now has the
  // engine's list as its owner and is left alone.
  delete picture;
  delete fill;
}

}  // namespace

namespace {

// Tells whether some entry of the run property table has this colour. It cannot say which run uses
// the entry, and it skips empty slots.
bool HasRunPropsColored(DocxPartHandler* parts, const char* color) {
  for (int32_t i = 0; i < parts->runPropTable.Count(); i++)
    if (parts->runPropTable.At(i) && parts->runPropTable.At(i)->color.Equals(color)) return true;
  return false;
}

}  // namespace

// White is not written anywhere in the input, so an FFFFFF entry in the table can only come from
// the reader's reaction to the cell's shading.
TEST(DocxBody, TextOnADarkCellShadingTurnsWhite) {
  struct Case {
    const char* shd;
    bool white;
  };
  // A dark fill such as 000080 counts as dark, and so does an 80 percent pattern in automatic
  // colours. Yellow and a cell without shading leave the text colour as it is.
  const Case cases[] = {
      {"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"000080\"/>", true},
      {"<w:shd w:val=\"pct80\" w:color=\"auto\" w:fill=\"auto\"/>", true},
      {"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"/>", false},
      {"", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shd);
    DocxBuilder b;
    b.Body(std::string("<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\"/>") + k.shd +
           "</w:tcPr><w:p><w:r><w:rPr><w:color w:val=\"112233\"/></w:rPr><w:t>cell</w:t></w:r></w:p></w:tc>"
           "<w:tc><w:p><w:r><w:t>plain</w:t></w:r></w:p></w:tc></w:tr></w:tbl>" +
           Para("after") + SectPr());
    DocxSteps s(b.WriteFile("shaded.docx"));
    ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
    EXPECT_NE(FlowText(s.b.engine).find(u"cell"), std::u16string::npos);
    EXPECT_EQ(HasRunPropsColored(s.parts(), "FFFFFF"), k.white);
    // The run's own colour stays in the table in all cases, so turning the text white does not
    // overwrite the original entry.
    EXPECT_TRUE(HasRunPropsColored(s.parts(), "112233"));
  }
}

// A run's character style decides the style number kept in its node's paraWord. The number is the
// place in the style table counted from 1, so Normal as first style gives 1.
TEST(DocxBody, ACharacterStyleNamesTheParagraphsStyle) {
  DocxBuilder b;
  b.Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/></w:style>")
      .Body(Para("plain") + "<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>bold</w:t></w:r></w:p>" +
            "<w:p><w:r><w:rPr><w:rStyle w:val=\"Missing\"/></w:rPr><w:t>none</w:t></w:r></w:p>" + SectPr());
  DocxSteps s(b.WriteFile("charstyle.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  DocEngine* e = s.b.engine;
  EngineString strong;
  StrFromCString(&strong, "Strong");
  DocStyle* style = e->styles.FindByName(&strong);
  ASSERT_NE(style, nullptr);
  int32_t expected = -1;
  for (int32_t i = 0; i < e->styles.Size(); i++)
    if (e->styles.At(i) == style) expected = i + 1;
  std::vector<int32_t> words;
  // Each of the three paragraphs is short enough for one node, so the words line up with the
  // paragraphs; the size check below guards this.
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow()) words.push_back(n->paraWord);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], expected);
  // Rules out the start value -1 as well as a mix-up with the first style, which would make the
  // comparison above it say nothing.
  EXPECT_GT(expected, 1);
  EXPECT_EQ(words[2], 1);  // an unknown style gives the first
  // The handler must not be left holding run properties that still wait for a style once the body
  // has been read.
  EXPECT_EQ(s.body()->runPropsBeforeStyle, 0);
}

// Settings map the text and background names to other theme colours. The test follows the mapping
// from the settings part to the theme's scheme and on to the resolved colour.
TEST(DocxLoad, TheSettingsColourMappingReplacesTheThemes) {
  DocxBuilder b;
  b.Body(Para("x") + SectPr())
      .Theme("<a:themeElements><a:clrScheme name=\"t\">"
             "<a:dk1><a:srgbClr val=\"101010\"/></a:dk1><a:lt1><a:srgbClr val=\"F0F0F0\"/></a:lt1>"
             "<a:dk2><a:srgbClr val=\"202020\"/></a:dk2><a:lt2><a:srgbClr val=\"E0E0E0\"/></a:lt2>"
             "<a:accent1><a:srgbClr val=\"AA0000\"/></a:accent1></a:clrScheme>"
             "<a:fontScheme name=\"f\"><a:majorFont><a:latin typeface=\"Major\"/></a:majorFont>"
             "<a:minorFont><a:latin typeface=\"Minor\"/></a:minorFont></a:fontScheme></a:themeElements>")
      .Settings("<w:defaultTabStop w:val=\"720\"><w:clrSchemeMapping w:bg1=\"light1\"/></w:defaultTabStop>"
                "<w:evenAndOddHeaders/>"
                "<w:clrSchemeMapping w:t1=\"light1\" w:bg1=\"dark1\" w:t2=\"accent1\" w:bg2=\"nonsense\"/>");
  DocxSteps s(b.WriteFile("settings.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  DocxPartHandler* parts = s.parts();
  ASSERT_NE(parts->settings, nullptr);
  EXPECT_EQ(parts->settings->evenAndOddHeaders, 1);
  // Entries follow the order of the attributes, and t1 and t2 are stored under the names tx1 and
  // tx2. The slots expected are 0 for light1, 1 for dark1 and 4 for accent1.
  const ThemeColourMap& map = parts->settings->colourMap;
  EXPECT_STREQ(map.entries[0].name, "tx1");
  EXPECT_EQ(map.entries[0].slot, 0);
  EXPECT_STREQ(map.entries[1].name, "bg1");
  EXPECT_EQ(map.entries[1].slot, 1);
  EXPECT_STREQ(map.entries[2].name, "tx2");
  EXPECT_EQ(map.entries[2].slot, 4);
  EXPECT_STREQ(map.entries[3].name, "bg2");
  // A colour name that is not known gives slot 0, the same as light1, so the slot alone does not
  // show that the value was wrong.
  EXPECT_EQ(map.entries[3].slot, 0);
  EXPECT_STREQ(map.entries[4].name, "");  // the skipped mapping below defaultTabStop set nothing
  ASSERT_NE(parts->theme, nullptr);
  ASSERT_NE(parts->theme->scheme, nullptr);
  EXPECT_EQ(parts->theme->fonts.Count(), 2);
  // "tx1" now names the light colour, "tx2" the first accent.
  uint8_t r = 0, g = 0, bl = 0;
  // The map passed in is the scheme's own, so this also checks that the settings' mapping was
  // carried over to the theme. Through slot 0, tx1 reaches lt1, F0F0F0.
  EXPECT_EQ(parts->theme->scheme->ResolveName("tx1", &r, &g, &bl, &parts->theme->scheme->map), 1);
  EXPECT_EQ(r, 0xF0);
  EXPECT_EQ(parts->theme->scheme->ResolveName("tx2", &r, &g, &bl, &parts->theme->scheme->map), 1);
  EXPECT_EQ(r, 0xAA);
  EXPECT_EQ(g, 0x00);
}

// When a part is absent its object is not created with defaults but stays null, so code that uses
// the theme or the settings must check the pointer first.
TEST(DocxLoad, WithoutThemeOrSettingsNeitherIsMade) {
  DocxBuilder b;
  b.Body(Para("x") + SectPr());
  DocxSteps s(b.WriteFile("nosettings.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  EXPECT_EQ(s.parts()->theme, nullptr);
  EXPECT_EQ(s.parts()->settings, nullptr);
}

// Three links are compared: one with a known relationship and two runs, one that names just an
// anchor, and an empty one whose relationship id does not exist.
TEST(DocxBody, HyperlinkTextCellsAreMarkedAndTheLinkBecomesANoteItem) {
  DocxBuilder b;
  b.Link("rIdL", "http://example.org/a")
      .Body("<w:p><w:r><w:t>see </w:t></w:r><w:hyperlink r:id=\"rIdL\"><w:r><w:t>site</w:t></w:r>"
            "<w:r><w:t>!</w:t></w:r></w:hyperlink><w:r><w:t>.</w:t></w:r></w:p>"
            "<w:p><w:hyperlink w:anchor=\"here\"><w:r><w:t>in</w:t></w:r></w:hyperlink></w:p>"
            "<w:p><w:hyperlink r:id=\"rIdMissing\"></w:hyperlink><w:r><w:t>x</w:t></w:r></w:p>" +
            SectPr());
  DocxOpen o;
  ASSERT_EQ(o.Open(b.WriteFile("links.docx")), 1);
  DocEngine* e = o.engine();
  std::vector<DocCell> cells = FlowCells(e);
  std::u16string kinds;  // per cell: 's' start, 't' link text, 'e' end, '.' other
  for (const DocCell& c : cells) {
    uint8_t kind = DocCellKind(&c), sub = DocCellSubKind(&c);
    // A cell of kind 4 with some other sub kind becomes "?", so an unexpected link cell shows at
    // its place in the compared string.
    kinds += kind != 4 ? u'.' : sub == 193 ? u's' : sub == 196 ? u't' : sub == 194 ? u'e' : u'?';
  }
  // "see " [start] "site" "!" [end] "." \n ; [start] "in" \n ; [start] "x" \n: a link
  // covers exactly its own runs.
  EXPECT_EQ(kinds, u"....sttttte.." u"s..." u"s..");
  ASSERT_GE(e->noteItems.Size(), 2);
  // The web link stands first in the body yet its item is the last in the list, so the two links
  // after it added none.
  auto* item = static_cast<DocNoteItem*>(e->noteItems.At(e->noteItems.Size() - 1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->noteKind, kNoteKindItem);
  EXPECT_EQ(item->linkKind, kLinkHttp);
  EXPECT_TRUE(StrEqualsCString(&item->label, kNoteLabelHyperlink));
  EXPECT_EQ(int32_t(cells[4].code), e->noteItems.Size() - 1);  // the start names the item
  // Start and end cells carry the same item index, which pairs them. Cell 10 is the end: four
  // cells of "see ", the start at 4, then "site!" from 5 to 9.
  EXPECT_EQ(int32_t(cells[10].code), e->noteItems.Size() - 1);
  EXPECT_EQ(char16_t(cells[11].code), u'.');
  // The display text is gathered over all runs of the link, "site" and "!", and not taken from the
  // first one alone.
  EXPECT_TRUE(StrEqualsCString(&item->displayText, "site!"));
}
