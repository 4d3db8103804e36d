// The converter's pictures and drawn shapes: an in-line picture from a
// written "Data" stream, line and freeform elements, decorative text and
// the Office Art properties they carry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "graphics/bitmap/dib_image.h"
#include "richtext/picture/doc_picture_store.h"
#include "autoshapes/auto_shape.h"
#include "richtext/draw/freeform.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"
#include "support/corpus_file.h"
#include "support/doc_tree_builder.h"
#include "support/doc_writer.h"
#include "converter_fixture.h"
#include "doc_fixture.h"

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x) { DocWriter::Add16(v, x); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { DocWriter::Add32(v, x); }
// An Office Art array: its 6-byte header (count, allocated count, element
// size), then the values of its elements, 32 bits each in 8-byte elements
// (two coordinates), else 16 bits.
std::vector<uint8_t> ArtArray(uint16_t count, uint16_t elementBytes, std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> v;
  Put16(v, count);
  Put16(v, count);
  Put16(v, elementBytes);
  for (uint32_t x : values) {
    if (elementBytes == 8) Put32(v, x);
    else Put16(v, x);
  }
  return v;
}
void Record(std::vector<uint8_t>& v, uint16_t verInst, uint16_t type, uint32_t length) {
  Put16(v, verInst);
  Put16(v, type);
  Put32(v, length);
}

// A 2 x 2 24-bit device-independent bitmap without file header.
std::vector<uint8_t> TinyDib() {
  std::vector<uint8_t> d;
  Put32(d, 40);
  Put32(d, 2);
  Put32(d, 2);
  Put16(d, 1);
  Put16(d, 24);
  for (int i = 0; i < 6; i++) Put32(d, 0);
  for (int i = 0; i < 16; i++) d.push_back(uint8_t(i * 16));
  return d;
}

struct Prop {
  uint16_t id;
  uint32_t value;
};

// The bytes of an in-line picture: header, shape container and picture
// store entry with its bitmap.
// shapeType other than 75 with withPicture clear: an in-line drawn shape.
std::vector<uint8_t> InlinePicture(int16_t goalW, int16_t goalH, uint16_t scaleX, uint16_t scaleY,
                                   std::vector<Prop> props, uint16_t shapeType = 75, bool withPicture = true) {
  std::vector<uint8_t> d(68, 0);
  DocWriter::Put16(d, 4, 68);
  DocWriter::Put16(d, 28, uint16_t(goalW));
  DocWriter::Put16(d, 30, uint16_t(goalH));
  DocWriter::Put16(d, 32, scaleX);
  DocWriter::Put16(d, 34, scaleY);
  std::vector<uint8_t> body;
  Record(body, uint16_t(shapeType << 4 | 2), 0xF00A, 8);
  Put32(body, 1025);
  Put32(body, 0xA00);
  Record(body, uint16_t(props.size() << 4 | 3), 0xF00B, uint32_t(6 * props.size()));
  for (const Prop& p : props) {
    Put16(body, p.id);
    Put32(body, p.value);
  }
  Record(d, 0x000F, 0xF004, uint32_t(body.size()));
  d.insert(d.end(), body.begin(), body.end());
  if (!withPicture) {
    DocWriter::Put32(d, 0, uint32_t(d.size()));
    return d;
  }
  std::vector<uint8_t> dib = TinyDib();
  std::vector<uint8_t> blip;
  Record(blip, uint16_t(0x7A8 << 4), 0xF01F, uint32_t(16 + 1 + dib.size()));
  blip.insert(blip.end(), 17, 0);
  blip.insert(blip.end(), dib.begin(), dib.end());
  std::vector<uint8_t> entry(36, 0);
  entry[0] = 7;
  entry[1] = 7;
  DocWriter::Put32(entry, 20, uint32_t(blip.size()));
  Record(d, uint16_t(7 << 4 | 2), 0xF007, uint32_t(36 + blip.size()));
  d.insert(d.end(), entry.begin(), entry.end());
  d.insert(d.end(), blip.begin(), blip.end());
  uint32_t total = uint32_t(d.size());
  DocWriter::Put32(d, 0, total);
  return d;
}

struct ConverterShapes : ConverterFixture {
  void SetUp() override {
    ConverterFixture::SetUp();
    std::memset(&shape, 0, sizeof shape);
    std::memset(&anchor, 0, sizeof anchor);
  }
  void TearDown() override {
    MemFree(shape.props);
    MemFree(shape.complexData);
    ConverterFixture::TearDown();
  }
  void SetProps(std::vector<Prop> props, std::vector<uint8_t> complex = {}) {
    MemFree(shape.props);
    shape.props = static_cast<DocShapeProp*>(MemAlloc(sizeof(DocShapeProp) * (props.size() + 1)));
    for (size_t i = 0; i < props.size(); i++) {
      bool isComplex = props[i].id == 192 || props[i].id == 197 || props[i].id == 325 || props[i].id == 326;
      shape.props[i] = {props[i].id, 0, uint8_t(isComplex), props[i].value};
    }
    shape.propCount = int32_t(props.size());
    MemFree(shape.complexData);
    shape.complexData = nullptr;
    if (!complex.empty()) {
      shape.complexData = static_cast<DocGrpprl*>(MemAlloc(sizeof(DocGrpprl) + complex.size()));
      shape.complexData->length = int32_t(complex.size());
      std::memcpy(shape.complexData->bytes, complex.data(), complex.size());
    }
  }
  // A free-form of no preset type with these vertex and segment arrays.
  DocFrame* Freeform(const std::vector<uint8_t>& vertices, const std::vector<uint8_t>& segments) {
    anchor = {2, 0, 0, 1000, 1000, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    shape.shapeType = 0;
    std::vector<uint8_t> complex = vertices;
    complex.insert(complex.end(), segments.begin(), segments.end());
    SetProps({{325, uint32_t(vertices.size())}, {326, uint32_t(segments.size())}}, complex);
    return conv.ConvertFreeform(&anchor, &shape, false);
  }

  DocShapeEntry shape;
  DocShapeAnchor anchor;
};

TEST_F(ConverterShapes, InlinePictureIsScaledAndKeepsItsEffects) {
  DocWriter w;
  w.AddText("\x01\r");
  w.withData = true;
  w.data.assign(16, 0);
  std::vector<uint8_t> picture = InlinePicture(1440, 720, 500, 1000, {{264, 0x20000}, {265, 0x4000}});
  w.data.insert(w.data.end(), picture.begin(), picture.end());
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  ASSERT_NE(g_DocDataStream, nullptr);
  conv.file = doc.file();
  g_DocCur.chp->pictureLocation = 16;
  DocFrame* f = conv.AddInlinePicture();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->kind, kFrameRect);
  auto* pf = static_cast<DocPictureFrame*>(f);
  EXPECT_EQ(f->rect.right - f->rect.left, 720);
  EXPECT_EQ(f->rect.bottom - f->rect.top, 720);
  EXPECT_EQ(pf->brightness, 50);
  EXPECT_EQ(pf->contrast, 2);
  EXPECT_EQ(pf->pictureFlags & 0x0C, 0x0Cu);
  EXPECT_EQ(f->linkId, 1025);
  EXPECT_EQ(f->padBottom, 50);
  // The bitmap went into the engine's store.
  EXPECT_TRUE(pf->pictureFlags & 0x80);
  EXPECT_NE(engine->pictures.FindById(pf->pictureIndex), nullptr);
  DocFrameDelete(f);
}

TEST_F(ConverterShapes, CutPictureIsKeptAsItsCutBitmap) {
  DocWriter w;
  w.AddText("\x01\r");
  w.withData = true;
  // The left half cut off (0.5 in 16.16).
  w.data = InlinePicture(1440, 1440, 1000, 1000, {{258, 0x8000}});
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  conv.file = doc.file();
  g_DocCur.chp->pictureLocation = 0;
  DocFrame* f = conv.AddInlinePicture();
  ASSERT_NE(f, nullptr);
  auto* pf = static_cast<DocPictureFrame*>(f);
  PictureStoreEntry* e = engine->pictures.FindById(pf->pictureIndex);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->picture->bitmap, nullptr);
  EXPECT_EQ(e->picture->object, nullptr);
  // The 2 x 2 bitmap without its left half.
  const auto* dib = static_cast<const DibImage*>(e->picture->bitmap);
  EXPECT_EQ(dib->biWidth, 1);
  EXPECT_EQ(dib->biHeight < 0 ? -dib->biHeight : dib->biHeight, 2);
  DocFrameDelete(f);
}

