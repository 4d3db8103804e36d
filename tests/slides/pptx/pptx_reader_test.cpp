// The .pptx reader on packages built for each case: the presentation part,
// masters, layouts and slides, shapes, text inheritance and tables.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"
#include "graphics/bitmap/dib_image.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/property_record.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/document/document.h"
#include "slides/draw/slide_draw.h"
#include "slides/model/text_frame.h"
#include "slides/text/slide_faces.h"
#include "slides/pptx/pptx_document.h"
#include "slides/pptx/pptx_slide.h"
#include "support/byte_mutations.h"
#include "support/corpus_file.h"
#include "support/pptx_builder.h"
#include "support/tiny_gif.h"

namespace {

// Positions and sizes are in EMU, and the model keeps twips: 914400 EMU is an inch or 1440 twips,
// so 635 EMU make a twip. The attributes are pasted straight after the element name and must begin
// with a space, as in " rot=\"5400000\"".
std::string Xfrm(int x, int y, int cx, int cy, const std::string& attrs = "") {
  return "<a:xfrm" + attrs + "><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>";
}

// A shape: its non-visual part (ph), its spPr inner XML, its text body
// paragraphs and any further children (style).
std::string Sp(const std::string& ph, const std::string& spPr, const std::string& paragraphs = "",
               const std::string& more = "") {
  // Without paragraphs the text body is left out altogether, which matters because a text body
  // alone is enough to make a shape. The further children go between spPr and txBody, where the
  // schema puts p:style. The bare bodyPr is also the text that the centred title test searches for
  // and replaces.
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" + ph + "</p:nvPr></p:nvSpPr><p:spPr>" +
         spPr + "</p:spPr>" + more +
         (paragraphs.empty() ? "" : "<p:txBody><a:bodyPr/><a:lstStyle/>" + paragraphs + "</p:txBody>") + "</p:sp>";
}

// The text is pasted in unescaped, so a caller who needs an ampersand or an angle bracket has to
// write the entity. The run properties are a whole a:rPr element, placed ahead of a:t as the
// schema orders them.
std::string TextRun(const std::string& text, const std::string& rPr = "") {
  return "<a:r>" + (rPr.empty() ? "" : rPr) + "<a:t>" + text + "</a:t></a:r>";
}

// A shape with neither geometry nor text gives no shape in the model, so tests that need a plain
// box append this to the transform.
constexpr const char* kRect = "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";

// Opens and loads a package through PptxPresentationDoc and owns everything it hands out. The
// constructor records success in two flags without asserting, so a test checks loaded itself.
// Slides, documents and styles reached through a deck are valid only while that deck lives.
class Deck {
 public:
  // Writes the built package to disk and takes ownership of the file, so the destructor removes
  // it. Corpus files go through the other constructor with its default of false and are left
  // alone.
  explicit Deck(const PptxBuilder& b) : Deck(b.WriteFile("deck.pptx"), true) {}
  // A file read in place (a corpus file), left where it is.
  explicit Deck(const std::string& path, bool own = false) : path_(path), own_(own) {
    doc_ = std::make_unique<PptxPresentationDoc>();
    opened = doc_->Open(path_.c_str(), 0, 1);
    // Load runs only on a package that opened, so loaded implies opened and most tests need to
    // look at loaded alone.
    loaded = opened && doc_->Load();
  }
  // The slides go first, as they were built on the document that doc_ holds. The header document
  // is deleted by hand before doc_, so a test that has deleted it itself must leave the pointer
  // null. The file is removed last, after the document that opened it is gone.
  ~Deck() {
    for (PptxSlide* s : made_) delete s;
    delete doc_->headerDocument;
    doc_.reset();
    if (own_) std::remove(path_.c_str());
  }
  PptxPresentationDoc* Doc() { return doc_.get(); }
  // The parsed package with its slides, masters and slide size. It is reached through doc_, so the
  // caller doesn't own it.
  PptxDocument* D() { return doc_->document; }
  // Slide n (from 1) loaded as a page request loads it, master first.
  PptxSlide* Slide(int n) {
    // The page request runs for what it leaves in the document, not for its page, which is deleted
    // at once. A failed request is ignored here: the load below decides whether the caller gets a
    // slide.
    PageResult r{};
    if (doc_->RenderPage(n, &r)) delete r.slidePage;
    // Slide numbers start at 1 and the list at 0. A number whose entry wasn't stored must not be
    // asked for here, as no range check comes before the index.
    PptxSlideEntry* e = D()->slides[n - 1];
    if (!e) return nullptr;
    // Set from the slide's own relationship id before the load, so that the slide is read against
    // its own master.
    e->masterId = D()->MasterIdOfSlide(e->relId.c_str());
    auto* s = new PptxSlide(D());
    s->number = n;
    // Kept before the load is tried, so a slide that fails to load is still freed with the deck.
    // The caller gets a borrowed pointer or null and never deletes it.
    made_.push_back(s);
    return PptxSlideLoad(s, e->relId.c_str()) ? s : nullptr;
  }
  // Loads the first master as a slide of its own, without a page request before it. The isMaster
  // flag has to be set before the load, and the pointer is owned by the deck as in Slide.
  PptxSlide* Master() {
    auto* s = new PptxSlide(D());
    s->isMaster = 1;
    made_.push_back(s);
    return PptxSlideLoad(s, D()->masters[0]->relId.c_str()) ? s : nullptr;
  }
  // The two differ for a package that is a readable zip without a presentation part: it opens but
  // doesn't load.
  bool opened = false, loaded = false;

 private:
  std::string path_;
  // True only for a file written by the builder. It is what keeps the destructor from deleting a
  // corpus file.
  bool own_ = false;
  std::unique_ptr<PptxPresentationDoc> doc_;
  // Owns the slides made by Slide and Master, those that failed to load included.
  std::vector<PptxSlide*> made_;
};

// Joins the paragraphs with a bar, so "a||b" is three paragraphs with an empty one in the middle.
// A line break shows as a bar too, because the reader starts a new paragraph at it. A shape
// without a text frame gives an empty string, the same as an empty frame.
std::u16string TextOf(const QbShape* s) {
  std::u16string out;
  if (!s->textFrame) return out;
  for (int32_t i = 0; i < s->textFrame->ParagraphCount(); i++) {
    const QbParagraph* p = s->textFrame->Paragraph(i);
    if (i) out += u'|';
    for (int32_t j = 0; j < p->Length(); j++) out += char16_t(p->At(j).code);
  }
  return out;
}

// ---- document ----

TEST(PptxDocument, SlideSizeIsTwipsAndFirstSlideNumberReachesTheHeader) {
  PptxBuilder b;
  b.PresentationAttributes("firstSlideNum=\"5\"").Slide("");
  Deck d(b);
  ASSERT_TRUE(d.loaded);
  // The default slide is 9144000 by 6858000 EMU, which at 635 EMU to the twip is 14400 by 10800.
  EXPECT_EQ(d.D()->slideWidth, 14400);
  EXPECT_EQ(d.D()->slideHeight, 10800);
  // The first slide's number is carried in the header document and doesn't affect the count, which
  // stays at the one slide the deck holds.
  EXPECT_EQ(d.Doc()->TargetDocument()->info.value, 5);
  EXPECT_EQ(d.Doc()->slideCount, 1);
}

TEST(PptxDocument, ZeroOrNegativeSlideSizesTakeTheDefault) {
  // The first size is wrong in its width alone, and its height of 6858000 EMU already equals the
  // default. The second is negative both ways, so there the height has to be replaced as well.
  for (const char* size : {"<p:sldSz cx=\"0\" cy=\"6858000\"/>", "<p:sldSz cx=\"-5\" cy=\"-5\"/>"}) {
    PptxBuilder b;
    b.SlideSize(size).Slide("");
    Deck d(b);
    ASSERT_TRUE(d.loaded);
    EXPECT_EQ(d.D()->slideWidth, 14400) << size;
    EXPECT_EQ(d.D()->slideHeight, 10800) << size;
  }
}

TEST(PptxDocument, IdsWithoutAttributesAreCountedButTheirPagesFail) {
  PptxBuilder b;
  // The second sldId has neither an id nor a relationship, so there is nothing to find its part
  // by.
  b.Slide("").SlideIdList("<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId10\"/><p:sldId/></p:sldIdLst>");
  Deck d(b);
  ASSERT_TRUE(d.loaded);
  // The count comes from the elements and the list from the entries that could be stored. A page
  // number can therefore lie within slideCount and still have no entry, which is why page 2 has to
  // fail and not index past the list.
  EXPECT_EQ(d.D()->slideCount, 2);
  EXPECT_EQ(d.D()->slides.Count(), 1);
  PageResult r{};
  ASSERT_TRUE(d.Doc()->RenderPage(1, &r));
  delete r.slidePage;
  EXPECT_FALSE(d.Doc()->RenderPage(2, &r));
}

TEST(PptxDocument, TwoSlidesOnOneMasterDrawTheMasterPageOnce) {
  PptxBuilder b;
  // The master needs a shape of its own here, so that there is something to draw on a master page.
  b.MasterTree(Sp("", Xfrm(0, 0, 914400, 914400) + kRect)).Slide("").Slide("");
  Deck d(b);
  ASSERT_TRUE(d.loaded);
  for (int n = 1; n <= 2; n++) {
    PageResult r{};
    ASSERT_TRUE(d.Doc()->RenderPage(n, &r));
    // Both requests must give a master page, although only the first has to make it. The slide
    // page is the caller's to delete after each request; the master page is left to the document.
    EXPECT_NE(r.masterPage, nullptr);
    delete r.slidePage;
  }
  // The count of 1 after two requests is the proof of sharing: a second master page would have
  // raised it to 2.
  EXPECT_EQ(d.Doc()->pageCount, 1);
}

// A page drawn pulls the shown progress up to ten steps behind its counter.
TEST(PptxDocument, APageDrawnBringsTheShownProgressNearItsCounter) {
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect));
  Deck d(b);
  ASSERT_TRUE(d.loaded);
  // The counter stands at 100 and the shown value at 0, a gap far wider than ten. Drawing the page
  // has to close it to exactly ten.
  g_LoadProgress = {100, 0};
  PageResult r{};
  ASSERT_TRUE(d.Doc()->RenderPage(1, &r));
  delete r.slidePage;
  // Steps taken while the page is made move both words.
  EXPECT_EQ(g_LoadProgress.done - g_LoadProgress.shown, 10);
  // Here the shown value is only five behind, closer than the limit, so it must not be pulled
  // back: the gap stays 5.
  g_LoadProgress = {100, 95};
  ASSERT_TRUE(d.Doc()->RenderPage(1, &r));
  delete r.slidePage;
  EXPECT_EQ(g_LoadProgress.done - g_LoadProgress.shown, 5);
  // The progress words are global, so they are put back to zero for the tests that follow in the
  // same process.
  g_LoadProgress = {0, 0};
}

TEST(PptxDocument, NoPackageIsUnreadableAndNoPresentationPartUnsupported) {
  const std::string junk = ::testing::TempDir() + "/junk.pptx";
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a zip at all", f);
  std::fclose(f);
  // Used without a Deck because only Open is under test: the file is no zip, so it fails there
  // with -4 and Load is never called.
  PptxPresentationDoc a;
  EXPECT_FALSE(a.Open(junk.c_str(), 0, 1));
  EXPECT_EQ(a.error, -4);
  PptxBuilder b;
  // The zip itself is sound, so Open succeeds and the failure comes from Load, with a different
  // code: -2 where the unreadable file gave -4.
  b.WithoutPresentation().Slide("");
  Deck d(b);
  EXPECT_TRUE(d.opened);
  EXPECT_FALSE(d.loaded);
  EXPECT_EQ(d.Doc()->error, -2);
  delete d.Doc()->headerDocument;
  // Cleared because the deck's destructor deletes the same pointer. Deleting null does nothing,
  // while the stale pointer would be freed twice.
  d.Doc()->headerDocument = nullptr;
}

// ---- slides ----

TEST(PptxSlides, ALayoutShapeThatIsNoPlaceholderIsDrawnOnEverySlideItsPromptIsNot) {
  PptxBuilder b;
  // The first shape is an ordinary box and the second a title placeholder with prompt text. They
  // lie side by side, so the count and the type tell which of them came through.
  b.LayoutTree(Sp("", Xfrm(0, 0, 914400, 914400) + kRect) +
               Sp("<p:ph type=\"title\"/>", Xfrm(914400, 0, 914400, 914400), "<a:p>" + TextRun("Click to add") + "</a:p>"))
      .Slide("")
      .Slide("");
  Deck d(b);
  for (int n = 1; n <= 2; n++) {
    PptxSlide* s = d.Slide(n);
    ASSERT_NE(s, nullptr);
    // The slides are empty, so the single shape is the layout's box. A count of 2 would mean that
    // the prompt "Click to add" is drawn as well.
    ASSERT_EQ(s->ShapeCount(), 1) << n;
    EXPECT_EQ(s->ShapeAt(0)->shapeType, 1);
    EXPECT_EQ(s->ShapeAt(0)->width, 1440);
  }
}

