// Slides, shapes and groups: creation, group mapping, flips and deletion.
#include <gtest/gtest.h>

#include "slides/model/slide_model.h"
#include "slides/model/text_frame.h"
#include "support/slide_builder.h"

namespace {

TEST(SlideModel, DefaultsOfSlidesAndShapes) {
  QbSlide slide;
  EXPECT_EQ(slide.number, 1);
  EXPECT_EQ(slide.width, 14400);
  EXPECT_EQ(slide.height, 10800);
  EXPECT_EQ(slide.layoutFlags, 7);
  EXPECT_EQ(slide.shapes.owns, 0);
  slide.NewShape(&slide.shapes, kQbShapeRectangle);
  QbShape* s = slide.currentShape;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->shapeType, 1);
  EXPECT_EQ(s->width, 1440);
  EXPECT_EQ(s->height, 1440);
  EXPECT_EQ(s->visible, 1);
  EXPECT_EQ(s->wordArtAlign, 1);
  EXPECT_EQ(s->wordArtFont.size, 36);
  EXPECT_TRUE(StrEqualsCString(&s->wordArtFont.name, "Times New Roman"));
  EXPECT_EQ(s->line.compoundStyle, 4095);
  EXPECT_DOUBLE_EQ(s->line.widthPoints, 0.75);
  EXPECT_FALSE(QbIsGroup(s));
}

TEST(SlideModel, NewShapeOfTypeZeroMakesNothing) {
  QbSlide slide;
  slide.NewShape(&slide.shapes, kQbShapeEllipse);
  ASSERT_NE(slide.currentShape, nullptr);
  slide.NewShape(&slide.shapes, 0);
  EXPECT_EQ(slide.currentShape, nullptr);
  EXPECT_EQ(slide.ShapeCount(), 1);
}

TEST(SlideModel, ClearShapesEmptiesListAndBackground) {
  QbSlide slide;
  slide.NewShape(&slide.shapes, kQbShapeRectangle);
  slide.NewShape(&slide.shapes, kQbShapeEllipse);
  slide.SetBackground(new QbFill());
  slide.SetBackground(new QbFill());  // the first one freed
  slide.ClearShapes();
  EXPECT_EQ(slide.ShapeCount(), 0);
  EXPECT_EQ(slide.background, nullptr);
  EXPECT_EQ(slide.currentShape, nullptr);
}

struct MapCase {
  const char* name;
  int32_t gx, gy, gw, gh;            // group box
  int32_t cx, cy, cw, ch;            // child box before
  int32_t ex, ey, ew, eh;            // child box after
};

TEST(GroupMapping, ChildrenIntoTheGroupBox) {
  const MapCase cases[] = {
      // The union of one child is the child: it fills the group.
      {"one child fills", 1000, 2000, 3000, 1500, 0, 0, 100, 50, 1000, 2000, 3000, 1500},
      // Zero size children: divisor 1, no division by zero; sizes stay 1 at least.
      {"zero size", 500, 500, 100, 100, 10, 20, 0, 0, 500, 500, 1, 1},
      // Scaled below a twip: a width and height of 1.
      {"below a twip", 0, 0, 0, 0, 0, 0, 1000, 1000, 0, 0, 1, 1},
  };
  for (const MapCase& c : cases) {
    QbGroup g;
    SlideBuilder::Place(&g, c.gx, c.gy, c.gw, c.gh);
    QbShape child;
    SlideBuilder::Place(&child, c.cx, c.cy, c.cw, c.ch);
    ASSERT_TRUE(g.AddChild(&child));
    g.MapChildren();
    EXPECT_EQ(child.x, c.ex) << c.name;
    EXPECT_EQ(child.y, c.ey) << c.name;
    EXPECT_EQ(child.width, c.ew) << c.name;
    EXPECT_EQ(child.height, c.eh) << c.name;
    EXPECT_EQ(child.centerX, child.x + child.width / 2) << c.name;
    g.children.Resize(0);
  }
}

TEST(GroupMapping, TwoChildrenKeepTheirProportions) {
  QbGroup g;
  SlideBuilder::Place(&g, 1000, 1000, 2000, 1000);
  QbShape a, b;
  SlideBuilder::Place(&a, 0, 0, 100, 100);
  SlideBuilder::Place(&b, 100, 50, 100, 50);
  g.AddChild(&a);
  g.AddChild(&b);
  g.MapChildren();  // union 200 x 100 -> 2000 x 1000: scale 10
  EXPECT_EQ(a.x, 1000);
  EXPECT_EQ(a.width, 1000);
  EXPECT_EQ(b.x, 2000);
  EXPECT_EQ(b.y, 1500);
  EXPECT_EQ(b.height, 500);
  g.children.Resize(0);
}

