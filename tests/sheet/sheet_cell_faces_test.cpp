// Cell text in a script the UI font lacks: a Chinese or Japanese workbook
// font's text style carries a face of its script, which measures and draws
// its ideographs; Latin and Korean fonts keep the UI font.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fonts/engine/face_finder.h"
#include "pagemodel/records/text_block.h"
#include "runtime/state/engine_state.h"
#include "sheet/page/sheet_font_face.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "sheet_book.h"
#include "support/corpus_file.h"
#include "support/ui_font_scope.h"

namespace {

using namespace sheet_test;

constexpr uint8_t kChineseSans =
    kTextFaceKnown | uint8_t(FaceClass::kSans) | uint8_t(uint8_t(FaceScript::kChinese) << kTextFaceScriptShift);
constexpr uint8_t kChineseSerif =
    kTextFaceKnown | uint8_t(FaceClass::kSerif) | uint8_t(uint8_t(FaceScript::kChinese) << kTextFaceScriptShift);
constexpr uint8_t kJapaneseSans =
    kTextFaceKnown | uint8_t(FaceClass::kSans) | uint8_t(uint8_t(FaceScript::kJapanese) << kTextFaceScriptShift);

uint8_t FaceOfName(const std::u16string& name) {
  return SheetFontTextFace(reinterpret_cast<const uint16_t*>(name.data()), int32_t(name.size()));
}

TEST(SheetCellFacesTest, FontNamesGiveTheFaceOfTheirScript) {
  struct Case {
    const char16_t* name;
    uint8_t face;
  } cases[] = {
      {u"\u5B8B\u4F53", kChineseSerif},              // Song
      {u"\u5FAE\u8F6F\u96C5\u9ED1", kChineseSans},   // YaHei
      {u"\u7B49\u7EBF", kChineseSans},               // DengXian
      {u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", kJapaneseSans},  // a Gothic in kana
      {u"SimHei", kChineseSans},
      {u"Arial", 0},
      {u"Calibri", 0},
      {u"\uB9D1\uC740 \uACE0\uB515", 0},  // a Korean name: the UI font is Korean
      {u"Batang", 0},
      {u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const uint8_t face = FaceOfName(c.name);
    if (c.face) {
      EXPECT_EQ(face & ~(kTextFaceBold | kTextFaceItalic), c.face);
    } else {
      EXPECT_EQ(face, 0);
    }
  }
}

// The workbook's fonts keep the names the styles part gives them.
TEST(SheetCellFacesTest, XlsxFontsKeepTheirNames) {
  PL_CORPUS_FILE_OR_SKIP(path, "xlsx/calamine__tests__issue_530.xlsx");
  auto* doc = new XlsxDocument;
  XlsxDocumentInit(doc, 1);
  g_EngineStatus = 1;
  ASSERT_TRUE(doc->package.Open(path.c_str()) && XlsxReadWorkbook(doc));
  ASSERT_GT(doc->fonts.Count(), 1);
  const XlsFont* first = doc->fonts.At(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(StrLength(&first->name), 2);
  EXPECT_EQ(StrData(&first->name)[0], 0x5B8B);  // Song
  EXPECT_EQ(SheetFontTextFace(StrData(&first->name), StrLength(&first->name)) & ~kTextFaceBold, kChineseSerif);
  XlsxDocumentDestroy(doc);
  delete doc;
  g_EngineStatus = 1;
}

// A built page: the Chinese font's style carries its face when the glyph
// engine draws it, the Korean and Latin fonts' styles keep the UI font, and
// the Chinese cell's ideograph is drawn with ink, not as the UI font's box.
TEST(SheetCellFacesTest, ChineseCellsDrawInAFaceOfTheirScript) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  auto name = [&](int32_t font, const char16_t* text) {
    XlsFont* f = b.doc.fonts.At(font);
    ASSERT_NE(f, nullptr);
    StrRelease(&f->name);
    StrFromUnits(&f->name, reinterpret_cast<const uint16_t*>(text),
                 uint32_t(std::char_traits<char16_t>::length(text)));
  };
  name(0, u"\uB9D1\uC740 \uACE0\uB515");
  name(1, u"\u5FAE\u8F6F\u96C5\u9ED1");
  name(2, u"Arial");
  const int32_t chineseXf = b.AddXf(0);
  b.doc.cellFormats.At(chineseXf)->fontIndex = 1;
  Cell* c = b.At(0, 0);
  XlsCellMakeString(c, 0);
  c->string->AppendChar(0x4E2D);
  c->SetXf(uint16_t(chineseXf));
  ASSERT_EQ(b.Build(), 1);
  const PageModelDocument* doc = b.request.document;
  ASSERT_GE(doc->textStyles.Count(), 3u);
  EXPECT_EQ(doc->textStyles[0].face, 0);
  EXPECT_EQ(doc->textStyles[2].face, 0);
  const TextStyleRecord& chinese = doc->textStyles[1];
  TextStyleRecord probe = chinese;
  probe.face = kChineseSans;
  if (!SheetFaceFilePath(&probe)) GTEST_SKIP() << "no Chinese face installed (fonts-wqy-zenhei)";
  // The face's loca and hmtx stay in its file, so it loads beside the UI font.
  ASSERT_TRUE(SheetFaceDraws(&probe));
  EXPECT_EQ(chinese.face, kChineseSans);
  ASSERT_NE(SheetFaceFilePath(&chinese), nullptr);
  View v(&b, 120, 40);
  CellRecord cell;
  StrTruncate(&cell.text, 0);
  StrAppendChar(&cell.text, 0x4E2D);
  cell.length = 1;
  cell.format = uint16_t(chineseXf);
  EngineRect box;
  RectSet(&box, 1, 1, 100, 30);
  SheetViewDrawCellText(&v.s, box, box, kCellTextLeft | kCellTextTop, &cell);
  int32_t ink = 0;
  for (int32_t y = 1; y < 30; y++)
    for (int32_t x = 1; x < 100; x++) ink += v.Pixel(x, y) != 0xFFFF;
  EXPECT_GT(ink, 10);
}

}  // namespace