TEST(PptxSlides, ALayoutPictureIsDrawnOnEverySlideOfTheLayout) {
  const std::string pic =
      "<p:pic><p:nvPicPr><p:cNvPr id=\"7\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>"
      "<a:blip r:embed=\"rId7\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" +
      Xfrm(914400, 0, 914400, 914400) + kRect + "</p:spPr></p:pic>";
  // The picture's relationship is written in the layout's rels and not in the slides', so rId7 has
  // to be resolved against the part that holds the picture. Looked up in the slide's rels it would
  // find nothing.
  PptxBuilder b;
  b.LayoutTree(pic)
      .LayoutRels("<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/image\" Target=\"../media/image1.gif\"/>")
      .Part("media/image1.gif", TinyAnimatedGif(1))
      .Slide("")
      .Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect));
  Deck d(b);
  for (int n = 1; n <= 2; n++) {
    PptxSlide* s = d.Slide(n);
    ASSERT_NE(s, nullptr);
    // The first slide is empty and the second has one box, so with the layout's picture the counts
    // are 1 and 2, which is the slide's number.
    ASSERT_EQ(s->ShapeCount(), n) << n;
    const QbShape* p = s->ShapeAt(0);  // layout shapes come first
    EXPECT_EQ(p->shapeType, 75) << n;
    EXPECT_EQ(p->x, 1440) << n;
    ASSERT_NE(p->picture, nullptr) << n;
    EXPECT_NE(p->picture->imageData, nullptr) << n;
  }
}

// A picture in a shape other than the rectangle fills that shape (so it
// shows cut to the outline); a crop cuts the picture, a negative one adds
// a margin, and crops past the picture's edges or leaving no area end
// cleanly: held to one picture's length a side, or the picture kept whole.
TEST(PptxSlides, PicturesFillTheirShapesAndCropsCutOrWidenThem) {
  const std::string triangle =
      "<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst>"
      "<a:path w=\"2\" h=\"2\"><a:moveTo><a:pt x=\"1\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"2\" y=\"2\"/></a:lnTo>"
      "<a:lnTo><a:pt x=\"0\" y=\"2\"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>";
  const std::string ellipse = "<a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>";
  constexpr int32_t kGif = 2, kDib = 12, kSide = 8;  // the tiny GIF is 8 x 8
  // Crops are in thousandths of a percent of the 8 pixel side. Cutting 25000 left and right leaves
  // 8 - 2 - 2 = 4, and -50000 on the left widens to 8 + 4 = 12. Past the edges each value is held
  // to one side's length: 8 + 8 + 8 = 24 across, and 8 - 8 + 8 = 8 down, where the top is cut
  // whole and the bottom widened.
  struct Case {
    const char* name;
    std::string geometry, crop;
    // Zero for an uncropped picture, whose size isn't compared because it is kept as the GIF's own
    // bytes. A crop that leaves no area (60 % from both sides) also keeps the GIF.
    int32_t type, pictureType, width, height;  // width and height of a cropped DIB
  } cases[] = {
      {"frame", kRect, "", 75, kGif, 0, 0},
      {"ellipse", ellipse, "", 3, kGif, 0, 0},
      {"custom", triangle, "", 206, kGif, 0, 0},
      {"cut", kRect, "<a:srcRect l=\"25000\" r=\"25000\"/>", 75, kDib, 4, kSide},
      {"cut ellipse", ellipse, "<a:srcRect t=\"50000\"/>", 3, kDib, kSide, 4},
      {"margin", kRect, "<a:srcRect l=\"-50000\"/>", 75, kDib, 12, kSide},
      {"past the edges", kRect, "<a:srcRect l=\"-2000000000\" r=\"-2000000000\" t=\"2000000000\" b=\"-300000\"/>",
       75, kDib, 3 * kSide, kSide},
      {"no area", kRect, "<a:srcRect l=\"60000\" r=\"60000\"/>", 75, kGif, 0, 0},
      {"no area down", ellipse, "<a:srcRect t=\"100000\"/>", 3, kGif, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pic = "<p:pic><p:nvPicPr><p:cNvPr id=\"7\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
                            "<p:blipFill><a:blip r:embed=\"rId7\"/>" + c.crop +
                            "<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" +
                            Xfrm(914400, 0, 914400, 914400) + c.geometry + "</p:spPr></p:pic>";
    PptxBuilder b;
    b.Slide(pic)
        .FirstSlideRels("<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/image\" Target=\"../media/image1.gif\"/>")
        .Part("media/image1.gif", TinyAnimatedGif(1));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    const QbShape* shape = s->ShapeAt(0);
    EXPECT_EQ(shape->shapeType, c.type);
    int32_t type = -1;
    const uint8_t* data = nullptr;
    // A picture in a rectangle is held by the shape as its picture. In another outline the same
    // image becomes the shape's fill and the picture pointer stays null, so the data has to be
    // looked for in two places.
    if (c.type == 75) {
      ASSERT_NE(shape->picture, nullptr);
      type = shape->picture->pictureType, data = shape->picture->imageData;
    } else {
      ASSERT_TRUE(shape->fill && shape->fill->kind == kQbFillPicture && shape->fill->detail);
      EXPECT_EQ(shape->picture, nullptr);
      type = shape->fill->detail->pictureType, data = shape->fill->detail->pictureData;
    }
    EXPECT_EQ(type, c.pictureType);
    ASSERT_NE(data, nullptr);
    // A crop is carried out on the pixels, so the image has become a DIB and its header gives the
    // size that remains.
    if (c.pictureType == kDib) {
      const auto* dib = reinterpret_cast<const DibImage*>(data);
      EXPECT_EQ(dib->biWidth, c.width);
      // A DIB's height is negative when its rows run from the top down, so its size is compared
      // without the sign.
      EXPECT_EQ(dib->biHeight < 0 ? -dib->biHeight : dib->biHeight, c.height);
    }
  }
}

// A picture fill's alphaModFix is the fill's opacity, stretched or tiled;
// without one the picture is opaque.
TEST(PptxSlides, APictureFillKeepsItsOpacity) {
  struct Case {
    const char* name;
    std::string blip, mode;
    // Opacity runs from 0 to 255 and the percentage is rounded down: 47 % of 255 is 119.85, kept
    // as 119, and 20 % is 51. A blip without alphaModFix stays at 255.
    int32_t kind, opacity;
  } cases[] = {
      {"tiled at 47 %", "<a:alphaModFix amt=\"47000\"/>", "<a:tile sx=\"100000\" sy=\"100000\"/>", kQbFillTexture, 119},
      {"stretched at 20 %", "<a:alphaModFix amt=\"20000\"/>", "<a:stretch><a:fillRect/></a:stretch>", kQbFillPicture, 51},
      {"opaque", "", "<a:stretch><a:fillRect/></a:stretch>", kQbFillPicture, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PptxBuilder b;
    // The opacity is a child of the blip, while tile or stretch follows it as a sibling. The kind
    // of fill and its opacity are thus read from different elements and must both arrive.
    b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect + "<a:blipFill><a:blip r:embed=\"rId7\">" + c.blip +
                       "</a:blip>" + c.mode + "</a:blipFill>"))
        .FirstSlideRels("<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/image\" Target=\"../media/image1.gif\"/>")
        .Part("media/image1.gif", TinyAnimatedGif(1));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1 && s->ShapeAt(0)->fill);
    EXPECT_EQ(s->ShapeAt(0)->fill->kind, c.kind);
    EXPECT_EQ(s->ShapeAt(0)->fill->opacity, c.opacity);
  }
}

// A slide whose part cannot be read makes no page and leaves the error
// word alone; the slide after it draws.
TEST(PptxSlides, AnUnreadableSlidePartGivesNoPage) {
  PptxBuilder b;
  // The layout has a box, so slide 2 has something to show although its own tree is empty. The
  // first id in the list, rId99, points to no relationship, and the readable slide comes second.
  b.LayoutTree(Sp("", Xfrm(0, 0, 914400, 914400) + kRect))
      .Slide("")
      .SlideIdList("<p:sldIdLst><p:sldId id=\"257\" r:id=\"rId99\"/><p:sldId id=\"256\" r:id=\"rId10\"/></p:sldIdLst>");
  Deck d(b);
  ASSERT_TRUE(d.loaded);
  PageResult r{};
  EXPECT_FALSE(d.Doc()->RenderPage(1, &r));
  // The result starts zeroed, so null here means that the failed request handed over no page and
  // there is nothing to delete.
  EXPECT_EQ(r.slidePage, nullptr);
  EXPECT_EQ(d.Doc()->error, -4);  // a missing part is unreadable
  // The same document and result are used again: a slide that can't be read must not stop the
  // slides after it.
  ASSERT_TRUE(d.Doc()->RenderPage(2, &r));
  EXPECT_NE(r.slidePage, nullptr);
  delete r.slidePage;
}

TEST(PptxSlides, BackgroundReferencesZeroAndThousandLeaveNoBackground) {
  struct Case {
    const char* bg;
    bool shown;
    QbRgb colour;
  };
  // Indexes up to 999 count through the theme's fill styles, and those above 1000 through its
  // background styles, after 1000 is taken off. So 2 is the second fill style, here green, and
  // 1003 the third background style, here 0000AA. Both 0 and 1000 mean no background, and 1009
  // asks for a ninth style the list doesn't have.
  const Case cases[] = {
      {"<p:bgRef idx=\"0\"><a:schemeClr val=\"bg1\"/></p:bgRef>", false, {}},
      {"<p:bgRef idx=\"1000\"><a:schemeClr val=\"bg1\"/></p:bgRef>", false, {}},
      {"<p:bgRef idx=\"1003\"><a:schemeClr val=\"bg1\"/></p:bgRef>", true, {0, 0, 0xAA}},
      {"<p:bgRef idx=\"2\"><a:schemeClr val=\"bg1\"/></p:bgRef>", true, {0, 0xFF, 0}},
      {"<p:bgRef idx=\"1009\"><a:schemeClr val=\"bg1\"/></p:bgRef>", false, {}},  // past the list
      {"<p:bgPr><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></p:bgPr>", true, {0x12, 0x34, 0x56}},
  };
  for (const Case& c : cases) {
    PptxBuilder b;
    b.Slide("", c.bg);
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_NE(s, nullptr);
    // The null pointer itself is the result for "no background". The colour is compared only when
    // a background is both expected and present, so a wrong presence gives one failure and no
    // crash.
    EXPECT_EQ(s->background != nullptr, c.shown) << c.bg;
    if (s->background && c.shown) {
      EXPECT_EQ(s->background->kind, kQbFillSolid);
      EXPECT_EQ(QbPackRgb(s->background->foreColor), QbPackRgb(c.colour)) << c.bg;
    }
  }
}

TEST(PptxSlides, AMasterColourMappingKeepsTheMastersColoursAnOverrideRemaps) {
  // Both slides use the same shape filled with bg1, so any difference in colour comes from the
  // colour mapping alone.
  const std::string shape = Sp("", Xfrm(0, 0, 914400, 914400) + kRect + "<a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill>");
  const std::string keep = "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>";
  const std::string swap =
      "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\" bg2=\"dk2\" tx2=\"lt2\" accent1=\"accent1\" "
      "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
      "hlink=\"hlink\" folHlink=\"folHlink\"/></p:clrMapOvr>";
  PptxBuilder b;
  b.Slide(shape, "", keep).Slide(shape, "", swap);
  Deck d(b);
  PptxSlide* a = d.Slide(1);
  ASSERT_TRUE(a && a->ShapeCount() == 1 && a->ShapeAt(0)->fill);
  // Through the master bg1 is the theme's first light colour, white. The override on slide 2 sends
  // bg1 to dk1, so the same fill comes out black there, as 0.
  EXPECT_EQ(QbPackRgb(a->ShapeAt(0)->fill->foreColor), 0xFFFFFFu);
  PptxSlide* s = d.Slide(2);
  ASSERT_TRUE(s && s->ShapeCount() == 1 && s->ShapeAt(0)->fill);
  EXPECT_EQ(QbPackRgb(s->ShapeAt(0)->fill->foreColor), 0u);
}