TEST_F(ConverterShapes, InlineTextShapeWithoutStoryIsAnEmptyCentredTextBox) {
  DocWriter w;
  w.AddText("\x01\r");
  w.withData = true;
  // Type 25 (a text shape): no frame when anchored, a text box in line.
  w.data = InlinePicture(1440, 720, 1000, 1000, {{459, 12700}}, 25, false);
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  conv.file = doc.file();
  g_DocCur.chp->pictureLocation = 0;
  DocFrame* f = conv.AddInlinePicture();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, kFrameTextBox);
  EXPECT_EQ(f->flags & 0xC, 0x4u);  // centred vertically
  ASSERT_NE(f->outline, nullptr);
  EXPECT_EQ(f->outline->type, 1);
  EXPECT_EQ(f->outline->line.width, 20);
  ASSERT_NE(f->NodeList(), nullptr);
  ASSERT_EQ(f->NodeList()->Count(), 1);
  DocNode* node = f->FirstNode();
  ASSERT_EQ(node->CellCount(), 1);
  EXPECT_EQ(node->FirstCell()->code, '\n');
  EXPECT_EQ(FormatTableAt(&engine->paraFormats, node->paraFormat)->flags & kParaAlignMask, 2);
  EXPECT_EQ(f->rect.right - f->rect.left, 1440);
  DocFrameDelete(f);
  // The same shape anchored in the text gives none.
  shape.shapeType = 25;
  anchor = {1025, 0, 0, 1440, 720, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(conv.ConvertShapeRecord(&anchor, &shape, false), nullptr);
}

