// The text rectangle of a sheet shape mapped into its bounds on the page:
// left + trunc(textLeft x (right - left) x 0.001), and likewise the others.
#include <gtest/gtest.h>

#include "charts/drawings/sheet_shape.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "workbook/model/xls_document.h"
#include "sheet/page/sheet_drawings.h"

namespace {

// Lays out one shape of each listed type in known bounds and checks the text rectangle left in the
// shape itself, not the records put on the page. Each case builds its own workbook, page and
// canvas, so no state carries over.
TEST(SheetDrawingTextRectTest, ShapeTextRectangleMapsIntoItsBounds) {
  struct Case {
    int32_t type;
    EngineRect bounds;
    // Page coordinates in the order left, top, right, bottom: for type 3, 29 of the 200 pixels'
    // width added to left 10 gives 39.
    int32_t want[4];
  } cases[] = {
      {3, {10, 20, 210, 120}, {10 + 29, 20 + 14, 10 + 170, 20 + 85}},
      {1, {10, 20, 210, 120}, {10, 20, 210, 120}},
      {97, {0, 0, 100, 50}, {12, 6, 88, 47}},
  };
  for (const Case& c : cases) {
    XlsDocument doc;
    XlsDocumentInit(&doc, 0);
    doc.biff8 = 1;
    XlsDocFillDefaults(&doc);
    auto* pages = new PageModelDocument;
    PageModelPage* page = PageObjectInit();
    Canvas canvas;
    SheetShape* s = SheetShapeFactory(c.type);
    ASSERT_NE(s, nullptr);
    // Set before the drawing call, since the rectangle is read straight after it.
    s->hasText = 1;
    StrAssignCString(&s->text, "t");
    XlsAddDrawingRecords(&doc, pages, page, &canvas, s, c.bounds);
    for (int i = 0; i < 4; i++) EXPECT_EQ(s->textRect[i], c.want[i]) << c.type << " edge " << i;
    delete s;
    delete page;
    delete pages;
    canvas.Dispose(0);
    XlsDocumentDestroy(&doc);
  }
}

}  // namespace
