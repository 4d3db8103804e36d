// Pages of tree-builder documents drawn by the page drawer, written as a
// page file and shown by paperlantern-render, against fixtures that were
// looked at: two columns with footnotes; bullets, a bordered table and an
// anchored picture on one page. PL_WRITE_SAMPLE=1 writes the fixtures anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "worddoc/loader/doc_loader.h"
#include "engine/convert/doc_cache.h"
#include "richtext/engine/doc_engine_open.h"
#include "pagemodel/document/page.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "runtime/state/engine_state.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/list/doc_list.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/table/table_build.h"
#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/png_rgb.h"
#include "support/rendered_fixture.h"
#include "support/engine_heap_scope.h"
#include "support/layout_fixture.h"

namespace {

std::u16string Lines(int n, const char16_t* word) {
  std::u16string text;
  for (int i = 0; i < n; i++) text += std::u16string(word) + u" " + std::u16string(1, char16_t(u'0' + i % 10)) + u"\n";
  return text;
}

// Every laid-out page through one drawer into a page file at path.
bool DrawToFile(DocEngine* engine, const std::string& path, int32_t* status) {
  DocPageDrawer drawer;
  PageModelDocument* doc = nullptr;
  *status = 1;
  for (int32_t n = 1; n <= engine->pages->PageCount(); n++) {
    ConvertRequest r{};
    r.status = 1;
    if (!drawer.DrawPage(4, n, &r)) return false;
    if (r.status != 1) *status = r.status;
    doc = r.document;
    doc->pages.Append(r.page);
  }
  if (!doc) return false;
  doc->info.pageCount = uint16_t(doc->pages.Count());
  const bool ok = DocSaveToFile(doc, path.c_str()) == 1;
  // The pages are the document's now; the drawer keeps the document.
  for (PageModelPage* p : doc->pages) delete p;
  doc->pages.Clear();
  return ok;
}

// Page n of the file against tests/data/drawer/fixture.
void ExpectFixture(const std::string& krx, int n, const std::string& fixture, size_t minDark) {
  ExpectRenderedPage(krx, n, std::string(PL_TEST_DATA_DIR) + "/drawer/" + fixture, minDark);
}

class PageDrawerPictures : public ::testing::Test {
 protected:
  void SetUp() override { Cp949RegisterAcpCodec(); }
  std::string Temp(const std::string& name) { return ::testing::TempDir() + "/page_drawer_" + name; }