TEST_F(ConverterShapes, BadPictureDataGivesNoFrame) {
  struct Case {
    const char* what;
    int32_t location;
    uint32_t containerLength;
  } cases[] = {
      {"header past the stream", 1 << 20, 0},
      {"negative location", -4, 0},
      {"container longer than the stream", 16, 0x7FFFFF00},
  };
  for (const Case& c : cases) {
    DocWriter w;
    w.AddText("\x01\r");
    w.withData = true;
    w.data.assign(16, 0);
    std::vector<uint8_t> picture = InlinePicture(1440, 720, 1000, 1000, {});
    if (c.containerLength) DocWriter::Put32(picture, 68 + 4, c.containerLength);
    w.data.insert(w.data.end(), picture.begin(), picture.end());
    OpenedDoc doc(w.Build());
    ASSERT_TRUE(doc.ok());
    conv.file = doc.file();
    g_DocCur.chp->pictureLocation = c.location;
    EXPECT_EQ(conv.AddInlinePicture(), nullptr) << c.what;
  }
}

TEST_F(ConverterShapes, LineRunsAlongItsFlippedDiagonal) {
  anchor = {1, 0, 0, 1000, 500, 0, 1, 0, 0, 0, 0, 0, 0, 0};  // page-relative
  shape.shapeType = 20;
  SetProps({{459, 12700}});
  struct Case {
    uint8_t flipH, flipV;
    int32_t y1, y2;
  } cases[] = {{0, 0, 0, 500}, {1, 0, 500, 0}, {0, 1, 500, 0}, {1, 1, 0, 500}};
  for (const Case& c : cases) {
    shape.flipH = c.flipH;
    shape.flipV = c.flipV;
    DocFrame* f = conv.ConvertLineShape(&anchor, &shape, false);
    ASSERT_NE(f, nullptr);
    auto* line = static_cast<DrawLine*>(f->Element());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start.x, 0);
    EXPECT_EQ(line->start.y, c.y1);
    EXPECT_EQ(line->end.x, 1000);
    EXPECT_EQ(line->end.y, c.y2);
    // 12700 EMU: one point.
    EXPECT_EQ(line->line.width, 20);
    DocFrameDelete(f);
  }
}

