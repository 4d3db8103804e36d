// Word text boxes whose text stands at the top, in the middle or at the
// foot of the box, as the file says: VML v-text-anchor and a shape's bodyPr
// anchor. The first page is converted whole and each box's line is measured
// against the shape record it lies in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "converted_first_page.h"
#include "docx/handlers/docx_handlers.h"
#include "richtext/engine/docx_loader.h"
#include "pagemodel/records/text_block.h"
#include "runtime/text/engine_string.h"
#include "support/docx_builder.h"

namespace {

enum Where { kTop, kMiddle, kBottom };

// The room above and below a line inside a box of 120 points lies within
// this of what its place asks: half a line of slack for the ascent.
constexpr int32_t kSlack = 160;
constexpr int32_t kBoxHeight = 2400;

std::string VmlBox(const std::string& anchor, int top, const std::string& text) {
  return "<w:r><w:pict><v:shape type=\"#_x0000_t202\" style=\"position:absolute;margin-left:0;margin-top:" +
         std::to_string(top) + "pt;width:200pt;height:120pt;v-text-anchor:" + anchor +
         "\" fillcolor=\"#ffe699\" strokecolor=\"#7f6000\" strokeweight=\"1pt\"><v:textbox><w:txbxContent><w:p>"
         "<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:sz w:val=\"32\"/></w:rPr><w:t>" +
         text + "</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>";
}

std::string ShapeBox(const std::string& anchor, int top, const std::string& text) {
  const std::string emu = std::to_string(int64_t(top) * 12700);
  return "<w:r><w:drawing><wp:anchor behindDoc=\"0\"><wp:positionH relativeFrom=\"column\"><wp:posOffset>3048000"
         "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>" + emu +
         "</wp:posOffset></wp:positionV><wp:extent cx=\"2540000\" cy=\"1524000\"/><wp:wrapNone/><a:graphic>"
         "<a:graphicData><wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2540000\" cy=\"1524000\"/>"
         "</a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"1F3864\"/></a:solidFill></wps:spPr>"
         "<wps:txbx><w:txbxContent><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:color "
         "w:val=\"FFFFFF\"/><w:sz w:val=\"32\"/></w:rPr><w:t>" + text +
         "</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" "
         "bIns=\"45720\" anchor=\"" + anchor + "\"/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
}

std::string AnchorsDocx() {
  DocxBuilder b;
  b.Body("<w:p>" + VmlBox("top", 0, "Top") + VmlBox("middle", 140, "Middle") + VmlBox("bottom", 280, "Bottom") +
         ShapeBox("ctr", 0, "Centred") + ShapeBox("b", 140, "At the foot") + ShapeBox("t", 280, "At the top") +
         "</w:p><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
         "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>");
  return b.WriteFile("text_box_anchors.docx");
}

std::string TextOf(const PageRecord* r) {
  EngineString s = TextBlockGetText(static_cast<const TextBlockRecord*>(r));
  std::string out;
  for (int32_t k = 0; k < StrLength(&s); k++) {
    const uint32_t c = StrCharAt(&s, uint32_t(k));
    if (c >= 0x20 && c < 0x80) out += char(c);
  }
  StrRelease(&s);
  return out;
}

// The box of the text's line and where it lies in it.
void ExpectPlaced(const ConvertedFirstPage& page, const std::string& text, Where where) {
  SCOPED_TRACE(text);
  const PageRecord* line = nullptr;
  for (const PageRecord* r : page.texts)
    if (r->Tag() == kTagTextBlock && TextOf(r).find(text) != std::string::npos) line = r;
  ASSERT_NE(line, nullptr);
  // A line's record stands on its base line and reaches its height up.
  const int32_t lineTop = line->y - line->height;
  const int32_t midX = line->x + line->width / 2, midY = lineTop + line->height / 2;
  const EngineRect* box = nullptr;
  for (const PlacedShape& s : page.shapes)
    if (s.box.left <= midX && midX < s.box.right && s.box.top <= midY && midY < s.box.bottom &&
        s.box.bottom - s.box.top == kBoxHeight)
      box = &s.box;
  ASSERT_NE(box, nullptr);
  const int32_t above = lineTop - box->top, below = box->bottom - line->y;
  switch (where) {
    case kTop: EXPECT_LT(above, below - kBoxHeight / 2); break;
    case kMiddle: EXPECT_LE(std::abs(above - below), kSlack) << above << " above, " << below << " below"; break;
    case kBottom: EXPECT_LT(below, above - kBoxHeight / 2); break;
  }
}

struct Reader {
  Reader() { DocxInstallReader(); }
  ~Reader() { DocxSetReader(nullptr); }
};

TEST(TextBoxAnchorPages, WordBoxesPlaceTheirTextWhereTheFileSays) {
  Reader reader;
  const std::string docx = AnchorsDocx();
  ConvertedFirstPage page(docx);
  ASSERT_TRUE(page.converted) << g_EngineStatus;
  ExpectPlaced(page, "Top", kTop);
  ExpectPlaced(page, "Middle", kMiddle);
  ExpectPlaced(page, "Bottom", kBottom);
  ExpectPlaced(page, "Centred", kMiddle);
  ExpectPlaced(page, "At the foot", kBottom);
  ExpectPlaced(page, "At the top", kTop);
}

}  // namespace