TEST(GroupMapping, RotationAddsUpAndIsReducedOncePast360) {
  struct Case {
    int32_t group, child, expected;
  } cases[] = {{90, 0, 90}, {300, 100, 40}, {180, 180, 360}, {270, 30, 300},
               // A child mapped over and over holds its sum at the int32
               // range instead of wrapping round to a negative turn.
               {700, INT32_MAX - 100, INT32_MAX - 360}};
  for (const Case& c : cases) {
    QbGroup g;
    SlideBuilder::Place(&g, 0, 0, 1000, 1000);
    g.rotation = c.group;
    QbShape child;
    SlideBuilder::Place(&child, 0, 0, 1000, 1000);
    child.rotation = c.child;
    g.AddChild(&child);
    g.MapChildren();
    EXPECT_EQ(child.rotation, c.expected) << c.group << "+" << c.child;
    // The child is re-centred on the turned box: its centre stays the group's.
    EXPECT_NEAR(child.centerX, 500, 1);
    EXPECT_NEAR(child.centerY, 500, 1);
    g.children.Resize(0);
  }
}

TEST(GroupMapping, AbsoluteGroupsLeaveChildrenWhereTheyAre) {
  QbGroup g(1);
  SlideBuilder::Place(&g, 5000, 5000, 100, 100);
  QbShape child;
  SlideBuilder::Place(&child, 10, 20, 30, 40);
  g.AddChild(&child);
  g.MapChildren();
  EXPECT_EQ(child.x, 10);
  EXPECT_EQ(child.width, 30);
  g.children.Resize(0);
}

TEST(GroupFlips, FlipVMovesEachLeafAndTogglesItsFlip) {
  SlideBuilder b;
  QbShape* a = b.Rect(1000, 1000, 500, 200);
  QbShape* c = b.Rect(1000, 3000, 500, 400);
  c->flipV = 1;
  QbGroup* inner = SlideBuilder::Group({c}, 1000, 3000, 500, 400);
  QbGroup* outer = SlideBuilder::Group({a, inner}, 1000, 1000, 500, 2400);
  outer->flipV = 1;
  outer->ApplyGroupFlips();
  // 2 * centerY - (y + h), centerY = 1000 + 1200.
  EXPECT_EQ(a->y, 2 * 2200 - (1000 + 200));
  EXPECT_EQ(a->flipV, 1);
  EXPECT_EQ(c->y, 2 * 2200 - (3000 + 400));
  EXPECT_EQ(c->flipV, 0);  // toggled back
  EXPECT_EQ(a->flipH, 0);
  EXPECT_EQ(a->centerY, a->y + a->height / 2);
  delete outer;  // deletes the nested group, not the leaves
  EXPECT_EQ(b.Slide()->ShapeCount(), 2);
  EXPECT_EQ(b.Slide()->ShapeAt(1), c);
  EXPECT_EQ(c->width, 500);  // still alive (the sanitizer watches)
}

TEST(GroupFlips, FlipHOfANestedGroupAppliesBeforeItsParent) {
  SlideBuilder b;
  QbShape* leaf = b.Rect(0, 0, 100, 100);
  QbGroup* inner = SlideBuilder::Group({leaf}, 0, 0, 1000, 100);
  inner->flipH = 1;
  QbGroup* outer = SlideBuilder::Group({inner}, 0, 0, 2000, 100);
  outer->flipH = 1;
  outer->ApplyGroupFlips();
  // Inner: 2 * 500 - 100 = 900; outer: 2 * 1000 - (900 + 100) = 1000.
  EXPECT_EQ(leaf->x, 1000);
  EXPECT_EQ(leaf->flipH, 0);
  delete outer;
}