TEST_F(ConverterShapes, FreeformReadsOnlyThePointsItsDataHolds) {
  // A vertex list claiming 50 points with data for 3, one of them negative.
  const std::vector<uint8_t> vertices = ArtArray(50, 4, {10, 20, uint16_t(-5), 30, 40, 50});
  // Segments: move, line, curve, close, end.
  const std::vector<uint8_t> segments = ArtArray(5, 2, {0x4000, 0x0001, 0x2001, 0x6001, 0x8000});
  DocFrame* f = Freeform(vertices, segments);
  ASSERT_NE(f, nullptr);
  auto* outline = static_cast<FreeformElement*>(f->Element());
  ASSERT_EQ(outline->pointCount, 3);
  EXPECT_EQ(outline->points[1].x, 0);
  EXPECT_EQ(outline->points[2].y, 50);
  EXPECT_EQ(outline->closed, 1);
  EXPECT_EQ(outline->spare, 1);
  DocFrameDelete(f);
  // No vertex data: no frame.
  SetProps({{459, 12700}});
  EXPECT_EQ(conv.ConvertFreeform(&anchor, &shape, false), nullptr);
}

TEST_F(ConverterShapes, FreeformArraysAreReadByTheirElementSize) {
  // Two 32-bit points, then segments of which only the fourth entry is a
  // curve and the last but two a close (every entry counts, not every other).
  const std::vector<uint8_t> vertices = ArtArray(2, 8, {70000, 10, 30, 90000});
  const std::vector<uint8_t> segments = ArtArray(7, 2, {0x4000, 0x0001, 0x0001, 0x2001, 0x6001, 0x0001, 0x8000});
  DocFrame* f = Freeform(vertices, segments);
  ASSERT_NE(f, nullptr);
  auto* outline = static_cast<FreeformElement*>(f->Element());
  ASSERT_EQ(outline->pointCount, 2);
  EXPECT_EQ(outline->points[0].x, 70000);
  EXPECT_EQ(outline->points[1].y, 90000);
  EXPECT_EQ(outline->spare, 1);
  EXPECT_EQ(outline->closed, 1);
  DocFrameDelete(f);
}