// Theme colours darkened and lightened by luminance reach fills, lines and
// text as the suites show them (accent1 4F81BD lighter 80 % is DBE5F1,
// darker 50 % 244061; lt2 EEECE1 darker 10 % DDD9C3).
TEST(PptxSlides, LuminanceTransformsReachFillsLinesAndText) {
  // The three transforms sit in three places, the fill, the line and a run's colour, because each
  // is read on its own path and could miss them separately.
  const std::string shape =
      Sp("", Xfrm(0, 0, 914400, 914400) + kRect +
                 "<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"20000\"/><a:lumOff val=\"80000\"/>"
                 "</a:schemeClr></a:solidFill><a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"accent1\">"
                 "<a:lumMod val=\"50000\"/></a:schemeClr></a:solidFill></a:ln>",
         "<a:p>" + TextRun("x", "<a:rPr><a:solidFill><a:schemeClr val=\"bg2\"><a:lumMod val=\"90000\"/>"
                                "</a:schemeClr></a:solidFill></a:rPr>") + "</a:p>");
  PptxBuilder b;
  b.Slide(shape);
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1 && s->ShapeAt(0)->fill);
  // QbPackRgb puts red in the lowest byte, so DBE5F1 reads 0xF1E5DB. The line's 244061 and the
  // text's DDD9C3 are turned round in the same way below.
  EXPECT_EQ(QbPackRgb(s->ShapeAt(0)->fill->foreColor), 0xF1E5DBu);
  EXPECT_EQ(QbPackRgb(s->ShapeAt(0)->line.color), 0x614024u);
  QbTextFrame* f = s->ShapeAt(0)->textFrame;
  ASSERT_TRUE(f && f->ParagraphCount() == 1 && f->Paragraph(0)->Length() == 1);
  // A character holds no format of its own but an index into the style table of the document's
  // context, so its colour has to be looked up there.
  const QbTextStyle* style = d.Doc()->context->styleTable.At(f->Paragraph(0)->At(0).formatIndex);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(QbPackRgb(style->color), 0xC3D9DDu);
}

TEST(PptxSlides, AGroupInAGroupPlacesItsShapesThroughBothBoxes) {
  // The outer group halves its children; the inner one is placed one to one.
  const std::string inner = "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                            "<p:grpSpPr><a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
                            "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"914400\" cy=\"914400\"/></a:xfrm></p:grpSpPr>" +
                            Sp("", Xfrm(0, 0, 914400, 914400) + kRect) + "</p:grpSp>";
  const std::string outer = "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                            "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
                            "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1828800\" cy=\"1828800\"/></a:xfrm></p:grpSpPr>" +
                            inner + "</p:grpSp>";
  PptxBuilder b;
  b.Slide(outer);
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  // The inner group lies at 914400 EMU in the outer one's child space, which is 1828800 wide and
  // drawn 914400 wide, a scale of one half. That gives 457200 EMU or 720 twips for the position,
  // and the one-inch member shrinks to 720 as well.
  EXPECT_EQ(s->ShapeAt(0)->x, 720);
  EXPECT_EQ(s->ShapeAt(0)->width, 720);
}

// The child box repeats the group's own box, so members are placed in slide coordinates without
// scaling and only turns and flips can move them. As with Xfrm, the attributes must start with a
// space.
std::string Group(const std::string& xfrmAttrs, int x, int y, int cx, int cy, const std::string& members) {
  const auto n = [](int v) { return std::to_string(v); };
  return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm" +
         xfrmAttrs + "><a:off x=\"" + n(x) + "\" y=\"" + n(y) + "\"/><a:ext cx=\"" + n(cx) + "\" cy=\"" + n(cy) +
         "\"/><a:chOff x=\"" + n(x) + "\" y=\"" + n(y) + "\"/><a:chExt cx=\"" + n(cx) + "\" cy=\"" + n(cy) +
         "\"/></a:xfrm></p:grpSpPr>" + members + "</p:grpSp>";
}

// A member one inch square in the top-left corner of a two-inch group at
// the slide's origin; its box, rotation and flips after the group's own.
TEST(PptxSlides, GroupRotationsAndFlipsReachTheirMembers) {
  // The expected values are the member's after the group has acted on it: its unturned box in
  // twips, its angle in degrees and its two flips.
  struct Case {
    const char* what;
    std::string groupAttrs, memberAttrs;
    int x, y, rotation, flipH, flipV;
  };
  // Angles are in 60000ths of a degree. In the quarter turn the member's centre (720, 720) goes
  // clockwise about the group's centre (1440, 1440) to (2160, 720), so its corner is (1440, 0).
  // Two flips together are a half turn and leave no flip. With one flip the angle is kept negated:
  // a quarter turn of a flipped member reads 270, and 450 degrees come down to 90.
  const Case cases[] = {
      {"quarter turn", " rot=\"5400000\"", "", 1440, 0, 90, 0, 0},
      {"mirrored", " flipH=\"1\"", "", 1440, 0, 0, 1, 0},
      {"upside down", " flipV=\"1\"", "", 0, 1440, 0, 0, 1},
      {"both flips (a half turn)", " flipH=\"1\" flipV=\"1\"", "", 1440, 1440, 180, 0, 0},
      {"turned member in a mirrored group", " flipH=\"1\"", " rot=\"1800000\"", 1440, 0, 30, 1, 0},
      {"flipped member in a turned group", " rot=\"5400000\"", " flipH=\"1\"", 1440, 0, 270, 1, 0},
      {"three quarter turn", " rot=\"16200000\"", "", 0, 1440, 270, 0, 0},
      {"turns past a full turn", " rot=\"27000000\"", "", 1440, 0, 90, 0, 0},
  };
  for (const Case& c : cases) {
    PptxBuilder b;
    b.Slide(Group(c.groupAttrs, 0, 0, 1828800, 1828800, Sp("", Xfrm(0, 0, 914400, 914400, c.memberAttrs) + kRect)));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1) << c.what;
    const QbShape* m = s->ShapeAt(0);
    EXPECT_EQ(m->x, c.x) << c.what;
    EXPECT_EQ(m->y, c.y) << c.what;
    EXPECT_EQ(m->width, 1440) << c.what;
    EXPECT_EQ(m->rotation, c.rotation) << c.what;
    EXPECT_EQ(m->flipH, c.flipH) << c.what;
    EXPECT_EQ(m->flipV, c.flipV) << c.what;
  }
}

// An inner group turned a quarter inside an outer group mirrored: the
// inner turn applies first, about the inner group's centre.
TEST(PptxSlides, NestedGroupTurnsApplyInnermostFirst) {
  const std::string inner =
      Group(" rot=\"5400000\"", 0, 0, 1828800, 914400, Sp("", Xfrm(0, 0, 914400, 914400) + kRect));
  PptxBuilder b;
  // The outer group is twice as wide as the inner one, so their centres differ and the order
  // shows. Mirroring first would take the member's centre (720, 720) to (5040, 720), and the
  // quarter turn would then carry it to (1440, 4320).
  b.Slide(Group(" flipH=\"1\"", 0, 0, 3657600, 914400, inner));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbShape* m = s->ShapeAt(0);
  // Inner: the member's centre (720, 720) turns about (1440, 720) to
  // (1440, 0); the outer mirror about x = 2880 takes it to (4320, 0).
  EXPECT_EQ(m->centerX, 4320);
  EXPECT_EQ(m->centerY, 0);
  EXPECT_EQ(m->flipH, 1);
  // The file's angle 90 mirrored is -90 with one flip, kept negated: 90.
  EXPECT_EQ(m->rotation, 90);
}

// ---- shapes ----

TEST(PptxShapes, NodeKindsAndGeometriesChooseTheShape) {
  // The count tells whether a node gives a shape at all, and the type says which. With a count of
  // 0 the type isn't looked at.
  struct Case {
    std::string tree;
    int count;
    int type;  // of the first shape
  };
  // Preset names match exactly, so "Rect" is as unknown as a made-up name. Text without a geometry
  // makes a text box, type 202, while a transform with neither makes nothing. A chart frame is
  // left out, but a frame without any graphic still gets a box.
  const std::string box = Xfrm(0, 0, 914400, 914400);
  const Case cases[] = {
      {Sp("", box + "<a:prstGeom prst=\"funnel\"/>"), 1, 1},  // a preset without a shape type
      {Sp("", box + "<a:prstGeom prst=\"notAShape\"/>"), 1, 1},  // a name outside the table
      {Sp("", box + "<a:prstGeom prst=\"Rect\"/>"), 1, 1},
      {Sp("", box + "<a:custGeom><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
                    "<a:lnTo><a:pt x=\"10\" y=\"10\"/></a:lnTo></a:path></a:pathLst></a:custGeom>"),
       1, 206},
      {Sp("", box, "<a:p>" + TextRun("text") + "</a:p>"), 1, 202},
      {Sp("", box), 0, 0},
      {"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"c\"/><p:cNvGraphicFramePr/><p:nvPr/>"
       "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm><a:graphic>"
       "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
       "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId9\"/></a:graphicData></a:graphic>"
       "</p:graphicFrame>",
       0, 0},
      {"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"c\"/><p:cNvGraphicFramePr/><p:nvPr/>"
       "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm>"
       "</p:graphicFrame>",
       1, 1},
  };
  for (const Case& c : cases) {
    PptxBuilder b;
    b.Slide(c.tree);
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ShapeCount(), c.count) << c.tree;
    if (c.count) {
      EXPECT_EQ(s->ShapeAt(0)->shapeType, c.type) << c.tree;
    }
    // Type 1 is also what a real rectangle gets, so the type alone can't show that the fallback
    // was taken. Its grey fill, F0F0F0, does: these shapes state no fill themselves.
    if (c.count && c.type == 1) {
      ASSERT_NE(s->ShapeAt(0)->fill, nullptr);
      EXPECT_EQ(QbPackRgb(s->ShapeAt(0)->fill->foreColor), 0xF0F0F0u);
    }
  }
}

// A shape written as alternate content (a newer form in the choice) is
// drawn once, from its fallback: the reader understands no extension of
// the slide vocabulary. It had been dropped with both branches.
TEST(PptxShapes, AlternateContentInTheTreeGivesTheFallbacksShape) {
  PptxBuilder b;
  b.Slide("<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
          "<mc:Choice xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\" Requires=\"p14\">" +
          Sp("", Xfrm(0, 0, 914400, 914400) + kRect) + "</mc:Choice><mc:Fallback>" +
          Sp("", Xfrm(914400, 0, 914400, 914400) + "<a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>") +
          "</mc:Fallback></mc:AlternateContent>");
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_NE(s, nullptr);
  // The two branches differ in geometry and position: a rectangle at 0 in the choice, an ellipse
  // one inch to the right in the fallback. One shape of type 3 at 1440 can therefore come from the
  // fallback only, and a count of 2 would mean both were drawn.
  ASSERT_EQ(s->ShapeCount(), 1);
  EXPECT_EQ(s->ShapeAt(0)->shapeType, 3);
  EXPECT_EQ(s->ShapeAt(0)->x, 1440);
}

TEST(PptxShapes, APlaceholderWithoutTransformTakesTheLayoutsBoxElseTheMasters) {
  const std::string title = "<p:ph type=\"title\"/>";
  PptxBuilder b;
  // The two boxes share no position, so the result names its source: the layout's lies at x =
  // 1440, y = 0, the master's at x = 0, y = 1440.
  b.MasterTree(Sp(title, Xfrm(0, 914400, 1828800, 914400)))
      .LayoutTree(Sp(title, Xfrm(914400, 0, 914400, 914400)))
      .Slide(Sp(title, "", "<a:p>" + TextRun("T") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  EXPECT_EQ(s->ShapeAt(0)->x, 1440);
  EXPECT_EQ(s->ShapeAt(0)->y, 0);
  PptxBuilder m;
  // The layout does have the placeholder here, but without a transform. The search must not stop
  // at that match: it goes on to the master's box, 1828800 EMU or 2880 twips wide.
  m.MasterTree(Sp(title, Xfrm(0, 914400, 1828800, 914400)))
      .LayoutTree(Sp(title, ""))
      .Slide(Sp(title, "", "<a:p>" + TextRun("T") + "</a:p>"));
  Deck e(m);
  PptxSlide* t = e.Slide(1);
  ASSERT_TRUE(t && t->ShapeCount() == 1);
  EXPECT_EQ(t->ShapeAt(0)->y, 1440);
  EXPECT_EQ(t->ShapeAt(0)->width, 2880);
}

TEST(PptxShapes, FlipsNegateTheRotationAndLineReferenceZeroKeepsTheDefaults) {
  // The references carry a red that must not appear: index 0 means no style from the theme, so the
  // colour beside it is of no use.
  const std::string style = "<p:style><a:lnRef idx=\"0\"><a:srgbClr val=\"FF0000\"/></a:lnRef>"
                            "<a:fillRef idx=\"0\"><a:srgbClr val=\"FF0000\"/></a:fillRef>"
                            "<a:effectRef idx=\"0\"/><a:fontRef idx=\"minor\"/></p:style>";
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400, " rot=\"1800000\" flipH=\"1\"") + kRect, "", style));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbShape* shape = s->ShapeAt(0);
  // The file says 1800000, which is 30 degrees. With one flip the angle is kept negated, and -30
  // is brought into the range 0 to 359 as 330.
  EXPECT_EQ(shape->rotation, 330);
  EXPECT_EQ(shape->flipH, 1);
  // A default-constructed style is the yardstick, so the test follows the model if its default
  // line changes. The fill has no such default: reference 0 leaves it null.
  const QbLineStyle defaults;
  EXPECT_EQ(QbPackRgb(shape->line.color), QbPackRgb(defaults.color));
  EXPECT_DOUBLE_EQ(shape->line.widthPoints, defaults.widthPoints);
  EXPECT_EQ(shape->fill, nullptr);
}

