// The sheet shape factory and the objects of OBJ record types.
#include <gtest/gtest.h>

#include "charts/drawings/sheet_shape_classes.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "workbook/model/xls_document.h"

namespace {

TEST(SheetShapeFactoryTest, TypesStored) {
  // Each pair is the type asked for and the type the shape reports. 202 is folded into 1 and 20
  // into 32; the others keep their number.
  const std::pair<int32_t, int32_t> cases[] = {{202, 1}, {20, 32}, {32, 32}, {150, 150}, {1, 1},
                                               {75, 75}, {206, 206}, {209, 209}, {188, 188}, {-1, -1}};
  for (auto [type, stored] : cases) {
    SheetShape* s = SheetShapeFactory(type);
    ASSERT_NE(s, nullptr) << type;
    EXPECT_EQ(s->ShapeType(), stored);
    delete s;
  }
  // The type number alone would not reveal a wrong class, hence the cast for 150.
  SheetShape* art = SheetShapeFactory(150);
  EXPECT_NE(dynamic_cast<SheetTextEffectShape*>(art), nullptr);
  delete art;
}

TEST(SheetShapeFactoryTest, UnknownTypesGiveNone) {
  // Many of these sit right beside accepted numbers, such as 201 and 203 around 202, so a plain
  // range test in the factory would fail here.
  for (int32_t type : {0, 14, 17, 18, 24, 31, 100, 129, 189, 200, 201, 203, 205, 207, 208, 210, 300, -2})
    EXPECT_EQ(SheetShapeFactory(type), nullptr) << type;
}

TEST(SheetShapeFactoryTest, GenericShapeOnlyForBinaryWorkbooks) {
  XlsDocument xlsx;
  XlsDocumentInit(&xlsx, 1);
  // The factory reads this global to decide about type -1. The old pointer goes back before xlsx
  // is destroyed, so the global does not point at a dead local, and the check in between is an
  // EXPECT, which lets the restore run even when it fails.
  XlsDocument* saved = g_CurrentXlsDocument;
  g_CurrentXlsDocument = &xlsx;
  EXPECT_EQ(SheetShapeFactory(-1), nullptr);
  g_CurrentXlsDocument = saved;
  XlsDocumentDestroy(&xlsx);
  SheetShape* generic = SheetShapeFactory(-1);
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->line.style, 1);
  EXPECT_EQ(generic->line.width, 0);
  EXPECT_EQ(generic->line.automatic, 0);
  EXPECT_EQ(generic->fill.automatic, 1);
  delete generic;
}

TEST(SheetShapeFactoryTest, ObjectTypes) {
  // Pairs of OBJ object type and resulting shape type. Object types 2 and 6 share shape type 1,
  // and 5 yields 201, a number SheetShapeFactory itself refuses.
  const std::pair<int16_t, int32_t> cases[] = {{1, 32}, {2, 1}, {3, 3}, {6, 1}, {8, 75}, {9, 206}, {4, 19}, {5, 201}};
  for (auto [objectType, type] : cases) {
    SheetDrawingObject* o = SheetObjectCreate(objectType, nullptr);
    ASSERT_NE(o, nullptr) << objectType;
    EXPECT_EQ(o->ShapeType(), type);
    delete o;
  }
  for (int16_t objectType : {0, 7, 10, 25, -1}) EXPECT_EQ(SheetObjectCreate(objectType, nullptr), nullptr);
}

TEST(SheetShapeFactoryTest, LineEndAnchors) {
  struct Case {
    int32_t type;
    bool has;
    LineEndAnchors want;
  };
  // Anchors that are all zero are a real answer, item 0 and segment 0, and differ from the null
  // pointer of types 1 and 3. Type 20 gets the line's anchors because it is stored as 32.
  const Case cases[] = {{42, true, {1, 1, 0, 2}}, {87, true, {1, 1, 0, 9}}, {34, true, {0, 0, 0, 0}},
                        {19, true, {1, 1, 0, 0}}, {180, true, {1, 1, 0, 1}}, {20, true, {0, 0, 0, 0}},
                        {1, false, {}},           {3, false, {}}};
  for (const Case& c : cases) {
    SheetShape* s = SheetShapeFactory(c.type);
    ASSERT_NE(s, nullptr);
    const LineEndAnchors* a = s->GetLineEndAnchors();
    ASSERT_EQ(a != nullptr, c.has) << c.type;
    if (a) {
      EXPECT_EQ(a->startItem, c.want.startItem);
      EXPECT_EQ(a->endItem, c.want.endItem);
      EXPECT_EQ(a->startSegment, c.want.startSegment);
      EXPECT_EQ(a->endSegment, c.want.endSegment) << c.type;
    }
    delete s;
  }
}

TEST(SheetShapeFactoryTest, CloneCopiesLineEndsAndAdjustValues) {
  SheetShape* s = SheetShapeFactory(13);
  // The shape takes ownership of this object; the test does not delete it itself.
  s->line.lineEnds = new LineEnds;
  LineEndsInitBase(s->line.lineEnds);
  s->line.lineEnds->endKind = 2;
  s->adjust[1] = 7000;
  s->adjustSet[1] = 1;
  s->anchor.lastRow = 9;
  s->hasText = 1;
  SheetShape* c = s->Clone();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ShapeType(), 13);
  ASSERT_NE(c->line.lineEnds, nullptr);
  // Both shapes are deleted below, so a shared LineEnds would be freed twice.
  EXPECT_NE(c->line.lineEnds, s->line.lineEnds);
  EXPECT_EQ(c->line.lineEnds->endKind, 2);
  EXPECT_EQ(c->adjust[1], 7000);
  EXPECT_EQ(c->adjustSet[1], 1);
  EXPECT_EQ(c->anchor.lastRow, 9);
  // The text flag is deliberately set on the source: unlike the anchor and adjust values, it does
  // not carry over to the clone.
  EXPECT_EQ(c->hasText, 0);
  delete c;
  delete s;
}

TEST(SheetShapeFactoryTest, FreshShapeHasTheWholeBox) {
  SheetShape* s = SheetShapeFactory(1);
  EXPECT_EQ(s->textFractions[0], 0);
  EXPECT_EQ(s->textFractions[3], 1000);
  // The flags are kept apart from the values so that an adjust value of 0 can still count as
  // given.
  for (uint8_t set : s->adjustSet) EXPECT_EQ(set, 0);
  delete s;
}

}  // namespace