TEST_F(ConverterShapes, WordArtTextBecomesOneFormattedNode) {
  anchor = {3, 0, 0, 2000, 1000, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  shape.shapeType = 136;
  std::vector<uint8_t> text;
  Put16(text, 'H');
  Put16(text, 'i');
  SetProps({{192, uint32_t(text.size())}, {195, 36u << 16}}, text);
  DocFrame* f = conv.ConvertAutoShape(&anchor, &shape, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->flags & 0x3000, 0x3000u);
  ASSERT_NE(f->NodeList(), nullptr);
  EXPECT_EQ(f->NodeList()->Count(), 1);
  DocNode* node = f->FirstNode();
  ASSERT_EQ(node->CellCount(), 2);
  EXPECT_EQ(node->CellAt(0)->code, 'H');
  EXPECT_EQ(node->CellAt(0)->format, node->CellAt(1)->format);
  const CharFormat* cf = FormatTableAt(&engine->charFormats, node->CellAt(0)->format);
  EXPECT_EQ(cf->latinSize, 360);
  EXPECT_EQ(cf->attributes & (kAttrBold | kAttrItalic), kAttrBold | kAttrItalic);
  DocFrameDelete(f);
}

TEST_F(ConverterShapes, ShapePropertiesReachTheOutline) {
  anchor = {4, 0, 0, 2000, 1000, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  shape.shapeId = 4;
  shape.shapeType = 3;
  SetProps({{4, 30u << 16},      // rotation 30 degrees
            {327, 5400},          // first adjust value
            {384, 5},             // gradient fill
            {448, 0x0000FF},      // red line
            {462, 2},             // dash
            {465, 2},             // end arrowhead
            {900, 914400}});      // left wrap distance one inch
  DocFrame* f = conv.ConvertShapeRecord(&anchor, &shape, false);
  ASSERT_NE(f, nullptr);
  AutoShape* a = f->outline;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, 3);
  EXPECT_EQ(a->rotation, 30);
  EXPECT_EQ(a->adjust[0], 5400);
  EXPECT_TRUE(a->adjustSet[0]);
  EXPECT_EQ(a->attr.fillState, kFillGradient);
  EXPECT_EQ(a->attr.fillStyle, 16);
  EXPECT_EQ(a->line.color, 0xFF);
  EXPECT_EQ(a->lineDash, 2);
  EXPECT_EQ(a->line.EndArrow(), 3);
  EXPECT_EQ(conv.wrapLeft, 1440);
  EXPECT_EQ(f->linkId, 4);
  // A shape without a text-box story and not a rectangle keeps no text.
  EXPECT_TRUE(f->flags & 0x8000000);
  DocFrameDelete(f);
  // Excluded types give no frame.
  shape.shapeType = 25;
  EXPECT_EQ(conv.ConvertShapeRecord(&anchor, &shape, false), nullptr);
}

// A text box's anchor property puts its lines at the top, in the middle or
// at the foot (frame flag bits 2-3); the forms centred across or on their
// base line stand where their plain form does, values beyond them at the top.
TEST_F(ConverterShapes, TheAnchorPropertyPlacesATextBoxsLines) {
  const struct {
    uint32_t anchor, bits;
  } cases[] = {{0, 0}, {1, 4}, {2, 8}, {3, 0}, {4, 4}, {5, 8}, {6, 0}, {7, 8}, {8, 0}, {9, 8}, {10, 0}, {0xFFFFFFFF, 0}};
  for (const auto& c : cases) {
    anchor = {5, 0, 0, 2000, 1000, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    shape.shapeId = 5;
    shape.shapeType = 202;
    SetProps({{135, c.anchor}});
    DocFrame* f = conv.ConvertShapeRecord(&anchor, &shape, false);
    ASSERT_NE(f, nullptr) << c.anchor;
    EXPECT_EQ(f->kind, kFrameTextBox) << c.anchor;
    EXPECT_EQ(f->flags & 0xC, c.bits) << c.anchor;
    DocFrameDelete(f);
  }
}

}  // namespace

namespace {

// A corpus document converted to its end; the engine's anchored frames.
struct ConvertedCorpusDoc {
  explicit ConvertedCorpusDoc(const char* name) : doc(ReadCorpusFile(name)) {
    builder.engine->ResetPages(1);
    builder.engine->ResetState(0);
    if (!doc.ok()) return;
    converter = DocConverterInit(builder.engine);
    converter->SetFile(doc.file());
    for (int32_t target = 6, steps = 0; !builder.engine->loadAll && steps < 1000; steps++, target += 4) {
      converter->targetPage = target;
      converter->Step();
    }
  }
  ~ConvertedCorpusDoc() {
    if (converter) DocConverterDestroy(converter);
  }
  std::vector<DocFrame*> Frames() const {
    std::vector<DocFrame*> out;
    DocFrameList* list = builder.engine->anchoredFrames;
    for (DocFrame* f = list->First(); f; f = list->Next(f)) out.push_back(f);
    return out;
  }
  DocTreeBuilder builder;
  OpenedDoc doc;
  DocConverter* converter = nullptr;
};

std::u16string NodeText(DocFrame* f) {
  std::u16string s;
  for (DocNode* n = f ? f->FirstNode() : nullptr; n; n = f->NodeList()->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++) s.push_back(char16_t(n->CellAt(i)->code));
  return s;
}

TEST(ConvertedCorpus, TableRowsAndCellTexts) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__simple-table.doc");
  ConvertedCorpusDoc c("poi__document__simple-table.doc");
  ASSERT_TRUE(c.doc.ok());
  std::vector<DocFrame*> frames = c.Frames();
  ASSERT_EQ(frames.size(), 1u);
  DocTable* t = frames[0]->Table();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->RowCount(), 2);
  for (int32_t r = 0; r < 2; r++) {
    ASSERT_EQ(t->RowAt(r)->cells.Size(), 3);
    for (int32_t col = 0; col < 3; col++) {
      std::u16string text = NodeText(t->RowAt(r)->CellAt(col)->frame);
      std::u16string want = u"Cell " + std::u16string(1, char16_t('1' + r)) + u"," + char16_t('1' + col);
      EXPECT_EQ(text.substr(0, want.size()), want) << r << "," << col;
    }
  }
  // Cells of a row line up; rows follow each other.
  EXPECT_EQ(t->RowAt(0)->CellAt(2)->frame->rect.top, t->RowAt(0)->CellAt(0)->frame->rect.top);
  EXPECT_EQ(t->RowAt(1)->CellAt(0)->frame->rect.top, t->RowAt(0)->CellAt(0)->frame->rect.bottom);
  EXPECT_EQ(t->RowAt(0)->CellAt(1)->frame->rect.left, t->RowAt(0)->CellAt(0)->frame->rect.right);
  // The anchor node in the text holds the table frame's id.
  ASSERT_NE(frames[0]->anchorNode, nullptr);
  EXPECT_EQ(frames[0]->anchorNode->FirstCell()->code, uint16_t(frames[0]->id));
}

