// Drawings of small built packages: pictures in line and anchored, drawing
// canvases with DrawingML shapes, and VML shapes, lines, polylines, groups
// and text boxes, as the frames the reader makes of them; and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "docx/drawing/docx_dml_shapes.h"
#include "docx/drawing/docx_drawing.h"
#include "docx/drawing/docx_vml.h"
#include "docx_fixture.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/draw/freeform.h"
#include "richtext/format/format_table.h"
#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/png_rgb.h"
#include "support/shell_output.h"
#include "support/tiny_gif.h"

namespace {

// Builds small .docx packages around one piece of drawing markup, loads them and checks the frames
// the reader leaves on the engine: kind, box, offsets, flags, outline and text. String helpers
// write the markup, WithPicture makes a package of it, and Loaded writes, opens and loads that
// package, after which Drawn lists the frames that are not tables. Boxes and offsets are in twips,
// while DrawingML input is in EMU, 635 to the twip, and colours are expected with blue in the high
// byte. Later tests run the render program or the fuzz entry point instead of looking at frames. A
// test has to check that loading worked before it reads a frame, since the frames belong to the
// Loaded object's engine.
constexpr uint32_t kInlineBits = 0x300;
// Tested alone against a frame's flags. The two inline bits above are compared as a pair instead:
// 0x100 is a frame in the line, 0 an anchored one.
constexpr uint32_t kBehindText = 0x2;

// Gives the drawing a paragraph to itself, so its anchor node holds just two cells, the anchor and
// the paragraph end.
std::string InRun(const std::string& inner) { return "<w:p><w:r>" + inner + "</w:r></w:p>"; }

// A picture drawing: wp:inline or wp:anchor (with its placement children)
// around one pic:pic of the image relationship rIdImg.
std::string Picture(const std::string& kind, const std::string& attributes, const std::string& placement,
                    const std::string& ext = "cx=\"914400\" cy=\"457200\"", const std::string& blip = "rIdImg") {
  // The same ext string serves the drawing's extent and the picture's own transform, so the two
  // never disagree in these tests. A blip id that has no relationship is how a caller asks for a
  // picture that cannot be found.
  return "<w:drawing><wp:" + kind + " " + attributes + ">" + placement + "<wp:extent " + ext +
         "/><a:graphic><a:graphicData><pic:pic><pic:nvPicPr/><pic:blipFill><a:blip r:embed=\"" + blip +
         "\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " + ext +
         "/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:" + kind +
         "></w:drawing>";
}

// One package taken through the reader. The constructor writes the file, s opens it, and the load
// runs for all pages; ok stays false when either step fails. Frame pointers handed out by the
// methods belong to the engine inside s and die with this object, so a test keeps the Loaded alive
// as long as it looks at them.
struct Loaded {
  explicit Loaded(const DocxBuilder& b, const std::string& name) : s(b.WriteFile(name)) {
    // The order matters: Load is called only when the package opened, and a failed open leaves ok
    // false.
    ok = s.opened == 1 && s.loader->Load(s.b.engine, kAllPages) == 1;
  }
  DocEngine* engine() { return s.b.engine; }
  // Walks the engine's list of anchored frames in list order; a missing list gives an empty
  // vector. Members of a container are not found here, they hang on the container's own child
  // list.
  std::vector<DocFrame*> Frames() {
    std::vector<DocFrame*> out;
    DocFrameList* l = engine()->anchoredFrames;
    for (DocFrame* f = l ? l->First() : nullptr; f; f = l->Next(f)) out.push_back(f);
    return out;
  }
  // Leaves table frames out, because tables too are anchored frames and would upset the counts the
  // tests make.
  std::vector<DocFrame*> Drawn() {
    std::vector<DocFrame*> out;
    for (DocFrame* f : Frames())
      if (f->kind != kFrameTable) out.push_back(f);
    return out;
  }
  DocxSteps s;
  bool ok = false;
};

// Puts the image part into the package whether or not the body refers to it, under the id Picture
// uses by default. The section properties give a page of 11,906 by 16,838 twips, which the
// alignment tests calculate with; the margins are not given here.
DocxBuilder WithPicture(const std::string& body) {
  DocxBuilder b;
  b.Body(body + SectPr()).Part("image", "media/image1.gif", TinyAnimatedGif(1), "rIdImg");
  return b;
}

// Each paragraph end comes out as a line break, so a frame with the one paragraph "Inside" gives
// "Inside" and a line break. A frame without a node list gives an empty string.
std::u16string TextOf(DocEngine* e, DocFrame* f) {
  std::u16string s;
  ListText(e, f->NodeList(), &s);
  return s;
}

// A twip is 635 EMU, so the halfway point lies between 317 (0.499, down to 0) and 318 (0.501, up
// to 1). Values beyond 32 bits are held at the ends of the range instead of wrapping, which is
// what the two shifts by 62 check.
TEST(DocxDrawing, EmuBecomeTwipsRounded) {
  struct Case {
    int64_t emu;
    int32_t twips;
  };
  const Case cases[] = {{914400, 1440}, {457200, 720}, {635, 1}, {317, 0}, {318, 1}, {-635, -1}, {0, 0},
                        {int64_t(1) << 62, INT32_MAX}, {-(int64_t(1) << 62), INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(DocxEmuToTwips(c.emu), c.twips) << c.emu;
}

TEST(DocxDrawing, AnInlinePictureIsAPictureFrameOfItsExtentInTheLine) {
  Loaded l(WithPicture(Para("before") + InRun(Picture("inline", "", "")) + Para("after")), "inline.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]->kind, kFrameRect);
  // 914400 EMU divided by 635 is 1,440 twips, and 457200 gives 720.
  EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 1440);
  EXPECT_EQ(f[0]->rect.bottom - f[0]->rect.top, 720);
  // Both inline bits are looked at, so a frame with the upper bit set as well would fail.
  EXPECT_EQ(f[0]->flags & kInlineBits, 0x100u);
  EXPECT_TRUE(f[0]->flags & kFramePicture);
  auto* pf = static_cast<DocPictureFrame*>(f[0]);
  int32_t size = 0;
  // The frame must give back the part's bytes, not just be marked as a picture; the size is
  // compared with the whole GIF that went in.
  EXPECT_NE(pf->Picture(l.engine(), &size), nullptr);
  EXPECT_EQ(size_t(size), TinyAnimatedGif(1).size());
  ASSERT_NE(f[0]->outline, nullptr);
  EXPECT_EQ(f[0]->outline->attr.fillState, kFillPicture);
  // The picture's anchor cell stands in its own paragraph, before its end.
  ASSERT_NE(f[0]->anchorNode, nullptr);
  // The two cells are the anchor and the paragraph end: the picture adds one cell to its paragraph
  // and no text.
  ASSERT_EQ(f[0]->anchorNode->CellCount(), 2);
  EXPECT_EQ(DocCellKind(f[0]->anchorNode->CellAt(0)), kCellAnchor);
  // The anchor cell's code is the id of the frame it stands for, cut to 16 bits. This is the link
  // from the text to the frame.
  EXPECT_EQ(f[0]->anchorNode->CellAt(0)->code, uint16_t(f[0]->id));
}

// A frame has one reference for both axes, held in placement: 0 is the page, 1 the margins and 2
// the column or paragraph. When the two axes name different references the vertical one is kept
// and the horizontal offset is restated against it. The rows are built round that rule, so the x
// of a row can only be understood together with its vertical reference.
TEST(DocxDrawing, AnchoredPicturesTakeWrapBehindAndPosition) {
  // wrapClass is the wrap field of the flags shifted down: 0 for no wrap, 1 for square or tight, 2
  // for top and bottom. x and y are twips from the reference.
  struct Case {
    const char* name;
    std::string attributes, placement;
    uint32_t wrapClass;
    bool behind;
    uint8_t reference;
    int32_t x, y;
  };
  // 914400 EMU is 1,440 twips from the page's left edge.
  const std::string h = "<wp:positionH relativeFrom=\"page\"><wp:posOffset>914400</wp:posOffset></wp:positionH>";
  // The offset is written as -457200 EMU and the rows that use it expect 720 twips, the amount
  // without its sign.
  const std::string v = "<wp:positionV relativeFrom=\"page\"><wp:posOffset>-457200</wp:posOffset></wp:positionV>";
  // Worked through: "square" asks to be behind the text as well, but a shape that text wraps round
  // is not marked behind. "Aligned" gives (11906 - 2880 - 1440) / 2 = 3793. In "right of the page"
  // the picture's left edge is at 11906 - 1440 = 10466 on the page, and less the left margin of
  // 1,440 that is 9,026, because the vertical axis made the margins the reference. In "left
  // margin" the x of 0 on the page becomes -1,440 for the same reason.
  const Case cases[] = {
      {"behind, no wrap", "behindDoc=\"1\"", h + v + "<wp:wrapNone/>", 0, true, 0, 1440, 720},
      {"square", "behindDoc=\"1\"", h + v + "<wp:wrapSquare wrapText=\"bothSides\"/>", 1, false, 0, 1440, 720},
      {"top and bottom", "behindDoc=\"0\"", h + v + "<wp:wrapTopAndBottom/>", 2, false, 0, 1440, 720},
      // An alignment instead of an offset: centred in the column (11,906
      // twips less margins of 1,440 and the picture's 1,440, halved), the
      // vertical offset its own.
      {"aligned", "",
       "<wp:positionH relativeFrom=\"column\"><wp:align>center</wp:align></wp:positionH><wp:positionV "
       "relativeFrom=\"paragraph\"><wp:posOffset>914400</wp:posOffset></wp:positionV><wp:wrapTight/>",
       1, false, 2, 3793, 1440},
      // Margins of 1,440 left and right, 1,701 above and 1,440 below.
      {"right of the page, at the bottom of the margins", "",
       "<wp:positionH relativeFrom=\"page\"><wp:align>right</wp:align></wp:positionH><wp:positionV "
       "relativeFrom=\"margin\"><wp:align>bottom</wp:align></wp:positionV>",
       0, false, 1, 11906 - 1440 - 1440, 16838 - 1701 - 1440 - 720},
      {"an unknown alignment is the reference's start", "",
       "<wp:positionH relativeFrom=\"margin\"><wp:align>sideways</wp:align></wp:positionH><wp:positionV "
       "relativeFrom=\"page\"><wp:align>center</wp:align></wp:positionV>",
       0, false, 0, 1440, (16838 - 720) / 2},
      // A reference the table does not name keeps the previous one.
      {"left margin", "",
       "<wp:positionH relativeFrom=\"leftMargin\"><wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV "
       "relativeFrom=\"margin\"><wp:posOffset>635</wp:posOffset></wp:positionV>",
       0, false, 1, -1440, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row loads a package of its own into a fresh engine, so no placement can carry over from
    // the row before.
    Loaded l(WithPicture(InRun(Picture("anchor", c.attributes, c.placement))), "anchor.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->flags & kInlineBits, 0u);
    // The wrap field starts at bit 4 of the flags; shifting it down gives the small class numbers
    // of the table.
    EXPECT_EQ((f[0]->flags & kFrameWrapMask) >> 4, c.wrapClass);
    EXPECT_EQ((f[0]->flags & kBehindText) != 0, c.behind);
    EXPECT_EQ(f[0]->placement, c.reference);
    EXPECT_EQ(f[0]->offsetX, c.x);
    EXPECT_EQ(f[0]->offsetY, c.y);
  }
}

// Three ways to a drawing without a picture: content of another kind, an id that leads nowhere,
// and a picture element with no blip at all. The reader must go on with the text after it in each
// case, and the drawing's own paragraph stays behind, empty.
TEST(DocxDrawing, WhatIsNoPictureMakesNoFrame) {
  const std::string chart =
      "<w:drawing><wp:inline><wp:extent cx=\"9144\" cy=\"9144\"/><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rId9\"/></a:graphicData>"
      "</a:graphic></wp:inline></w:drawing>";
  struct Case {
    const char* name;
    std::string run;
  };
  const Case cases[] = {{"chart", chart},
                        {"no such relationship", Picture("inline", "", "", "cx=\"9144\" cy=\"9144\"", "rIdNone")},
                        {"no blip", "<w:drawing><wp:inline><a:graphic><a:graphicData><pic:pic><pic:spPr/>"
                                    "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l(WithPicture(Para("a") + InRun(c.run) + Para("b")), "nopicture.docx");
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(l.Drawn().empty());
    // The middle line break is the paragraph that held the drawing. FlowText leaves out the
    // anchors of frames that are not tables, so the absence of a frame is proved by the empty list
    // above and not by this text.
    EXPECT_EQ(FlowText(l.engine()), u"a\n\nb\n");
  }
}

// A word-processing shape written as alternate content, with a VML
// fallback whose text differs: positionH, the shape's fill and its text box.
std::string ShapeWithFallback(const std::string& positionH, const std::string& fill, const std::string& text,
                              const std::string& needs = "wps") {
  // In twips the shape is 2,000 by 4,000 and lies 1,000 below the page's top. The fallback is a
  // rectangle of another size with the text "Fallback", so a test can tell which branch was read.
  // The text goes in as raw markup, which lets a caller close the run and add elements of its own,
  // and an empty text leaves the text box element out altogether. A prefix passed in needs that is
  // not bound to a namespace makes the choice one the reader cannot take.
  return "<w:p><w:r><mc:AlternateContent "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:v=\"urn:schemas-microsoft-com:vml\"><mc:Choice Requires=\"" + needs + "\"><w:drawing>"
         "<wp:anchor behindDoc=\"0\">" + positionH +
         "<wp:positionV relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionV>"
         "<wp:extent cx=\"1270000\" cy=\"2540000\"/><wp:wrapNone/><a:graphic><a:graphicData><wps:wsp>"
         "<wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"2540000\"/>"
         "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>" + fill + "<a:ln><a:noFill/></a:ln></wps:spPr>" +
         (text.empty() ? "" : "<wps:txbx><w:txbxContent><w:p><w:r><w:t>" + text +
                                  "</w:t></w:r></w:p></w:txbxContent></wps:txbx>") +
         "<wps:bodyPr lIns=\"0\" tIns=\"91440\" rIns=\"-5\" anchor=\"ctr\"/></wps:wsp></a:graphicData></a:graphic>"
         "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:rect style=\"position:absolute;width:10pt;"
         "height:10pt\"><v:textbox><w:txbxContent><w:p><w:r><w:t>Fallback</w:t></w:r></w:p></w:txbxContent>"
         "</v:textbox></v:rect></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
}

// Checks in one load that the choice is read and the fallback left alone, and that size, fill,
// line, position, insets and text anchor all come from the shape's own markup.
TEST(DocxShapes, AWordProcessingShapeIsReadFromItsOwnBranch) {
  const std::string right = "<wp:positionH relativeFrom=\"page\"><wp:align>right</wp:align></wp:positionH>";
  const std::string dark = "<a:solidFill><a:srgbClr val=\"1F3864\"/></a:solidFill>";
  Loaded l(WithPicture(Para("a") + ShapeWithFallback(right, dark, "Annual report")), "wps.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  // Its own text, once; the fallback's is never read.
  EXPECT_EQ(TextOf(l.engine(), f[0]), u"Annual report\n");
  EXPECT_EQ(FlowText(l.engine()).find(u"Fallback"), std::u16string::npos);
  // Its extent, its fill, no line.
  EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 2000);
  EXPECT_EQ(f[0]->rect.bottom - f[0]->rect.top, 4000);
  ASSERT_NE(f[0]->outline, nullptr);
  EXPECT_EQ(f[0]->outline->attr.fillState, kFillColor);
  // The markup's 1F3864 is red, green, blue; the engine keeps blue in the high byte, so the bytes
  // come out reversed.
  EXPECT_EQ(f[0]->outline->attr.fillColor, 0x64381F);
  EXPECT_EQ(f[0]->outline->line.color, kNoLine);
  // At the page's right edge, 1,000 twips from its top.
  EXPECT_EQ(f[0]->placement, 0);
  // Right alignment on the page puts the left edge at the page's width less the shape's: 11906 -
  // 2000 = 9906.
  EXPECT_EQ(f[0]->offsetX, 11906 - 2000);
  EXPECT_EQ(f[0]->offsetY, 1000);
  // The body's insets (a negative one is none) and its anchor in the middle.
  EXPECT_EQ(f[0]->insets.left, 0);
  // The top inset of 91440 EMU is 144 twips. The bottom one is not in the markup, and 72 is what a
  // shape of this kind gets in that case.
  EXPECT_EQ(f[0]->insets.top, 144);
  EXPECT_EQ(f[0]->insets.right, 0);
  EXPECT_EQ(f[0]->insets.bottom, 72);
  // The anchor "ctr" reads as 1, the same number the VML style test expects for a text anchored in
  // the middle.
  EXPECT_EQ((f[0]->flags & kDocxFrameTextAnchorMask) >> kDocxFrameTextAnchorShift, 1u);
}

// A shape's fill goes through the colour transforms the slides use: the
// accent lightened to 80 % and "Tan, darker 10 %", in HSL.
TEST(DocxShapes, FillColoursTakeTheirLuminanceTransforms) {
  const std::string right = "<wp:positionH relativeFrom=\"page\"><wp:align>right</wp:align></wp:positionH>";
  // Traced for the first colour: 4F81BD has a lightness of about 0.525; a fifth of it plus 0.8 is
  // about 0.905, with hue and saturation kept. That gives DBE5F1, written here as 0xF1E5DB. The
  // second has only the factor: about 0.908 times 0.9 is 0.817, which gives DDD9C3.
  const struct {
    const char* colour;
    int32_t fill;  // blue, green, red
  } cases[] = {
      {"<a:srgbClr val=\"4F81BD\"><a:lumMod val=\"20000\"/><a:lumOff val=\"80000\"/></a:srgbClr>", 0xF1E5DB},
      {"<a:srgbClr val=\"EEECE1\"><a:lumMod val=\"90000\"/></a:srgbClr>", 0xC3D9DD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    const std::string fill = std::string("<a:solidFill>") + c.colour + "</a:solidFill>";
    Loaded l(WithPicture(Para("a") + ShapeWithFallback(right, fill, "x")), "lum.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_NE(f[0]->outline, nullptr);
    EXPECT_EQ(f[0]->outline->attr.fillState, kFillColor);
    EXPECT_EQ(f[0]->outline->attr.fillColor, c.fill);
  }
}

// The three scenes share the position, 127000 EMU or 200 twips from the left margin, and differ in
// what the shape holds and in whether its branch can be read.
TEST(DocxShapes, ShapesWithoutTextAndBranchesNotUnderstood) {
  const std::string left = "<wp:positionH relativeFrom=\"margin\"><wp:posOffset>127000</wp:posOffset></wp:positionH>";
  {
    SCOPED_TRACE("a panel without text still holds one paragraph");
    Loaded l(WithPicture(ShapeWithFallback(left, "", "")), "wps_panel.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    // The horizontal reference is the margin but the vertical one is the page, so the offset is
    // restated for the page: the left margin's 1,440 twips are added to the 200.
    EXPECT_EQ(f[0]->offsetX, 1440 + 200);  // from the left margin, on the page
    EXPECT_EQ(FlowText(l.engine()).find(u"Fallback"), std::u16string::npos);
  }
  {
    SCOPED_TRACE("a branch requiring a namespace no declaration binds is not understood: the fallback is read");
    // Only the required prefix changes here; the text "Choice" must not turn up, and the one frame
    // is the fallback's rectangle.
    Loaded l(WithPicture(ShapeWithFallback(left, "", "Choice", "wpg")), "wps_group.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(TextOf(l.engine(), f[0]), u"Fallback\n");
  }
  {
    SCOPED_TRACE("a shape inside a shape's text box is passed over, its text kept");
    const std::string inner =
        "<w:drawing><wp:anchor><wp:extent cx=\"9144\" cy=\"9144\"/><a:graphic><a:graphicData><wps:wsp><wps:spPr>"
        "<a:prstGeom prst=\"ellipse\"/></wps:spPr></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
    // The text closes its own text element and run, adds a run with the inner drawing and opens a
    // new text element. The closing tags the helper writes after the text then fit again and the
    // markup stays well formed.
    const std::string nested = ShapeWithFallback(left, "", "outer</w:t></w:r><w:r>" + inner + "<w:t>");
    Loaded l(WithPicture(nested), "wps_nested.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    // One frame with the outer text: the ellipse made neither a frame nor a break in the paragraph
    // round it.
    EXPECT_EQ(TextOf(l.engine(), f[0]), u"outer\n");
  }
}

// An anchored word-processing shape of 2,000 x 4,000 twips at the page's
// corner with the geometry, properties and text given.
std::string AnchoredShape(const std::string& geometry, const std::string& more, const std::string& text = "") {
  // Position 0, 0 on the page makes the frame's offsets show any shift that comes from the
  // geometry alone. The string in more is put straight behind the tag's name, so it must begin
  // with a space, as " flipH" does. There is no fallback branch here, so whatever is drawn comes
  // from this markup.
  return "<w:p><w:r><w:drawing><wp:anchor behindDoc=\"0\"><wp:positionH relativeFrom=\"page\"><wp:posOffset>0"
         "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>0</wp:posOffset>"
         "</wp:positionV><wp:extent cx=\"1270000\" cy=\"2540000\"/><wp:wrapNone/><a:graphic><a:graphicData>"
         "<wps:wsp><wps:spPr><a:xfrm" + more + "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"2540000\"/>"
         "</a:xfrm>" + geometry + "<a:solidFill><a:srgbClr val=\"1F3864\"/></a:solidFill></wps:spPr>" +
         (text.empty() ? "" : "<wps:txbx><w:txbxContent><w:p><w:r><w:t>" + text +
                                  "</w:t></w:r></w:p></w:txbxContent></wps:txbx>") +
         "<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
}

// A path over a 100 x 100 space: a line up to the top's middle, a curve down
// to the lower right corner, closed.
std::string CustomGeometry(const std::string& start = "0") {
  // Only the first point can be moved. With the start at 0 the path covers the full width of its
  // space; with 50 its points run from 50 to 100, so it covers the right half only.
  return "<a:custGeom><a:avLst/><a:gdLst/><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst>"
         "<a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"" + start + "\" y=\"100\"/></a:moveTo><a:lnTo>"
         "<a:pt x=\"50\" y=\"0\"/></a:lnTo><a:cubicBezTo><a:pt x=\"70\" y=\"20\"/><a:pt x=\"90\" y=\"60\"/>"
         "<a:pt x=\"100\" y=\"100\"/></a:cubicBezTo><a:close/></a:path></a:pathLst></a:custGeom>";
}

// A custom geometry draws its own outline (its curve in lines) with the
// shape's fill and flips, over the part of the extent it covers; with text
// the shape keeps its text frame, drawn without fill or line.
TEST(DocxShapes, ACustomGeometryDrawsItsPath) {
  {
    SCOPED_TRACE("a closed outline of a line and a curve");
    // The shape is 2,000 by 4,000 twips and the path's space 100 by 100, so an x counts 20 twips
    // and a y counts 40.
    Loaded l(WithPicture(AnchoredShape(CustomGeometry(), "")), "cust.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0]->kind, kFrameFreeform);
    auto* e = static_cast<FreeformElement*>(f[0]->Element());
    ASSERT_NE(e, nullptr);
    // The start, the line's end, twelve points of the curve, the close back
    // to the start (drawn straight: the points are not curve handles).
    ASSERT_EQ(e->pointCount, 15);
    // The closing is a repeated point and not the closed flag, which stays 0. Both are checked,
    // since setting the flag as well would change how the points are drawn.
    EXPECT_EQ(e->points[14].x, e->points[0].x);
    EXPECT_EQ(e->points[14].y, e->points[0].y);
    EXPECT_EQ(e->closed, 0);
    // The start (0, 100) of the path maps to (0, 4000), the frame's lower left corner: y grows
    // downwards in both spaces.
    EXPECT_EQ(e->points[0].x, 0);
    EXPECT_EQ(e->points[0].y, 4000);
    // The line's end (50, 0) maps to (1000, 0), the middle of the top.
    EXPECT_EQ(e->points[1].x, 1000);
    EXPECT_EQ(e->points[1].y, 0);
    // Points 2 to 13 are the curve, so 13 is its end. Point 7 is halfway in even steps, at about
    // (1575, 1700); the straight line from (1000, 0) to (2000, 4000) has x 1,425 at that height,
    // and the comparison below asks for a point to the right of it.
    EXPECT_EQ(e->points[13].x, 2000);
    EXPECT_EQ(e->points[13].y, 4000);
    // The curve bends through points off the straight line to its end.
    EXPECT_GT(e->points[7].x * 4000 - 1000 * 4000, (e->points[7].y) * 1000);
    EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 2000);
    EXPECT_EQ(f[0]->rect.bottom - f[0]->rect.top, 4000);
    EXPECT_EQ(e->attr.fillState, kFillColor);
    EXPECT_EQ(e->attr.fillColor, 0x64381F);
  }
  {
    SCOPED_TRACE("flipped, and covering the right half of its extent");
    // The path covers x from 1,000 to 2,000 of the shape before the flip and 0 to 1,000 after it.
    // The frame shrinks to that half, so its offset stays 0 and its width is 1,000.
    Loaded l(WithPicture(AnchoredShape(CustomGeometry("50"), " flipH=\"1\"")), "cust_flip.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0]->kind, kFrameFreeform);
    auto* e = static_cast<FreeformElement*>(f[0]->Element());
    // Mirrored into the left half: the frame is the half it covers.
    EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 1000);
    EXPECT_EQ(f[0]->offsetX, 0);
    // Points count from the frame's own left edge. The start, at 50 of 100, is mirrored onto the
    // right side of the half, and the curve's end comes to lie at the left.
    EXPECT_EQ(e->points[0].x, 1000);
    EXPECT_EQ(e->points[13].x, 0);
  }
  {
    SCOPED_TRACE("with text: the outline and a text frame without fill");
    Loaded l(WithPicture(AnchoredShape(CustomGeometry(), "", "Inside")), "cust_text.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    // One shape gives two frames here, because an outline of free points holds no paragraphs; a
    // second frame carries the text.
    ASSERT_EQ(f.size(), 2u);
    // The test does not rely on which of the two stands first in the list and picks the outline by
    // its kind.
    const DocFrame* outline = f[0]->kind == kFrameFreeform ? f[0] : f[1];
    const DocFrame* text = outline == f[0] ? f[1] : f[0];
    EXPECT_EQ(outline->kind, kFrameFreeform);
    // TextOf takes a pointer to a frame that is not const, hence the cast; it only reads the text.
    EXPECT_EQ(TextOf(l.engine(), const_cast<DocFrame*>(text)), u"Inside\n");
    ASSERT_NE(text->outline, nullptr);
    // Without a fill and a line the text frame cannot cover the outline that was drawn for the
    // same shape.
    EXPECT_EQ(text->outline->attr.fillState, kFillNone);
    EXPECT_EQ(text->outline->line.color, kNoLine);
  }
  {
    SCOPED_TRACE("a path of one point draws the preset rectangle");
    // A single moveTo spans no line, so there is no outline to draw and the shape is treated as a
    // plain rectangle.
    const std::string point = "<a:custGeom><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"1\" y=\"1\"/>"
                              "</a:moveTo></a:path></a:pathLst></a:custGeom>";
    Loaded l(WithPicture(AnchoredShape(point, "")), "cust_point.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NE(f[0]->kind, kFrameFreeform);
    ASSERT_NE(f[0]->outline, nullptr);
    EXPECT_EQ(f[0]->outline->type, kAutoShapeRectangle);
  }
}

// A group member: a word-processing shape at off, of ext (EMU in the
// group's child space), with the geometry and text given.
std::string Member(const std::string& off, const std::string& ext, const std::string& geometry,
                   const std::string& text = "") {
  // Offsets and sizes are in the space of the group round the member, whatever unit that space
  // has: the nested group below uses 0 to 100. The fill is the same for each member, so one colour
  // check serves the preset shapes.
  return "<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off " + off + "/><a:ext " + ext + "/></a:xfrm>" + geometry +
         "<a:solidFill><a:srgbClr val=\"C00000\"/></a:solidFill></wps:spPr>" +
         (text.empty() ? "" : "<wps:txbx><w:txbxContent><w:p><w:r><w:t>" + text +
                                  "</w:t></w:r></w:p></w:txbxContent></wps:txbx>") +
         "<wps:bodyPr/></wps:wsp>";
}

// A group of word-processing shapes is read from its own branch: its
// members' boxes map from the group's child space (here twice the drawing's
// extent) into the drawing, a nested group's through its own space, each
// member with its geometry and text; the fallback is never read.
TEST(DocxShapes, AGroupIsReadFromItsOwnBranch) {
  const std::string rect = "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
  const std::string ellipse = "<a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>";
  // The nested group sits at (1270000, 2540000) in the outer child space. The outer scale is one
  // half, so its box starts at (1000, 2000) twips and is 1,000 wide and high. Its own space is 100
  // by 100, so the ellipse at x 50 with size 50 by 50 takes the right half of the box and the
  // upper half of its height.
  const std::string nested =
      "<wpg:grpSp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"1270000\" y=\"2540000\"/>"
      "<a:ext cx=\"1270000\" cy=\"1270000\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"100\" cy=\"100\"/></a:xfrm>"
      "</wpg:grpSpPr>" + Member("x=\"50\" y=\"0\"", "cx=\"50\" cy=\"50\"", ellipse) + "</wpg:grpSp>";
  // The outer child space is 2540000 by 5080000 EMU for a drawing of 1270000 by 2540000, so
  // members are halved. The first member's width of 2540000 becomes 2,000 twips, its height of
  // 1270000 becomes 1,000.
  const std::string body =
      "<w:p><w:r><mc:AlternateContent "
      "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
      "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\"><mc:Choice Requires=\"wpg\"><w:drawing><wp:anchor behindDoc=\"0\">"
      "<wp:positionH relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
      "<wp:positionV relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionV>"
      "<wp:extent cx=\"1270000\" cy=\"2540000\"/><wp:wrapNone/><a:graphic><a:graphicData><wpg:wgp>"
      "<wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"2540000\"/>"
      "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"2540000\" cy=\"5080000\"/></a:xfrm></wpg:grpSpPr>" +
      Member("x=\"0\" y=\"0\"", "cx=\"2540000\" cy=\"1270000\"", rect, "Inside") +
      Member("x=\"0\" y=\"1270000\"", "cx=\"1270000\" cy=\"1270000\"", CustomGeometry()) + nested +
      "</wpg:wgp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict>"
      "<v:rect style=\"position:absolute;width:10pt;height:10pt\"><v:textbox><w:txbxContent><w:p><w:r>"
      "<w:t>Fallback</w:t></w:r></w:p></w:txbxContent></v:textbox></v:rect></w:pict></mc:Fallback>"
      "</mc:AlternateContent></w:r></w:p>";
  Loaded l(WithPicture(body), "wpg.docx");
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(FlowText(l.engine()).find(u"Fallback"), std::u16string::npos);
  std::vector<DocFrame*> f = l.Drawn();
  // The group counts as one frame on the engine's list; its members are reached through the
  // container and hold boxes relative to it.
  ASSERT_EQ(f.size(), 1u);
  ASSERT_EQ(f[0]->kind, kFrameContainer);
  EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 2000);
  EXPECT_EQ(f[0]->rect.bottom - f[0]->rect.top, 4000);
  // 635000 EMU from the page's left edge; the anchor's position belongs to the container alone.
  EXPECT_EQ(f[0]->offsetX, 1000);
  DocFrameList* children = f[0]->ChildList();
  ASSERT_NE(children, nullptr);
  // The list is copied in its own order, which is the order of the members in the markup, with the
  // nested group's member last. No container stands between: the nested group's ellipse is a
  // direct child of the outer one.
  std::vector<DocFrame*> members;
  for (DocFrame* c = children->First(); c; c = children->Next(c)) members.push_back(c);
  ASSERT_EQ(members.size(), 3u);
  // Type 1 is the rectangle and 3 the ellipse. The freeform member has 0, which skips the outline
  // checks below, as its shape lies in its points.
  const struct {
    uint8_t kind;
    EngineRect rect;
    int32_t type;  // the outline's preset, 0 for none
  } cases[] = {{kFrameTextBox, {0, 0, 2000, 1000}, 1},
               {kFrameFreeform, {0, 1000, 1000, 2000}, 0},
               // The nested group's box is (1000, 2000)-(2000, 3000); its member the right half's top.
               {kFrameTextBox, {1500, 2000, 2000, 2500}, 3}};
  for (size_t i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    DocFrame* m = members[i];
    EXPECT_EQ(m->kind, cases[i].kind);
    EXPECT_EQ(m->rect.left, cases[i].rect.left);
    EXPECT_EQ(m->rect.top, cases[i].rect.top);
    EXPECT_EQ(m->rect.right, cases[i].rect.right);
    EXPECT_EQ(m->rect.bottom, cases[i].rect.bottom);
    if (cases[i].type) {
      ASSERT_NE(m->outline, nullptr);
      EXPECT_EQ(m->outline->type, cases[i].type);
      // C00000 with its bytes in the engine's order.
      EXPECT_EQ(m->outline->attr.fillColor, 0x0000C0);
    }
  }
  EXPECT_EQ(TextOf(l.engine(), members[0]), u"Inside\n");
}

// The numbers are the largest a 64-bit value holds, one of them negative, and offsets that are
// still far beyond 32 bits once divided by 635. The test asks for ranges and not for exact values:
// sides that are never below zero, a width within 0x7FFF and offsets within 0x100000 either way.
TEST(DocxDrawing, HugeExtentsAndOffsetsStayBounded) {
  const std::string huge = "cx=\"9223372036854775807\" cy=\"-9223372036854775807\"";
  const std::string far =
      "<wp:positionH relativeFrom=\"page\"><wp:posOffset>-99999999999999</wp:posOffset></wp:positionH>"
      "<wp:positionV relativeFrom=\"page\"><wp:posOffset>99999999999999</wp:posOffset></wp:positionV>";
  // The anchored and the inline picture both carry the huge extent, so both ways a picture gets
  // its size are covered; the far offsets go to the anchored one only.
  Loaded l(WithPicture(InRun(Picture("anchor", "", far, huge)) + InRun(Picture("inline", "", "", huge))), "huge.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 2u);
  for (DocFrame* frame : f) {
    EXPECT_GE(frame->rect.right - frame->rect.left, 0);
    EXPECT_LE(frame->rect.right - frame->rect.left, 0x7FFF);
    EXPECT_GE(frame->rect.bottom - frame->rect.top, 0);
    EXPECT_LE(std::abs(frame->offsetX), 0x100000);
    EXPECT_LE(std::abs(frame->offsetY), 0x100000);
  }
}

// A locked canvas of an extent 1440 x 720 twips holding a container and
// one rectangle of 720 x 360 at (0, 0) of the canvas's child space.
std::string Canvas(const std::string& canvasExt, const std::string& shapeXfrm, const std::string& more = "",
                   const std::string& style = "", const std::string& geometry = "<a:prstGeom prst=\"rect\"/>") {
  // The canvas's extent and child space get the same string, so a scale can come only from the
  // canvas against the drawing's extent. The parameter more goes in behind the geometry, for a
  // line or fill; style goes in behind the shape's properties, where callers put a style element
  // or a text body.
  return "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData>"
         "<lc:lockedCanvas><a:nvGrpSpPr><a:cNvPr id=\"0\" name=\"\"/></a:nvGrpSpPr><a:grpSpPr><a:xfrm>"
         "<a:off x=\"0\" y=\"0\"/><a:ext " + canvasExt + "/><a:chOff x=\"0\" y=\"0\"/><a:chExt " + canvasExt +
         "/></a:xfrm></a:grpSpPr><a:sp><a:nvSpPr/><a:spPr><a:xfrm " + shapeXfrm +
         "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"457200\" cy=\"228600\"/></a:xfrm>" + geometry + more +
         "</a:spPr>" + style + "</a:sp></lc:lockedCanvas></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

// Gives a pointer only for one container with exactly one child, and null for anything else, so a
// caller's null check covers the whole structure. The frame belongs to the engine of the Loaded
// passed in.
DocFrame* OnlyShape(Loaded& l) {
  std::vector<DocFrame*> f = l.Drawn();
  if (f.size() != 1 || f[0]->kind != kFrameContainer) return nullptr;
  DocFrameList* children = f[0]->ChildList();
  return children && children->Count() == 1 ? children->First() : nullptr;
}

// The drawing is 1,440 by 720 twips and the shape 720 by 360 before scaling. A canvas of 2,880 by
// 1,440 makes the factor one half, so the shape is 360 by 180. The last row, with a canvas of 720
// by 360, expects the same shrinking and no enlargement.
TEST(DocxCanvas, ShapesScaleFromTheCanvasIntoTheDrawingsExtent) {
  struct Case {
    const char* ext;
    int32_t width, height;
  };
  const Case cases[] = {{"cx=\"914400\" cy=\"457200\"", 720, 360},   // the extent: boxes kept
                        {"cx=\"1828800\" cy=\"914400\"", 360, 180},  // twice as large: halved
                        {"cx=\"457200\" cy=\"228600\"", 360, 180}};  // half as large: also halved
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    Loaded l(WithPicture(InRun(Canvas(c.ext, ""))), "canvas.docx");
    ASSERT_TRUE(l.ok);
    DocFrame* s = OnlyShape(l);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, kFrameTextBox);
    EXPECT_EQ(s->rect.right - s->rect.left, c.width);
    EXPECT_EQ(s->rect.bottom - s->rect.top, c.height);
    ASSERT_NE(s->outline, nullptr);
    EXPECT_EQ(s->outline->type, 1);
  }
}

// A canvas shape of custom geometry draws its path in the canvas's box.
TEST(DocxCanvas, ACustomGeometryDrawsItsPath) {
  const std::string ext = "cx=\"914400\" cy=\"457200\"";
  // The geometry is the last parameter, so the three before it are passed empty.
  Loaded l(WithPicture(InRun(Canvas(ext, "", "", "", CustomGeometry()))), "canvas_cust.docx");
  ASSERT_TRUE(l.ok);
  DocFrame* s = OnlyShape(l);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->kind, kFrameFreeform);
  auto* e = static_cast<FreeformElement*>(s->Element());
  ASSERT_NE(e, nullptr);
  // The same fifteen points as for an anchored shape: start, line end, twelve for the curve and
  // the way back.
  EXPECT_EQ(e->pointCount, 15);
  EXPECT_EQ(s->rect.right - s->rect.left, 720);
  EXPECT_EQ(s->rect.bottom - s->rect.top, 360);
  // The path's (50, 0) in a box of 720 by 360 is (360, 0); the points are fitted to the shape's
  // box and not to the canvas.
  EXPECT_EQ(e->points[1].x, 360);
  EXPECT_EQ(e->points[1].y, 0);
}

// Angles come in 60,000ths of a degree, so 5400000 is 90. A single flip reverses the sense of the
// turn, which makes it 360 - 90 = 270; two flips cancel each other and 90 stays. A negative angle
// is brought into the range from 0 up, so -90 is 270 as well. The flips themselves are still kept
// on the outline.
TEST(DocxCanvas, RotationAndFlipsAsTheShapeIsDrawn) {
  struct Case {
    const char* xfrm;
    int32_t rotation;
    uint8_t flipH, flipV;
  };
  const Case cases[] = {{"rot=\"5400000\" flipH=\"1\"", 270, 1, 0},
                        {"rot=\"5400000\"", 90, 0, 0},
                        {"rot=\"5400000\" flipH=\"1\" flipV=\"1\"", 90, 1, 1},
                        {"rot=\"-5400000\"", 270, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xfrm);
    Loaded l(WithPicture(InRun(Canvas("cx=\"914400\" cy=\"457200\"", c.xfrm))), "rotation.docx");
    ASSERT_TRUE(l.ok);
    DocFrame* s = OnlyShape(l);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->outline, nullptr);
    EXPECT_EQ(s->outline->rotation, c.rotation);
    EXPECT_EQ(s->outline->flippedH, c.flipH);
    EXPECT_EQ(s->outline->flippedV, c.flipV);
  }
}

TEST(DocxCanvas, ATextBodyBecomesTheShapesParagraphs) {
  const std::string text =
      "<a:txBody><a:bodyPr/><a:p><a:r><a:rPr cap=\"all\" b=\"1\"/><a:t>quiz</a:t></a:r></a:p>"
      "<a:p><a:r><a:t>two</a:t></a:r></a:p></a:txBody>";
  // The text body is passed as the style argument, since that is the place behind the shape's
  // properties.
  Loaded l(WithPicture(InRun(Canvas("cx=\"914400\" cy=\"457200\"", "", "", text))), "text.docx");
  ASSERT_TRUE(l.ok);
  DocFrame* s = OnlyShape(l);
  ASSERT_NE(s, nullptr);
  // The capitals attribute changes the stored letters: the frame holds QUIZ, and no format has to
  // be applied to see it. Each a:p ends as a paragraph of its own.
  EXPECT_EQ(TextOf(l.engine(), s), u"QUIZ\ntwo\n");
  // An empty bodyPr gives 141 at the sides and 73 above and below, the same numbers the VML text
  // box without an inset expects, and others than a word-processing shape's 72 below.
  EXPECT_EQ(s->insets.left, 141);
  EXPECT_EQ(s->insets.top, 73);
  EXPECT_EQ(s->insets.right, 141);
  EXPECT_EQ(s->insets.bottom, 73);
  // A cell holds an index and not the format itself; the index is looked up in the engine's table
  // of character formats.
  const CharFormat* cf = FormatTableAt(&l.engine()->charFormats, s->NodeList()->First()->CellAt(0)->format);
  ASSERT_NE(cf, nullptr);
  EXPECT_TRUE(cf->attributes & kAttrBold);
  // The run names no size, so this is the default of 18 points, kept in twentieths of a point.
  EXPECT_EQ(cf->latinSize, 18 * 20);
}

// The shape has no fill or line of its own, so what it shows must come from the theme's lists by
// index. Indexes count from 1.
TEST(DocxCanvas, StyleReferencesTakeTheThemesStyles) {
  const std::string theme =
      "<a:themeElements><a:clrScheme name=\"x\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr "
      "val=\"FFFFFF\"/></a:lt1></a:clrScheme><a:fmtScheme name=\"x\"><a:fillStyleLst><a:solidFill><a:srgbClr "
      "val=\"112233\"/></a:solidFill><a:solidFill><a:srgbClr val=\"445566\"/></a:solidFill></a:fillStyleLst>"
      "<a:lnStyleLst><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"778899\"/></a:solidFill></a:ln>"
      "</a:lnStyleLst></a:fmtScheme></a:themeElements>";
  struct Case {
    const char* index;
    int32_t fill;
  };
  // The second fill is 445566, which is 0x665544 in the engine's byte order. Index 1002 is
  // expected to give the same entry as 2.
  const Case cases[] = {{"1002", 0x665544}, {"2", 0x665544}, {"1", 0x332211}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const std::string style = std::string("<a:style><a:lnRef idx=\"1\"/><a:fillRef idx=\"") + c.index +
                              "\"/><a:effectRef idx=\"0\"/><a:fontRef idx=\"minor\"/></a:style>";
    DocxBuilder b = WithPicture(InRun(Canvas("cx=\"914400\" cy=\"457200\"", "", "", style)));
    // The theme has to be in the builder before Loaded is made, because Loaded's constructor
    // writes the file.
    b.Theme(theme);
    Loaded l(b, "theme.docx");
    ASSERT_TRUE(l.ok);
    DocFrame* s = OnlyShape(l);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->outline, nullptr);
    EXPECT_EQ(s->outline->attr.fillState, kFillColor);
    EXPECT_EQ(s->outline->attr.fillColor, c.fill);
    // The line reference has index 1 in each row, the theme's only line, 778899.
    EXPECT_EQ(s->outline->line.color, 0x998877);
  }
}

TEST(DocxCanvas, ALineOfItsOwnGivesWidthDashAndCompound) {
  struct Case {
    const char* line;
    int32_t width, dash;
  };
  // Widths are EMU: 25400 is 40 twips and 12700 is 20. The first two rows differ only in the
  // compound attribute: with "sng" the dash number is 0, without it 1. A preset dash gives 4.
  const Case cases[] = {
      {"<a:ln w=\"25400\" cmpd=\"sng\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>", 40, 0},
      {"<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>", 40, 1},
      {"<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:prstDash val=\"dash\"/></a:ln>",
       20, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Loaded l(WithPicture(InRun(Canvas("cx=\"914400\" cy=\"457200\"", "", c.line))), "line.docx");
    ASSERT_TRUE(l.ok);
    DocFrame* s = OnlyShape(l);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->outline, nullptr);
    EXPECT_EQ(s->outline->line.color, 0x0000FF);
    EXPECT_EQ(s->outline->line.width, c.width);
    EXPECT_EQ(s->outline->lineDash, c.dash);
  }
}

// VML

TEST(DocxVml, StyleLengthsFlipsAndRotation) {
  struct Case {
    const char* style;
    int32_t width, height, rotation;
    uint8_t flipH, flipV;
  };
  // In twips: a point is 20, an inch 1,440, a pica 240, a pixel 15, and a number without a unit
  // counts as it stands. 2cm is 1133.9 and rounds to 1,134; 10mm is 566.9 and rounds to 567.
  // Angles with "fd" are 65,536ths of a degree, so 65536fd is 1 and 90000fd, about 1.37, is also
  // 1. Names without a value, empty entries and values that are no number leave their field at 0
  // and do not stop the entries after them.
  const Case cases[] = {
      {"width:100pt;height:50pt", 2000, 1000, 0, 0, 0},
      {"width:1.5in;height:2cm", 2160, 1134, 0, 0, 0},
      {"width:10px;height:200", 150, 200, 0, 0, 0},
      {"width:10mm;height:1pc", 567, 240, 0, 0, 0},
      {"position:absolute; width : 100pt ;;height:", 2000, 0, 0, 0, 0},
      {"flip:xy;rotation:45", 0, 0, 45, 1, 1},
      {"flip:x;rotation:65536fd", 0, 0, 1, 1, 0},
      {"rotation:90000fd;flip:y", 0, 0, 1, 0, 1},
      {"width;height:zz;rotation:-30", 0, 0, -30, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    VmlStyle s(nullptr);
    VmlParseStyle(&s, c.style);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.rotation, c.rotation);
    EXPECT_EQ(s.flipH, c.flipH);
    EXPECT_EQ(s.flipV, c.flipV);
  }
  VmlStyle s(nullptr);
  VmlParseStyle(&s, "position:absolute;margin-left:10pt;mso-position-horizontal-relative:page;"
                    "mso-position-vertical-relative:line;v-text-anchor:middle-center;mso-position-horizontal:center");
  EXPECT_EQ(s.position, 1);
  EXPECT_EQ(s.marginLeft, 200);
  EXPECT_EQ(s.horzRelative, 1);
  EXPECT_EQ(s.vertRelative, 4);
  EXPECT_EQ(s.horzAlign, 5);
  // The text anchor is not in the style itself but behind a pointer, so it is checked before it is
  // read.
  ASSERT_NE(s.textBoxInfo, nullptr);
  EXPECT_EQ(s.textBoxInfo->anchor, 1);
}

TEST(DocxVml, BooleansAndTypeNumbers) {
  for (const char* off : {"f", "false", "0", "off", "no"}) EXPECT_EQ(VmlBool(off), 0) << off;
  for (const char* on : {"t", "true", "1", "on", ""}) EXPECT_EQ(VmlBool(on), 1) << on;
  // The number is what follows the "_t" of the generated name; a name of another form gives 0, and
  // so does a null pointer.
  EXPECT_EQ(VmlTypeNumber("#_x0000_t202"), 202);
  EXPECT_EQ(VmlTypeNumber("#_x0000_t75"), 75);
  EXPECT_EQ(VmlTypeNumber("#_x0000"), 0);  // short: no number behind it
  EXPECT_EQ(VmlTypeNumber("#MyShape"), 0);
  EXPECT_EQ(VmlTypeNumber(nullptr), 0);
}

TEST(DocxVml, PathsGiveTheirSegments) {
  struct Case {
    const char* path;
    std::vector<VmlPathSegment> segments;
  };
  // A line's points carry no command letter, while a curve's three points each carry the c and r
  // keeps its own. A number left out counts as 0: in the second path "m," is (0, 0), "l,21600" is
  // (0, 21600) and "l21600," is (21600, 0). References such as @4 read as 0 too, because there are
  // no formulas to work them out with. The closing x and the final e add no segment.
  const Case cases[] = {
      {"m0,0l100,0,100,100xe", {{'m', 0, 0}, {0, 100, 0}, {0, 100, 100}}},
      {"m,l,21600r21600,l21600,xe", {{'m', 0, 0}, {0, 0, 21600}, {'r', 21600, 0}, {0, 21600, 0}}},
      {"m 10 20 c 1 2 3 4 5 6 e", {{'m', 10, 20}, {'c', 1, 2}, {'c', 3, 4}, {'c', 5, 6}}},
      {"m@4@5l@4@11xe", {{'m', 0, 0}, {0, 0, 0}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<VmlPathSegment> got;
    VmlParsePath(c.path, &got);
    // Asserted before the loop, which reads both vectors by the same index.
    ASSERT_EQ(got.size(), c.segments.size());
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].command, c.segments[i].command) << i;
      EXPECT_EQ(got[i].x, c.segments[i].x) << i;
      EXPECT_EQ(got[i].y, c.segments[i].y) << i;
    }
  }
  // A path of endless numbers stops at its bound.
  std::string endless = "m0,0l";
  // 150,000 numbers would be 75,000 points besides the start. The parser must stop at its limit
  // and keep what it has, so the count is compared with the limit exactly.
  for (int i = 0; i < 150000; i++) endless += "1,";
  std::vector<VmlPathSegment> got;
  VmlParsePath(endless.c_str(), &got);
  EXPECT_EQ(int32_t(got.size()), kVmlMostPathSegments);
}

// Writes no run of its own; the callers put it into one, mostly through InRun.
std::string Pict(const std::string& inner) { return "<w:pict>" + inner + "</w:pict>"; }

TEST(DocxVml, ATextBoxShapeHoldsItsParagraphs) {
  // Each property is given once with a value that can be told from the others in the result: red
  // turns to 0x0000FF, blue to 0xFF0000, and the 2pt stroke to 40 twips.
  const std::string shape =
      "<v:shape id=\"Text Box 1\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:10pt;"
      "margin-top:20pt;width:100pt;height:50pt\" fillcolor=\"red\" strokecolor=\"blue\" strokeweight=\"2pt\">"
      "<v:textbox><w:txbxContent><w:p><w:r><w:t>inside</w:t></w:r></w:p><w:p><w:r><w:t>box</w:t></w:r></w:p>"
      "</w:txbxContent></v:textbox></v:shape>";
  Loaded l(WithPicture("<w:p><w:r><w:t>anchor</w:t></w:r><w:r>" + Pict(shape) + "</w:r><w:r><w:t> text</w:t></w:r>"
                       "</w:p>" + Para("next")),
           "textbox.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]->kind, kFrameTextBox);
  EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 2000);
  EXPECT_EQ(f[0]->rect.bottom - f[0]->rect.top, 1000);
  ASSERT_NE(f[0]->outline, nullptr);
  // Shape type 202, the text box, is drawn with the rectangle's outline, number 1.
  EXPECT_EQ(f[0]->outline->type, 1);
  EXPECT_EQ(f[0]->outline->attr.fillColor, 0x0000FF);
  EXPECT_EQ(f[0]->outline->line.color, 0xFF0000);
  EXPECT_EQ(f[0]->outline->line.width, 40);
  EXPECT_EQ(TextOf(l.engine(), f[0]), u"inside\nbox\n");
  EXPECT_EQ(f[0]->insets.left, 141);
  EXPECT_EQ(f[0]->insets.top, 73);
  EXPECT_EQ(f[0]->insets.right, 141);
  EXPECT_EQ(f[0]->insets.bottom, 73);
  EXPECT_EQ(f[0]->flags & kInlineBits, 0u);
  // No reference is named in the style, and the frame then counts from the column and paragraph,
  // 2. The margins of 10pt and 20pt become the offsets 200 and 400.
  EXPECT_EQ(f[0]->placement, 2);
  EXPECT_EQ(f[0]->offsetX, 200);
  EXPECT_EQ(f[0]->offsetY, 400);
  // The anchor paragraph goes on round the box; its text is shown once.
  EXPECT_EQ(FlowText(l.engine()), u"anchor text\nnext\n");
}

TEST(DocxVml, TextBoxInsetsAndAnchorAreRead) {
  const std::string shape =
      "<v:shape type=\"#_x0000_t202\" style=\"position:absolute;width:100pt;height:50pt;v-text-anchor:bottom\">"
      "<v:textbox inset=\"7.2pt,3.6pt,1mm,0\"><w:txbxContent><w:p><w:r><w:t>x</w:t></w:r></w:p></w:txbxContent>"
      "</v:textbox></v:shape>";
  Loaded l(WithPicture(InRun(Pict(shape))), "insets.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  // 7.2pt is 144 twips, 3.6pt is 72, and 1mm is 56.7, rounded to 57. The order in the attribute is
  // left, top, right, bottom, and the last is a plain 0 without a unit.
  EXPECT_EQ(f[0]->insets.left, 144);
  EXPECT_EQ(f[0]->insets.top, 72);
  EXPECT_EQ(f[0]->insets.right, 57);
  EXPECT_EQ(f[0]->insets.bottom, 0);
  // The vertical anchor of the text sits in bits 2 and 3 of the flags; 2 stands for the bottom.
  EXPECT_EQ((f[0]->flags >> 2) & 3u, 2u);
}

// Paths and polylines draw straight between their points, curves as
// lines: a closed outline ends on its first point with the element's
// closed flag clear, which the drawer reads as curve handles (a closed
// triangle had been drawn as one curve).
TEST(DocxVml, PathCurvesAreDrawnAsLinesAndClosedOutlinesStayStraight) {
  // Coordinates of 100 map to the shape's 100pt, so each counts 20 twips. The triangle's path
  // already returns to its start and keeps its four points. The curve has its start and twelve
  // points, thirteen in all, and ends at (100, 100), that is (2000, 2000). The polyline has no
  // coordinate space and takes its lengths directly.
  const struct {
    const char* name;
    std::string element;
    int32_t points;
    EnginePoint last;
  } cases[] = {
      {"closed triangle", "<v:shape style=\"position:absolute;width:100pt;height:100pt\" coordsize=\"100,100\" "
                          "path=\"m0,0l100,0,100,100,0,0e\"/>", 4, {0, 0}},
      {"curve", "<v:shape style=\"position:absolute;width:100pt;height:100pt\" coordsize=\"100,100\" "
                "path=\"m0,100c0,0,100,0,100,100e\"/>", 13, {2000, 2000}},
      {"closed polyline", "<v:polyline points=\"0,0,10pt,0,10pt,10pt,0,0\" style=\"position:absolute\"/>", 4, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l(WithPicture(InRun(Pict(c.element))), "vml_paths.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0]->kind, kFrameFreeform);
    auto* e = static_cast<FreeformElement*>(f[0]->Element());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->pointCount, c.points);
    EXPECT_EQ(e->closed, 0);
    EXPECT_EQ(e->points[c.points - 1].x, c.last.x);
    EXPECT_EQ(e->points[c.points - 1].y, c.last.y);
    // The curve's middle lies at three quarters of its handles' height.
    if (c.points == 13) {
      // Point 6 is the curve's half way. With ends at y 100 and both handles at y 0 it has y =
      // (100 + 0 + 0 + 100) / 8 = 25, or 500 twips; x is (0 + 0 + 300 + 100) / 8 = 50, or 1,000.
      EXPECT_EQ(e->points[6].x, 1000);
      EXPECT_EQ(e->points[6].y, 500);
    }
  }
}

TEST(DocxVml, LinesPolylinesAndLockedShapes) {
  struct Case {
    const char* name;
    std::string element;
    uint8_t kind;
    EngineRect box;
    bool inlined;
    int32_t x, y;
  };
  // A line's or polyline's frame is the box round its points, and its offset is the box's upper
  // left corner. So the line drawn back has the same box and offset as the first. The polyline
  // runs from 10pt to 30pt across and 20pt to 40pt down: 400 by 400 twips at (200, 400). Without
  // position:absolute, or with an anchor lock, the shape stands in the line, and the x and y of
  // those rows are not compared.
  const Case cases[] = {
      {"line", "<v:line from=\"10pt,10pt\" to=\"110pt,60pt\" style=\"position:absolute\"/>", kFrameLine,
       {0, 0, 2000, 1000}, false, 200, 200},
      {"line drawn back", "<v:line from=\"110pt,60pt\" to=\"10pt,10pt\" style=\"position:absolute\"/>", kFrameLine,
       {0, 0, 2000, 1000}, false, 200, 200},
      {"locked line",
       "<v:line from=\"10pt,10pt\" to=\"110pt,60pt\" style=\"position:absolute\"><w10:anchorlock/></v:line>",
       kFrameLine, {0, 0, 2000, 1000}, true, 0, 0},
      {"polyline", "<v:polyline points=\"10pt,20pt,30pt,20pt,30pt,40pt\" style=\"position:absolute\"/>",
       kFrameFreeform, {0, 0, 400, 400}, false, 200, 400},
      {"oval", "<v:oval style=\"position:absolute;width:50pt;height:20pt\"/>", kFrameTextBox, {0, 0, 1000, 400},
       false, 0, 0},
      {"static rectangle", "<v:rect style=\"width:50pt;height:20pt\"/>", kFrameTextBox, {0, 0, 1000, 400}, true, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l(WithPicture(InRun(Pict(c.element))), "lines.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->kind, c.kind);
    EXPECT_EQ(f[0]->rect.left, c.box.left);
    EXPECT_EQ(f[0]->rect.top, c.box.top);
    EXPECT_EQ(f[0]->rect.right, c.box.right);
    EXPECT_EQ(f[0]->rect.bottom, c.box.bottom);
    EXPECT_EQ((f[0]->flags & kInlineBits) == 0x100u, c.inlined);
    if (!c.inlined) {
      EXPECT_EQ(f[0]->offsetX, c.x);
      EXPECT_EQ(f[0]->offsetY, c.y);
    }
  }
}

// The box of a line does not say which way it runs, so the ends are kept as points inside it: from
// (110pt, 10pt) to (10pt, 60pt) the start is the upper right corner (2000, 0) and the end the
// lower left (0, 1000). Arrows depend on that, as each belongs to one end.
TEST(DocxVml, ALineKeepsItsDirectionAndArrows) {
  Loaded l(WithPicture(InRun(Pict("<v:line from=\"110pt,10pt\" to=\"10pt,60pt\" style=\"position:absolute\">"
                                "<v:stroke endarrow=\"block\" startarrow=\"Oval\"/></v:line>"))),
           "arrows.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  auto* line = static_cast<DrawLine*>(f[0]->Element());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->start.x, 2000);
  EXPECT_EQ(line->start.y, 0);
  EXPECT_EQ(line->end.x, 0);
  EXPECT_EQ(line->end.y, 1000);
  // "block" is known and gives 1; "Oval" with its capital letter matches no name and the start
  // stays without an arrow.
  EXPECT_EQ(line->line.EndArrow(), 1);
  EXPECT_EQ(line->line.StartArrow(), 0);  // arrow names are exact
}

TEST(DocxVml, GroupChildrenMapIntoTheGroupsBox) {
  struct Case {
    const char* group;
    EngineRect child;
  };
  // The group is 2,000 by 1,000 twips. With a space of the same size the child keeps its numbers;
  // with one of 4,000 by 2,000 they are halved, so its right edge goes from 300 to 150. In the
  // last row the origin (100, 50) is taken off first, which brings the child to (0, 0).
  const Case cases[] = {
      {"style=\"position:absolute;width:100pt;height:50pt\" coordsize=\"2000,1000\"", {100, 50, 300, 150}},
      {"style=\"position:absolute;width:100pt;height:50pt\" coordsize=\"4000,2000\"", {50, 25, 150, 75}},
      {"style=\"position:absolute;width:100pt;height:50pt\" coordsize=\"2000,1000\" coordorigin=\"100,50\"",
       {0, 0, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const std::string g = std::string("<v:group ") + c.group +
                          "><v:rect style=\"position:absolute;left:100;top:50;width:200;height:100\"/>"
                          "<v:line from=\"0,0\" to=\"2000,1000\"/></v:group>";
    Loaded l(WithPicture(InRun(Pict(g))), "group.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0]->kind, kFrameContainer);
    EXPECT_EQ(f[0]->rect.right, 2000);
    EXPECT_EQ(f[0]->rect.bottom, 1000);
    DocFrameList* children = f[0]->ChildList();
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->Count(), 2);
    // The children stand in markup order, the rectangle before the line.
    DocFrame* rect = children->First();
    EXPECT_EQ(rect->rect.left, c.child.left);
    EXPECT_EQ(rect->rect.top, c.child.top);
    EXPECT_EQ(rect->rect.right, c.child.right);
    EXPECT_EQ(rect->rect.bottom, c.child.bottom);
    EXPECT_EQ(children->Next(rect)->kind, kFrameLine);
  }
}

// Sixty groups inside one another check that the reader's descent ends. The exact depth is not
// asserted: some frame must be left, and the paragraph after the groups must still be read, which
// fails if the skipped levels are not closed properly.
TEST(DocxVml, GroupsNestedWithoutEndStopAtTheirBound) {
  std::string g;
  for (int i = 0; i < 60; i++) g += "<v:group style=\"position:absolute;width:100pt;height:50pt\" coordsize=\"10,10\">";
  g += "<v:rect style=\"left:1;top:1;width:1;height:1\"/>";
  for (int i = 0; i < 60; i++) g += "</v:group>";
  Loaded l(WithPicture(InRun(Pict(g)) + Para("after")), "nested.docx");
  ASSERT_TRUE(l.ok);
  EXPECT_FALSE(l.Drawn().empty());
  // "after" and its paragraph end are the last six characters of the flow.
  EXPECT_EQ(FlowText(l.engine()).substr(FlowText(l.engine()).size() - 6), u"after\n");
}

TEST(DocxVml, PicturesByImageData) {
  struct Case {
    const char* name;
    std::string shape;
    size_t frames;
    bool inlined, picture;
  };
  // A picture frame is made wherever image data is named, even if no picture comes of it, so that
  // its 75pt by 50pt stay reserved on the page. The last row reaches the same kind of frame
  // through a tiled fill on a rectangle.
  const Case cases[] = {
      {"in line", "<v:shape type=\"#_x0000_t75\" style=\"width:75pt;height:50pt\"><v:imagedata r:id=\"rIdImg\"/>"
                  "</v:shape>", 1, true, true},
      {"placed", "<v:shape type=\"#_x0000_t75\" style=\"position:absolute;width:75pt;height:50pt\">"
                 "<v:imagedata r:id=\"rIdImg\"/></v:shape>", 1, false, true},
      // A missing or external part leaves an empty frame where the picture goes.
      {"missing part", "<v:shape style=\"width:75pt;height:50pt\"><v:imagedata r:id=\"rIdMissing\"/></v:shape>", 1,
       true, false},
      {"external", "<v:shape style=\"width:75pt;height:50pt\"><v:imagedata r:id=\"rIdLink\"/></v:shape>", 1, true,
       false},
      {"tile fill", "<v:rect style=\"position:absolute;width:75pt;height:50pt\"><v:fill type=\"tile\" "
                    "r:id=\"rIdImg\"/></v:rect>", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shapes stand in an object element here, the other element besides w:pict from which VML
    // is read.
    DocxBuilder b = WithPicture(InRun("<w:object>" + c.shape + "</w:object>"));
    b.Link("rIdLink", "http://example.com/picture.gif");
    // This part is in the package, but its bytes are text and no picture. The relationship can be
    // followed and the frame still has nothing to show.
    b.Part("image", "media/missing.gif", "not a picture", "rIdMissing");
    Loaded l(b, "imagedata.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), c.frames);
    EXPECT_EQ(f[0]->kind, kFrameRect);
    EXPECT_TRUE(f[0]->flags & kFramePicture);
    EXPECT_EQ(f[0]->rect.right - f[0]->rect.left, 1500);
    EXPECT_EQ((f[0]->flags & kInlineBits) == 0x100u, c.inlined);
    // A frame without a usable picture gives null here, though it carries the picture flag like
    // the others.
    int32_t size = 0;
    EXPECT_EQ(static_cast<DocPictureFrame*>(f[0])->Picture(l.engine(), &size) != nullptr, c.picture);
  }
}

TEST(DocxVml, FillsAndStrokesOnTheAutoshape) {
  struct Case {
    const char* name;
    std::string shape;
    int32_t fillState, fillColor, lineColor, type;
  };
  // The type is the outline's number: 1 for the rectangle, 2 for the rounded one, 5 from the type
  // name "_t5". A line colour of -1 means that no line is drawn. For the gradient the table holds
  // the first colour, yellow, as 0x00FFFF; the second one is not compared.
  const Case cases[] = {
      {"filled false", "<v:rect style=\"position:absolute;width:9pt;height:9pt\" filled=\"false\" stroked=\"f\"/>",
       kFillNone, 0xFFFFFF, -1, 1},
      {"filled t", "<v:rect style=\"position:absolute;width:9pt;height:9pt\" filled=\"t\" fillcolor=\"#00ff00\"/>",
       kFillColor, 0x00FF00, 0, 1},
      {"round", "<v:roundrect arcsize=\"10923f\" style=\"position:absolute;width:9pt;height:9pt\"/>", kFillColor,
       0xFFFFFF, 0, 2},
      {"gradient", "<v:shape type=\"#_x0000_t5\" style=\"position:absolute;width:9pt;height:9pt\" "
                   "fillcolor=\"yellow\"><v:fill type=\"gradient\" color2=\"blue\"/></v:shape>",
       kFillGradient, 0x00FFFF, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l(WithPicture(InRun(Pict(c.shape))), "fills.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_NE(f[0]->outline, nullptr);
    EXPECT_EQ(f[0]->outline->type, c.type);
    EXPECT_EQ(f[0]->outline->attr.fillState, c.fillState);
    // A shape without fill may hold any colour, so the first row's colour is not looked at.
    if (c.fillState != kFillNone) {
      EXPECT_EQ(f[0]->outline->attr.fillColor, c.fillColor);
    }
    EXPECT_EQ(f[0]->outline->line.color, c.lineColor);
  }
}

TEST(DocxVml, LongFieldsAndCutPartsAreSafe) {
  // 200 letters in each field that takes a name: id, type, colour, dash, arrow and fill type. None
  // of them is a known word, and the shape must still come out as one frame.
  const std::string longText(200, 'x');
  const std::string shape = "<v:shape id=\"" + longText + "\" type=\"#_x0000_t1" + longText + "\" fillcolor=\"" +
                            longText + "\" style=\"position:absolute;width:9pt;height:9pt\"><v:stroke dashstyle=\"" +
                            longText + "\" startarrow=\"" + longText + "\"/><v:fill type=\"" + longText +
                            "\"/></v:shape>";
  Loaded l(WithPicture(InRun(Pict(shape))), "long.docx");
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.Drawn().size(), 1u);
  // A document part cut inside a text box, a group and a picture.
  const std::string cut[] = {
      "<w:p><w:r><w:pict><v:shape type=\"#_x0000_t202\" style=\"width:9pt\"><v:textbox><w:txbxContent><w:p><w:r>",
      "<w:p><w:r><w:pict><v:group style=\"width:9pt\"><v:group><v:rect style=\"width:1\">",
      "<w:p><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><pic:pic><pic:blipFill>",
      "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><lc:lockedCanvas><a:sp><a:spPr>",
      // Word-processing shapes cut in their properties and in their text box.
      "<w:p><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:spPr><a:prstGeom>",
      "<w:p><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r>"
      "<w:t>cut</w:t>",
      "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:tbl><w:tr>"
      "<w:tc><w:p>"};
  for (const std::string& body : cut) {
    SCOPED_TRACE(body);
    DocxBuilder b;
    // The whole part is given as it stands instead of through Body, so the open elements are never
    // closed and the part ends in the middle of them.
    b.DocumentXml(std::string("<?xml version=\"1.0\"?><w:document ") + DocxBuilder::kNs + "><w:body>" + body);
    DocxOpen o;
    // The result is left unchecked on purpose of the case: what is asked is that reading a cut
    // part comes to an end, with a status of either kind.
    o.Open(b.WriteFile("cut.docx"));
  }
}

}  // namespace

namespace {

// A paragraph with frame properties becomes a text box frame, placed by the same fields as a
// drawing. Its lengths are twips already, so x 300 stays 300.
TEST(DocxFramedParagraph, AFrameIsPlacedByItsPositionAndAnchors) {
  struct Case {
    const char* frame;
    bool inlined;
    uint8_t reference;
    int32_t x, y;
    uint32_t wrapClass;
  };
  // The vertical anchor sets the reference: text is 2, page 0 and margin 1. The wrap words give
  // the classes around 1, notBeside 2 and none 0. An anchor lock or a drop cap puts the frame into
  // the line, whatever offset it names.
  const Case cases[] = {
      {"w:w=\"2000\" w:x=\"300\" w:y=\"400\" w:hAnchor=\"text\" w:vAnchor=\"text\" w:wrap=\"around\"", false, 2, 300,
       400, 1},
      {"w:w=\"2000\" w:x=\"3000\" w:y=\"2000\" w:hAnchor=\"page\" w:vAnchor=\"page\" w:wrap=\"notBeside\"", false, 0,
       3000, 2000, 2},
      {"w:w=\"2000\" w:y=\"10\" w:vAnchor=\"margin\" w:wrap=\"none\"", false, 1, 0, 10, 0},
      {"w:w=\"2000\" w:x=\"300\" w:anchorLock=\"1\"", true, 0, 0, 0, 0},
      {"w:dropCap=\"drop\" w:lines=\"3\"", true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Loaded l(WithPicture(Para("before") + "<w:p><w:pPr><w:framePr " + c.frame +
                         "/></w:pPr><w:r><w:t>framed</w:t></w:r></w:p>" + Para("after")),
             "framed.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->kind, kFrameTextBox);
    EXPECT_EQ((f[0]->flags & kInlineBits) == 0x100u, c.inlined);
    // For frames in the line only the kind and the inline bits are compared; placement, wrap and
    // text are left out.
    if (c.inlined) continue;
    EXPECT_EQ(f[0]->placement, c.reference);
    EXPECT_EQ(f[0]->offsetX, c.x);
    EXPECT_EQ(f[0]->offsetY, c.y);
    EXPECT_EQ((f[0]->flags & kFrameWrapMask) >> 4, c.wrapClass);
    EXPECT_EQ(TextOf(l.engine(), f[0]), u"framed\n");
  }
}

// Whether neighbours share a frame hangs on these two strings: the tests pass the same frame and
// borders to get one frame, and change either to get two.
std::string FramedPara(const std::string& frame, const std::string& borders, const std::string& text) {
  return "<w:p><w:pPr><w:framePr " + frame + "/>" + borders + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// Border widths are eighths of a point, so 6 is 15 twips; the space is in points, 1 above and
// below (20 twips) and 4 at the sides (80).
const char kBox[] =
    "<w:pBdr><w:top w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/><w:left w:val=\"single\" "
    "w:sz=\"6\" w:space=\"4\" w:color=\"auto\"/><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" "
    "w:color=\"auto\"/><w:right w:val=\"single\" w:sz=\"6\" w:space=\"4\" w:color=\"auto\"/></w:pBdr>";

TEST(DocxFramedParagraph, ParagraphsFramedAlikeShareOneFrameDrawnWithTheirBorder) {
  const std::string frame = "w:w=\"4000\" w:hSpace=\"180\" w:wrap=\"around\" w:vAnchor=\"text\" w:y=\"1\"";
  const std::string dashed = "<w:pBdr><w:left w:val=\"dashed\" w:sz=\"16\" w:space=\"0\" w:color=\"FF0000\"/></w:pBdr>";
  // Five framed paragraphs in this order: two alike, one with the same frame but no border, one
  // with another frame and border, and, behind a plain paragraph, one equal to the fourth.
  Loaded l(WithPicture(Para("before") + FramedPara(frame, kBox, "one") + FramedPara(frame, kBox, "two") +
                       FramedPara(frame, "", "unbordered") + FramedPara("w:w=\"3000\"", dashed, "dashed") +
                       Para("between") + FramedPara("w:w=\"3000\"", dashed, "apart")),
           "framed_borders.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  // Four frames for five paragraphs: only "one" and "two" are joined. "apart" equals "dashed" in
  // its properties and still gets its own frame.
  ASSERT_EQ(f.size(), 4u);
  for (DocFrame* x : f) {
    ASSERT_EQ(x->kind, kFrameTextBox);
    ASSERT_NE(x->outline, nullptr);
  }
  // Equal frame properties and borders: one frame of both paragraphs.
  EXPECT_EQ(TextOf(l.engine(), f[0]), u"one\ntwo\n");
  EXPECT_EQ(f[0]->outline->line.width, 15);  // six eighths of a point
  EXPECT_EQ(f[0]->outline->line.color, 0);
  EXPECT_EQ(f[0]->outline->lineDash, 1);
  // The text keeps clear of the line: each side's space (points) and width.
  EXPECT_EQ(f[0]->insets.top, 20 + 15);
  EXPECT_EQ(f[0]->insets.left, 80 + 15);
  EXPECT_EQ(f[0]->insets.bottom, 20 + 15);
  EXPECT_EQ(f[0]->insets.right, 80 + 15);
  // Without a border the box draws no line.
  EXPECT_EQ(TextOf(l.engine(), f[1]), u"unbordered\n");
  EXPECT_EQ(f[1]->outline->line.color, kNoLine);
  EXPECT_EQ(f[1]->insets.left, 0);
  // One side alone gives the box its line; a paragraph of the flow between
  // ends the frame.
  EXPECT_EQ(TextOf(l.engine(), f[2]), u"dashed\n");
  // 16 eighths of a point are 2 points, 40 twips. The space is 0, so the left inset is the line's
  // width alone.
  EXPECT_EQ(f[2]->outline->line.width, 40);
  EXPECT_EQ(f[2]->outline->line.color, 0x0000FF);
  EXPECT_EQ(f[2]->outline->lineDash, 4);
  EXPECT_EQ(f[2]->insets.left, 40);
  EXPECT_EQ(f[2]->insets.top, 0);
  EXPECT_EQ(TextOf(l.engine(), f[3]), u"apart\n");
}

TEST(DocxFramedParagraph, BordersComeFromTheStyleAndStayBounded) {
  DocxBuilder b;
  // The style has all four sides; the paragraph names only the left. Sides are merged one by one,
  // so the other three must still come from the style.
  b.Styles(std::string("<w:style w:type=\"paragraph\" w:styleId=\"Boxed\"><w:pPr>") + kBox +
           "</w:pPr></w:style>");
  b.Body("<w:p><w:pPr><w:pStyle w:val=\"Boxed\"/><w:framePr w:w=\"3000\"/><w:pBdr><w:left w:val=\"single\" "
         "w:sz=\"99999999\" w:space=\"99999999\"/></w:pBdr></w:pPr><w:r><w:t>styled</w:t></w:r></w:p>" +
         SectPr());
  Loaded l(b, "framed_style.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  ASSERT_NE(f[0]->outline, nullptr);
  // The style's top side draws the line; the paragraph's own left side
  // replaced the style's and keeps within the largest space and width.
  EXPECT_EQ(f[0]->outline->line.width, 15);
  // 1 point of space and the 15 twips of the line: 20 + 15.
  EXPECT_EQ(f[0]->insets.top, 35);
  // The left side's 99999999 is cut down to 31 points of space and 240 twips of width, 860 in all,
  // so a wild number cannot push the text out of the box.
  EXPECT_EQ(f[0]->insets.left, 31 * 20 + 240);
}

// Runs the render program and searches the text it shows, because the growth of the frame happens
// in the layout, past what the reader leaves.
TEST(DocxFramedParagraph, AFrameWithoutHeightShowsAllItsLines) {
  // Three paragraphs framed alike, the middle one of many lines, in a frame
  // of one line's height at first: the frame grows to hold them.
  const std::string frame = "w:w=\"2400\" w:wrap=\"around\" w:vAnchor=\"text\" w:hAnchor=\"text\" w:y=\"1\"";
  std::string words;
  // Numbered words show where text is lost: the check takes some from the start, the middle and
  // the end.
  for (int i = 1; i <= 30; i++) words += "word" + std::to_string(i) + " ";
  DocxBuilder b;
  b.Body(Para("before") + FramedPara(frame, kBox, "") + FramedPara(frame, kBox, words + "last") +
         FramedPara(frame, kBox, "") + Para("after") + SectPr());
  const std::string shown = ShellOutput("'" + BinaryDir() + "/paperlantern-render' --text --out '" +
                                        ::testing::TempDir() + "/docx_framed_lines' '" +
                                        b.WriteFile("framed_lines.docx") + "' 2>&1");
  EXPECT_NE(shown.find("status: 1 (ok)"), std::string::npos) << shown;
  // The space behind the number keeps "word1 " from being found in "word15 ".
  for (const char* w : {"before", "word1 ", "word15 ", "word30 ", "last", "after"}) EXPECT_NE(shown.find(w), std::string::npos) << w << shown;
}

TEST(DocxCorpusDrawing, TheBodysTextBoxShowsItsTextOnce) {
  PL_CORPUS_FILE_OR_SKIP(path, "docx/tika__test-documents__testWORD_text_box.docx");
  const std::string shown = ShellOutput("'" + BinaryDir() + "/paperlantern-render' --text --out '" +
                                        ::testing::TempDir() + "/docx_text_box' '" + path + "' 2>&1");
  for (const char* words : {"directly in the body", "box in the body", "header of the document.", "footer of the document."}) {
    SCOPED_TRACE(words);
    // The first find proves that the phrase is shown, the second, started one character later,
    // that it does not come again. A text box read both as a frame and as part of the body would
    // show it twice.
    size_t first = shown.find(words);
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_EQ(shown.find(words, first + 1), std::string::npos) << shown;
  }
}

}  // namespace

// Declared outside the unnamed namespaces so that the name links to the fuzz harness's own entry
// point, which the test then calls like any function.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The fuzz harness's drawing mode: a picture part and a drawing from the
// input, beside the fixed drawings of every road.
TEST(DocxDrawingFuzzReplay, PicturesAndDrawingsFromTheirBytes) {
  const std::string gif = TinyAnimatedGif(2);
  // No drawing, a coordinate of 5,000 digits, an extent out of range in markup that breaks off,
  // open groups with huge lengths, and one well-formed shape that shows the picture.
  const std::string drawings[] = {
      "",
      "<w:pict><v:shape path=\"m0,0l" + std::string(5000, '9') + "\"/></w:pict>",
      "<w:drawing><wp:inline><wp:extent cx=\"-1\" cy=\"99999999999999999999\"/>",
      "<w:pict><v:group><v:group><v:group><v:rect style=\"left:-99999999999;width:99999999999in\"/>",
      "<w:object><v:shape style=\"width:1in;height:1in\"><v:imagedata r:id=\"rIdImg\"/></v:shape></w:object>",
  };
  // A whole GIF, its first half, a bare GIF header, the eight bytes of the PNG signature with
  // nothing behind them, and 300 bytes that belong to no format. With the five drawings this makes
  // 25 inputs.
  const std::string pictures[] = {gif, gif.substr(0, gif.size() / 2), "GIF89a", std::string("\x89PNG\r\n\x1a\n", 8),
                                  std::string(300, '\xFF')};
  for (const std::string& picture : pictures)
    for (const std::string& drawing : drawings) {
      // The harness's input is one leading byte, the picture, a zero byte that ends it, and the
      // drawing's markup up to the end.
      std::string input = std::string(1, '\xF0') + picture + std::string(1, '\0') + drawing;
      // A zero byte inside the picture splits it earlier: still a valid input.
      EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
    }
}

}  // namespace

namespace {

// Position and behind-the-text are read before it is known whether the drawing makes a frame. The
// chart makes none, so what it set has to be dropped at its end; otherwise the picture after it
// would stand 1,440 twips to the right and behind the text.
TEST(DocxDrawing, ADrawingWithoutFrameLeavesNothingToTheNext) {
  const std::string anchoredChart =
      "<w:drawing><wp:anchor behindDoc=\"1\"><wp:positionH relativeFrom=\"page\"><wp:posOffset>914400"
      "</wp:posOffset></wp:positionH><wp:wrapNone/><wp:extent cx=\"9144\" cy=\"9144\"/><a:graphic><a:graphicData>"
      "<c:chart r:id=\"rId9\"/></a:graphicData></a:graphic></wp:anchor></w:drawing>";
  // The picture names no horizontal position and no behindDoc, so a value left over from the chart
  // would show in the result.
  const std::string placement = "<wp:positionV relativeFrom=\"page\"><wp:posOffset>0</wp:posOffset></wp:positionV>";
  Loaded l(WithPicture(InRun(anchoredChart) + InRun(Picture("anchor", "", placement))), "afterchart.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]->offsetX, 0);  // not the chart's offset
  EXPECT_EQ(f[0]->flags & kBehindText, 0u);
}

}  // namespace

namespace {

TEST(DocxVml, CentredAndWrappedShapes) {
  const std::string shape =
      "<v:rect style=\"position:absolute;margin-left:5pt;margin-top:0;width:50pt;height:20pt;"
      "mso-position-horizontal:center;mso-position-horizontal-relative:page\"><w10:wrap type=\"topAndBottom\"/>"
      "</v:rect><v:shape type=\"#_x0000_t1\" style=\"position:absolute;width:50pt;height:20pt;"
      "mso-position-horizontal:right\"><w10:wrap type=\"square\"/></v:shape>";
  // Both shapes stand in one w:pict and give one frame each, in that order.
  Loaded l(WithPicture(InRun(Pict(shape))), "centred.docx");
  ASSERT_TRUE(l.ok);
  std::vector<DocFrame*> f = l.Drawn();
  ASSERT_EQ(f.size(), 2u);
  DocPage* page = l.engine()->pages->PageAt(1);
  ASSERT_NE(page, nullptr);
  // Centred on the page, measured from the left margin.
  EXPECT_EQ(f[0]->offsetX, (page->pageSize.width - 1000) / 2 - page->setup.leftMargin);
  EXPECT_EQ((f[0]->flags & kFrameWrapMask) >> 4, 2u);
  // Right alignment is the layout's: bits 10-11.
  EXPECT_EQ((f[1]->flags >> 10) & 3u, 2u);
  EXPECT_EQ((f[1]->flags & kFrameWrapMask) >> 4, 1u);
}

}  // namespace

namespace {

// Pen weights as the reader takes them: v:stroke's "weight" counts in EMU
// without a unit, the shape's "strokeweight" in points; a weight that is
// no length leaves the default hairline.
TEST(DocxVml, StrokeWeightsTakeTheirUnits) {
  struct Case {
    const char* attributes;  // of the shape, then of v:stroke
    const char* stroke;
    int32_t width;           // twips
  };
  // Traced: 12700 EMU at 635 to the twip is 20, and 720 is 1.1, rounded to 1. 0.5 mm is 28.3
  // twips, so 28, with the blanks round the unit passed over. The rows that expect 5 are those
  // where the weight is refused and the default stays.
  const Case cases[] = {
      {"", "weight=\"720\"", 1},              // 720 EMU: a hairline, not half an inch
      {"", "weight=\"12700\"", 20},           // one point in EMU
      {"", "weight=\"2pt\"", 40},
      {"", "weight=\"0.5 mm \"", 28},
      {"", "weight=\"1in\"", 1440},
      {"", "weight=\"-3pt\"", 5},             // negative: not given
      {"", "weight=\"3furlongs\"", 5},        // no unit of VML lengths
      {"", "weight=\"pt\"", 5},               // no number
      {"", "weight=\"1e300pt\"", 0x7FFF},     // held to a frame's side
      {"strokeweight=\"2\"", "", 40},         // points without a unit
      {"strokeweight=\"1.5pt\"", "", 30},
      {"strokeweight=\"nan\"", "", 5},
      {"strokeweight=\"2pt\"", "weight=\"12700\"", 20},  // the stroke's own weight comes last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " " + c.stroke);
    // Each row writes both places, the shape's attribute and the v:stroke child, and leaves one of
    // them empty when it is not what the row is about.
    const std::string shape = std::string("<v:shape type=\"#_x0000_t202\" style=\"position:absolute;width:200pt;"
                                          "height:60pt\" ") + c.attributes + "><v:stroke " + c.stroke +
                              "/><v:textbox><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>"
                              "</w:txbxContent></v:textbox></v:shape>";
    Loaded l(WithPicture(InRun(Pict(shape))), "weights.docx");
    ASSERT_TRUE(l.ok);
    std::vector<DocFrame*> f = l.Drawn();
    ASSERT_EQ(f.size(), 1u);
    ASSERT_NE(f[0]->outline, nullptr);
    EXPECT_EQ(f[0]->outline->line.width, c.width);
    // A refused weight must not cost the text, so the words are looked for in each row.
    EXPECT_EQ(TextOf(l.engine(), f[0]).substr(0, 5), u"boxed");
  }
}

// A text box whose stroke weight reads as a hairline is a thin box round
// its words (inside the box's ink the page stays mostly paper); one whose
// weight no page could hold still leaves the middle of the box clear.
TEST(DocxVml, AWideStrokeNeverFloodsItsTextBox) {
  // The first digit tells the two cases apart further down: 7 is the hairline, 1 the weight that
  // has to be held to a limit.
  for (const char* weight : {"720", "1e9"}) {
    SCOPED_TRACE(weight);
    const std::string shape = std::string("<v:shape type=\"#_x0000_t202\" style=\"position:absolute;margin-left:0;"
                                          "margin-top:0;width:200pt;height:60pt\"><v:stroke weight=\"") +
                              weight + "\"/><v:textbox><w:txbxContent><w:p><w:r><w:t>Words</w:t></w:r>"
                              "</w:p></w:txbxContent></v:textbox></v:shape>";
    DocxBuilder b;
    b.Body(InRun(Pict(shape)) + SectPr());
    const std::string path = b.WriteFile(std::string("wide_stroke_") + (weight[0] == '7' ? "hairline" : "huge") + ".docx");
    const std::string out = ::testing::TempDir() + "/wide_stroke";
    // The folder is emptied first, so a page left by an earlier run cannot be taken for this
    // one's; the program's status is checked before the picture is read.
    ASSERT_EQ(std::system(("rm -rf '" + out + "' && mkdir -p '" + out + "' && '" + BinaryDir() +
                           "/paperlantern-render' --pages 1 --out '" + out + "' '" + path + "' > /dev/null 2>&1")
                              .c_str()),
              0);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadRgb(out + "/page-001.png", &w, &h, &rgb));
    // The box of everything dark on the page (the page itself is white).
    auto darkAt = [&](uint32_t x, uint32_t y) {
      // Three bytes to a pixel, row after row. The cast comes before the multiplication so that
      // the index is worked out in the wider type.
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      return p[0] < 96 && p[1] < 96 && p[2] < 96;
    };
    // The box starts inside out, so the first dark pixel sets all four sides.
    uint32_t x0 = w, y0 = h, x1 = 0, y1 = 0;
    size_t dark = 0;
    for (uint32_t y = 0; y < h; y++)
      for (uint32_t x = 0; x < w; x++)
        if (darkAt(x, y)) {
          dark++;
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    // Must hold before the next lines: without a dark pixel the sides would still be inside out
    // and the unsigned subtraction would wrap.
    ASSERT_GT(dark, 0u);
    const size_t area = size_t(x1 - x0 + 1) * (y1 - y0 + 1);
    if (weight[0] == '7') {
      // Asked of the hairline only, where a thin frame and one word leave most of the box white.
      // The huge stroke may rightly cover more.
      EXPECT_LT(dark, area / 3) << dark << " of " << area;
    }
    // Five by five pixels round the middle of the dark box must be light in both cases. The word
    // stands at the upper left of the box, clear of that spot.
    const uint32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (uint32_t y = cy - 2; y <= cy + 2; y++)
      for (uint32_t x = cx - 2; x <= cx + 2; x++) EXPECT_FALSE(darkAt(x, y)) << x << "," << y;
    const std::string text = ShellOutput("'" + BinaryDir() + "/paperlantern-render' --text --out none '" + path + "'");
    EXPECT_NE(text.find("Words"), std::string::npos) << text;
  }
}

}  // namespace
