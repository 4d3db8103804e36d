/*
 * Parses small body-property and paragraph snippets and checks the fields of the resulting
 * objects, defaults as well as explicit values. A catching root handler meets the outermost
 * element and makes the object under test the context's handler, so that the children are read
 * into that object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ooxml/dml/dml_body.h"
#include "ooxml/dml_fixture.h"

namespace {

// The caller owns the result, which stays null if the callback never runs.
std::unique_ptr<DmlBodyProps> Body(const std::string& xml) {
  DmlBodyProps* p = nullptr;
  DmlCatch root([&](XmlHandlerContext* c) {
    p = DmlParseBodyProps(nullptr, c);
    c->handler = p;
  });
  DmlParseString(xml, &root);
  return std::unique_ptr<DmlBodyProps>(p);
}

TEST(DmlBody, BodyProperties) {
  auto bare = Body("<a:bodyPr " DML_NS "/>");
  EXPECT_EQ(bare->insets[0], 144);
  EXPECT_EQ(bare->insets[1], 72);
  EXPECT_EQ(bare->insets[2], 144);
  EXPECT_EQ(bare->insets[3], 72);
  EXPECT_EQ(bare->columns, 1);
  EXPECT_EQ(bare->wrap, 1);
  EXPECT_EQ(bare->horzOverflow, 2);
  EXPECT_EQ(bare->anchor, 0);
  auto b = Body("<a:bodyPr " DML_NS " lIns=\"45720.5\" tIns=\"0\" rIns=\"91440\" wrap=\"none\" anchor=\"ctr\" vert=\"vert270\""
                " rot=\"5400000\"><a:prstTxWarp prst=\"textPlain\"><a:avLst><a:gd name=\"adj\" fmla=\"val 50000\"/>"
                "<a:gd name=\"adj2\" fmla=\"val 1\"/></a:avLst></a:prstTxWarp><a:normAutofit fontScale=\"90000\"/><a:scene3d/></a:bodyPr>");
  // Insets come out as EMU divided by 635: 45720.5 gives 72 and 91440 gives 144, equal to the
  // defaults above.
  EXPECT_EQ(b->insets[0], 72);
  // An explicit zero must survive and not fall back to the default of 72.
  EXPECT_EQ(b->insets[1], 0);
  EXPECT_EQ(b->insets[2], 144);
  EXPECT_EQ(b->wrap, 0);
  EXPECT_EQ(b->anchor, 3);
  EXPECT_EQ(b->vert, 6);
  // 5400000 / 60000 = 90 degrees.
  EXPECT_EQ(b->rotation, 90);
  EXPECT_EQ(b->warp, 31);
  EXPECT_EQ(b->autofit, 1);
  ASSERT_EQ(b->adjustGuides.Count(), 2);
  EXPECT_STREQ(b->adjustGuides[1]->name, "adj2");
  EXPECT_EQ(DmlTextWarpFromName("textNoShape"), 30);
}

TEST(DmlBody, ParagraphRunsBreaksAndFields) {
  DmlParagraph p(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &p; });
  DmlParseString("<a:p " DML_NS "><a:pPr lvl=\"1\"/><a:r><a:rPr sz=\"1200\"/><a:t>Hello </a:t><a:t>\xED\x95\x9C</a:t></a:r>"
                 "<a:br/><a:r><a:t>x</a:t></a:r><a:fld id=\"{1}\" type=\"slidenum\"><a:t>3</a:t></a:fld>"
                 "<a:endParaRPr lang=\"en\"/></a:p>",
                 &root);
  // Run, break and run make three entries. The field is held apart, with position 2 after those
  // three.
  ASSERT_EQ(p.runs.Count(), 3);
  EXPECT_EQ(p.runs[0]->text, u"Hello \uD55C");
  EXPECT_EQ(p.runs[0]->props->size, 12);
  EXPECT_EQ(p.runs[1]->isBreak, 1);
  EXPECT_TRUE(p.runs[1]->text.empty());
  ASSERT_TRUE(p.field);
  EXPECT_EQ(p.field->position, 2);
  EXPECT_EQ(p.field->type, "slidenum");
  EXPECT_EQ(p.field->text, u"3");
  ASSERT_TRUE(p.props && p.endProps);
  EXPECT_EQ(p.props->level, 1);
  EXPECT_EQ(p.endProps->lang, "en");
}

}  // namespace