TEST(ConvertedCorpus, PicturesAndDecorativeText) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__testPictures.doc");
  ConvertedCorpusDoc c("poi__document__testPictures.doc");
  ASSERT_TRUE(c.doc.ok());
  int32_t pictures = 0, wordArt = 0;
  for (DocFrame* f : c.Frames()) {
    if (f->kind == kFrameRect) {
      auto* pf = static_cast<DocPictureFrame*>(f);
      EXPECT_TRUE(pf->pictureFlags & 0x80) << f->linkId;
      EXPECT_NE(c.builder.engine->pictures.FindById(pf->pictureIndex), nullptr) << f->linkId;
      EXPECT_GT(f->rect.right - f->rect.left, 0);
      pictures++;
    } else if (f->kind == kFrameTextBox && (f->flags & 0x3000) == 0x3000) {
      EXPECT_FALSE(NodeText(f).empty());
      wordArt++;
    }
  }
  EXPECT_EQ(pictures, 6);
  EXPECT_EQ(wordArt, 1);
}

TEST(ConvertedCorpus, DeflatedMetafileOfAnInlinePhotographIsDecoded) {
  // The photograph at the top of page 1 is a cropped in-line EMF that Word
  // stored deflated (the metafile header's compression byte is 0). The store
  // must hold its cut bitmap, decoded from the inflated metafile.
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__picture.doc");
  ConvertedCorpusDoc c("poi__document__picture.doc");
  ASSERT_TRUE(c.doc.ok());
  DocPictureFrame* photo = nullptr;
  for (DocFrame* f : c.Frames())
    if (f->kind == kFrameRect) photo = static_cast<DocPictureFrame*>(f);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->sourceType, 2);  // an enhanced metafile
  EXPECT_EQ(photo->sourceFullSize, 2359660);
  PictureStoreEntry* entry = c.builder.engine->pictures.FindById(photo->pictureIndex);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->picture, nullptr);
  const auto* dib = static_cast<const DibImage*>(entry->picture->bitmap);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(dib->biBitCount, 16);
  const int32_t height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
  // About the frame's size at 96 dpi (3.8 x 2.9 cm with the cut).
  EXPECT_GT(dib->biWidth, 100);
  EXPECT_GT(height, 75);
  // A photograph, not a blank: many distinct colours.
  std::vector<bool> seen(65536, false);
  int32_t colours = 0;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < dib->biWidth; x++) {
      const uint8_t* p = DibBits(dib) + int64_t(DibRowStride(dib)) * y + 2 * x;
      const uint16_t v = uint16_t(p[0] | p[1] << 8);
      if (!seen[v]) colours++;
      seen[v] = true;
    }
  EXPECT_GT(colours, 500);
}