TEST(PptxShapes, OwnLinesGiveColourWidthCompoundAndDash) {
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect +
                     "<a:ln w=\"25400\" cmpd=\"dbl\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
                     "<a:prstDash val=\"sysDot\"/></a:ln>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbLineStyle& line = s->ShapeAt(0)->line;
  EXPECT_EQ(QbPackRgb(line.color), 0x00FF00u);
  // Line widths are in EMU, 12700 to the point, so 25400 is 2 points.
  EXPECT_DOUBLE_EQ(line.widthPoints, 2.0);
  EXPECT_EQ(line.compoundStyle, 2);  // double
  EXPECT_EQ(line.dashSet, 1);
  EXPECT_NE(line.dashKind, 1);  // not solid
}

TEST(PptxShapes, AThreeStopGradientWithMatchingEndsIsMirrored) {
  // Red, green and red again, with the middle stop at half way: a gradient out and back that two
  // colours can describe.
  const std::string grad = "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                           "<a:gs pos=\"50000\"><a:srgbClr val=\"00FF00\"/></a:gs><a:gs pos=\"100000\">"
                           "<a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill>";
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect + grad));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1 && s->ShapeAt(0)->fill);
  EXPECT_EQ(s->ShapeAt(0)->fill->kind, kQbFillGradient);
  // Variants from 3 up are taken here as the mirrored ones. The exact number isn't fixed, so the
  // test holds whichever of them the reader picks.
  EXPECT_GE(s->ShapeAt(0)->fill->gradientVariant, 3);
}

// Every stop of a gradient reaches the model with its path and focus, and
// the page record carries them beside the two end colours.
TEST(PptxShapes, GradientStopsAndPathsReachTheModelAndThePage) {
  // The last stop lies at 150 % and two focus values lie outside 0 to 100 %, to show that the two
  // are treated differently: stop positions are held to the gradient, focus values are not.
  const std::string grad =
      "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"33333\">"
      "<a:srgbClr val=\"00FF00\"><a:alpha val=\"50000\"/></a:srgbClr></a:gs><a:gs pos=\"100000\">"
      "<a:srgbClr val=\"0000FF\"/></a:gs><a:gs pos=\"150000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst>"
      "<a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"-80000\" r=\"50000\" b=\"180000\"/></a:path></a:gradFill>";
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect + grad));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1 && s->ShapeAt(0)->fill && s->ShapeAt(0)->fill->detail);
  const QbGradientColours* g = s->ShapeAt(0)->fill->detail->gradient;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->stopCount, 4);
  EXPECT_EQ(g->stops[1].position, 33333);
  EXPECT_EQ(QbPackRgb(g->stops[1].colour), 0x00FF00u);
  EXPECT_EQ(g->stops[3].position, 100000);  // held to the gradient's end
  EXPECT_EQ(g->geometry, kQbGradientCircle);
  // The focus is kept in the order left, top, right, bottom, so index 1 is the top and 3 the
  // bottom. Both stay as written, beyond the shape's own edges.
  EXPECT_EQ(g->focus[1], -80000);
  EXPECT_EQ(g->focus[3], 180000);
  // The opacity is the alpha along the gradient: 127 at a third, rising to
  // 255 either side, a mean of 191.
  EXPECT_EQ(s->ShapeAt(0)->fill->opacity, 191);

  PageModelDocument doc;
  PageModelPage page;
  ShapeRecord* rec = QbShapeToShapeRecord(s, &page, s->ShapeAt(0));
  ASSERT_NE(rec, nullptr);
  const PropertyGradientStops* stops = nullptr;
  // A record's properties are of mixed types, so the type tag is checked before the cast; without
  // that check another property's memory would be read as gradient stops.
  for (PropertyRecord* p : rec->properties)
    if (p->type == kPropGradientStops) stops = static_cast<const PropertyGradientStops*>(p);
  ASSERT_NE(stops, nullptr);
  EXPECT_EQ(stops->geometry, kGradientCircle);
  ASSERT_EQ(stops->stops.Count(), 4u);
  // The third stop is the file's 0000FF, which packs to 0xFF0000 with red in the lowest byte.
  // Reading it back in the record shows that a stop between the ends isn't lost on the way to the
  // page.
  EXPECT_EQ(stops->stops[2].colour, 0xFF0000u);
}

// A gradient of no stops paints nothing, of one stop that stop's colour;
// a gradient that fills text or a line shows its colours' mean, not black.
TEST(PptxShapes, GradientsOfFewStopsAndGradientTextAndLines) {
  const std::string none = "<a:gradFill><a:gsLst/><a:lin ang=\"0\"/></a:gradFill>";
  const std::string one = "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"123456\"/></a:gs></a:gsLst></a:gradFill>";
  const std::string two = "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                          "<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst></a:gradFill>";
  PptxBuilder b;
  // The third shape says noFill, so its gradient can only come from the line and the run. The line
  // has room for a single colour, as has the text style.
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect + none) + Sp("", Xfrm(0, 0, 914400, 914400) + kRect + one) +
          Sp("", Xfrm(0, 0, 914400, 914400) + kRect + "<a:noFill/><a:ln w=\"12700\">" + two + "</a:ln>",
             "<a:p>" + TextRun("x", "<a:rPr>" + two + "</a:rPr>") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 3);
  // An empty stop list leaves the fill null, so the shape paints nothing. One stop becomes a solid
  // fill of its colour and isn't kept as a gradient.
  EXPECT_EQ(s->ShapeAt(0)->fill, nullptr);
  ASSERT_NE(s->ShapeAt(1)->fill, nullptr);
  EXPECT_EQ(s->ShapeAt(1)->fill->kind, kQbFillSolid);
  EXPECT_EQ(QbPackRgb(s->ShapeAt(1)->fill->foreColor), 0x563412u);
  // The mean of FF0000 and 0000FF is 127.5 in red and in blue, rounded up to 80 hex. The value
  // reads the same in either byte order.
  EXPECT_EQ(QbPackRgb(s->ShapeAt(2)->line.color), 0x800080u);
  QbTextFrame* f = s->ShapeAt(2)->textFrame;
  ASSERT_TRUE(f && f->ParagraphCount() == 1);
  const QbTextStyle* style = d.Doc()->context->styleTable.At(f->Paragraph(0)->At(0).formatIndex);
  EXPECT_EQ(QbPackRgb(style->color), 0x800080u);
}

// A theme style's placeholder colour takes the reference's colour and its
// own transforms on top: the theme's tinted and shaded stops differ.
TEST(PptxShapes, ThemeStylesShadeTheReferencesColour) {
  // The second fill style is a gradient whose two stops start from the same placeholder colour and
  // change it in opposite ways. If the transforms were dropped, both stops would come out as the
  // reference's colour.
  const std::string format =
      "<a:fmtScheme name=\"S\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
      "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"50000\"/></a:schemeClr></a:gs>"
      "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:shade val=\"50000\"/></a:schemeClr></a:gs></a:gsLst>"
      "<a:lin ang=\"5400000\"/></a:gradFill></a:fillStyleLst><a:lnStyleLst><a:ln w=\"9525\"><a:solidFill>"
      "<a:schemeClr val=\"phClr\"><a:shade val=\"50000\"/></a:schemeClr></a:solidFill></a:ln></a:lnStyleLst>"
      "<a:effectStyleLst/><a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
      "</a:bgFillStyleLst></a:fmtScheme>";
  // All references give the same colour, C86432. The fill takes style 2, the gradient, and the
  // line takes style 1, which shades by half just as the gradient's second stop does.
  const std::string style = "<p:style><a:lnRef idx=\"1\"><a:srgbClr val=\"C86432\"/></a:lnRef>"
                            "<a:fillRef idx=\"2\"><a:srgbClr val=\"C86432\"/></a:fillRef>"
                            "<a:effectRef idx=\"0\"><a:srgbClr val=\"C86432\"/></a:effectRef>"
                            "<a:fontRef idx=\"minor\"><a:srgbClr val=\"000000\"/></a:fontRef></p:style>";
  PptxBuilder b;
  b.ThemeFormat(format).Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect, "", style));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1 && s->ShapeAt(0)->fill && s->ShapeAt(0)->fill->detail);
  const QbGradientColours* g = s->ShapeAt(0)->fill->detail->gradient;
  ASSERT_TRUE(g && g->stopCount == 2);
  // C86432 tinted by half: (200 + 255) / 2 ...; shaded by half: 100, 50, 25.
  EXPECT_EQ(QbPackRgb(g->stops[0].colour), 0x98B1E3u);
  // Red 100, green 50 and blue 25 pack to 0x193264. In the tinted stop the halves are rounded
  // down: 227.5, 177.5 and 152.5 become E3, B1 and 98.
  EXPECT_EQ(QbPackRgb(g->stops[1].colour), 0x193264u);
  EXPECT_EQ(QbPackRgb(s->ShapeAt(0)->line.color), 0x193264u);
}

TEST(PptxShapes, AnOleFrameBecomesAPictureFromItsVmlPicture) {
  const std::string frame =
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"o\"/><p:cNvGraphicFramePr/><p:nvPr/>"
      "</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm>"
      "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/presentationml/2006/ole\">"
      "<p:oleObj spid=\"_x0000_s1025\" name=\"Object\" r:id=\"rId3\" progId=\"Package\"/></a:graphicData>"
      "</a:graphic></p:graphicFrame>";
  // The object and its picture are joined by name: the frame's spid equals the id of a v:shape in
  // the slide's VML drawing. That shape's o:relid then names the image in the drawing's own rels.
  const std::string vml =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
      "<v:shape id=\"_x0000_s1025\"><v:imagedata o:relid=\"rId1\"/></v:shape></xml>";
  // With the picture, the chain runs from the slide's rels to the VML part, from its rels to the
  // GIF. Without it no link of that chain exists, and the frame must still give a shape: the box
  // of type 1 at the frame's place.
  for (bool withPicture : {true, false}) {
    PptxBuilder b;
    b.Slide(frame);
    if (withPicture) {
      b.Part("drawings/vmlDrawing1.vml", vml)
          .Part("drawings/_rels/vmlDrawing1.vml.rels",
                "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/image\" Target=\"../media/image1.gif\"/></Relationships>")
          .Part("media/image1.gif", TinyAnimatedGif(1))
          .FirstSlideRels("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                          "2006/relationships/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>");
    }
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    const QbShape* shape = s->ShapeAt(0);
    EXPECT_EQ(shape->x, 1440);
    if (withPicture) {
      EXPECT_EQ(shape->shapeType, 75);
      ASSERT_NE(shape->picture, nullptr);
      EXPECT_NE(shape->picture->imageData, nullptr);
    } else {
      EXPECT_EQ(shape->shapeType, 1);  // the grey box
    }
  }
}

TEST(PptxShapes, ADiagramFrameDrawsNothingAndAFrameWithoutGraphicDataIsTheGreyBox) {
  struct Case {
    const char* graphic;
    int32_t shapes;
  };
  // What decides is whether the graphic data names a kind that is known and left out. A diagram
  // does and gives no shape, while an empty graphic or none at all gives the box that marks
  // unknown content.
  const Case cases[] = {
      {"<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">"
       "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" r:dm=\"rId2\" "
       "r:lo=\"rId3\" r:qs=\"rId4\" r:cs=\"rId5\"/></a:graphicData></a:graphic>",
       0},
      {"<a:graphic/>", 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    PptxBuilder b;
    b.Slide(std::string("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Diagram 3\"/>"
                        "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" "
                        "y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm>") +
            c.graphic + "</p:graphicFrame>");
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_NE(s, nullptr) << c.graphic;
    EXPECT_EQ(s->ShapeCount(), c.shapes) << c.graphic;
    if (c.shapes == 1) {
      EXPECT_EQ(s->ShapeAt(0)->shapeType, 1) << c.graphic;
    }
  }
}

// The paths are one or more a:path elements set side by side, and an empty string gives an empty
// list, which the broken geometry test uses.
std::string CustomGeometry(const std::string& paths) {
  return "<a:custGeom><a:avLst/><a:gdLst/><a:rect l=\"l\" t=\"t\" r=\"r\" b=\"b\"/><a:pathLst>" + paths +
         "</a:pathLst></a:custGeom>";
}

// A solid line one point wide, 12700 EMU.
std::string LineOf(const std::string& rgb) {
  return "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"" + rgb + "\"/></a:solidFill></a:ln>";
}

// Coordinates are in the space set by the path's w and h, not in EMU, and are stretched to the
// shape's box.
std::string Pt(int x, int y) { return "<a:pt x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>"; }

// The segments lie in a byte buffer of 32-bit values, hence the division by 4, while Item counts
// in whole values. In these tests 1 is a straight segment and 0 a cubic.
std::vector<int32_t> KindsOf(const QbShape* s) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < s->segments.Size() / 4; i++) out.push_back(s->segments.Item<int32_t>(i));
  return out;
}

