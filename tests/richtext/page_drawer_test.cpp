// The page drawer: pages of a tree-builder engine drawn into page-model
// pages, and the records each kind of content becomes.
#include <gtest/gtest.h>

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "support/layout_fixture.h"

namespace {

ConvertRequest FreshRequest() {
  ConvertRequest r = {};
  r.status = 1;
  return r;
}

TEST(PageDrawerTest, DrawsPagesIntoOneDocumentAndHandsEachPageOver) {
  DocTreeBuilder b(4);
  DocPage* first = b.AddPage();
  b.AddPage();
  first->pageSize.width = 12240;
  first->pageSize.height = 15840;

  DocPageDrawer drawer;
  ConvertRequest r1 = FreshRequest();
  ASSERT_EQ(drawer.DrawPage(4, 1, &r1), 1);
  ASSERT_NE(r1.page, nullptr);
  EXPECT_EQ(r1.page->header.width, 12240u);
  EXPECT_EQ(r1.page->header.height, 15840u);
  EXPECT_EQ(r1.masterPage, nullptr);
  EXPECT_EQ(drawer.output.page, nullptr);
  EXPECT_EQ(drawer.useOutput, 1);
  EXPECT_EQ(r1.document->info.sourceKind, 4);
  EXPECT_EQ(r1.document->info.pageCount, 2);
  EXPECT_EQ(r1.document->info.dpi, 96);
  EXPECT_STREQ(StrNarrow(&r1.document->info.encoding), "UNICODE");

  ConvertRequest r2 = FreshRequest();
  ASSERT_EQ(drawer.DrawPage(4, kDrawLastPage, &r2), 1);
  EXPECT_EQ(r2.document, r1.document);
  EXPECT_NE(r2.page, r1.page);
  EXPECT_EQ(drawer.pageNumber, 2);
  EXPECT_EQ(drawer.CurrentRecord(), r1.document);

  ConvertRequest r3 = FreshRequest();
  for (int32_t n : {0, -1, 3}) EXPECT_EQ(drawer.DrawPage(4, n, &r3), 0) << n;
  EXPECT_EQ(r3.page, nullptr);

  delete r1.page;
  delete r2.page;
  drawer.Reset();
  EXPECT_EQ(drawer.useOutput, 0);
  EXPECT_EQ(drawer.output.document, nullptr);
  EXPECT_EQ(drawer.CurrentRecord(), &drawer.fallbackDocument);
}

TEST(PageDrawerTest, NoLaidOutPagesDrawNothing) {
  DocTreeBuilder b(4);
  b.engine->pages->RemoveAt(1, b.engine->pages->PageCount(), 1);
  DocPageDrawer* drawer = new DocPageDrawer;
  ConvertRequest r = FreshRequest();
  EXPECT_EQ(drawer->DrawPage(4, 1, &r), 0);
  EXPECT_EQ(drawer->useOutput, 0);
  DocPageDrawerDestroy(drawer, 1);
}

}  // namespace