  EngineHeapScope heap{64 << 20};
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
};

TEST_F(PageDrawerPictures, TwoColumnsWithFootnotes) {
  DocEngineSetFootnoteCount(b.engine, 9);
  DocPage* page = b.AddPage(2);
  DocFrame* c0 = DocTreeBuilder::Column(page, 0);
  DocTreeBuilder::AddText(c0, Lines(20, u"column text"));
  DocNode* ref = DocTreeBuilder::AddText(c0, u"a line with notes\n")[0];
  for (int number : {1, 2}) {
    DocCell cell = {0, uint16_t(number)};
    DocCellSetKind(&cell, kCellNote, kNoteFootnoteRef);
    DocCellArrayInsert(ref->cells, ref->CellCount() - 1, &cell);
  }
  DocTreeBuilder::AddText(c0, Lines(50, u"more text"));
  EngineRect r;
  DocEngineNoteAreaRect(b.engine, c0, &r);
  DocFrame* area = DocEngineNewFootnoteArea(b.engine, c0, &r);
  for (DocNode* n : DocTreeBuilder::AddText(area, u"first note\n")) n->noteNumber = 1;
  for (DocNode* n : DocTreeBuilder::AddText(area, u"second note\nits second line\n")) n->noteNumber = 2;
  DocEngineLayoutFrom(b.engine, c0->FirstNode(), nullptr, 0, 0);

  const std::string krx = Temp("columns.krx");
  int32_t status = 0;
  ASSERT_TRUE(DrawToFile(b.engine, krx, &status));
  EXPECT_EQ(status, 1);
  ExpectFixture(krx, 1, "two-columns-footnotes-480x640.png", 500);
  std::remove(krx.c_str());
}

TEST_F(PageDrawerPictures, BulletsTableAndAnchoredPicture) {
  PL_CORPUS_FILE_OR_SKIP(jpeg, "img/pillow__images__hopper.jpg");
  std::ifstream in(jpeg, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  DocEngine* e = b.engine;
  DocTreeBuilder::AddBulletList(e);
  CharFormat label;
  CharFormatInit(&label);
  label.subKind = kTextListLabel;
  const uint16_t labelFormat = e->charFormats.Intern(&label);

  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  DocTreeBuilder::AddText(col, u"A list of three items:\n");
  const char16_t marks[] = {0x25CF, 'n', 0x25A0};
  for (char16_t mark : marks) {
    DocNode* n = DocTreeBuilder::AddText(col, u"item text\n")[0];
    DocCell cell = {labelFormat, uint16_t(mark)};
    DocCellArrayInsert(n->cells, 0, &cell);
    DocCell gap = {labelFormat, u' '};
    DocCellArrayInsert(n->cells, 1, &gap);
    n->listNumber = 1;
  }
  DocEngineLayoutFrom(e, col->FirstNode(), nullptr, 0, 0);

  // A 3 x 3 table of bordered cells below the list, its text laid out.
  DocFrame* table = DocTreeBuilder::MakeTable(3, 3);
  const int32_t left = 1701, top = 4000, cw = 2400, rh = 500;
  table->rect = {left, top, left + 3 * cw, top + 3 * rh};
  for (int row = 0; row < 3; row++)
    for (int c = 0; c < 3; c++) {
      DocTableCell* cell = table->Table()->RowAt(row)->CellAt(c);
      cell->frame->rect = {left + c * cw, top + row * rh, left + (c + 1) * cw, top + (row + 1) * rh};
      for (DocBorderLine& line : cell->borders) line = {0x000000, 1, 1, 15};
      // Cell margins keep the text off the borders; the layout places it.
      cell->frame->insets = {108, 60, 108, 0};
      cell->frame->page = page;
      DocNode* n = DocTreeBuilder::AddText(cell->frame, row == 0 ? u"heading\n" : u"cell\n")[0];
      DocEngineLayoutFrom(e, n, nullptr, 0, 0);
    }
  table->Table()->RowAt(1)->CellAt(1)->diagonalMask = 0x1;
  table->Table()->RowAt(1)->CellAt(1)->diagonals[0] = {0x0000FF, 1, 1, 15};
  e->anchoredFrames->Append(table);
  table->SetPage(page, kSetPageAll);

  // A picture anchored to the page right of the list.
  auto* picture = new DocPictureFrame;
  picture->kind = kFrameRect;
  picture->flags |= kFramePicture;
  picture->rect = {7000, 1300, 9400, 3700};
  BufferTriple* ref = BufferTripleNew();
  ByteBuffer buffer;
  buffer.InitSized(int32_t(bytes.size()));
  std::memcpy(buffer.Data(), bytes.data(), bytes.size());
  ref->SetObject(&buffer);
  buffer.Destroy();
  picture->pictureIndex = uint16_t(e->pictures.AddPicture(ref, kPictureJpeg, 1));
  e->anchoredFrames->Append(picture);
  picture->SetPage(page, 0);

  const std::string krx = Temp("objects.krx");
  int32_t status = 0;
  ASSERT_TRUE(DrawToFile(e, krx, &status));
  EXPECT_EQ(status, 1);
  ExpectFixture(krx, 1, "bullets-table-picture-480x640.png", 500);
  std::remove(krx.c_str());
}

TEST_F(PageDrawerPictures, TableOverThreePagesRepeatsItsHeadingRows) {
  DocPage* page = b.AddPage();
  DocFrame* column = DocTreeBuilder::Column(page, 0);
  DocTreeBuilder::AddText(column, u"A table of 90 rows follows, its first two rows repeated on every page.\n");
  const int32_t rows = 90, columns = 3, rowHeight = 400;
  EngineRect rect = {column->rect.left, 0, column->rect.right, rows * rowHeight};
  DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, rows, columns, 2);
  ASSERT_NE(f, nullptr);
  f->flags |= 0x100;
  for (int32_t r = 0; r < rows; r++)
    for (int32_t c = 0; c < columns; c++) {
      DocTableCell* cell = f->Table()->RowAt(r)->CellAt(c);
      for (DocBorderLine& line : cell->borders) line = {0x000000, 1, 1, r < 2 ? 30 : 10};
      std::u16string text = r < 2 ? u"heading " : u"row ";
      text += std::u16string(1, char16_t(u'0' + r / 10)) + std::u16string(1, char16_t(u'0' + r % 10));
      DocNode* n = cell->frame->FirstNode();
      ASSERT_NE(n, nullptr);
      for (size_t k = 0; k < text.size(); k++) {
        DocCell ch = {0, uint16_t(text[k])};
        DocCellArrayInsert(n->cells, int32_t(k), &ch);
      }
    }
  DocNode* holder = new DocNode;
  holder->EnsureCells();
  column->NodeList()->Append(holder);
  DocCell object = {0, 0};
  DocCellAnchor(&object, b.engine, f);
  DocCellSetKind(&object, kCellAnchor, 0);
  DocCellArrayAppend(holder->cells, &object);
  DocCell end = {0, u'\n'};
  DocCellArrayAppend(holder->cells, &end);
  DocTreeBuilder::AddText(column, u"After the table.\n");
  DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0);
  ASSERT_EQ(b.engine->pages->PageCount(), 3) << DumpLineBoxes(b.engine);
  // The row at the foot of page 1 has no room for its line there and moves
  // on whole: pages 1 and 2 end with rows 34 and 69, page 3 shows 70 to 89.
  const std::string krx = Temp("table.krx");
  int32_t status = 0;
  ASSERT_TRUE(DrawToFile(b.engine, krx, &status));
  EXPECT_EQ(status, 1);
  ExpectFixture(krx, 1, "table-page1-480x640.png", 500);
  ExpectFixture(krx, 2, "table-page2-480x640.png", 500);
  ExpectFixture(krx, 3, "table-page3-480x640.png", 500);
  std::remove(krx.c_str());
}