// A vertex is two 32-bit numbers, x then y, so the copy takes vertexCount times 8 bytes. The check
// for an empty result keeps At(0) from being called on a buffer that holds nothing.
std::vector<int32_t> VerticesOf(const QbShape* s) {
  std::vector<int32_t> out(size_t(s->vertexCount) * 2);
  if (!out.empty()) std::memcpy(out.data(), s->vertices.At(0), out.size() * 4);
  return out;
}

// Closes and moves are straight segments of the polygon's one chain, a
// cubic takes three vertices.
TEST(PptxShapes, CustomGeometryBecomesThePolygonsVerticesAndSegmentKinds) {
  // The first figure is two lines and a close, then a move leads to a curve.
  const std::string path = "<a:path w=\"100\" h=\"100\"><a:moveTo>" + Pt(0, 0) + "</a:moveTo><a:lnTo>" + Pt(100, 0) +
                           Pt(100, 100) + "</a:lnTo><a:close/><a:moveTo>" + Pt(0, 50) + "</a:moveTo><a:cubicBezTo>" +
                           Pt(10, 100) + Pt(40, 100) + Pt(50, 50) + "</a:cubicBezTo></a:path>";
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + CustomGeometry(path)));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbShape* m = s->ShapeAt(0);
  EXPECT_EQ(m->shapeType, 206);
  // In order: line, line, the close back to the start, the move to (0, 50) and the cubic. One
  // starting vertex, four for the straight segments and three for the cubic make the eight below.
  // A hundred path units cover 1440 twips, so 10 becomes 144 and 40 becomes 576.
  EXPECT_EQ(KindsOf(m), (std::vector<int32_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(VerticesOf(m), (std::vector<int32_t>{0, 0, 1440, 0, 1440, 1440, 0, 0, 0, 720, 144, 1440, 576, 1440, 720,
                                                 720}));
  EXPECT_EQ(m->width, 1440);
  EXPECT_EQ(m->height, 1440);
}

// The polygon stretches its vertices over its box, so a path that covers
// part of its shape gets a box of its own bounds, also when turned.
TEST(PptxShapes, ACustomPathCoveringPartOfItsShapeGetsABoxOfItsBounds) {
  // The path covers the right half of its space across and the middle half down, so its bounds
  // differ from the shape's box in position as well as in size.
  const std::string path = "<a:path w=\"100\" h=\"100\"><a:moveTo>" + Pt(50, 25) + "</a:moveTo><a:lnTo>" +
                           Pt(100, 25) + Pt(100, 75) + "</a:lnTo><a:close/></a:path>";
  for (const char* rot : {"", " rot=\"10800000\""}) {
    PptxBuilder b;
    b.Slide(Sp("", Xfrm(914400, 914400, 1828800, 1828800, rot) + CustomGeometry(path)));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    const QbShape* m = s->ShapeAt(0);
    EXPECT_EQ(m->width, 1440);
    EXPECT_EQ(m->height, 1440);
    // The vertices are counted from the corner of the new box, so the first is (0, 0) although it
    // lies at (50, 25) in the path. They are the same for both angles, since the turn is kept as
    // the shape's rotation.
    EXPECT_EQ(VerticesOf(m), (std::vector<int32_t>{0, 0, 1440, 0, 1440, 1440, 0, 0}));
    // Unturned the right half of the middle band; turned a half turn the left.
    EXPECT_EQ(m->x, *rot ? 1440 : 2880) << rot;
    // The shape starts at 1440 and is 2880 high, so a quarter of the way down is 1440 + 720 =
    // 2160. A half turn leaves this alone because the band is centred. Across, the box's centre
    // goes from 3600 to 2160 about the shape's centre at 2880, which moves its left edge from 2880
    // to 1440.
    EXPECT_EQ(m->y, 2160) << rot;
  }
}

// A shape of two figures with a line: the fill without the line, then
// each figure's outline as a polygon of its own, turned with the shape.
TEST(PptxShapes, FiguresOfALinedCustomPathAreOutlinedOneByOne) {
  // A square over the whole space and a triangle in its top-left corner. In the fill's one chain
  // the move between them is a straight segment, so a line drawn along that chain would also
  // stroke the way from one figure to the next.
  const std::string path = "<a:path w=\"100\" h=\"100\"><a:moveTo>" + Pt(0, 0) + "</a:moveTo><a:lnTo>" + Pt(100, 0) +
                           Pt(100, 100) + Pt(0, 100) + "</a:lnTo><a:close/><a:moveTo>" + Pt(0, 0) +
                           "</a:moveTo><a:lnTo>" + Pt(50, 0) + Pt(0, 50) + "</a:lnTo><a:close/></a:path>";
  for (const char* rot : {"", " rot=\"10800000\""}) {
    PptxBuilder b;
    b.Slide(Sp("", Xfrm(0, 0, 914400, 914400, rot) + CustomGeometry(path) +
                       "<a:solidFill><a:srgbClr val=\"C060C0\"/></a:solidFill>" + LineOf("000000")));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    // One shape carries the fill and two carry the outlines. The fill comes first so that the
    // outlines are drawn over it.
    ASSERT_TRUE(s && s->ShapeCount() == 3) << rot;
    const QbShape* fill = s->ShapeAt(0);
    EXPECT_NE(fill->fill, nullptr);
    EXPECT_EQ(fill->line.dashKind, 0);  // no line of its own
    // Three lines and a close for the square, the move, then two lines and a close for the
    // triangle: eight straight segments. The outlines have four and three, without the move.
    EXPECT_EQ(KindsOf(fill), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1}));
    const QbShape* square = s->ShapeAt(1);
    const QbShape* triangle = s->ShapeAt(2);
    for (const QbShape* o : {square, triangle}) {
      EXPECT_EQ(o->shapeType, 206);
      EXPECT_EQ(o->fill, nullptr);
      EXPECT_NE(o->line.dashKind, 0);
      // The outlines have boxes of their own but must turn by the same angle as the fill, or they
      // would part from it.
      EXPECT_EQ(o->rotation, fill->rotation);
    }
    EXPECT_EQ(VerticesOf(square), (std::vector<int32_t>{0, 0, 1440, 0, 1440, 1440, 0, 1440, 0, 0}));
    EXPECT_EQ(KindsOf(square), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(VerticesOf(triangle), (std::vector<int32_t>{0, 0, 720, 0, 0, 720, 0, 0}));
    EXPECT_EQ(KindsOf(triangle), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(square->x, 0);
    EXPECT_EQ(square->width, 1440);
    // The triangle reaches half way across, so its box is 720 wide while the square's is the full
    // 1440. Its place after a half turn follows from its centre: (360, 360) goes about (720, 720)
    // to (1080, 1080), which puts the corner at (720, 720).
    EXPECT_EQ(triangle->width, 720);
    // Turned a half turn, the top-left figure lies in the bottom-right quarter.
    EXPECT_EQ(triangle->x, *rot ? 720 : 0) << rot;
    EXPECT_EQ(triangle->y, *rot ? 720 : 0) << rot;
  }
}

TEST(PptxShapes, BrokenCustomGeometryDrawsNothingOrWhatItHolds) {
  // In order: a line without a move in a space of no size, closes without any point, coordinates
  // near the 32-bit limits with a cubic of one point, a path with nothing in it, and no path at
  // all.
  const std::string cases[] = {
      "<a:path w=\"0\" h=\"0\"><a:lnTo>" + Pt(5, 5) + "</a:lnTo></a:path>",
      "<a:path w=\"100\" h=\"100\"><a:close/><a:close/></a:path>",
      "<a:path w=\"1\" h=\"1\"><a:moveTo>" + Pt(-2147483647, 2147483647) + "</a:moveTo><a:cubicBezTo>" + Pt(7, 7) +
          "</a:cubicBezTo><a:arcTo wR=\"1\" hR=\"1\" stAng=\"0\" swAng=\"5400000\"/></a:path>",
      "<a:path/>",
      "",
  };
  for (const std::string& path : cases) {
    PptxBuilder b;
    b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + CustomGeometry(path)));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    // The shape stays in the slide even when its geometry gives no point, so what follows must
    // cope with an empty polygon.
    ASSERT_TRUE(s && s->ShapeCount() == 1) << path;
    const QbShape* m = s->ShapeAt(0);
    EXPECT_GE(m->width, 0) << path;
    EXPECT_GE(m->height, 0) << path;
    // A segment uses up at least one vertex, so many more segments than vertices would lead
    // whoever walks them past the end of the vertex buffer.
    EXPECT_LE(m->segments.Size() / 4, m->vertexCount + 1) << path;
  }
}

// The shadow falls in its direction at its distance, in its colour's alpha.
TEST(PptxShapes, ShadowsTakeTheirDirectionDistanceAndAlpha) {
  struct Case {
    const char* effect;
    int x, y;  // offsets, the distance 57500 EMU being 100
    int opacity;
  };
  // Directions run clockwise from the right in 60000ths of a degree, so 5400000 points straight
  // down and y grows. At 225 degrees both offsets are -100 times 0.707, about -70.7. An alpha of
  // 40 % is 102 of 255, and a colour without alpha is opaque.
  const Case cases[] = {
      {"<a:outerShdw dist=\"57500\" dir=\"0\"><a:srgbClr val=\"FF0000\"/></a:outerShdw>", 100, 0, 255},
      {"<a:outerShdw dist=\"57500\" dir=\"5400000\"><a:srgbClr val=\"FF0000\"><a:alpha val=\"40000\"/>"
       "</a:srgbClr></a:outerShdw>",
       0, 100, 102},
      {"<a:outerShdw blurRad=\"40000\" dist=\"57500\" dir=\"13500000\"><a:srgbClr val=\"FF0000\"/></a:outerShdw>", -70,
       -70, 255},  // 225 degrees: up and to the left
      {"<a:prstShdw prst=\"shdw1\" dist=\"57500\" dir=\"10800000\"><a:srgbClr val=\"FF0000\"/></a:prstShdw>", -100, 0,
       255},
  };
  for (const Case& c : cases) {
    PptxBuilder b;
    b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect + "<a:effectLst>" + c.effect + "</a:effectLst>"));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    const QbShadow* sh = s->ShapeAt(0)->shadow;
    ASSERT_NE(sh, nullptr) << c.effect;
    // A tolerance of 1 covers the rounding of the sine and cosine, either way.
    EXPECT_NEAR(sh->offsets[0], c.x, 1) << c.effect;
    EXPECT_NEAR(sh->offsets[1], c.y, 1) << c.effect;
    EXPECT_EQ(sh->opacity, c.opacity) << c.effect;
    EXPECT_EQ(QbPackRgb(sh->color), 0x0000FFu) << c.effect;
  }
}

// A shadow mirrored by a negative scale (a reflection cast under the shape)
// cannot be drawn as the upright silhouette: the shape has none. Scaled up
// or down without a mirror it stays.
TEST(PptxShapes, AMirroredShadowIsLeftOut) {
  struct Case {
    const char* scales;
    bool kept;
  };
  // The sign of the scale decides, on either axis, and not its size: 19 % of the height upright is
  // kept, while the same 19 % mirrored is left out.
  const Case cases[] = {
      {"sx=\"90000\" sy=\"-19000\"", false},
      {"sx=\"-100000\" sy=\"100000\"", false},
      {"sx=\"101000\" sy=\"101000\"", true},
      {"sx=\"90000\" sy=\"19000\"", true},
      {"", true},
  };
  for (const Case& c : cases) {
    PptxBuilder b;
    b.Slide(Sp("", Xfrm(0, 0, 914400, 914400) + kRect + "<a:effectLst><a:outerShdw dist=\"317500\" dir=\"5400000\" " +
                       c.scales + "><a:srgbClr val=\"000000\"/></a:outerShdw></a:effectLst>"));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    EXPECT_EQ(s->ShapeAt(0)->shadow != nullptr, c.kept) << c.scales;
  }
}

