// Numbered and bulleted paragraphs, hyperlinks, bookmarks, page-number
// fields and notes of built packages.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "docx/handlers/docx_fields.h"
#include "docx/handlers/docx_list_labels.h"
#include "docx/props/docx_numbering.h"
#include "docx_fixture.h"
#include "richtext/list/doc_list.h"
#include "richtext/notes/note_items.h"
#include "richtext/notes/note_settings.h"
#include "richtext/ops/labels.h"
#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/layout_fixture.h"
#include "support/shell_output.h"

namespace {

// A definition of one or more w:lvl elements and an instance w:num 1 of it.
std::string Numbering(const std::string& levels, const std::string& numExtra = "") {
  // numExtra goes inside the w:num after its w:abstractNumId, the place for a w:lvlOverride. The
  // ids are fixed, so a test that needs more definitions has to add them under other ids.
  return "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"multilevel\"/>" + levels +
         "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>" + numExtra + "</w:num>";
}

// Builds one w:lvl. The text goes into an attribute unescaped, so it must hold no quote, ampersand
// or angle bracket. extra comes after the level's text and takes elements such as w:suff, w:pPr or
// w:rPr.
std::string Level(int ilvl, const std::string& fmt, const std::string& text, int start = 1,
                  const std::string& extra = "") {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\"><w:start w:val=\"" + std::to_string(start) +
         "\"/><w:numFmt w:val=\"" + fmt + "\"/><w:lvlText w:val=\"" + text + "\"/>" + extra + "</w:lvl>";
}

// Builds a list paragraph; the default numId matches the instance that Numbering writes. Empty
// text leaves out the run altogether, so the paragraph then has nothing but its properties.
std::string Item(int ilvl, const std::string& text, int numId = 1) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
         std::to_string(numId) + "\"/></w:numPr></w:pPr>" + (text.empty() ? "" : "<w:r><w:t>" + text + "</w:t></w:r>") +
         "</w:p>";
}

// Both kinds are needed: a label's characters are text cells like those of the paragraph, and the
// sub-kind alone tells them apart.
bool IsLabelCell(const DocCell* c) { return DocCellKind(c) == kCellText && DocCellSubKind(c) == kTextListLabel; }

// The label of each main-flow paragraph that has one, in order.
std::vector<std::u16string> Labels(DocEngine* e) {
  std::vector<std::u16string> labels;
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow()) {
    std::u16string label;
    // Label cells stand at the front of a node, so the scan stops at the first cell of another
    // sort. A node without any adds no entry, which means the result can't be matched to
    // paragraphs by index.
    for (int32_t i = 0; i < n->CellCount() && IsLabelCell(n->CellAt(i)); i++) label += char16_t(n->CellAt(i)->code);
    if (!label.empty()) labels.push_back(label);
  }
  return labels;
}

// The text of every frame of one kind among the pages' margin frames.
std::u16string MarginFrameText(DocEngine* e, uint8_t kind, std::vector<DocNode*>* nodes = nullptr) {
  std::u16string s;
  // Pages are counted from 1, so the last one is included in the loop.
  for (int32_t p = 1; p <= e->pages->PageCount(); p++) {
    DocPage* page = e->pages->PageAt(p);
    // A null page gives a null first frame, and the loop is skipped.
    for (DocFrame* f = page ? page->marginFrames->First() : nullptr; f; f = page->marginFrames->Next(f)) {
      if (f->kind != kind || !f->NodeList()) continue;
      for (DocNode* n = f->NodeList()->First(); n; n = f->NodeList()->Next(n)) {
        // The nodes are gathered in the same order as their text, so a test can look at the cells
        // behind a piece of the string.
        if (nodes) nodes->push_back(n);
        // NodeText adds to the string, so s grows over nodes, frames and pages.
        NodeText(e, n, &s);
      }
    }
  }
  return s;
}

// Writes a built package to disk and opens it in one step. The result is kept in ok and not
// checked here, because a fatal gtest assertion can't be used in a constructor; each test asserts
// ok before it touches the engine.
struct Opened {
  explicit Opened(const DocxBuilder& b, const std::string& name) { ok = o.Open(b.WriteFile(name)); }
  DocEngine* engine() { return o.engine(); }
  DocxOpen o;
  int ok = 0;
};

TEST(DocxLists, NumberedLevelsCountAndNameTheirParents) {
  DocxBuilder b;
  b.Numbering(Numbering(Level(0, "decimal", "%1.") + Level(1, "decimal", "%1.%2")));
  b.Body(Item(0, "one") + Item(1, "one.one") + Item(0, "two") + Item(0, "three") + SectPr());
  Opened o(b, "numbered.docx");
  ASSERT_EQ(o.ok, 1);
  // The second level shows its parent's count and its own, 1 and 1. Going back to the first level
  // carries on from 1 to 2.
  EXPECT_EQ(Labels(o.engine()), (std::vector<std::u16string>{u"1.\t", u"1.1\t", u"2.\t", u"3.\t"}));
  // The label precedes the paragraph's text; the node knows its level.
  DocNode* first = o.engine()->FirstNode();
  ASSERT_NE(first, nullptr);
  // The label "1." and its tab take cells 0 to 2, so cell 3 is the first letter of "one".
  EXPECT_EQ(char16_t(first->CellAt(3)->code), u'o');
  EXPECT_FALSE(IsLabelCell(first->CellAt(3)));
  DocNode* second = first->NextInFlow();
  ASSERT_NE(second, nullptr);
  // Bits 20 to 23 of the flags hold the list level, counted from 0; the second paragraph is on
  // level 1.
  EXPECT_EQ((second->flags >> 20) & 0xF, 1u);
  EXPECT_GT(first->listNumber, 0);
  // listNumber counts from 1 while the list array counts from 0, hence the check above for a value
  // over 0 and the minus 1 here.
  const DocList* list = o.engine()->lists.At(first->listNumber - 1);
  ASSERT_NE(list, nullptr);
  // The list has nine levels although the definition gives two. The bullet list further down, with
  // one level defined, has one.
  EXPECT_EQ(list->levelCount, 9);
  EXPECT_EQ(list->LevelAt(0)->kind, 0);
}

