// The drawing-object records of an .xls sheet: OBJ records made into
// objects by object type or from the current Office Art shape (groups and
// their children), TXO text and runs. The drawing layer's factories are
// test objects here, and a script stands in for its Office Art reader.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "runtime/state/engine_state.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/xls_builder.h"

namespace {

using B = XlsBuilder;

class TestObject : public SheetDrawingObject {
 public:
  explicit TestObject(int32_t t) { type = t; }
  int32_t Read(XlsReader*) override { return type == 99 ? -1 : 0; }
};

// The Office Art properties of each next shape, as its reader would leave them.
struct ShapeScript {
  int32_t type;
  uint8_t group, child;
  int32_t bytesLeft, savedBytes;
};
std::deque<ShapeScript> g_Script;
XlsReader* g_Reader = nullptr;

SheetDrawingObject* MakeByObjectType(int16_t objectType, XlsSheet*) {
  return new TestObject(objectType == kXlsObjectChart ? kSheetShapeChart
                        : objectType == kXlsObjectTextBox ? kSheetShapeTextBox
                                                          : 1);
}

SheetDrawingObject* MakeShape(int32_t) {
  if (g_Script.empty() || !g_Reader || !g_Reader->drawing) return nullptr;
  ShapeScript s = g_Script.front();
  g_Script.pop_front();
  XlsDrawingObject* d = g_Reader->drawing;
  d->shapeType = s.type;
  d->group = s.group;
  d->child = s.child;
  d->groupBytesLeft = s.bytesLeft;
  d->savedGroupBytes = s.savedBytes;
  return new TestObject(s.type);
}

class XlsObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { SheetInstallFactories(MakeByObjectType, MakeShape); }
  void TearDown() override {
    SheetInstallFactories(nullptr, nullptr);
    g_Script.clear();
    g_Reader = nullptr;
    if (open_) XlsDocumentDestroy(&doc_);
  }
  XlsSheet* Load(const Bytes& file, bool officeArt = false) {
    bytes_ = file;
    XlsDocumentInit(&doc_, 0);
    open_ = true;
    g_EngineStatus = 1;
    int32_t status = 1;
    if (!XlsDocumentOpenMemory(&doc_, bytes_.data(), int32_t(bytes_.size()), &status)) return nullptr;
    if (officeArt) {
      g_Reader = doc_.reader;
      g_Reader->drawing = new XlsDrawingObject;
      g_Reader->drawing->Init(g_Reader);
    }
    int32_t sheetStatus = 1;
    if (!XlsDocLoadSheet(&doc_, 0, &sheetStatus)) return nullptr;
    return doc_.sheets.At(0);
  }
  static Bytes Obj(uint16_t objectType) { return B::U16(0x15) + B::U16(18) + B::U16(objectType) + Bytes(16, 0); }
  static Bytes Txo(uint16_t options, uint16_t characters, uint16_t runBytes) {
    return B::U16(options) + B::U16(0) + Bytes(6, 0) + B::U16(characters) + B::U16(runBytes) + Bytes(4, 0);
  }
  static SheetDrawingObject* At(XlsSheet* s, int32_t i) { return static_cast<SheetDrawingObject*>(s->drawings.At(i)); }
  static std::string Text(const SheetDrawingObject* o) {
    std::string out;
    for (int32_t i = 0; i < StrLength(&o->text); i++) out += char(StrCharAt(&o->text, uint32_t(i)));
    return out;
  }

  XlsDocument doc_;
  bool open_ = false;
  Bytes bytes_;
};

TEST_F(XlsObjectsTest, TextBoxTextIn8And16BitCharacters) {
  XlsBuilder b;
  int s = b.AddSheet("S");
  b.SheetRecord(s, 0x005D, Obj(6));
  b.SheetRecord(s, 0x01B6, Txo(0x0012, 5, 16));
  b.SheetRecord(s, 0x003C, B::U8(1) + B::U16('a') + B::U16('b') + B::U16('c') + B::U16('d') + B::U16('e'));
  b.SheetRecord(s, 0x003C, B::U16(0) + B::U16(3) + B::U32(0) + B::U16(2) + B::U16(5) + B::U32(0));
  b.SheetRecord(s, 0x005D, Obj(6));
  b.SheetRecord(s, 0x01B6, Txo(0, 10, 0));
  b.SheetRecord(s, 0x003C, B::U8(0) + Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
  b.SheetRecord(s, 0x003C, Bytes{});
  XlsSheet* sheet = Load(b.File());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->drawings.Count(), 2);
  SheetDrawingObject* first = At(sheet, 0);
  EXPECT_EQ(first->hasText, 1);
  EXPECT_EQ(Text(first), "abcde");  // 11 bytes with option 1: 5 characters
  EXPECT_EQ(first->textAlign, 0x12);
  ASSERT_NE(first->runs, nullptr);
  ASSERT_EQ(first->runs->count, 2);
  EXPECT_EQ(first->runs->data[0], 3);  // {font index, character}
  EXPECT_EQ(first->runs->data[2], 0);
  EXPECT_EQ(first->runs->data[4], 5);
  EXPECT_EQ(first->runs->data[6], 2);
  EXPECT_EQ(Text(At(sheet, 1)), "0123456789");  // 11 bytes with option 0: 10 characters
  EXPECT_EQ(At(sheet, 0)->document, &doc_);
}