// ---- text ----

TEST(PptxText, ATitleWithoutPropertiesTakesTheMasterTitleStyle) {
  // The slide's run and the layout's placeholder say nothing about the text, so size, colour and
  // alignment can only come from the master's title style.
  const std::string styles =
      "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\"><a:solidFill>"
      "<a:srgbClr val=\"112233\"/></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle/>"
      "<p:otherStyle/></p:txStyles>";
  const std::string title = "<p:ph type=\"title\"/>";
  PptxBuilder b;
  b.MasterTree(Sp(title, Xfrm(0, 0, 914400, 914400)))
      .MasterExtra(styles)
      .LayoutTree(Sp(title, ""))
      .Slide(Sp(title, "", "<a:p>" + TextRun("Title") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbShape* shape = s->ShapeAt(0);
  ASSERT_EQ(TextOf(shape), u"Title");
  const QbParagraph* p = shape->textFrame->Paragraph(0);
  // Alignments in the model are 0 for left, 1 for centre and 2 for right.
  EXPECT_EQ(p->alignment, 1);
  const QbTextStyle* f = d.Doc()->context->styleTable.At(p->At(0).formatIndex);
  // Sizes in the file are hundredths of a point: 4400 is 44. The colour 112233 packs to 0x332211,
  // with red in the lowest byte.
  EXPECT_EQ(f->size, 44);
  EXPECT_EQ(QbPackRgb(f->color), 0x332211u);
}

// A centred title sits in the middle whatever its body says; only anchorCtr
// centres its block, so a right-aligned two-line title keeps both lines at
// the right edge.
TEST(PptxText, ACentredTitleIsMiddleAnchoredAndCentredOnlyByAnchorCtr) {
  const std::string styles =
      "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"r\"><a:defRPr sz=\"2000\"/></a:lvl1pPr></p:titleStyle>"
      "<p:bodyStyle/><p:otherStyle/></p:txStyles>";
  // The master has a plain title only, so the centred title on the layout and the slide has to
  // find its style under the other type name.
  const std::string title = "<p:ph type=\"title\"/>", centred = "<p:ph type=\"ctrTitle\"/>";
  struct Case {
    const char* bodyPr;
    int32_t anchor;  // anchorText + 1: 2 middle, 5 middle centred
  } cases[] = {{"<a:bodyPr/>", 2}, {"<a:bodyPr anchor=\"b\"/>", 2}, {"<a:bodyPr anchorCtr=\"1\"/>", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bodyPr);
    std::string slide = Sp(centred, Xfrm(0, 0, 9144000, 1828800),
                           "<a:p>" + TextRun("A much longer first line") + "<a:br/>" + TextRun("short") + "</a:p>");
    // Swaps the empty bodyPr that Sp writes, 11 characters long, for the case's own. If Sp wrote
    // it differently, find would return npos and replace would throw.
    slide.replace(slide.find("<a:bodyPr/>"), 11, c.bodyPr);
    PptxBuilder b;
    b.MasterTree(Sp(title, Xfrm(0, 0, 914400, 914400))).MasterExtra(styles).LayoutTree(Sp(centred, "")).Slide(slide);
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    const QbShape* shape = s->ShapeAt(0);
    ASSERT_NE(shape->textFrame, nullptr);
    // The bottom anchor asked for in the second case has no effect, as a centred title stays in
    // the middle. Only anchorCtr moves the value from 2 to 5.
    EXPECT_EQ(shape->textFrame->anchor, c.anchor);
    // The paragraph keeps the style's right alignment in all three cases: centring the block must
    // not turn into centring its lines.
    EXPECT_EQ(shape->textFrame->Paragraph(0)->alignment, 2);
  }
}

TEST(PptxText, MixedLatinAndKoreanTakeTwoFormats) {
  PptxBuilder b;
  // One run holds a Latin letter and a Hangul syllable, three bytes in UTF-8 but one character in
  // the model, so the paragraph's length is 2.
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400), "<a:p>" + TextRun("A\xED\x95\x9C") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  ASSERT_EQ(p->Length(), 2);
  const QbTextStyleTable& t = d.Doc()->context->styleTable;
  // A format holds one font name, so a run in two scripts has to be split over two formats. They
  // differ in the face, while the size stays the run's.
  EXPECT_NE(p->At(0).formatIndex, p->At(1).formatIndex);
  EXPECT_STREQ(StrNarrow(&t.At(p->At(0).formatIndex)->fontName), "Arial");
  EXPECT_STRNE(StrNarrow(&t.At(p->At(1).formatIndex)->fontName), "Arial");
  EXPECT_EQ(t.At(p->At(0).formatIndex)->size, t.At(p->At(1).formatIndex)->size);
}

// Typeface names are text of the part (UTF-8) and reach the style table as
// their characters, so that the face finder can match them: a Hangul Latin
// face, a kana East Asian face, and the East Asian default. They had been
// stored one byte a character.
TEST(PptxText, TypefaceNamesOutsideAsciiAreStoredAsCharacters) {
  const std::string malgun = "\xEB\xA7\x91\xEC\x9D\x80 \xEA\xB3\xA0\xEB\x94\x95";  // 맑은 고딕
  const std::string meiryo = "\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA";  // メイリオ
  PptxBuilder b;
  // The first run names a face for each script, so its letter must take the Latin one and its
  // syllable the East Asian one. The second run names none and falls back to the default.
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400),
             "<a:p>" +
                 TextRun("A\xED\x95\x9C", "<a:rPr><a:latin typeface=\"" + malgun + "\"/><a:ea typeface=\"" +
                                                meiryo + "\"/></a:rPr>") +
                 TextRun("\xED\x95\x9C", "<a:rPr sz=\"2000\"/>") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  ASSERT_EQ(p->Length(), 3);
  const QbTextStyleTable& t = d.Doc()->context->styleTable;
  // Reads the stored name as UTF-16 units with its own length. A narrowed copy, as the Arial check
  // above uses, couldn't show whether these characters were kept.
  auto name = [&](int32_t i) {
    const EngineString* n = &t.At(p->At(i).formatIndex)->fontName;
    return std::u16string(reinterpret_cast<const char16_t*>(StrData(n)), size_t(StrLength(n)));
  };
  EXPECT_EQ(name(0), u"\uB9D1\uC740 \uACE0\uB515");
  EXPECT_EQ(name(1), u"\u30E1\u30A4\u30EA\u30AA");
  EXPECT_EQ(name(2), u"\uAD74\uB9BC");  // the East Asian default
}

