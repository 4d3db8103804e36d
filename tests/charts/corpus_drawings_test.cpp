// Drawings of the corpus workbooks: pictures from the blip store, a text
// box with its text, shapes of the drawing sample; and their pages as
// paperlantern-render shows them, against fixtures that were looked at.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "charts/drawings/sheet_shape.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/corpus_file.h"
#include "support/rendered_fixture.h"

namespace {


struct Opened {
  explicit Opened(const std::string& path) {
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    int32_t status = 1;
    ok = XlsDocumentOpen(&doc, path.c_str(), &status) && XlsDocLoadSheet(&doc, 0, &status);
  }
  ~Opened() {
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc);
    g_EngineStatus = 1;
  }
  SheetDrawingObject* At(int32_t i) { return static_cast<SheetDrawingObject*>(doc.sheets.At(0)->drawings.At(i)); }
  int32_t Count() { return doc.sheets.At(0)->drawings.Count(); }
  XlsDocument doc;
  bool ok = false;
};

TEST(CorpusDrawingsTest, PicturesTakeTheirBlips) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__SimpleWithImages.xls");
  Opened o(path);
  ASSERT_TRUE(o.ok);
  int32_t pictures = 0;
  for (int32_t i = 0; i < o.Count(); i++) {
    SheetDrawingObject* d = o.At(i);
    if (d->ShapeType() != kSheetShapePicture) continue;
    ++pictures;
    ASSERT_GE(d->blipIndex, 0);
    auto* blip = static_cast<XlsBlip*>(o.doc.pictures.At(d->blipIndex));
    ASSERT_NE(blip, nullptr);
    EXPECT_GT(blip->length, 100u);
    EXPECT_LT(d->anchor.firstRow, d->anchor.lastRow + 1);
  }
  EXPECT_GE(pictures, 2);
}

TEST(CorpusDrawingsTest, TextBoxCarriesItsText) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/tika__test-documents__testEXCEL_textbox.xls");
  Opened o(path);
  ASSERT_TRUE(o.ok);
  ASSERT_GE(o.Count(), 1);
  SheetDrawingObject* box = o.At(0);
  EXPECT_EQ(box->hasText, 1);
  EXPECT_TRUE(StrEqualsCString(&box->text, "this is some autoshape text"));
}

TEST(CorpusDrawingsTest, DrawingSampleHasItsEllipse) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__DrawingAndComments.xls");
  Opened o(path);
  ASSERT_TRUE(o.ok);
  bool ellipse = false;
  SheetDrawingObject* freeform = nullptr;
  for (int32_t i = 0; i < o.Count(); i++) {
    ellipse = ellipse || o.At(i)->ShapeType() == 3;
    if (o.At(i)->ShapeType() == kSheetShapeFreeform) freeform = o.At(i);
  }
  EXPECT_TRUE(ellipse);
  // The scribble is a freeform whose shape names a connection kind (the
  // comments' notes, which name one too, stay out). Its Office Art data runs
  // on from its drawing record into CONTINUE records, which hold its anchor.
  EXPECT_EQ(o.Count(), 2);
  ASSERT_NE(freeform, nullptr);
  // Its whole path: a move, 126 curves and 6 lines over 385 vertices
  // (two-byte segment entries), then the two points of the frame.
  EXPECT_EQ(freeform->segmentKinds.Count(), 132);
  EXPECT_EQ(freeform->points.Count(), 387);
  EXPECT_EQ(freeform->anchor.firstColumn, 1);
  EXPECT_EQ(freeform->anchor.firstRow, 3);
  EXPECT_EQ(freeform->anchor.lastColumn, 7);
  EXPECT_EQ(freeform->anchor.lastRow, 20);
}

TEST(CorpusDrawingsTest, PicturesOnTheirPage) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__SimpleWithImages.xls");
  ExpectRenderedPage(path, 1, std::string(PL_TEST_DATA_DIR) + "/charts/simple_with_images-480x640.png", 2000);
}

TEST(CorpusDrawingsTest, TextBoxOverCells) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/tika__test-documents__testEXCEL_textbox.xls");
  ExpectRenderedPage(path, 1, std::string(PL_TEST_DATA_DIR) + "/charts/textbox-1280x720.png", 100, "1280x720");
}

}  // namespace