// A real document's pictures: the .doc reader decodes them into the
// picture store, and the drawer's page carries each as a bitmap of its own.
TEST(PageDrawerDocPictures, CorpusPicturesArriveOnThePage) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__testPictures.doc");
  EngineHeapScope heap(64 << 20);
  Cp949RegisterAcpCodec();
  g_EngineStatus = 1;
  DocInstallLoader();  // as the engine's initialisation does
  ConvertRequest r{};
  r.password = "";
  r.status = 1;
  ASSERT_EQ(ConvertTextDocumentPage(path.c_str(), 1, &r), 1);
  ASSERT_NE(r.page, nullptr);
  EXPECT_EQ(r.status, 1);
  int pictures = 0;
  for (PageRecord* rec : r.page->records) {
    if (rec->Tag() != kTagImage) continue;
    auto* image = static_cast<ImageRecord*>(rec);
    ASSERT_GE(image->imageIndex, 0);
    const ImageData* data = PageImageAt(r.page, uint32_t(image->imageIndex));
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->length, 40u);
    EXPECT_GT(image->width, 0);
    ++pictures;
  }
  EXPECT_EQ(pictures, 2);  // the sunset and the winter forest of page 1
  delete r.page;
  PageModelDocument* doc = r.document;
  DocCacheRelease();
  delete doc;
  DocEngineSetDocLoaderFactory(nullptr);
}

// The icons of files embedded in a .docx are EMF pictures that blend a
// 32-bit bitmap by its alpha; the page shows them, not only their labels:
// the PDF file's red icon and the Word file's blue one.
TEST(PageDrawerDocPictures, EmbeddedFilesShowTheirIcons) {
  PL_CORPUS_FILE_OR_SKIP(path, "docx/tika__test-documents__testWORD_EMFAndAttachments.docx");
  const std::string out = ::testing::TempDir() + "/embedded_icons";
  const std::string cmd = "rm -rf '" + out + "' && mkdir -p '" + out + "' && TMPDIR='" + ::testing::TempDir() +
                          "' '" + BinaryDir() + "/paperlantern-render' --size 960x1280 --out '" + out + "' '" + path +
                          "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(out + "/page-001.png", &w, &h, &rgb));
  size_t red = 0, blue = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const uint8_t r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    red += r > 160 && g < 80 && b < 80;
    blue += b > 120 && r < 80 && g < 140;
  }
  EXPECT_GT(red, 100u);
  EXPECT_GT(blue, 100u);
  EXPECT_EQ(std::system(("rm -rf '" + out + "'").c_str()), 0);
}

// The EMF diagram of a .doc is drawn whole at its own size, as the
// reference suite shows it (its ink from about x 75 to 410 and y 55 to 330
// at 480 x 640): it had been drawn at twice its size and cut at the right
// and the bottom.
TEST(PageDrawerDocPictures, AMetafileIsDrawnWholeAtItsSize) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__vector_image.doc");
  const std::string out = ::testing::TempDir() + "/vector_image_" + std::to_string(getpid());
  const std::string cmd = "rm -rf '" + out + "' && mkdir -p '" + out + "' && TMPDIR='" + ::testing::TempDir() +
                          "' '" + BinaryDir() + "/paperlantern-render' --size 480x640 --out '" + out + "' '" + path +
                          "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(out + "/page-001.png", &w, &h, &rgb));
  ASSERT_EQ(w, 480u);
  // The box of the dark ink inside the page (its shadow and the grey
  // around the page are lighter).
  uint32_t left = w, right = 0, top = h, bottom = 0;
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++) {
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      if (p[0] > 60 || p[1] > 60 || p[2] > 60) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_LT(left, right);
  EXPECT_GT(left, 50u);
  EXPECT_LT(right, 440u);
  EXPECT_LT(bottom, 400u);
  EXPECT_GT(right - left, 250u);
  EXPECT_GT(bottom - top, 180u);
  EXPECT_EQ(std::system(("rm -rf '" + out + "'").c_str()), 0);
}

}  // namespace
