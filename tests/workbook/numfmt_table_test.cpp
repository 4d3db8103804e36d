// The number-format table by id: sparse storage, the ids' end, and the
// placeholders of the document's lookup.
#include <gtest/gtest.h>

#include "workbook/model/xls_document.h"
#include "workbook/numfmt/numfmt.h"
#include "workbook/numfmt/numfmt_table.h"

namespace {

NumFormat* Format(int32_t id) { return NumFormatFromCString(id, 0, "0.00"); }

TEST(NumFormatTable, KeepsFormatsByIdWithoutTheIdsBetween) {
  NumFormatTable t;
  t.Init();
  NumFormat* low = Format(5);
  NumFormat* high = Format(0xFFFF);
  ASSERT_TRUE(t.Set(5, low));
  ASSERT_TRUE(t.Set(0xFFFF, high));
  EXPECT_EQ(t.At(5), low);
  EXPECT_EQ(t.At(0xFFFF), high);
  EXPECT_EQ(t.Limit(), 0x10000);
  for (int32_t id : {-1, 0, 4, 6, 255, 256, 0xFF00, 0xFFFE, 0x10000, 0x7FFFFFFF}) EXPECT_EQ(t.At(id), nullptr) << id;
  t.Free();
  EXPECT_EQ(t.Limit(), 0);
  EXPECT_EQ(t.At(5), nullptr);
}

TEST(NumFormatTable, ReplacesAndRefusesWithoutLeaking) {
  NumFormatTable t;
  t.Init();
  ASSERT_TRUE(t.Set(300, Format(300)));
  NumFormat* second = Format(300);
  ASSERT_TRUE(t.Set(300, second));  // the first is deleted (the leak check sees it)
  EXPECT_EQ(t.At(300), second);
  // Ids out of range delete the format they were given and leave the table.
  EXPECT_FALSE(t.Set(-1, Format(0)));
  EXPECT_FALSE(t.Set(kNumFormatIdLimit, Format(0)));
  EXPECT_EQ(t.Limit(), 301);
  t.Extend(500);
  EXPECT_EQ(t.Limit(), 500);
  EXPECT_EQ(t.At(400), nullptr);
  t.Extend(100);  // never shortens
  EXPECT_EQ(t.Limit(), 500);
  t.Free();
}

class DocumentFormats : public ::testing::Test {
 protected:
  void SetUp() override { XlsDocumentInit(&doc_, 0); }
  void TearDown() override { XlsDocumentDestroy(&doc_); }
  XlsDocument doc_;
};

TEST_F(DocumentFormats, BuiltInsResolveAndMissingIdsBelowTheEndShowPlaceholders) {
  for (int32_t id = 0; id < doc_.locale.builtInCount; id++) {
    NumFormat* f = XlsDocNumFormat(&doc_, id);
    ASSERT_NE(f, nullptr) << id;
    EXPECT_EQ(f->invalidText, nullptr) << id;
  }
  NumFormat* high = Format(10000);
  XlsDocSetNumFormat(&doc_, 10000, high);
  // Before the missing formats are filled an id without a format has none.
  EXPECT_EQ(XlsDocNumFormat(&doc_, 164), nullptr);
  XlsDocFillMissingFormats(&doc_);
  EXPECT_EQ(XlsDocNumFormat(&doc_, 10000), high);
  // Nothing was made for the ids in between: a placeholder waits until asked.
  EXPECT_EQ(doc_.numFormats.At(164), nullptr);
  NumFormat* hide = XlsDocNumFormat(&doc_, 164);
  ASSERT_NE(hide, nullptr);
  EXPECT_EQ(XlsDocNumFormat(&doc_, 164), hide);  // made once
  const WideTextBuilder& tokens = hide->sections[0].tokens;
  ASSERT_GE(tokens.length, 10);
  EXPECT_EQ(tokens.Units()[0], kNumTokQuoted);
  EXPECT_EQ(tokens.Units()[2], 'H');
  EXPECT_EQ(tokens.Units()[9], '4');
  // Past the end, and below zero, there is no format.
  EXPECT_EQ(XlsDocNumFormat(&doc_, 10001), nullptr);
  EXPECT_EQ(XlsDocNumFormat(&doc_, -1), nullptr);
}

}  // namespace