TEST(GroupNesting, ThousandsDeepWithoutDeepRecursion) {
  // A chain of 10,000 nested groups around one leaf: mapping, flips, leaves
  // and deletion walk it without recursing per level (and in linear time).
  SlideBuilder b;
  QbShape* leaf = b.Rect(10, 10, 100, 100);
  QbShape* inner = leaf;
  QbGroup* top = nullptr;
  for (int i = 0; i < 10000; i++) {
    top = SlideBuilder::Group({inner}, 0, 0, 7200, 3600);
    top->flipV = (i % 2) != 0;
    inner = top;
  }
  top->MapChildren();
  EXPECT_EQ(leaf->x, 0);
  EXPECT_EQ(leaf->width, 7200);
  EXPECT_EQ(leaf->height, 3600);
  top->ApplyGroupFlips();
  EXPECT_EQ(leaf->y, 0);  // the box fills the group: flips keep it in place
  OwningPtrArray leaves;
  leaves.InitUnowned();
  top->CollectLeaves(&leaves);
  ASSERT_EQ(leaves.Size(), 1);
  EXPECT_EQ(leaves.Get(0), leaf);
  leaves.Destroy();
  delete top;
  EXPECT_EQ(b.Slide()->ShapeAt(0), leaf);
}

TEST(GroupNesting, AGroupMetTwiceIsWalkedAndDeletedOnce) {
  SlideBuilder b;
  QbShape* leaf = b.Rect(0, 0, 10, 10);
  QbGroup* shared = SlideBuilder::Group({leaf}, 0, 0, 100, 100);
  QbGroup* top = SlideBuilder::Group({shared, shared}, 0, 0, 100, 100);
  EXPECT_FALSE(top->AddChild(top));  // never its own child
  OwningPtrArray leaves;
  leaves.InitUnowned();
  top->CollectLeaves(&leaves);
  EXPECT_EQ(leaves.Size(), 1);
  leaves.Destroy();
  top->MapChildren();
  delete top;  // the shared group is deleted once
}

TEST(GroupNesting, AGroupListedAfterItsLeavesIsDeletedBeforeThem) {
  // The slide may list a group after its own leaves; deleting it must not
  // ask deleted leaves whether they are groups.
  auto* slide = new QbSlide();
  slide->NewShape(&slide->shapes, kQbShapeRectangle);
  QbShape* leaf = slide->currentShape;
  QbGroup* inner = SlideBuilder::Group({leaf}, 0, 0, 10, 10);
  QbGroup* outer = SlideBuilder::Group({inner}, 0, 0, 10, 10);
  ASSERT_TRUE(slide->AddShape(outer));
  delete slide;  // the sanitizer sees any use of a freed leaf
}

TEST(TextFrame, DefaultsAndParagraphList) {
  QbShape s;
  QbTextFrame* f = QbTextFrameCreate(&s, true);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->anchor, 2);
  EXPECT_EQ(f->wrap, 0);
  EXPECT_EQ(f->paragraphListMissing, 1);
  EXPECT_EQ(f->leftInset, 141);
  EXPECT_EQ(f->topInset, 73);
  EXPECT_EQ(f->paragraphs, nullptr);
  QbParagraph* p = QbParagraph::New();
  p->Append(0, 'a');
  SlideBuilder::Bullet(p, 0x2022, {1, 2, 3});
  ASSERT_TRUE(QbTextFrameAppendParagraph(&s, p));
  EXPECT_EQ(f->paragraphListMissing, 0);
  EXPECT_EQ(f->ParagraphCount(), 1);
  QbParagraph* copy = QbParagraph::New();
  QbParagraphCopyAttrs(p, copy);
  ASSERT_NE(copy->bullet, nullptr);
  EXPECT_NE(copy->bullet, p->bullet);  // a deep copy
  EXPECT_EQ(copy->bullet->character, 0x2022);
  EXPECT_TRUE(StrEqualsCString(&copy->bullet->fontName, "Wingdings"));
  QbParagraph::Delete(copy);
  QbTextFrameCreate(&s, false);
  EXPECT_EQ(s.textFrame, nullptr);
}

TEST(TextStyles, FindOrAddAndTheDefaultBeyondTheTable) {
  QbTextStyleTable t;
  t.Init();
  int32_t a = t.FindOrAdd("Arial", 24, 1, 0, 0, 0, QbRgb{1, 2, 3});
  int32_t b = t.FindOrAdd("Arial", 24, 1, 0, 0, 0, QbRgb{1, 2, 3});
  int32_t c = t.FindOrAdd("Arial", 24, 1, 0, 0, 0, QbRgb{1, 2, 4});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(t.At(1)->color.b, 4);
  // Beyond the table: the built-in format, or the default index once set.
  EXPECT_EQ(t.At(99), QbBuiltInTextStyle());
  EXPECT_EQ(t.At(-5), QbBuiltInTextStyle());
  t.defaultIndex = 1;
  EXPECT_EQ(t.At(99), t.At(1));
  t.Destroy();
}

}  // namespace
