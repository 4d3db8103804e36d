// A built slide drawn into a page, written as a page file and shown by the
// front end: the background, boxes and text as the fixture shows them
// (looked at when it was made), the text in reading order, the shape records
// by their fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "page_records.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/file/page_file.h"
#include "support/binary_dir.h"
#include "support/rendered_fixture.h"
#include "support/slide_builder.h"
#include "support/ui_font_scope.h"

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(("TMPDIR='" + ::testing::TempDir() + "' " + cmd).c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int rc = pclose(p);
    out += "\nexit: " + std::to_string(WEXITSTATUS(rc)) + "\n";
  }
  return out;
}

// The slide of the test: three filled shapes in a row (a red rectangle with
// a grey shadow, a blue one without, a green ellipse), a framed text box with
// a tab and a justified line, and a group holding a rectangle and a flipped
// group of two rectangles with text.
void BuildSlide(SlideBuilder& b) {
  const int32_t title = b.Style("Arial", 28, {255, 255, 255}, true);
  const int32_t body = b.Style("Arial", 20);
  auto* bg = new QbFill();
  bg->kind = kQbFillSolid;
  bg->foreColor = {250, 250, 240};
  b.Slide()->SetBackground(bg);

  QbShape* red = b.Rect(720, 720, 3600, 1800).Solid({200, 30, 30}).Line({0, 0, 0}, 1.0).Shadow({120, 120, 120}, 57500, 57500);
  b.Text(red, "Shadowed", title, 1);
  b.Rect(5040, 720, 3600, 1800).Solid({40, 60, 200}).Line({0, 0, 0}, 1.0);
  b.Ellipse(9360, 720, 3600, 1800).Solid({40, 170, 60}).Line({0, 0, 0}, 1.0);

  QbShape* box = b.TextBox(720, 3600, 6480, 2880).Line({0, 0, 0}, 1.0);
  box->textFrame = nullptr;
  b.Text(box, "Name\tValue", body);
  b.Text(box, "Justified words spread wide", body, 3);
  b.Text(box, "Last line", body);
  box->textFrame->anchor = 1;

  QbShape* left = b.Rect(0, 0, 100, 100).Solid({230, 180, 40}).Line({0, 0, 0}, 1.0);
  QbShape* top = b.Rect(200, 0, 100, 50).Solid({150, 90, 200}).Line({0, 0, 0}, 1.0);
  QbShape* bottom = b.Rect(200, 50, 100, 50).Solid({90, 200, 200}).Line({0, 0, 0}, 1.0);
  b.Text(top, "Top", body, 1);
  QbGroup* inner = SlideBuilder::Group({top, bottom}, 200, 0, 100, 100);
  inner->flipV = 1;  // its two rectangles change places
  QbGroup* outer = SlideBuilder::Group({left, inner}, 7920, 3600, 5760, 2880);
  outer->MapChildren();
  outer->ApplyGroupFlips();
  delete outer;  // the leaves stay with the slide
}

TEST(SlideEndToEnd, BuiltSlideShowsAsAPage) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  const std::string path = ::testing::TempDir() + "/built_slide.krx";
  {
    SlideBuilder b;
    BuildSlide(b);
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    ASSERT_NE(doc, nullptr);
    doc->info.sourceKind = kSourceSlides;
    doc->info.pageCount = 1;
    doc->info.dpi = 96;
    StrAssignCString(&doc->info.encoding, "KSC-5601");
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = 14400;
    page->header.height = 10800;
    ASSERT_EQ(b.Render(doc, page), 1);

    // What the page holds, by the records' fields: the background shape
    // (drawn by the page shapes), the boxes, and the flipped group's shapes.
    auto shapes = RecordsOf<ShapeRecord>(page, kTagShape);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->shapeType, 401);
    EXPECT_EQ(ValueOf(shapes[0], kPropFillColour), 0xF0FAFA);
    auto boxes = RecordsOf<BoxRecord>(page, kTagBox);
    ASSERT_EQ(boxes.size(), 8u);  // a shadow, three shapes, the text box, three group members
    EXPECT_EQ(boxes[0]->x, 720 + 100);
    EXPECT_EQ(boxes[3]->kind, 3);
    // The group's right half holds the flipped pair: "Top" went down.
    const QbShape* topShape = b.Slide()->ShapeAt(5);
    EXPECT_EQ(topShape->y, 3600 + 1440);
    EXPECT_EQ(topShape->height, 1440);
    EXPECT_EQ(topShape->flipV, 1);
    ASSERT_EQ(DocSaveToFile(doc, path.c_str()), 1);
    delete doc;
  }
  const std::string render = "'" + BinaryDir() + "/paperlantern-render' ";
  const std::string text = Shell(render + "--text --out '" + ::testing::TempDir() + "/e2e' '" + path + "'");
  EXPECT_NE(text.find("exit: 0"), std::string::npos) << text;
  EXPECT_NE(text.find("status: 1 (ok)"), std::string::npos) << text;
  // Reading order: the title box, the text box's lines top down (the justified
  // one a block per character), the group's text.
  const char* lines[] = {"Shadowed", "Name", "Value", "J\nu\ns\nt", "Last line", "Top"};
  size_t at = 0;
  for (const char* l : lines) {
    size_t found = text.find(l, at);
    EXPECT_NE(found, std::string::npos) << l << " after " << at << "\n" << text;
    if (found != std::string::npos) at = found;
  }
  ExpectRenderedPage(path, 1, std::string(PL_TEST_DATA_DIR) + "/slides/built_slide.png", 2000);
}

}  // namespace