TEST(DocxLists, LabelTextCases) {
  // One package per case: numbering is what goes into the numbering part, body the paragraphs
  // before the section properties, and labels the result of Labels, which passes over paragraphs
  // without a label.
  struct Case {
    const char* what;
    std::string numbering;
    std::string body;
    std::vector<std::u16string> labels;
  };
  // In "Step 2-%1 %0 100%" the %1 alone is replaced, so the first item reads "Step 2-1 %0 100%".
  // In the restart case the second item of level 1 sets level 2 back, so "f" is 1.2.1 and not
  // 1.2.3. The start override of 5 has no effect on the labels: they begin at 1. In the last case
  // instance 7 and levels 12 and -1 don't exist; those paragraphs get no label and don't count, so
  // "d" is still number 1.
  const std::vector<Case> cases = {
      {"a level's letters and its parent's digits",
       Numbering(Level(0, "decimal", "%1.") + Level(1, "lowerLetter", "%1.%2")),
       Item(0, "a") + Item(1, "b") + Item(1, "c"),
       {u"1.\t", u"1.a\t", u"1.b\t"}},
      {"only a percent sign and 1-9 name a level",
       Numbering(Level(0, "decimal", "Step 2-%1 %0 100%")),
       Item(0, "a") + Item(0, "b"),
       {u"Step 2-1 %0 100%\t", u"Step 2-2 %0 100%\t"}},
      {"roman numbers from a start of 4",
       Numbering(Level(0, "upperRoman", "%1)", 4)),
       Item(0, "a") + Item(0, "b"),
       {u"IV)\t", u"V)\t"}},
      {"levels are chosen by their w:ilvl, not their order",
       Numbering(Level(1, "decimal", "(%2)") + Level(0, "decimal", "[%1]")),
       Item(0, "a") + Item(1, "b"),
       {u"[1]\t", u"(1)\t"}},
      {"a level item restarts the levels below it",
       Numbering(Level(0, "decimal", "%1") + Level(1, "decimal", "%1.%2") + Level(2, "decimal", "%1.%2.%3")),
       Item(0, "a") + Item(1, "b") + Item(2, "c") + Item(2, "d") + Item(1, "e") + Item(2, "f"),
       {u"1\t", u"1.1\t", u"1.1.1\t", u"1.1.2\t", u"1.2\t", u"1.2.1\t"}},
      {"a start override numbers like an instance without it",
       Numbering(Level(0, "decimal", "%1."),
                 "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"5\"/></w:lvlOverride>"),
       Item(0, "a") + Item(0, "b"),
       {u"1.\t", u"2.\t"}},
      {"an empty numbered paragraph is labelled too",
       Numbering(Level(0, "decimal", "%1.")),
       Item(0, "") + Item(0, "b"),
       {u"1.\t", u"2.\t"}},
      {"a level of the format none shows no number",
       Numbering(Level(0, "none", "%1")),
       Item(0, "a"),
       {u"\t"}},
      {"a tab ends a label unless the level asks for a space or nothing",
       Numbering(Level(0, "decimal", "%1.", 1, "<w:suff w:val=\"space\"/>") +
                 Level(1, "decimal", "%2)", 1, "<w:suff w:val=\"nothing\"/>") +
                 Level(2, "decimal", "(%3)", 1, "<w:suff w:val=\"tab\"/>")),
       Item(0, "a") + Item(1, "b") + Item(2, "c"),
       {u"1. ", u"1)", u"(1)\t"}},
      {"a missing instance or level is not numbered",
       Numbering(Level(0, "decimal", "%1.")),
       Item(0, "a", 7) + Item(12, "b") + Item(-1, "c") + Item(0, "d"),
       {u"1.\t"}},
  };
  for (const Case& k : cases) {
    DocxBuilder b;
    b.Numbering(k.numbering);
    b.Body(k.body + SectPr());
    Opened o(b, "labels.docx");
    // A package that fails to open ends the whole test, since the engine is read next. A wrong
    // label fails its case and lets the later ones run.
    ASSERT_EQ(o.ok, 1) << k.what;
    EXPECT_EQ(Labels(o.engine()), k.labels) << k.what;
  }
}

TEST(DocxLists, ASymbolBulletGivesItsByteAndOneListForItsParagraphs) {
  DocxBuilder b;
  // The level's text is a single character written as three UTF-8 bytes. The label drawn from it
  // is one cell and a tab.
  b.Numbering(Numbering(Level(0, "bullet", "\xEF\x82\xB7", 1,
                              "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
                              "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr>")));
  b.Body(Item(0, "first") + Item(0, "second") + SectPr());
  Opened o(b, "bullets.docx");
  ASSERT_EQ(o.ok, 1);
  EXPECT_EQ(Labels(o.engine()), (std::vector<std::u16string>{u"\u00B7\t", u"\u00B7\t"}));
  DocNode* first = o.engine()->FirstNode();
  DocNode* second = first ? first->NextInFlow() : nullptr;
  // second can be set only if first was, so this one check covers both pointers.
  ASSERT_NE(second, nullptr);
  // Paragraphs of the same instance share one list and don't get a list each.
  EXPECT_EQ(first->listNumber, second->listNumber);
  const DocList* list = o.engine()->lists.At(first->listNumber - 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->levelCount, 1);
  EXPECT_EQ(list->listKind, kReaderListKind);
  // The character in the file is U+F0B7, in the private-use range; the list keeps its low byte,
  // 0xB7, which is also the label's code.
  EXPECT_EQ(list->LevelAt(0)->bulletChar, 0xB7);
  // A bullet level has kind 127, where the decimal level of the first test has 0.
  EXPECT_EQ(list->LevelAt(0)->kind, 127);
  EXPECT_EQ(list->LevelAt(0)->leftIndent, 720);
  // The level stores the hanging indent as a positive 360. The paragraph format below has the same
  // distance as -360, a first line that starts to the left of the rest.
  EXPECT_EQ(list->LevelAt(0)->firstIndent, 360);
  // The level's indents reach the paragraph.
  const ParaFormat* pf = FormatTableAt(&o.engine()->paraFormats, first->paraFormat);
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(pf->firstIndent, -360);
}

