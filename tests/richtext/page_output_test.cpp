// The page drawer's output holder: a document and page made on open, and
// text styles, line styles and link strings found before they are added.
#include <gtest/gtest.h>

#include <string>

#include "pagemodel/document/document.h"
#include "richtext/pagemodel_out/page_output.h"

namespace {

const uint16_t* U(const char16_t* s) { return reinterpret_cast<const uint16_t*>(s); }

TEST(PageOutputTest, OpenMakesADocumentOnceAndANewPageEachTime) {
  PageOutput out;
  ASSERT_EQ(PageOutputOpen(&out), 1);
  ASSERT_NE(out.document, nullptr);
  ASSERT_NE(HolderGet(&out), nullptr);
  PageModelDocument* doc = out.document;
  int32_t index = -2;
  PageOutputTextStyle(&out, &index, 200, 0, 0, 0, 0, 0, U(u"Gulim"), 0, 0xFFFFFFFF, 100);
  ASSERT_EQ(PageOutputOpen(&out), 1);
  EXPECT_EQ(out.document, doc);
  EXPECT_EQ(DocTextStyleCount(doc), 1u);
  PageOutputFree(&out);
  EXPECT_EQ(out.document, nullptr);
  EXPECT_EQ(out.page, nullptr);

  PageOutputPage holder;
  holder.page = new PageModelPage;
  PageOutputPageFree(&holder);
  EXPECT_EQ(holder.page, nullptr);
  holder.first = &holder;
  PageOutputPageClear(&holder);
  EXPECT_EQ(holder.first, nullptr);
}

TEST(PageOutputTest, StylesAreFoundBeforeTheyAreAdded) {
  PageOutput out;
  ASSERT_EQ(PageOutputOpen(&out), 1);
  int32_t a = -2, b = -2, c = -2, d = -2;
  PageOutputTextStyle(&out, &a, 200, 1, 0, 0, 0, 0, U(u"Batang"), 0x0000FF, 0xFFFFFFFF, 100);
  PageOutputTextStyle(&out, &b, 200, 1, 0, 0, 0, 0, U(u"Batang"), 0x0000FF, 0xFFFFFFFF, 100);
  PageOutputTextStyle(&out, &c, 200, 1, 0, 0, 0, 0, U(u"Batang"), 0x0000FF, 0x00FF00, 100);
  PageOutputTextStyle(&out, &d, 200, 1, 0, 0, 0, 0, U(u"Batang"), 0x0000FF, 0xFFFFFFFF, 81);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(DocTextStyleCount(out.document), 3u);

  // Names longer than the record's 32 units are cut, and found again cut.
  std::u16string longName = std::u16string(32, u'F') + u"ontName";
  int32_t e = -2, f = -2;
  TextStyleRecord* t = PageOutputTextStyle(&out, &e, 240, 0, 0, 0, 0, 0, U(longName.c_str()), 0, 0, 100);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fontName[31], u'F');
  PageOutputTextStyle(&out, &f, 240, 0, 0, 0, 0, 0, U(std::u16string(32, u'F').c_str()), 0, 0, 100);
  EXPECT_EQ(e, f);

  int32_t l1 = -2, l2 = -2, l3 = -2;
  PageOutputLineStyle(&out, &l1, 15, 1, 1, 0, 0xFFFFFFFF, 0x0FFF);
  PageOutputLineStyle(&out, &l2, 15, 1, 1, 0, 0xFFFFFFFF, 0x0FFF);
  PageOutputLineStyle(&out, &l3, 30, 1, 1, 0, 0xFFFFFFFF, 0x0FFF);
  EXPECT_EQ(l1, 0);
  EXPECT_EQ(l2, 0);
  EXPECT_EQ(l3, 1);
  EXPECT_EQ(DocLineStyleCount(out.document), 2u);

  // Strings are matched by their text alone.
  const char16_t* link = u"http://example.org/";
  uint32_t n = uint32_t(std::char_traits<char16_t>::length(link));
  int32_t s1 = -2, s2 = -2, s3 = -2, s4 = -2;
  StringRecord* first = PageOutputString(&out, &s1, U(link), n, uint16_t(n), 8, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, 8);
  EXPECT_EQ(PageOutputString(&out, &s2, U(link), n, uint16_t(n), 6, 0), first);
  PageOutputString(&out, &s3, U(link), n - 1, uint16_t(n - 1), 8, 0);
  PageOutputString(&out, &s4, nullptr, 0, 0, 5, 0);
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s2, 0);
  EXPECT_EQ(s3, 1);
  EXPECT_EQ(s4, 2);
  EXPECT_EQ(DocStringRecordCount(out.document), 3u);
  PageOutputFree(&out);

  // Without a document nothing is added.
  int32_t none = 0;
  EXPECT_EQ(PageOutputString(&out, &none, U(link), n, 0, 8, 0), nullptr);
  EXPECT_EQ(none, -1);
}

}  // namespace