TEST(ConvertedCorpus, GroupKeepsItsChildrenInFileOrder) {
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__WithArtShapes.doc");
  ConvertedCorpusDoc c("poi__document__WithArtShapes.doc");
  ASSERT_TRUE(c.doc.ok());
  DocFrame* group = nullptr;
  for (DocFrame* f : c.Frames())
    if (f->kind == kFrameContainer) group = f;
  ASSERT_NE(group, nullptr);
  DocFrameList* children = group->ChildList();
  ASSERT_EQ(children->Count(), 2);
  EXPECT_EQ(children->First()->linkId, 1028);
  EXPECT_EQ(children->Last()->linkId, 1029);
  // The children lie inside the group's box.
  for (DocFrame* f = children->First(); f; f = children->Next(f)) {
    EXPECT_GE(f->rect.left, group->rect.left - 1);
    EXPECT_LE(f->rect.right, group->rect.right + 1);
    ASSERT_NE(f->outline, nullptr);
  }
}

}  // namespace

namespace {

// A file whose main shape table anchors shape 7 at CP 0 over (0, 0)-(1440,
// 720) against the page; keep cuts the table's last bytes off.
std::vector<uint8_t> AnchoredShapeFile(size_t keep) {
  DocWriter w;
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {}});
  w.AddText("\x08\r");
  std::vector<uint8_t> plc;
  Put32(plc, 0);
  Put32(plc, 1);
  for (uint32_t v : {7u, 0u, 0u, 1440u, 720u}) Put32(plc, v);
  Put16(plc, 1 << 1 | 1 << 3 | 3 << 5);  // page, page, in front of the text
  Put32(plc, 0);
  plc.resize(std::min(plc.size(), keep));
  w.extraTables.push_back({uint32_t(kFibMainShapes), plc});
  return w.Build();
}

TEST_F(ConverterShapes, DrawnObjectFromItsAnchor) {
  struct Case {
    const char* what;
    size_t keep;
    int32_t cp;
    bool frame;
  } cases[] = {
      {"whole table", 1000, 0, true},
      {"CP without anchor", 1000, 1, false},
      {"table short of its last CP", 30, 0, false},
      {"empty table", 0, 0, false},
  };
  for (const Case& c : cases) {
    OpenedDoc doc(AnchoredShapeFile(c.keep));
    ASSERT_TRUE(doc.ok()) << c.what;
    auto* s = static_cast<DocShapeEntry*>(MemAlloc(sizeof(DocShapeEntry)));
    std::memset(s, 0, sizeof *s);
    s->shapeId = 7;
    s->shapeType = 1;
    doc.file()->shapes.Append(s);
    conv.file = doc.file();
    DocFrame* f = conv.AddDrawnObject(c.cp);
    EXPECT_EQ(f != nullptr, c.frame) << c.what;
    if (!f) continue;
    EXPECT_EQ(f->rect.right - f->rect.left, 1440) << c.what;
    EXPECT_EQ(f->rect.bottom - f->rect.top, 720) << c.what;
    EXPECT_EQ(f->linkId, 7);
    ASSERT_NE(f->outline, nullptr);
    EXPECT_EQ(f->outline->type, 1);
    DocFrameDelete(f);
  }
}

}  // namespace