TEST_F(XlsObjectsTest, ATxoWithoutCharactersLeavesTheNextRecordPending) {
  XlsBuilder b;
  int s = b.AddSheet("S");
  b.SheetRecord(s, 0x005D, Obj(6));
  b.SheetRecord(s, 0x01B6, Txo(0, 0, 0));
  b.SheetRecord(s, 0x0203, B::Cell(0, 0, 15) + B::F64(4.5));
  XlsSheet* sheet = Load(b.File());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->drawings.Count(), 1);
  EXPECT_EQ(StrLength(&At(sheet, 0)->text), 0);
  ASSERT_NE(sheet->rows.At(0), nullptr);
  ASSERT_NE(sheet->rows.At(0)->At(0), nullptr);
  EXPECT_EQ(sheet->rows.At(0)->At(0)->value, 4.5);
}

TEST_F(XlsObjectsTest, ObjectsByTypeWithoutOfficeArtData) {
  XlsBuilder b;
  int s = b.AddSheet("S");
  b.SheetRecord(s, 0x005D, Obj(5));
  b.SheetRecord(s, 0x005D, Obj(1));
  XlsSheet* sheet = Load(b.File());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->drawings.Count(), 2);
  EXPECT_EQ(At(sheet, 0)->ShapeType(), kSheetShapeChart);
  EXPECT_EQ(At(sheet, 1)->ShapeType(), 1);
}

// A group of three children, inside an outer group: each child joins the
// sheet's objects and the group's child list; after the third the current
// group is the outer one again, so the last shape is the outer group's.
TEST_F(XlsObjectsTest, GroupChildrenAttachUntilTheGroupEnds) {
  XlsBuilder b;
  int s = b.AddSheet("S");
  b.SheetRecord(s, 0x00EC, Bytes{0, 0, 0, 0});  // Office Art data present
  for (int i = 0; i < 6; i++) b.SheetRecord(s, 0x005D, Obj(1));
  b.SheetRecord(s, 0x005D, Obj(5));  // a chart: by object type all the same
  g_Script = {{kSheetShapeGroup, 1, 0, 100, 0}, {kSheetShapeGroup, 1, 1, 60, 40},
              {1, 0, 1, 40, 0},                 {2, 0, 1, 20, 0},
              {3, 0, 1, 0, 0},                  {4, 0, 1, 0, 0}};
  XlsSheet* sheet = Load(b.File(), true);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->groups, nullptr);
  ASSERT_EQ(sheet->groups->Count(), 1);
  auto* outer = static_cast<SheetDrawingObject*>(sheet->groups->At(0));
  ASSERT_EQ(outer->children.Count(), 2);  // the inner group and the last shape
  SheetDrawingObject* inner = outer->children.At(0);
  EXPECT_EQ(inner->group, 1);
  EXPECT_EQ(inner->child, 1);
  EXPECT_EQ(inner->parent, outer);
  ASSERT_EQ(inner->children.Count(), 3);
  EXPECT_EQ(inner->children.At(2)->ShapeType(), 3);
  EXPECT_EQ(outer->children.At(1)->ShapeType(), 4);
  // The groups (type 209) are no drawing objects; the four shapes and the chart are.
  ASSERT_EQ(sheet->drawings.Count(), 5);
  EXPECT_EQ(At(sheet, 0)->ShapeType(), 1);
  EXPECT_EQ(At(sheet, 4)->ShapeType(), kSheetShapeChart);
  EXPECT_EQ(sheet->keptObjects.Count(), 2);
}

TEST_F(XlsObjectsTest, ADeletedShapeGivesNoObject) {
  XlsBuilder b;
  int s = b.AddSheet("S");
  // A connector shape: its Office Art properties name a connection type.
  Bytes sp = B::U16(0x0012) + B::U16(0xF00A) + B::U32(8) + B::U32(1025) + B::U32(0);
  Bytes opt = B::U16(0x0013) + B::U16(0xF00B) + B::U32(6) + B::U16(0x0158) + B::U32(0);
  b.SheetRecord(s, 0x00EC, sp + opt);
  b.SheetRecord(s, 0x005D, Obj(1));
  b.SheetRecord(s, 0x01B6, Txo(0, 3, 0));  // no object to take it
  b.SheetRecord(s, 0x003C, B::U8(0) + Bytes{'x', 'y', 'z'});
  bytes_ = b.File();
  XlsDocumentInit(&doc_, 0);
  open_ = true;
  int32_t status = 1;
  ASSERT_EQ(XlsDocumentOpenMemory(&doc_, bytes_.data(), int32_t(bytes_.size()), &status), 1);
  g_Reader = doc_.reader;
  g_Script = {{1, 0, 0, 0, 0}};
  int32_t sheetStatus = 1;
  ASSERT_EQ(XlsDocLoadSheet(&doc_, 0, &sheetStatus), 1);
  EXPECT_EQ(doc_.sheets.At(0)->drawings.Count(), 0);
  EXPECT_EQ(g_Script.size(), 1u);  // the factory was never asked
}

}  // namespace
