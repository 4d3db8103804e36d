#include <gtest/gtest.h>

#include <memory>

#include "ooxml/dml/dml_text.h"
#include "ooxml/dml_fixture.h"

namespace {

std::unique_ptr<DmlRunProps> RunOf(const std::string& xml) {
  DmlRunProps* p = nullptr;
  DmlCatch root([&](XmlHandlerContext* c) {
    p = DmlParseRunProps(nullptr, c);
    c->handler = p;
  });
  DmlParseString(xml, &root);
  return std::unique_ptr<DmlRunProps>(p);
}

std::unique_ptr<DmlParagraphProps> Para(const std::string& xml) {
  DmlParagraphProps* p = nullptr;
  DmlCatch root([&](XmlHandlerContext* c) { p = DmlParseParagraphProps(nullptr, c); });
  DmlParseString(xml, &root);
  return std::unique_ptr<DmlParagraphProps>(p);
}

TEST(DmlText, RunProperties) {
  struct Case {
    const char* attrs;
    int32_t size, underline;
    int bold;
  } cases[] = {
      {"sz=\"1800\" b=\"1\" u=\"sng\"", 18, 14, 1},
      {"sz=\"1850\" b=\"0\" u=\"none\"", 18, 1, 0},
      {"u=\"zigzag\"", -1, 0, 255},
      // The boolean forms read as what they say.
      {"b=\"true\"", -1, 0, 1},
      {"b=\"false\"", -1, 0, 0},
  };
  for (const Case& k : cases) {
    auto r = RunOf(std::string("<a:rPr " DML_NS " ") + k.attrs + "/>");
    EXPECT_EQ(r->size, k.size) << k.attrs;
    EXPECT_EQ(r->underline, k.underline) << k.attrs;
    EXPECT_EQ(r->bold, k.bold) << k.attrs;
  }
  auto r = RunOf("<a:rPr " DML_NS " lang=\"ko-KR\" strike=\"dblStrike\" cap=\"small\" spc=\"-150\"><a:ln w=\"1\"/>"
               "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:effectLst><a:glow rad=\"1\"/></a:effectLst>"
               "<a:latin typeface=\"\" typeface2=\"x\"/><a:latin typeface=\"Arial\"/><a:ea typeface=\"\xEB\xA7\x91\"/>"
               "<a:hlinkClick/></a:rPr>");
  EXPECT_EQ(r->lang, "ko-KR");
  EXPECT_EQ(r->strike, 2);
  EXPECT_EQ(r->caps, 3);
  EXPECT_EQ(r->spacing, -1);
  ASSERT_TRUE(r->outline && r->fill && r->effects && r->fonts);
  EXPECT_EQ(r->effects->effects.Count(), 1);
  EXPECT_EQ(r->fonts->latin, "Arial");
  EXPECT_EQ(r->fonts->ea, "\xEB\xA7\x91");
}

TEST(DmlText, ParagraphSpacingTabsBullets) {
  auto p = Para("<a:pPr " DML_NS " marL=\"342900\" indent=\"-342900\" algn=\"ctr\" lvl=\"2\">"
                "<a:lnSpc><a:spcPct val=\"90000\"/></a:lnSpc><a:spcBef><a:spcPts val=\"600\"/></a:spcBef>"
                "<a:tabLst><a:tab pos=\"914400\" algn=\"l\"/><a:tab pos=\"5\"/></a:tabLst>"
                "<a:buClr><a:srgbClr val=\"00FF00\"/></a:buClr><a:buSzPct val=\"75000\"/>"
                "<a:buAutoNum type=\"arabicPeriod\"/><a:defRPr sz=\"2400\"/></a:pPr>");
  EXPECT_EQ(p->marginLeft, 540);
  EXPECT_EQ(p->indent, -540);
  EXPECT_EQ(p->alignment, 1);
  EXPECT_EQ(p->level, 2);
  DmlSpacing s;
  ASSERT_EQ(p->GetSpacing(0, &s), 1);
  EXPECT_EQ(s.kind, 1);
  EXPECT_EQ(s.value, 90);
  ASSERT_EQ(p->GetSpacing(1, &s), 1);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.value, 6);
  EXPECT_EQ(DmlSpacingApply(1000, s), 120);
  EXPECT_EQ(p->GetSpacing(2, &s), 0);
  ASSERT_EQ(p->tabs.size(), 2u);
  EXPECT_EQ(p->tabs[0].alignment, 2);
  EXPECT_EQ(p->tabs[0].position, 914400);
  EXPECT_EQ(p->tabs[1].alignment, 0);
  ASSERT_TRUE(p->bullet);
  EXPECT_EQ(p->bullet->kind, 0);
  EXPECT_EQ(p->bullet->scheme, 12);
  EXPECT_EQ(p->bullet->startAt, 1);
  EXPECT_EQ(p->bullet->sizePercent, 75);
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_EQ(p->bullet->colour->ResolveColour(&r, &g, &b, nullptr, nullptr), 1);
  EXPECT_EQ(g, 255);
  ASSERT_TRUE(p->defRunProps);
  EXPECT_EQ(p->defRunProps->size, 24);

  auto q = Para("<a:pPr " DML_NS "><a:buChar char=\"\xE2\x80\xA2\"/></a:pPr>");
  EXPECT_EQ(q->bullet->character, 0x2022);
  auto none = Para("<a:pPr " DML_NS "><a:buNone/></a:pPr>");
  EXPECT_EQ(none->bullet->kind, 2);
  EXPECT_EQ(none->bullet->none, 1);
}

TEST(DmlText, ListStyleLevels) {
  DmlListStyle ls(nullptr);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = &ls; });
  DmlParseString("<a:lstStyle " DML_NS "><a:lvl3pPr><a:spcBef><a:spcPts val=\"1200\"/></a:spcBef></a:lvl3pPr>"
                 "<a:lvl10pPr/></a:lstStyle>",
                 &root);
  ASSERT_TRUE(ls.levels[2]);
  DmlSpacing s;
  EXPECT_EQ(ls.GetSpacing(2, 1, &s), 1);
  EXPECT_EQ(s.value, 12);
  EXPECT_EQ(ls.GetSpacing(3, 1, &s), 0);
  EXPECT_EQ(ls.GetSpacing(9, 1, &s), 0);
  EXPECT_EQ(DmlListLevelFromName("lvl9pPr"), 8);
  EXPECT_EQ(DmlListLevelFromName("lvl0pPr"), -1);
}

}  // namespace
