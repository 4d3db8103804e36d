// Pages with drawings drawn by the front end against fixtures that were
// looked at: a built page of VML shapes, a text box, a drawing canvas and
// pictures in line and anchored, and corpus pages with pictures and text
// boxes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "docx_fixture.h"
#include "support/corpus_file.h"
#include "support/rendered_fixture.h"
#include "support/tiny_gif.h"

namespace {

// Draws pages with drawings and compares each with a stored picture below tests/data/docx.
// ShapesBody puts the markup of a whole page body together, DocxBuilder packs it with a
// one-picture part, and ExpectRenderedPage gets the file, a page number, the fixture's path and a
// number of its own for each call. The corpus test skips the building and hands files from the
// corpus to the same check. A change in how shapes, wrapping or pictures are drawn shows up here
// as a difference from a fixture, so a wanted change needs the fixtures looked at again.
const std::string kFixtures = std::string(PL_SOURCE_DIR) + "/tests/data/docx/";

// Brings its own run, so the result goes straight into a paragraph beside other runs; put inside a
// run it would nest one run in another.
std::string Pict(const std::string& inner) { return "<w:r><w:pict>" + inner + "</w:pict></w:r>"; }

std::string ShapesBody() {
  const std::string textBox =
      "<v:shape type=\"#_x0000_t202\" style=\"position:absolute;margin-left:250pt;margin-top:0;width:150pt;"
      "height:60pt\" fillcolor=\"#ffffcc\" strokecolor=\"navy\" strokeweight=\"1.5pt\"><v:textbox><w:txbxContent>"
      "<w:p><w:r><w:t>A text box beside the text</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>";
  const std::string shapes =
      "<v:rect style=\"position:absolute;margin-left:0;margin-top:80pt;width:80pt;height:40pt\" fillcolor=\"#99ccff\"/>"
      "<v:oval style=\"position:absolute;margin-left:100pt;margin-top:80pt;width:80pt;height:40pt\" "
      "fillcolor=\"#ff9999\"/>"
      "<v:line from=\"200pt,80pt\" to=\"280pt,120pt\" strokecolor=\"green\" strokeweight=\"2pt\" "
      "style=\"position:absolute\"/>"
      "<v:polyline points=\"300pt,120pt,340pt,80pt,380pt,120pt\" filled=\"f\" style=\"position:absolute\"/>"
      "<v:group style=\"position:absolute;margin-left:250pt;margin-top:140pt;width:200pt;height:60pt\" "
      "coordsize=\"2000,600\"><v:rect style=\"position:absolute;left:0;top:0;width:900;height:600\" "
      "fillcolor=\"silver\"/><v:oval style=\"position:absolute;left:1100;top:0;width:900;height:600\" "
      "fillcolor=\"yellow\"/></v:group>";
  // The canvas is 2,880 by 720 twips (1828800 and 457200 EMU at 635 to the twip). Its child space
  // equals its extent, so nothing is scaled, and the one rectangle fills the left half.
  const std::string canvas =
      "<w:drawing><wp:inline><wp:extent cx=\"1828800\" cy=\"457200\"/><a:graphic><a:graphicData><lc:lockedCanvas>"
      "<a:nvGrpSpPr/><a:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"457200\"/>"
      "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1828800\" cy=\"457200\"/></a:xfrm></a:grpSpPr>"
      "<a:sp><a:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"CCFFCC\"/></a:solidFill><a:ln w=\"12700\">"
      "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></a:spPr><a:txBody><a:bodyPr/><a:p><a:r>"
      "<a:rPr sz=\"1000\"/><a:t>canvas</a:t></a:r></a:p></a:txBody></a:sp></lc:lockedCanvas></a:graphicData>"
      "</a:graphic></wp:inline></w:drawing>";
  // The blip names rIdImg, which the test must give to the image part; with another id the picture
  // would find no part.
  const std::string picture =
      "<w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic>"
      "<pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
      "<a:ext cx=\"457200\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>"
      "</a:graphicData></a:graphic></wp:inline></w:drawing>";
  std::string body = "<w:p><w:r><w:t>Shapes of a document page: a text box, rectangles, ovals, lines and a group "
                     "stand where their styles put them.</w:t></w:r>" +
                     Pict(textBox) + Pict(shapes) + "</w:p>";
  // Twelve paragraphs give the floating shapes text to stand against; the lowest of them, the
  // group, ends 200pt below its anchor.
  for (int i = 0; i < 12; i++) body += Para("Line " + std::to_string(i + 1) + " of the text that flows round them.");
  body += "<w:p><w:r><w:t>A canvas and a picture in line: </w:t></w:r><w:r>" + canvas + "</w:r><w:r>" + picture +
          "</w:r></w:p>";
  return body + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>";
}

TEST(DocxDrawingFixtures, VmlShapesATextBoxACanvasAndAPicture) {
  DocxBuilder b;
  b.Body(ShapesBody()).Part("image", "media/image1.gif", TinyAnimatedGif(1), "rIdImg");
  const std::string path = b.WriteFile("drawing_shapes.docx");
  ExpectRenderedPage(path, 1, kFixtures + "drawing_shapes.png", 3000);
  // The same package once more with an extra size argument, held against a fixture and a number of
  // its own.
  ExpectRenderedPage(path, 1, kFixtures + "drawing_shapes_small.png", 500, "240x320");
}

TEST(DocxDrawingFixtures, CorpusPicturesAndTextBoxes) {
  PL_CORPUS_FILE_OR_SKIP(textBoxes, "docx/tika__test-documents__testWORD_text_box.docx");
  // The other two files are named through the corpus directory alone and do not pass through the
  // macro above.
  const std::string dir = CorpusPath("docx/");
  ExpectRenderedPage(textBoxes, 1, kFixtures + "text_boxes.png", 800);
  ExpectRenderedPage(dir + "pydocx__test_files__having-images.docx", 1, kFixtures + "inline_pictures.png", 3000);
  ExpectRenderedPage(dir + "poi__document__issue_51265_3.docx", 1, kFixtures + "header_pictures.png", 3000);
}

}  // namespace