// A run's baseline (thousandths of a percent of its size) reaches its
// format in whole percent, from the run or the levels above it; a run's own
// "0" puts it back on the line.
TEST(PptxText, RunBaselinesRaiseAndLowerTheirFormats) {
  // The test shapes are no placeholders, so their level defaults come from the master's
  // otherStyle. Its -25000 is what a run without a baseline of its own should get.
  const std::string styles =
      "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle><a:lvl1pPr><a:defRPr baseline=\"-25000\"/>"
      "</a:lvl1pPr></p:otherStyle></p:txStyles>";
  PptxBuilder b;
  b.MasterExtra(styles).Slide(
      Sp("", Xfrm(0, 0, 914400, 914400),
         "<a:p>" + TextRun("a", "<a:rPr baseline=\"30000\"/>") + TextRun("b", "<a:rPr baseline=\"0\"/>") +
             TextRun("c", "<a:rPr baseline=\"-33000\"/>") + TextRun("d") +
             TextRun("e", "<a:rPr baseline=\"2147483647\"/>") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  ASSERT_EQ(p->Length(), 5);
  const QbTextStyleTable& t = d.Doc()->context->styleTable;
  // A value past any page is held to the format's 16 bits.
  const int16_t expected[] = {30, 0, -33, -25, INT16_MAX};
  // A run's own value wins even when it is 0, and only the fourth run, which says nothing, takes
  // the level's -25. The last one, 2147483647, is still 2147483 in whole percent and is held to
  // 32767; cut down to 16 bits it could have come out negative.
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(t.At(p->At(i).formatIndex)->baseline, expected[i]) << i;
  // And draws cleanly, however far off the line it goes.
  PageResult r{};
  ASSERT_TRUE(d.Doc()->RenderPage(1, &r));
  delete r.slidePage;
}

// All and small capitals are drawn as capitals, as a Word document's are;
// a run's own "none" stops what its levels give.
TEST(PptxText, RunsInCapitalsAreDrawnInCapitals) {
  // The capitals are set in the level style, so the first run gets them without asking and the
  // second has to refuse them.
  const std::string styles =
      "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle><a:lvl1pPr><a:defRPr cap=\"all\"/>"
      "</a:lvl1pPr></p:otherStyle></p:txStyles>";
  PptxBuilder b;
  b.MasterExtra(styles).Slide(
      Sp("", Xfrm(0, 0, 914400, 914400),
         "<a:p>" + TextRun("ab1 ", "") + TextRun("cd ", "<a:rPr cap=\"none\"/>") +
             TextRun("ef\xC3\xA9", "<a:rPr cap=\"small\"/>") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  // The model's text itself is changed, so whatever reads it sees capitals. Digits and spaces stay
  // as they are, and the accented letter shows that the change isn't limited to ASCII.
  EXPECT_EQ(TextOf(s->ShapeAt(0)), u"AB1 cd EF\u00E9");
}

TEST(PptxText, ArabicAndHebrewRunsCarryTheirLanguageForDirectionRanges) {
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400),
             "<a:p>" + TextRun("\xD8\xA8", "<a:rPr lang=\"ar-DZ\"/>") + TextRun("\xD7\x90", "<a:rPr lang=\"he-IL\"/>") +
                 TextRun("e", "<a:rPr lang=\"fr-FR\"/>") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  ASSERT_EQ(p->Length(), 3);
  // The region isn't kept: ar-DZ gives 0x0401, the Windows id of Arabic (Saudi Arabia). A language
  // written left to right gives 0, so a non-zero id alone marks text that may need turning.
  EXPECT_EQ(p->At(0).langId, 0x0401);
  EXPECT_EQ(p->At(1).langId, 0x040D);
  EXPECT_EQ(p->At(2).langId, 0);
}

// A run tagged with a right-to-left language keeps its id only where its
// text can run right to left: Latin words and spaces tagged Arabic in a
// French title lose it (their order was turned), a space or a number
// between Arabic words keeps it.
TEST(PptxText, RunsTaggedRightToLeftKeepTheirLanguageOnlyWhereTheTextCanRunSo) {
  const std::string ar = "<a:rPr lang=\"ar-DZ\"/>", fr = "<a:rPr lang=\"fr-FR\"/>";
  const std::string word = "\xD8\xA8\xD8\xA8";  // two Arabic letters
  // The expected ids are listed by character and not by run: "Je ", "dans", " " and "un" make ten.
  // Spaces and digits have no strong direction, so they keep the tag beside Arabic letters and
  // lose it where the paragraph has none. Latin letters lose it even there.
  struct Case {
    const char* name;
    std::string runs;
    std::vector<int32_t> ids;  // per character
  } cases[] = {
      {"French title", TextRun("Je ", fr) + TextRun("dans", ar) + TextRun(" ", ar) + TextRun("un", fr),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Arabic words", TextRun(word, ar) + TextRun(" ", ar) + TextRun("2018", ar) + TextRun(word, ar),
       {0x0401, 0x0401, 0x0401, 0x0401, 0x0401, 0x0401, 0x0401, 0x0401, 0x0401}},
      {"Latin word tagged Arabic beside Arabic", TextRun(word, ar) + TextRun("ok", ar),
       {0x0401, 0x0401, 0, 0}},
      {"number alone", TextRun("2018", ar), {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PptxBuilder b;
    b.Slide(Sp("", Xfrm(0, 0, 914400, 914400), "<a:p>" + c.runs + "</a:p>"));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_TRUE(s && s->ShapeCount() == 1);
    const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
    ASSERT_EQ(p->Length(), int32_t(c.ids.size()));
    for (int32_t i = 0; i < p->Length(); i++) EXPECT_EQ(p->At(i).langId, c.ids[size_t(i)]) << i;
  }
}

// A paragraph takes its line spacing from itself or the levels above it:
// a percentage of single spacing as the binary reader's, points marked so;
// without one it is single. Every paragraph had been single spaced.
TEST(PptxText, LineSpacingComesFromTheParagraphOrItsLevels) {
  // The level style's 90 % is there for the third paragraph, which gives no spacing, and must not
  // reach the other two.
  const std::string styles =
      "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle><a:lvl1pPr><a:lnSpc><a:spcPct val=\"90000\"/>"
      "</a:lnSpc></a:lvl1pPr></p:otherStyle></p:txStyles>";
  PptxBuilder b;
  b.MasterExtra(styles).Slide(
      Sp("", Xfrm(0, 0, 914400, 914400),
         "<a:p><a:pPr><a:lnSpc><a:spcPct val=\"150000\"/></a:lnSpc></a:pPr>" + TextRun("a") +
             "</a:p><a:p><a:pPr><a:lnSpc><a:spcPts val=\"2450\"/></a:lnSpc></a:pPr>" + TextRun("b") +
             "</a:p><a:p>" + TextRun("c") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbTextFrame* f = s->ShapeAt(0)->textFrame;
  // Percentages are in thousandths, so 150000 is 150. Points are in hundredths and lose their
  // fraction: 2450 becomes 24. The flag is what tells 24 points from 24 percent, so the two fields
  // have to be read together.
  const struct {
    int32_t spacing;
    uint8_t inPoints;
  } expected[] = {{150, 0}, {24, 1}, {90, 0}};
  for (int32_t i = 0; i < 3; i++) {
    ASSERT_NE(f->Paragraph(i), nullptr) << i;
    EXPECT_EQ(f->Paragraph(i)->lineSpacing, expected[i].spacing) << i;
    EXPECT_EQ(f->Paragraph(i)->lineSpacingInPoints, expected[i].inPoints) << i;
  }
}

// A paragraph's direction comes from the nearest level that gives it: the
// deck's default text style here, and a paragraph of its own that says
// left to right.
TEST(PptxText, AParagraphTakesItsDirectionFromTheNearestLevelThatGivesIt) {
  PptxBuilder b;
  // The deck's default style sets both direction and alignment, so paragraphs that change one of
  // them show whether the other is still inherited.
  b.DefaultTextStyle("<a:lvl1pPr algn=\"r\" rtl=\"1\"/>");
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400),
             "<a:p>" + TextRun("\xD7\x90", "<a:rPr lang=\"he-IL\"/>") + "</a:p><a:p><a:pPr rtl=\"0\"/>" +
                 TextRun("a") + "</a:p><a:p><a:pPr rtl=\"1\" algn=\"l\"/>" + TextRun("b") + "</a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  const QbTextFrame* f = s->ShapeAt(0)->textFrame;
  ASSERT_EQ(f->ParagraphCount(), 3);
  // The first paragraph takes right to left from the deck, the second turns it off, and the third
  // states it again together with an alignment of its own. An rtl of 0 counts as given and must
  // stop the search.
  EXPECT_EQ(f->Paragraph(0)->rtl, 1);
  EXPECT_EQ(f->Paragraph(1)->rtl, 0);
  EXPECT_EQ(f->Paragraph(2)->rtl, 1);
  // The alignment stays the file's own: a right-to-left paragraph set left
  // is drawn left.
  EXPECT_EQ(f->Paragraph(0)->alignment, 2);
  EXPECT_EQ(f->Paragraph(2)->alignment, 0);
}

TEST(PptxText, EndPropertiesAloneMakeAnEmptyLineAndEveryBreakStartsALine) {
  PptxBuilder b;
  b.Slide(Sp("", Xfrm(0, 0, 914400, 914400),
             "<a:p>" + TextRun("a") + "</a:p><a:p><a:endParaRPr/></a:p><a:p>" + TextRun("b") + "<a:br/>" + TextRun("c") +
                 "<a:br/>" + TextRun("d") + "</a:p><a:p></a:p>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_TRUE(s && s->ShapeCount() == 1);
  // The second paragraph has end properties only and still makes an empty line, seen as two bars
  // together. The two breaks start lines c and d. The last paragraph has nothing in it at all and
  // adds none.
  EXPECT_EQ(TextOf(s->ShapeAt(0)), u"a||b|c|d");
}

TEST(PptxText, ASlideNumberFieldInAMasterTextBoxIsAStarFilledPerSlide) {
  PptxBuilder b;
  b.MasterTree(Sp("", Xfrm(0, 0, 914400, 914400),
                  "<a:p><a:fld id=\"{1}\" type=\"slidenum\"><a:t>\xE2\x80\xB9#\xE2\x80\xBA</a:t></a:fld></a:p>"))
      .Slide("");
  Deck d(b);
  // The master is loaded by itself because it is drawn once for all its slides and can't hold any
  // one slide's number.
  PptxSlide* m = d.Master();
  ASSERT_TRUE(m && m->ShapeCount() == 1);
  // The stored text of the field is dropped and a star stands for the number. The shape's field
  // kind and the master's flag tell the slide's drawing that a number has to be filled in.
  EXPECT_EQ(TextOf(m->ShapeAt(0)), u"*");
  EXPECT_EQ(m->ShapeAt(0)->fieldKind, 3);
  EXPECT_EQ(d.D()->masters[0]->hasSlideNumberField, 1);
}

// ---- tables ----

std::string Frame(const std::string& grid, const std::string& rows, const std::string& tblPr = "<a:tblPr/>") {
  // A table frame one inch from the slide's left and top, two inches wide and one high, so in
  // twips it starts at (1440, 1440) and is 2880 wide. The grid is a row of gridCol elements and
  // the rows are whole a:tr elements.
  return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"t\"/><p:cNvGraphicFramePr/><p:nvPr/>"
         "</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"1828800\" cy=\"914400\"/>"
         "</p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl>" +
         tblPr + "<a:tblGrid>" + grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

constexpr const char* kLine = "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>";

// Black lines a point wide on all four sides, written as a cell's own borders. Every side drawn
// becomes a line shape of its own.
std::string Borders() {
  std::string out;
  for (const char* side : {"lnL", "lnR", "lnT", "lnB"})
    out += std::string("<a:") + side + " w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:" + side + ">";
  return out;
}

TEST(PptxTables, ASpanCoversTwoColumnsAndAnEmptyCellDrawsOnlyItsBorders) {
  (void)kLine;
  const std::string grid = "<a:gridCol w=\"914400\"/><a:gridCol w=\"914400\"/>";
  const std::string fill = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";
  // The first row holds a cell over both columns and the cell it covers, whose text "gone" must
  // not be drawn. In the second row the first cell has borders but neither text nor fill, and the
  // last asks for seven columns and nine rows where one of each is left.
  const std::string rows =
      "<a:tr h=\"457200\"><a:tc gridSpan=\"2\"><a:txBody><a:bodyPr/><a:p>" + TextRun("wide") +
      "</a:p></a:txBody><a:tcPr>" + fill + "</a:tcPr></a:tc><a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:p>" +
      TextRun("gone") + "</a:p></a:txBody><a:tcPr/></a:tc></a:tr>"
      "<a:tr h=\"457200\"><a:tc><a:tcPr>" + Borders() + "</a:tcPr></a:tc><a:tc gridSpan=\"7\" rowSpan=\"9\"><a:tcPr>" +
      fill + "</a:tcPr></a:tc></a:tr>";
  PptxBuilder b;
  b.Slide(Frame(grid, rows));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_NE(s, nullptr);
  int rects = 0, lines = 0;
  const QbShape* wide = nullptr;
  const QbShape* pastGrid = nullptr;
  for (int i = 0; i < s->ShapeCount(); i++) {
    const QbShape* shape = s->ShapeAt(i);
    // Filled cells are shapes of type 1 and borders are lines of type 20. The two boxes are told
    // apart by their text, as the cell that runs past the grid has none.
    if (shape->shapeType == 1) {
      rects++;
      (TextOf(shape) == u"wide" ? wide : pastGrid) = shape;
    } else if (shape->shapeType == 20) {
      lines++;
    }
  }
  // Two boxes: the covered cell and the cell with borders only make none. The four lines are that
  // cell's sides.
  EXPECT_EQ(rects, 2);
  EXPECT_EQ(lines, 4);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->x, 1440);
  EXPECT_EQ(wide->width, 2880);
  // Spans past the grid end at its edge.
  ASSERT_NE(pastGrid, nullptr);
  EXPECT_EQ(pastGrid->x + pastGrid->width, 1440 + 2880);
  // The row is 457200 EMU or 720 twips high. A row span of 9 adds nothing, since no rows follow.
  EXPECT_EQ(pastGrid->height, 720);
}

// A style border resolves against the theme as the master maps it; the
// cell's own border takes the slide's override.
TEST(PptxTables, StyleBordersIgnoreTheSlidesColourMapOverride) {
  const std::string style =
      "<a:tblStyle styleId=\"{S}\" styleName=\"s\"><a:wholeTbl><a:tcStyle><a:tcBdr><a:left><a:ln w=\"12700\">"
      "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></a:left></a:tcBdr></a:tcStyle></a:wholeTbl>"
      "</a:tblStyle>";
  const std::string swap =
      "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\" bg2=\"dk2\" tx2=\"lt2\" accent1=\"accent1\" "
      "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
      "hlink=\"hlink\" folHlink=\"folHlink\"/></p:clrMapOvr>";
  const std::string own = "<a:lnL w=\"12700\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:lnL>";
  // The first cell has no border of its own and shows the style's left border; the second replaces
  // it with one in the same theme colour. Both say tx1, so only the mapping used can make their
  // colours differ.
  const std::string rows = "<a:tr h=\"457200\"><a:tc><a:tcPr/></a:tc><a:tc><a:tcPr>" + own + "</a:tcPr></a:tc></a:tr>";
  PptxBuilder b;
  b.TableStyles(style).Slide(Frame("<a:gridCol w=\"914400\"/><a:gridCol w=\"914400\"/>", rows,
                                   "<a:tblPr><a:tableStyleId>{S}</a:tableStyleId></a:tblPr>"),
                             "", swap);
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_NE(s, nullptr);
  // Collects the left borders: lines without width are vertical, and those starting at 1440 begin
  // at the table's top.
  std::vector<const QbShape*> lefts;
  for (int i = 0; i < s->ShapeCount(); i++)
    if (s->ShapeAt(i)->shapeType == 20 && s->ShapeAt(i)->width == 0 && s->ShapeAt(i)->y == 1440)
      lefts.push_back(s->ShapeAt(i));
  ASSERT_EQ(lefts.size(), 2u);
  // The cells are drawn from left to right, so the style's border at 1440 comes before the cell's
  // own at 2880. The order matters because the two colours are checked by index.
  EXPECT_EQ(lefts[0]->x, 1440);
  EXPECT_EQ(QbPackRgb(lefts[0]->line.color), 0x000000u);  // tx1 as the master maps it: dk1
  EXPECT_EQ(lefts[1]->x, 2880);
  EXPECT_EQ(QbPackRgb(lefts[1]->line.color), 0xFFFFFFu);  // tx1 as the slide maps it: lt1
}

// The suite's built-in styles are not stored in the file: a table naming
// the default medium style draws its header row in the accent with bold
// light text and its banded body rows in tints of the accent, as the
// style's parts say; a stored style of that id is taken as stored; a run's
// own bold and colour win over the style's.
TEST(PptxTables, TablesNamingBuiltInStylesTakeTheirParts) {
  const std::string grid = "<a:gridCol w=\"914400\"/><a:gridCol w=\"914400\"/>";
  // One row of two cells whose runs are passed in whole, so that a single run can be given
  // properties of its own.
  auto row = [](const std::string& a, const std::string& b) {
    return "<a:tr h=\"457200\"><a:tc><a:txBody><a:bodyPr/><a:p>" + a + "</a:p></a:txBody><a:tcPr/></a:tc>"
           "<a:tc><a:txBody><a:bodyPr/><a:p>" + b + "</a:p></a:txBody><a:tcPr/></a:tc></a:tr>";
  };
  // States the opposite of the header style, not bold and in another colour, so that it shows
  // whether the run or the style wins.
  const std::string plainRun = "<a:rPr b=\"0\"><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:rPr>";
  const std::string rows = row(TextRun("H1"), TextRun("H2", plainRun)) + row(TextRun("a"), TextRun("b")) +
                           row(TextRun("c"), TextRun("d"));
  const std::string props = "<a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>"
                            "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>";
  // Colours are packed with red in the lowest byte, and 0xFFFFFFFF stands for a cell without a
  // fill. For the built-in style the two body fills are left at 0 and not compared; there the
  // tints are checked against each other.
  struct Case {
    const char* name;
    std::string styles;  // stored table styles, none when empty
    uint32_t headerFill, bandFill, bodyFill, headerText, bodyText;
    uint8_t headerBold;
  } cases[] = {
      // The accent 4F81BD (packed red first) and the light and dark ones.
      {"built in", "", 0xBD814Fu, 0, 0, 0xFFFFFFu, 0x000000u, 1},
      {"stored", "<a:tblStyle styleId=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\" styleName=\"m\"><a:wholeTbl>"
                 "<a:tcTxStyle><a:srgbClr val=\"00FF00\"/></a:tcTxStyle><a:tcStyle><a:fill><a:solidFill>"
                 "<a:srgbClr val=\"111111\"/></a:solidFill></a:fill></a:tcStyle></a:wholeTbl><a:firstRow>"
                 "<a:tcTxStyle i=\"on\"/><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"222222\"/></a:solidFill>"
                 "</a:fill></a:tcStyle></a:firstRow></a:tblStyle>",
       // A band row of a style without a band part has no style fill.
       0x222222u, 0xFFFFFFFFu, 0x111111u, 0x00FF00u, 0x00FF00u, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PptxBuilder b;
    if (!c.styles.empty()) b.TableStyles(c.styles);
    b.Slide(Frame(grid, rows, props));
    Deck d(b);
    PptxSlide* s = d.Slide(1);
    ASSERT_NE(s, nullptr);
    std::map<std::u16string, const QbShape*> cells;
    for (int i = 0; i < s->ShapeCount(); i++)
      if (s->ShapeAt(i)->shapeType == 1) cells[TextOf(s->ShapeAt(i))] = s->ShapeAt(i);
    // The cells are found by their text, so the six texts have to be distinct. A smaller count
    // would mean that a cell is missing or lost its text.
    ASSERT_EQ(cells.size(), 6u);
    // A packed colour has 24 bits, so the value with all 32 set can't be mistaken for one.
    auto fill = [&](const char16_t* t) { return cells[t]->fill ? QbPackRgb(cells[t]->fill->foreColor) : 0xFFFFFFFFu; };
    auto format = [&](const char16_t* t) {
      return d.Doc()->context->styleTable.At(cells[t]->textFrame->Paragraph(0)->At(0).formatIndex);
    };
    EXPECT_EQ(fill(u"H1"), c.headerFill);
    EXPECT_EQ(fill(u"H2"), c.headerFill);
    const QbTextStyle* header = format(u"H1");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(QbPackRgb(header->color), c.headerText);
    EXPECT_EQ(header->bold, c.headerBold);
    if (c.styles.empty()) {
      // Band 1 (the first body row under a header) is the deeper tint.
      const uint32_t band = fill(u"a"), body = fill(u"c");
      EXPECT_NE(band, body);
      EXPECT_NE(band, 0xFFFFFFFFu);
      EXPECT_NE(body, 0xFFFFFFFFu);
      // A tint moves a colour towards white. The accent's red is 4F, so the smaller red value lies
      // nearer the accent and is the deeper tint. The header isn't counted among the bands, which
      // makes "a" the first.
      EXPECT_LT(band & 0xFF, body & 0xFF);  // darker red channel: less tint
    } else {
      EXPECT_EQ(fill(u"a"), c.bandFill);
      EXPECT_EQ(fill(u"c"), c.bodyFill);
      // The stored style's header asks for italics and not for bold, so italics here and a bold of
      // 0 above show that nothing of the built-in style was mixed in.
      EXPECT_EQ(header->italic, 1);
    }
    EXPECT_EQ(QbPackRgb(format(u"a")->color), c.bodyText);
    EXPECT_EQ(format(u"a")->bold, 0);
    // The run's own bold and colour.
    EXPECT_EQ(format(u"H2")->bold, 0);
    // The file's 123456 with its bytes turned round. The cell still has the header's fill, checked
    // above, so the run overrides the text properties and nothing else.
    EXPECT_EQ(QbPackRgb(format(u"H2")->color), 0x563412u);
  }
}

// The corpus deck's tables name the stored medium style: header cells in
// the accent with bold white text, body cells in the style's tints with
// black text that is not bold.
TEST(PptxTables, TheCorpusTablesHeaderIsBoldWhiteOnTheAccent) {
  PL_CORPUS_FILE_OR_SKIP(path, "pptx/poi__slideshow__shapes.pptx");
  Deck d(path);
  ASSERT_TRUE(d.loaded);
  PptxSlide* s = d.Slide(1);
  ASSERT_NE(s, nullptr);
  std::map<std::u16string, const QbShape*> cells;
  // Shapes with the same text replace one another in the map, and all those without text share the
  // empty key. This does no harm as long as only the table's own texts are looked up.
  for (int i = 0; i < s->ShapeCount(); i++) cells[TextOf(s->ShapeAt(i))] = s->ShapeAt(i);
  for (const char16_t* header : {u"Column1", u"Column2", u"Column3"}) {
    const QbShape* c = cells[header];
    // Looking up a text that isn't there adds a null entry, so a missing header cell shows up here
    // as null.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->fill, nullptr);
    EXPECT_EQ(QbPackRgb(c->fill->foreColor), 0xBD814Fu);
    const QbTextStyle* f = d.Doc()->context->styleTable.At(c->textFrame->Paragraph(0)->At(0).formatIndex);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bold, 1);
    EXPECT_EQ(QbPackRgb(f->color), 0xFFFFFFu);
  }
  const QbShape* body = cells[u"data1"];
  ASSERT_NE(body, nullptr);
  const QbTextStyle* f = d.Doc()->context->styleTable.At(body->textFrame->Paragraph(0)->At(0).formatIndex);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->bold, 0);
  EXPECT_EQ(QbPackRgb(f->color), 0x000000u);
  // The page's text blocks of the header name the bold face.
  Deck drawn(path);
  // The page is drawn from a second deck, so nothing loaded above can affect it. Both decks read
  // the corpus file in place and neither removes it.
  PageResult r{};
  ASSERT_TRUE(drawn.Doc()->RenderPage(1, &r));
  int headers = 0;
  for (PageRecord* rec : r.slidePage->records) {
    // The list may hold empty places and records of other kinds, so the tag is checked before the
    // cast.
    if (!rec || rec->Tag() != kTagTextBlock) continue;
    auto* b = static_cast<TextBlockRecord*>(rec);
    // Picks the header blocks by their first run: seven characters starting with C, as in
    // "Column1". The slide's "Cloud" has five and is passed over.
    if (b->runs.Count() == 0 || b->runs[0]->chars.Count() == 0 || b->runs[0]->chars[0] != 'C' ||
        b->runs[0]->chars.Count() != 7)
      continue;
    // The page's runs hold an index into the text styles of the header document, not into the
    // reader's own style table used above.
    const TextStyleRecord* st = DocTextStyleAt(r.headerDocument, b->runs[0]->styleIndex);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->bold, 1);
    EXPECT_EQ(st->face, QbTextFace(true, false));
    headers++;
  }
  // Without the count the test would pass if no block matched and the checks in the loop never
  // ran.
  EXPECT_EQ(headers, 3);
  delete r.slidePage;
}

TEST(PptxTables, NoGridColumnGivesNoShapes) {
  PptxBuilder b;
  // The row and its text are complete; only the grid is empty. A cell's place and width come from
  // the grid, so without a column there is nowhere to put it.
  b.Slide(Frame("", "<a:tr h=\"457200\"><a:tc><a:txBody><a:bodyPr/><a:p>" + TextRun("x") +
                        "</a:p></a:txBody><a:tcPr/></a:tc></a:tr>"));
  Deck d(b);
  PptxSlide* s = d.Slide(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ShapeCount(), 0);
}

// ---- bad input ----

// A slide holding a group, a table and text, cut at every 23rd byte: each
// cut part parses as far as it goes and its page draws or fails cleanly.
TEST(PptxBadInput, CutSlidePartsDrawWhatTheyHold) {
  // The group's child box is zero by zero, so the scale from child space to slide can't be had by
  // dividing by it. This is in the tree from the start and is met in the cuts long enough to hold
  // it.
  const std::string group =
      "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>"
      "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/><a:chOff x=\"0\" y=\"0\"/>"
      "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>" +
      Sp("", Xfrm(0, 0, 914400, 914400) + kRect, "<a:p>" + TextRun("in") + "<a:br/></a:p>") + "</p:grpSp>";
  // The cell spans three columns in a grid of one, so the uncut table already has a span to be
  // held to the grid.
  const std::string table = Frame("<a:gridCol w=\"914400\"/>", "<a:tr h=\"457200\"><a:tc gridSpan=\"3\"><a:txBody>"
                                  "<a:bodyPr/><a:p>" + TextRun("cell") + "</a:p></a:txBody><a:tcPr/></a:tc></a:tr>");
  const std::string tree = group + table;
  int drawn = 0;
  ReplayDamaged(tree, {.cutEvery = 23}, [&](const std::string& cut) {
    PptxBuilder b;
    b.Slide(cut);
    Deck d(b);
    // Only the slide's own tree is cut, and the package around it stays whole. Loading must
    // therefore succeed, and the damage shows when the page is asked for.
    ASSERT_TRUE(d.loaded);
    PageResult r{};
    // Both results are accepted, since a cut may leave nothing to draw. What counts is that the
    // call returns, and that a page, if made, can be deleted.
    if (d.Doc()->RenderPage(1, &r)) {
      drawn++;
      delete r.slidePage;
    }
  });
  // Guards against a reader that refuses every cut tree, which the loop alone would accept.
  EXPECT_GT(drawn, 0);
}

// Groups nested past the parser's depth, each turned and mirrored, and
// boxes and angles no file should hold: every page draws or fails cleanly.
TEST(PptxBadInput, DeepTurnedGroupsHugeBoxesAndWildAnglesDrawCleanly) {
  std::string deep = Sp("", Xfrm(0, 0, 914400, 914400) + kRect);
  // Eighty groups with alternating transforms: a turn of 7 degrees with a sideways flip, then an
  // upside-down flip. Every level changes the angle or its sign, so the transforms can't cancel
  // out to nothing.
  for (int level = 0; level < 80; level++)
    deep = Group(level % 2 ? " rot=\"420000\" flipH=\"1\"" : " flipV=\"1\"", 0, 0, 914400, 914400, deep);
  // The values sit at the limits of 32 bits: -2147483648 has no positive counterpart, so negating
  // it for a flip overflows, and 99999999999999 doesn't fit at all. Boxes near 2147483647 overflow
  // when a position and a size are added, and the negative sizes turn a box inside out.
  const std::string trees[] = {
      deep,
      Group(" rot=\"-2147483648\" flipH=\"1\"", 0, 0, 914400, 914400,
            Sp("", Xfrm(0, 0, 914400, 914400, " rot=\"99999999999999\"") + kRect)),
      Group(" rot=\"5400000\"", 2147483647, -2147483647, 2147483647, 2147483647,
            Sp("", Xfrm(-2147483647, 2147483647, 2147483647, 2147483647) + kRect)),
      Group(" flipV=\"1\"", 0, 0, -914400, -914400, Sp("", Xfrm(0, 0, -5, -5, " flipH=\"1\"") + kRect)),
      Sp("", Xfrm(2147483647, 2147483647, 2147483647, 2147483647, " rot=\"5400000\" flipV=\"1\"") +
                 CustomGeometry("<a:path w=\"1\" h=\"1\"><a:moveTo>" + Pt(0, 0) + "</a:moveTo><a:lnTo>" +
                                Pt(2147483647, -2147483647) + "</a:lnTo><a:close/></a:path>") +
                 "<a:effectLst><a:outerShdw dist=\"2147483647\" dir=\"-2147483648\"><a:srgbClr val=\"000000\"/>"
                 "</a:outerShdw></a:effectLst>"),
  };
  for (const std::string& tree : trees) {
    PptxBuilder b;
    b.Slide(tree);
    Deck d(b);
    ASSERT_TRUE(d.loaded);
    PageResult r{};
    // Unlike the cut parts above, these trees are well-formed and only their values are wild, so
    // the page must be drawn. The message is cut to 200 characters because the nested tree is very
    // long.
    ASSERT_TRUE(d.Doc()->RenderPage(1, &r)) << tree.substr(0, 200);
    delete r.slidePage;
    PptxSlide* s = d.Slide(1);
    ASSERT_NE(s, nullptr);
    // Angles have to be brought into 0 to 359 whatever the file said, after all the groups' turns
    // are added and negated for flips. A tree that gives no shape passes this loop without a
    // check.
    for (int32_t i = 0; i < s->ShapeCount(); i++) {
      EXPECT_GE(s->ShapeAt(i)->rotation, 0);
      EXPECT_LT(s->ShapeAt(i)->rotation, 360);
    }
  }
}

}  // namespace