// A list item whose paragraph mark is a tracked deletion; kept is the text
// outside the deletion, deleted the text inside it.
std::string ItemMarkDeleted(const std::string& kept, const std::string& deleted, const char* how = "w:del") {
  // A tracked change of the paragraph mark itself sits in the run properties inside w:pPr. how
  // names the element, so the same helper also builds a mark that was moved away.
  const std::string mark = std::string("<w:rPr><") + how + " w:id=\"9\" w:author=\"A\"/></w:rPr>";
  // Empty strings leave their runs out, so with both empty the paragraph holds nothing but its
  // changed mark. Deleted text has to be in w:delText inside w:del; kept text is an ordinary run.
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" + mark + "</w:pPr>" +
         (kept.empty() ? "" : "<w:r><w:t>" + kept + "</w:t></w:r>") +
         (deleted.empty() ? "" : "<w:del w:id=\"8\" w:author=\"A\"><w:r><w:delText>" + deleted +
                                     "</w:delText></w:r></w:del>") +
         "</w:p>";
}

TEST(DocxLists, TrackedDeletionsOfParagraphMarks) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::u16string> labels;
    std::u16string text;  // the flow without its labels, paragraph ends as '\n'
  };
  // A paragraph with a deleted mark has no label of its own and takes no number; what is left of
  // it goes into the next paragraph. So "kept " and "two" become one line under 2., while "gone"
  // appears nowhere. With no next paragraph to join, as at the body's end or before a table, the
  // text closes as a line without a label. That is why "last" and "before" add nothing to the
  // labels and "after" is number 1.
  const std::vector<Case> cases = {
      {"a wholly deleted item leaves no label, no line and no count",
       Item(0, "one") + ItemMarkDeleted("", "gone") + Item(0, "two"),
       {u"1.\t", u"2.\t"},
       u"one\ntwo\n"},
      {"deleted items in a row, moved away too",
       Item(0, "one") + ItemMarkDeleted("", "gone") + ItemMarkDeleted("", "", "w:moveFrom") + Item(0, "two"),
       {u"1.\t", u"2.\t"},
       u"one\ntwo\n"},
      {"what is left of an item joins the next one, under its label",
       Item(0, "one") + ItemMarkDeleted("kept ", "gone") + Item(0, "two"),
       {u"1.\t", u"2.\t"},
       u"one\nkept two\n"},
      {"the last paragraph's deleted mark closes it at the body's end",
       Item(0, "one") + ItemMarkDeleted("last", ""),
       {u"1.\t"},
       u"one\nlast\n"},
      {"a table ends the joined paragraph",
       ItemMarkDeleted("before", "") +
           "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p>"
           "</w:tc></w:tr></w:tbl>" + Item(0, "after"),
       {u"1.\t"},
       u"before\ncell\n\nafter\n"},  // the table's anchor paragraph ends too
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DocxBuilder b;
    b.Numbering(Numbering(Level(0, "decimal", "%1.")));
    b.Body(k.body + SectPr());
    Opened o(b, "deleted_marks.docx");
    ASSERT_EQ(o.ok, 1);
    EXPECT_EQ(Labels(o.engine()), k.labels);
    std::u16string text;
    for (DocNode* n = o.engine()->FirstNode(); n; n = n->NextInFlow()) {
      std::u16string s;
      NodeText(o.engine(), n, &s);
      // Each label cell gives one unit at the front of the node's text, so one unit is taken off
      // per label cell. The labels are compared on their own above.
      for (int32_t i = 0; i < n->CellCount() && IsLabelCell(n->CellAt(i)); i++) s.erase(0, 1);
      text += s;
    }
    EXPECT_EQ(text, k.text);
  }
}

TEST(DocxLists, DamagedNumberingNeverLoopsOrOverruns) {
  std::string tenLevels;
  // Each level refers to all nine levels and starts at the largest signed 32-bit value, so the
  // label is as long as it can get and one more item would push the count past the limit.
  for (int i = 0; i < 10; i++) tenLevels += Level(i, "decimal", "%1.%2.%3.%4.%5.%6.%7.%8.%9", 2147483647);
  // Two definitions that link each other's numbering styles, and a level
  // text of every reference at the largest start.
  std::string styles =
      "<w:style w:type=\"numbering\" w:styleId=\"LinkA\"><w:pPr><w:numPr><w:numId w:val=\"3\"/></w:numPr></w:pPr>"
      "</w:style><w:style w:type=\"numbering\" w:styleId=\"LinkB\"><w:pPr><w:numPr><w:numId w:val=\"2\"/>"
      "</w:numPr></w:pPr></w:style>";
  // Instance 2 uses definition 5, whose link LinkA names instance 3; that one uses definition 6,
  // whose link LinkB names instance 2 again. Following the links without a stop would go round for
  // ever. The last two elements have no ids at all.
  std::string numbering =
      Numbering(tenLevels) +
      "<w:abstractNum w:abstractNumId=\"5\"><w:numStyleLink w:val=\"LinkA\"/></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"6\"><w:numStyleLink w:val=\"LinkB\"/></w:abstractNum>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"5\"/></w:num><w:num w:numId=\"3\"><w:abstractNumId "
      "w:val=\"6\"/></w:num><w:abstractNum/><w:num/>";
  DocxBuilder b;
  b.Styles(styles).Numbering(numbering);
  std::string body;
  for (int i = 0; i < 9; i++) body += Item(i, "x");
  // The second item on level 8 asks for a count after the largest one. The paragraphs of instances
  // 2 and 3 run into the circle of links.
  body += Item(8, "y") + Item(0, "a", 2) + Item(0, "b", 3);
  b.Body(body + SectPr());
  // DocxSteps is used in place of Opened because the checks below look at the loader's parsed
  // numbering as well as at the engine.
  DocxSteps s(b.WriteFile("damaged_numbering.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, 0x7FFFFFFF), 1);
  DocxAbstractNum* a = DocxFindAbstractNumForNum(s.parts(), 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->levelCount, 9);  // the tenth w:lvl is dropped
  // The circle ends in a definition without levels, not in a null pointer, which this line would
  // dereference.
  EXPECT_EQ(DocxFindAbstractNumForNum(s.parts(), 2)->levelCount, 0);
  std::vector<std::u16string> labels = Labels(s.b.engine);
  // Nine items on levels 0 to 8 and the repeated one on level 8 have labels. The two paragraphs
  // with circular links have none.
  ASSERT_EQ(labels.size(), 10u);
  // Every reference is written in full: nine numbers of ten digits.
  EXPECT_EQ(labels[8], u"2147483647.2147483647.2147483647.2147483647.2147483647.2147483647.2147483647."
                       u"2147483647.2147483647\t");
  // The label has 9 x 10 digits, 8 full stops and a tab, 99 units. The item after the largest
  // count must have the same length; a count that wrapped to -2147483648 would add a sign and make
  // it 100.
  EXPECT_EQ(labels[9].size(), labels[8].size());
}

TEST(DocxLinks, TargetsTheirKindsAndItems) {
  // kind is the class the target falls into and stored is the text kept in the engine, which
  // differs from the target when the document folder is taken off the front.
  struct Case {
    const char* target;
    int32_t kind;
    const char* stored;
  } cases[] = {
      {"http://example.org/a", kLinkHttp, "http://example.org/a"},
      {"HTTPS://example.org/", kLinkHttp, "HTTPS://example.org/"},
      {"mailto:someone@example.org", kLinkMailto, "mailto:someone@example.org"},
      {"javascript:go('http://example.org')", kLinkOther, "javascript:go('http://example.org')"},
      // The relationship gives a target under the document part's folder,
      // "word/x": stored without that folder.
      {"x", kLinkOther, "x"},
      {"http://example.org/word/x", kLinkHttp, "http://example.org/word/x"},
  };
  // The kind follows from the start of the target, in either letter case, so the script with a web
  // address inside it is kLinkOther. The text is stored with its case unchanged. "word/" is taken
  // off at the front only, so the same letters inside the web address stay.
  for (const Case& k : cases) {
    DocxBuilder b;
    // The first link finds its target through the relationship id. The second has an anchor within
    // the document and no relationship.
    b.Link("rIdL", k.target)
        .Body("<w:p><w:hyperlink r:id=\"rIdL\"><w:r><w:t>go</w:t></w:r></w:hyperlink></w:p>"
              "<w:p><w:hyperlink w:anchor=\"top\"><w:r><w:t>up</w:t></w:r></w:hyperlink></w:p>" +
              SectPr());
    Opened o(b, "link.docx");
    ASSERT_EQ(o.ok, 1) << k.target;
    DocEngine* e = o.engine();
    // One item for the link with a relationship; the anchor-only link gets
    // its start cell alone.
    ASSERT_EQ(e->noteItems.Size(), 2) << k.target;
    // Entry 0 is not the link's; the item made for the relationship is entry 1.
    auto* item = static_cast<DocNoteItem*>(e->noteItems.At(1));
    EXPECT_EQ(item->linkKind, k.kind) << k.target;
    EXPECT_TRUE(StrEqualsCString(&item->targetText, k.stored)) << k.target;
    EXPECT_TRUE(StrEqualsCString(&item->frameText, kHyperlinkFrameBlank)) << k.target;
    std::vector<DocCell> cells = FlowCells(e);
    int starts = 0, ends = 0;
    for (const DocCell& c : cells) {
      if (DocCellKind(&c) != kCellSpecial) continue;
      // Sub-kind 193 marks the start of a link and 194 its end. The comparisons give 0 or 1 and
      // are added up.
      starts += DocCellSubKind(&c) == 193;
      ends += DocCellSubKind(&c) == 194;
    }
    // Both links put a start cell into the flow, but the one with a relationship alone gets an end
    // cell, hence two and one.
    EXPECT_EQ(starts, 2) << k.target;
    EXPECT_EQ(ends, 1) << k.target;
  }
  EXPECT_EQ(DocxLinkKind(nullptr), kLinkOther);
  // One slash is not enough for a web address.
  EXPECT_EQ(DocxLinkKind("http:/"), kLinkOther);
}

TEST(DocxFields, APageFieldBecomesThePageNumberCellAndKeepsTheWords) {
  // The same page field in its two forms: spread over runs with begin, separate and end marks, and
  // as one w:fldSimple. Both must give the same footer. The 7 is the result saved in the file and
  // must not show up.
  const std::string fields[] = {
      "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
      "<w:r><w:instrText xml:space=\"preserve\"> PAGE   \\* MERGEFORMAT </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> of many</w:t></w:r>",
      "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>7</w:t></w:r>"
      "</w:fldSimple><w:r><w:t xml:space=\"preserve\"> of many</w:t></w:r>",
  };
  for (const std::string& field : fields) {
    std::string footer = std::string("<?xml version=\"1.0\"?><w:ftr ") + DocxBuilder::kNs +
                         "><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" + field + "</w:p></w:ftr>";
    DocxBuilder b;
    b.Part("footer", "footer1.xml", footer, "rIdF");
    // The field code here names a page reference, not the page number. Its code must give no text,
    // and its result 3 must stay as it is.
    b.Body(Para("Body") + "<w:p><w:r><w:instrText> PAGEREF _Toc1 </w:instrText></w:r><w:r><w:t>3</w:t></w:r></w:p>" +
           "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdF\"/></w:sectPr>");
    Opened o(b, "page_field.docx");
    ASSERT_EQ(o.ok, 1);
    std::vector<DocNode*> nodes;
    std::u16string text = MarginFrameText(o.engine(), kFrameFooter, &nodes);
    // "Page " [page number] " of many" and the paragraph end.
    EXPECT_EQ(text, std::u16string(u"Page ") + char16_t(kDocxPageNumberCode) + u" of many\n");
    ASSERT_FALSE(nodes.empty());
    // "Page " fills cells 0 to 4, so the page number is cell 5.
    const DocCell* number = nodes[0]->CellAt(5);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(DocCellKind(number), kCellText);
    EXPECT_EQ(DocCellSubKind(number), kTextPageField);
    // Another field's result is ordinary text.
    EXPECT_EQ(FlowText(o.engine()), u"Body\n3\n");
  }
  // A Roman switch gives the page drawer's Roman styles.
  DocxBuilder roman;
  // The two switches differ in nothing but letter case, and the case picks lower-case or
  // upper-case Roman numbers.
  roman.Body("<w:p><w:fldSimple w:instr=\" PAGE \\* roman \"><w:r><w:t>i</w:t></w:r></w:fldSimple>"
             "<w:fldSimple w:instr=\"PAGE \\* ROMAN\"><w:r><w:t>I</w:t></w:r></w:fldSimple></w:p>" +
             SectPr());
  Opened r(roman, "roman_page.docx");
  ASSERT_EQ(r.ok, 1);
  std::vector<DocCell> cells = FlowCells(r.engine());
  // The two cells read next have to exist before they are indexed.
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[0].code, kRomanLowerStyle);
  EXPECT_EQ(cells[1].code, kRomanUpperStyle);
  EXPECT_EQ(DocCellSubKind(&cells[1]), kTextPageField);
  // The field's name has to be PAGE as a whole word after any spaces; a backslash ends it as well
  // as a space does. NUMPAGES contains the word and PAGEREF begins with it, and neither counts. A
  // null code gives 0.
  EXPECT_EQ(DocxIsPageFieldCode("PAGE"), 1);
  EXPECT_EQ(DocxIsPageFieldCode("  PAGE\\* Arabic"), 1);
  EXPECT_EQ(DocxIsPageFieldCode(" NUMPAGES "), 0);
  EXPECT_EQ(DocxIsPageFieldCode(" PAGEREF x "), 0);
  EXPECT_EQ(DocxIsPageFieldCode(nullptr), 0);
}

TEST(DocxBookmarks, StartsAreNumberedAndAnEndClosesTheLastStarted) {
  DocxBuilder b;
  // The ends come in the order 0, 1, so the bookmarks overlap and are not nested. This shows
  // whether an end is matched by its w:id.
  b.Body("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"first\"/><w:r><w:t>a</w:t></w:r>"
         "<w:bookmarkStart w:id=\"1\" w:name=\"second\"/><w:r><w:t>b</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"
         "<w:bookmarkEnd w:id=\"1\"/></w:p>" +
         SectPr());
  Opened o(b, "bookmarks.docx");
  ASSERT_EQ(o.ok, 1);
  DocEngine* e = o.engine();
  ASSERT_EQ(e->notes.bookmarks->Size(), 2);
  // Bookmarks are stored from index 0 in the order of their starts, so the second one has index 1
  // and the same id.
  auto* second = static_cast<DocBookmark*>(e->notes.bookmarks->Get(1));
  EXPECT_TRUE(StrEqualsCString(&second->name, "second"));
  EXPECT_EQ(second->id, 1);
  std::u16string marks;  // 's' start, 'e' end with their codes
  for (const DocCell& c : FlowCells(e))
    if (DocCellKind(&c) == kCellMark)
      marks += (DocCellSubKind(&c) == 1 ? u"s" : u"e") + std::u16string(1, char16_t(u'0' + c.code));
  // Both ends carry code 1, the last bookmark started. The w:id of 0 on the first end has no
  // influence, otherwise the string would read s0s1e0e1.
  EXPECT_EQ(marks, u"s0s1e1e1");
}

// Footnotes with the ids a file gives (the separators -1 and 0, or real
// notes 0 and 1 and no separators).
std::string Footnotes(const std::string& notes) {
  return std::string("<?xml version=\"1.0\"?><w:footnotes ") + DocxBuilder::kNs + ">" + notes + "</w:footnotes>";
}

// Builds one note. type is null for a real note and names the separator kind otherwise. The text
// is written after a preserved space, which is why the tests look for " Alpha" and not "Alpha".
std::string Note(const char* tag, int id, const std::string& text, const char* type = nullptr) {
  std::string t = type ? std::string(" w:type=\"") + type + "\"" : "";
  // The mark inside the note is a different element for footnotes and endnotes, so it follows the
  // tag.
  std::string mark = std::string(tag) == "footnote" ? "<w:footnoteRef/>" : "<w:endnoteRef/>";
  return "<w:" + std::string(tag) + t + " w:id=\"" + std::to_string(id) + "\"><w:p><w:r>" + mark +
         "</w:r><w:r><w:t xml:space=\"preserve\"> " + text + "</w:t></w:r></w:p></w:" + tag + ">";
}

// Builds the run that points at a note; id has to be the w:id in the notes part, not the number
// the reader will see.
std::string Reference(int id, const char* kind = "footnoteReference") {
  return "<w:r><w:" + std::string(kind) + " w:id=\"" + std::to_string(id) + "\"/></w:r>";
}

TEST(DocxNotes, AReferenceGivesItsMarkAndTheNoteInTheNotesArea) {
  // firstId is referred to in the body text and secondId in a table cell. In both cases they lead
  // to Alpha and then Beta.
  struct Case {
    const char* what;
    std::string notes;
    int firstId, secondId;
  } cases[] = {
      {"separators -1 and 0", Note("footnote", -1, "", "separator") +
                                  Note("footnote", 0, "", "continuationSeparator") + Note("footnote", 1, "Alpha") +
                                  Note("footnote", 2, "Beta"),
       1, 2},
      {"real notes 0 and 1 in the part's own order", Note("footnote", 1, "Beta") + Note("footnote", 0, "Alpha"), 0,
       1},
  };
  for (const Case& k : cases) {
    DocxBuilder b;
    b.Part("footnotes", "footnotes.xml", Footnotes(k.notes));
    b.Body("<w:p><w:r><w:t>Text</w:t></w:r>" + Reference(k.firstId) + "</w:p>" +
           "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r>" + Reference(k.secondId) +
           "</w:p></w:tc></w:tr></w:tbl>" + SectPr());
    Opened o(b, "footnotes.docx");
    ASSERT_EQ(o.ok, 1) << k.what;
    DocEngine* e = o.engine();
    // The reference in the text and the one in the table cell.
    std::vector<DocCell> cells = FlowCells(e);
    ASSERT_GE(cells.size(), 5u) << k.what;
    // "Text" fills cells 0 to 3, so the reference is cell 4. Its code is the note's number, 1 in
    // both cases, although the w:id is 1 in one and 0 in the other.
    EXPECT_EQ(DocCellKind(&cells[4]), kCellNote) << k.what;
    EXPECT_EQ(DocCellSubKind(&cells[4]), 1) << k.what;
    EXPECT_EQ(cells[4].code, 1) << k.what;
    // The reference in the table cell comes right after the cell's text and has number 2, so the
    // count runs on from the body into the table.
    EXPECT_NE(FlowText(e).find(u"Cell" + std::u16string(1, char16_t(2))), std::u16string::npos) << k.what;
    // The word holds the number of notes taken in: 2 here, and 0 in the test where nothing refers
    // to a note.
    EXPECT_EQ(e->notes.footnotes.settingsWord, 2) << k.what;
    // The notes in the order of their references, each with its mark.
    std::vector<DocNode*> nodes;
    std::u16string text = MarginFrameText(e, kFrameNoteArea, &nodes);
    // The second case has Beta before Alpha in its part, and the notes still come out as Alpha,
    // Beta.
    EXPECT_EQ(text, std::u16string(1, char16_t(1)) + u" Alpha\n" + char16_t(2) + u" Beta\n") << k.what;
    ASSERT_EQ(nodes.size(), 2u) << k.what;
    EXPECT_EQ(nodes[0]->noteNumber, 1) << k.what;
    EXPECT_EQ(nodes[1]->noteNumber, 2) << k.what;
    // The mark that opens a note has sub-kind 2, the reference in the text sub-kind 1.
    EXPECT_EQ(DocCellSubKind(nodes[0]->CellAt(0)), 2) << k.what;
  }
}

TEST(DocxNotes, ASecondReferenceToANoteShowsItsNumberAndTheTextStandsOnce) {
  // Footnotes 1 and 2 referred to as 1, 2, 1; endnote 5 twice. The
  // numbers follow the notes, not the references.
  DocxBuilder b;
  b.Part("footnotes", "footnotes.xml",
         Footnotes(Note("footnote", -1, "", "separator") + Note("footnote", 0, "", "continuationSeparator") +
                   Note("footnote", 1, "Alpha") + Note("footnote", 2, "Beta")));
  b.Part("endnotes", "endnotes.xml",
         std::string("<?xml version=\"1.0\"?><w:endnotes ") + DocxBuilder::kNs + ">" + Note("endnote", 5, "Gamma") +
             "</w:endnotes>");
  // The endnote references follow the footnotes in the same paragraph, which shows that the two
  // kinds are counted apart.
  b.Body("<w:p><w:r><w:t>A</w:t></w:r>" + Reference(1) + "<w:r><w:t>B</w:t></w:r>" + Reference(2) +
         "<w:r><w:t>C</w:t></w:r>" + Reference(1) + Reference(5, "endnoteReference") +
         Reference(5, "endnoteReference") + "</w:p>" + SectPr());
  Opened o(b, "repeated_notes.docx");
  ASSERT_EQ(o.ok, 1);
  DocEngine* e = o.engine();
  std::vector<int32_t> footnotes, endnotes;
  for (const DocCell& c : FlowCells(e))
    if (DocCellKind(&c) == kCellNote && DocCellSubKind(&c) == 1)
      footnotes.push_back(c.code);
    else if (DocCellKind(&c) == kCellNote && DocCellSubKind(&c) == 4)
      endnotes.push_back(c.code);
  // The third reference goes back to footnote 1 and shows 1 again, not 3.
  EXPECT_EQ(footnotes, (std::vector<int32_t>{1, 2, 1}));
  // The endnote's w:id is 5, but it is the first endnote referred to and so has number 1.
  EXPECT_EQ(endnotes, (std::vector<int32_t>{1, 1}));
  // The words count notes and not references: two footnotes for three references, one endnote for
  // two.
  EXPECT_EQ(e->notes.footnotes.settingsWord, 2);
  EXPECT_EQ(e->notes.endnotes.settingsWord, 1);
  EXPECT_EQ(MarginFrameText(e, kFrameNoteArea), std::u16string(1, char16_t(1)) + u" Alpha\n" + char16_t(2) + u" Beta\n");
  const std::u16string flow = FlowText(e);
  EXPECT_NE(flow.find(u" Gamma"), std::u16string::npos);
  // The first and the last place are the same, so the text occurs once. Without the check before
  // it, a missing text would pass too, since both searches would then give npos.
  EXPECT_EQ(flow.find(u" Gamma"), flow.rfind(u" Gamma"));
}

TEST(DocxNotes, WithoutReferencesTheNotesPartsAreNotRead) {
  DocxBuilder b;
  // The part is in the package and holds a real note, so an empty notes area shows that references
  // decide, not the part's presence.
  b.Part("footnotes", "footnotes.xml", Footnotes(Note("footnote", 1, "Unread")));
  b.Body(Para("Plain") + SectPr());
  Opened o(b, "unreferenced.docx");
  ASSERT_EQ(o.ok, 1);
  EXPECT_EQ(MarginFrameText(o.engine(), kFrameNoteArea), u"");
  EXPECT_EQ(o.engine()->notes.footnotes.settingsWord, 0);
  EXPECT_EQ(FlowText(o.engine()), u"Plain\n");
}

TEST(DocxNotes, EndnotesFollowTheText) {
  DocxBuilder b;
  b.Part("endnotes", "endnotes.xml",
         std::string("<?xml version=\"1.0\"?><w:endnotes ") + DocxBuilder::kNs + ">" +
             Note("endnote", 0, "", "separator") + Note("endnote", 1, "Later") + "</w:endnotes>");
  b.Body("<w:p><w:r><w:t>End</w:t></w:r>" + Reference(1, "endnoteReference") + "</w:p>" + SectPr());
  Opened o(b, "endnotes.docx");
  ASSERT_EQ(o.ok, 1);
  DocEngine* e = o.engine();
  // The endnote goes into the main flow as a paragraph after the text, not into a margin frame.
  // Code 1 appears twice: as the reference after "End" and as the mark that opens the note.
  EXPECT_EQ(FlowText(e), u"End" + std::u16string(1, char16_t(1)) + u"\n" + char16_t(1) + u" Later\n");
  DocNode* last = e->FirstNode() ? e->FirstNode()->LastInFlow() : nullptr;
  ASSERT_NE(last, nullptr);
  // The flow's last node is the endnote's own paragraph, tied to its number.
  EXPECT_EQ(last->noteNumber, 1);
  EXPECT_EQ(e->notes.endnotes.numberKind, 2);  // lower-case Roman without endnote properties
}

// w:numRestart "eachPage" in the section's footnote properties, or in the
// settings' where the section says nothing, restarts footnote numbers on
// every page: three notes on page 1 and one on page 2 read 1, 2, 3, 1.
TEST(DocxNotes, FootnoteNumbersRestartOnEveryPageWhereTheFileSaysSo) {
  // Null leaves the properties out, so the file says nothing there. That is not the same as
  // "continuous", which is a setting and overrides the one in the settings part.
  auto notePr = [](const char* restart) {
    return restart ? std::string("<w:footnotePr><w:numRestart w:val=\"") + restart + "\"/></w:footnotePr>" : "";
  };
  // restart is the flag expected in the engine. It is 1 for "eachPage" alone; a restart per
  // section leaves it 0.
  struct Case {
    const char* what;
    const char* inSettings;
    const char* inSection;
    int restart;
  } cases[] = {
      {"neither", nullptr, nullptr, 0},
      {"the settings", "eachPage", nullptr, 1},
      {"the section", nullptr, "eachPage", 1},
      {"the section before the settings", "eachPage", "continuous", 0},
      {"per section is no restart per page", "eachSect", nullptr, 0},
  };
  for (const Case& k : cases) {
    std::string notes = Note("footnote", -1, "", "separator");
    for (int id = 1; id <= 4; id++) notes += Note("footnote", id, "Note" + std::to_string(id));
    DocxBuilder b;
    b.Part("footnotes", "footnotes.xml", Footnotes(notes));
    b.Settings(notePr(k.inSettings));
    // References 1 to 3 come before the page break and 4 after it.
    b.Body("<w:p><w:r><w:t>A</w:t></w:r>" + Reference(1) + Reference(2) + "</w:p><w:p><w:r><w:t>B</w:t></w:r>" +
           Reference(3) + "<w:r><w:br w:type=\"page\"/></w:r><w:r><w:t>C</w:t></w:r>" + Reference(4) + "</w:p>" +
           "<w:sectPr>" + notePr(k.inSection) + "<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
    // Declared before the package is opened, so it covers both opening and layout, and it is taken
    // down after the engine's holder.
    LayoutMetricsScope metrics;
    Opened o(b, "restart_notes.docx");
    ASSERT_EQ(o.ok, 1) << k.what;
    DocEngine* e = o.engine();
    EXPECT_EQ(e->notes.footnotes.restartPerPage, k.restart) << k.what;
    // Labels are read from laid-out pages, as the page drawer reads them.
    DocEngineLayoutFrom(e, e->FirstNode(), nullptr, 0, 0);
    ASSERT_EQ(e->pages->PageCount(), 2) << k.what;
    DocNode* last = e->FirstNode()->LastInFlow();
    // The page break splits the second paragraph: the text after it has a node of its own, which
    // starts with C and lies on page 2.
    ASSERT_EQ(DocTreeBuilder::Text(last).substr(0, 1), u"C") << k.what;
    ASSERT_EQ(last->Page()->pageNumber, 2) << k.what;
    std::u16string shown;
    // The label is asked for by the note's number in the whole document, 1 to 4. With the restart,
    // number 4 is shown as 1, because it is the first on its page.
    for (int32_t number = 1; number <= 4; number++) {
      uint16_t out[kNoteLabelUnits];
      DocEngineNoteLabel(e, number, out, kNoteRefFootnote);
      // The label is read as a string that ends at its NUL.
      shown += std::u16string(reinterpret_cast<char16_t*>(out)) + u" ";
    }
    EXPECT_EQ(shown, k.restart ? u"1 2 3 1 " : u"1 2 3 4 ") << k.what;
  }
}

}  // namespace

namespace {

// Each step's notes go to their references' columns before its pages are
// laid out: each note shows on the page of its reference, also when the
// references come in later steps of a long text and pages without
// references lie between them.
TEST(DocxNotes, EachNoteShowsOnThePageOfItsReferenceOverManySteps) {
  const std::string render = BinaryDir() + "/paperlantern-render";
  // The test runs the render program as a separate process, so it is skipped where that program
  // was not built.
  if (!std::ifstream(render)) GTEST_SKIP() << "paperlantern-render not built";
  // References on many pages, two on one line's page, and pages without
  // any between them.
  std::vector<int> referenced = {60, 61};
  // This adds 85, 110 and so on to 285, nine paragraphs. The next line adds 420 and 510. With 60
  // and 61 there are 13 notes.
  for (int i = 85; i < 300; i += 25) referenced.push_back(i);
  for (int i = 420; i < 600; i += 90) referenced.push_back(i);
  std::string body, notes = Note("footnote", -1, "", "separator");
  int id = 1;
  for (int i = 0; i < 620; i++) {
    std::string ref;
    for (int r : referenced)
      if (r == i) {
        // The ids go up in the order of the text, while the note's words carry the paragraph's
        // index. So "Note85" belongs to "Line85" whatever number the note has.
        ref = Reference(id);
        notes += Note("footnote", id, "Note" + std::to_string(i));
        id++;
      }
    body += "<w:p><w:r><w:t>Line" + std::to_string(i) + " of a text that runs over many pages.</w:t></w:r>" + ref +
            "</w:p>";
  }
  DocxBuilder b;
  b.Part("footnotes", "footnotes.xml", Footnotes(notes));
  b.Body(body + SectPr());
  const std::string out = ::testing::TempDir() + "/docx_many_notes";
  // Error output is joined to the text, so messages of the program end up in the searched string
  // too.
  std::string shown = ShellOutput("'" + render + "' --pages all --text --out '" + out + "' '" +
                                  b.WriteFile("many_notes.docx") + "' 2>&1");
  // The page of the first word that starts with word and goes on with no
  // digit.
  auto pageOf = [&](const std::string& word) {
    size_t at = shown.find(word);
    // If "Line60" were missing, "Line600" must not stand in for it, so a match followed by a digit
    // is passed over. At the end of the string the index gives a NUL, which is no digit.
    while (at != std::string::npos && std::isdigit(uint8_t(shown[at + word.size()])))
      at = shown.find(word, at + 1);
    if (at == std::string::npos) return -1;
    int page = 0;
    // Counts the page headings that come before the word, which gives the page number from 1. The
    // step of one after each match keeps the search from finding the same heading again.
    for (size_t p = 0; (p = shown.find("=== page ", p)) != std::string::npos && p < at; p++) page++;
    return page;
  };
  for (int r : referenced) {
    SCOPED_TRACE(r);
    int text = pageOf("Line" + std::to_string(r));
    // The first reference is 60 lines in, already past page 1. The check also catches a line that
    // was not found, whose -1 would otherwise equal the -1 of a missing note.
    EXPECT_GT(text, 1);
    EXPECT_EQ(pageOf("Note" + std::to_string(r)), text);
  }
}

}  // namespace

namespace {

// The corpus file whose table cells hold two footnote references: its last
// page's words in the order the drawn page gives them: the body, the header,
// the footer with its page number, then the notes (each after its number,
// in the order of their references).
TEST(DocxNotes, TheCorpusNotesJoinTheWordsOfTheirPage) {
  PL_CORPUS_FILE_OR_SKIP(path, "docx/formatcorpus__fully-featured-pdf__PDF-Sample-Document-Fully-Featured-Layout.docx");
  const std::string render = BinaryDir() + "/paperlantern-render";
  if (!std::ifstream(render)) GTEST_SKIP() << "paperlantern-render not built";
  const std::string out = ::testing::TempDir() + "/docx_corpus_notes";
  std::string shown = ShellOutput("'" + render + "' --pages 3 --text --out '" + out + "' '" + path + "' 2>&1");
  // The page number and the note numbers are looked for with the line break before them, since a
  // bare digit could match elsewhere. "\n3" stops before the next line break, which leaves that
  // one free to begin "\n1\n".
  const char* words[] = {"Button1.", "3D2.", "Conclusion", "Hopefully",
                         "Digital preservation testing document header", "(footer)", "\n3",
                         "\n1\n", "Leads to digipres.org", "\n2\n",
                         "https://github.com/ClinicalGraphics/u3d/tree/master/Samples/TestScenes"};
  size_t at = 0;
  for (const char* w : words) {
    // The search goes on from the end of the last match, so a word that stands too early counts as
    // missing.
    size_t found = shown.find(w, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << w << "\n" << shown;
    // After a miss the position stays where it was, so the words after it are still checked from
    // the last one found.
    if (found != std::string::npos) at = found + std::strlen(w);
  }
}

}  // namespace
