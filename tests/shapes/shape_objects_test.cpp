// Shape objects as the factory makes them from records: which types get a
// class, the box and properties they take, and the geometry their outline
// builders leave (placement, rotation, flips, solids, polygons).
#include <memory>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/point_array.h"
#include "shape_test_support.h"

namespace {

// Ties a record to the test's scope, so it is also deleted when a failed ASSERT leaves the test
// early.
struct RecordDeleter {
  void operator()(ShapeRecord* r) const { delete r; }
};
using Rec = std::unique_ptr<ShapeRecord, RecordDeleter>;

// The default box is 1440 a side, the same as the geometry space the outlines are built in, so
// default shapes come out unscaled and their expected coordinates can be read directly.
Rec Make(int16_t type, int32_t x = 0, int32_t y = 0, int32_t w = 1440, int32_t h = 1440) {
  return Rec(NewRecord(type, x, y, w, h));
}

TEST(ShapeFactory, TypesWithoutAClassGiveNoneAndLeaveTheSlotEmpty) {
  // 400 is refused as a record type, although a rotated rectangle's object ends up carrying that
  // very number as its own type.
  for (int16_t t : {0, -1, 203, 207, 212, 299, 328, 400, 402, 1000, -32768}) {
    Rec r = Make(t);
    EXPECT_EQ(ShapesCreate(r.get()), nullptr) << t;
    EXPECT_EQ(r->shape, nullptr) << t;
  }
}

TEST(ShapeFactory, EveryListedTypeGivesItsObjectOnce) {
  std::vector<int32_t> types;
  for (int32_t t = 1; t <= 202; ++t) types.push_back(t);
  // 1 to 202 gives 202 types, these add 4 and 300 to 327 adds 28, which makes the 234 checked
  // below.
  for (int32_t t : {206, 210, 211, 401}) types.push_back(t);
  for (int32_t t = 300; t <= 327; ++t) types.push_back(t);
  EXPECT_EQ(types.size(), 234u);
  for (int32_t t : types) {
    Rec r = Make(int16_t(t), 100, 200, 1000, 500);
    PageShapeObject* s = ShapesCreate(r.get());
    ASSERT_NE(s, nullptr) << t;
    EXPECT_EQ(r->shape, s);
    EXPECT_EQ(s->complete, 1) << t;
    // Two record types share another type's class and take over its number: 401 is built as 1 and
    // 211 as 75. The others keep the number in the record.
    int32_t id = t == 401 ? 1 : t == 211 ? 75 : t;
    EXPECT_EQ(s->type, id) << t;
    // The first call fills the record's slot. Later calls, through either entry point, must return
    // that same object and not build a second one.
    EXPECT_EQ(ShapesCreate(r.get()), s) << t;
    EXPECT_EQ(ShapeFactory(r.get()), s) << t;
  }
  // The type number alone does not prove which class was built, so the two aliased types are also
  // checked by dynamic_cast.
  Rec background = Make(401);
  EXPECT_NE(dynamic_cast<RectangleShape*>(Built(background.get())), nullptr);
  Rec frame = Make(211);
  EXPECT_NE(dynamic_cast<PictureFrameShape*>(Built(frame.get())), nullptr);
}

// Properties are read while the object is being built, and a later call only returns the object
// already in the slot. That is why tests add every property before their first call to Built.
TEST(ShapeFactory, PropertiesAddedAfterTheFirstCallDoNotReachTheObject) {
  Rec r = Make(1);
  PageShape* s = Built(r.get());
  AddValue(r.get(), kPropFillKind, 1);
  EXPECT_EQ(Built(r.get()), s);
  EXPECT_EQ(s->fillKind, 0);
}

TEST(ShapeObject, WithoutRecordsItKeepsItsConstructionValues) {
  Rec r = Make(1, 10, -7, 5, 3);
  PageShape* s = Built(r.get());
  EXPECT_EQ(s->fillOpacity, 255);
  EXPECT_EQ(s->extentW, 1440);
  EXPECT_EQ(s->extentH, 1440);
  EXPECT_EQ(s->fillPicture.imageIndex, -1);
  EXPECT_EQ(s->fillPicture.transparentColor, -1);
  EXPECT_EQ(s->fillKind, 0);
  EXPECT_EQ(s->lineStyle, 0);
  EXPECT_EQ(s->shadowColor2, 48631);
  EXPECT_EQ(s->lineSchemeColor, -1);
  EXPECT_EQ(s->HasShadow(), 0);
  // The centre is the corner plus half the side in whole numbers: 10 + 5/2 = 12 and -7 + 3/2 = -6.
  EXPECT_EQ(s->centerX, 12);
  EXPECT_EQ(s->centerY, -6);
}

// Negative sides show the rounding: -5/2 is -2, so 10 becomes 8, where rounding down would give 7.
// Likewise -1/2 is 0, so the last centre stays at 0.
TEST(ShapeObject, CentreHalvesTowardZero) {
  struct Case {
    int32_t x, w, centre;
  } cases[] = {{10, 5, 12}, {10, -5, 8}, {-7, 3, -6}, {0, -1, 0}};
  for (const Case& c : cases) {
    Rec r = Make(1, c.x, 0, c.w, 10);
    EXPECT_EQ(Built(r.get())->centerX, c.centre) << c.x << " " << c.w;
  }
}

TEST(ShapeObject, PropertyRecordsLandInTheirFields) {
  Rec r = Make(1);
  // An object has ten adjust values, 0 to 9. An index past them must be dropped without marking
  // any other slot, which the loop over adjustSet checks for 1 to 9.
  AddAdjust(r.get(), 10, 99);  // no such adjust value
  AddAdjust(r.get(), 0, 5400);
  AddValue(r.get(), kPropFillColour, 0x0000FF);
  AddValue(r.get(), kPropFillColour, 0x00FF00);  // the later one wins
  AddValue(r.get(), kPropFlips, 2);
  AddValue(r.get(), kPropPattern, -3);
  AddValue(r.get(), kPropByte10, 128);
  auto* t = static_cast<PropertyText*>(ShapeAddProperty(r.get(), kPropText));
  for (uint16_t u : {'W', 'o', 'r', 'd', 's'}) t->text.Append(u);
  auto* sh = static_cast<PropertyShadow*>(ShapeAddProperty(r.get(), kPropShadow));
  // values[0] is the shadow colour, while values[2] and values[3] are the horizontal and vertical
  // offsets that ShadowOffset returns. The sign of an offset is kept.
  sh->kind = 1;
  sh->values[0] = 0x123456;
  sh->values[2] = 30;
  sh->values[3] = -40;
  sh->opacity = 100;
  PageShape* s = Built(r.get());
  for (int i = 1; i < 10; ++i) EXPECT_EQ(s->adjustSet[i], 0);
  EXPECT_EQ(s->adjustSet[0], 1);
  EXPECT_EQ(s->adjust[0], 5400);
  EXPECT_EQ(s->fillColor, 0x00FF00);
  EXPECT_EQ(s->flipH, 1);
  EXPECT_EQ(s->flipV, 0);
  EXPECT_EQ(s->fillPattern, -3);
  EXPECT_EQ(s->fillOpacity, 128);
  EXPECT_EQ(s->text.Count<uint16_t>(), 5);
  EXPECT_EQ(s->shadowColor, 0x123456);
  int32_t dx = 0, dy = 0;
  s->ShadowOffset(&dx, &dy);
  EXPECT_EQ(dx, 30);
  EXPECT_EQ(dy, -40);
  EXPECT_EQ(s->shadowOpacity, 100);
  EXPECT_EQ(s->HasShadow(), 1);
}

TEST(ShapeObject, FlipBitZeroIsVerticalAndBitOneHorizontal) {
  struct Case {
    int32_t bits;
    int8_t h, v;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
  for (const Case& c : cases) {
    Rec r = Make(1);
    AddValue(r.get(), kPropFlips, c.bits);
    PageShape* s = Built(r.get());
    EXPECT_EQ(s->flipH, c.h) << c.bits;
    EXPECT_EQ(s->flipV, c.v) << c.bits;
  }
}

TEST(ShapeObject, FramePicturesGoToPictureFramesOnly) {
  for (int16_t t : {75, 211, 1, 3}) {
    Rec r = Make(t);
    auto* b = static_cast<PropertyStyleBlock*>(ShapeAddProperty(r.get(), kPropStyleBlock));
    // Target 0 addresses the frame picture, not the fill picture. So fillPicture keeps its index
    // of -1 for all four types, and types 1 and 3, which have no frame picture, ignore the record.
    b->target = 0;
    b->index = 4;
    b->transparentColour = 0xABCDEF;
    PageShape* s = Built(r.get());
    EXPECT_EQ(s->fillPicture.imageIndex, -1) << t;
    ShapePicture* frame = s->FramePicture();
    if (t == 75 || t == 211) {
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->imageIndex, 4);
      // A frame whose picture has a transparent colour casts no shadow...
      EXPECT_EQ(s->HasShadow(), 0);
    } else {
      EXPECT_EQ(frame, nullptr);
    }
  }
  Rec frame = Make(75);
  // The shadow is switched on explicitly here, so that only the transparent colour can account for
  // HasShadow returning 0. The type 1 shape below gets the same two properties and differs only in
  // its type.
  static_cast<PropertyShadow*>(ShapeAddProperty(frame.get(), kPropShadow))->kind = 1;
  auto* b = static_cast<PropertyStyleBlock*>(ShapeAddProperty(frame.get(), kPropStyleBlock));
  b->transparentColour = 0xFF;  // selector 1: the fill picture
  EXPECT_EQ(Built(frame.get())->HasShadow(), 0);
  Rec other = Make(1);
  static_cast<PropertyShadow*>(ShapeAddProperty(other.get(), kPropShadow))->kind = 1;
  static_cast<PropertyStyleBlock*>(ShapeAddProperty(other.get(), kPropStyleBlock))->transparentColour = 0xFF;
  EXPECT_EQ(Built(other.get())->HasShadow(), 1);  // ...any other shape keeps its shadow
}

// These types get an object but no outline points, so Bounds has to fall back on the box: 100 +
// 300 = 400 on the right and 200 + 400 = 600 at the bottom.
TEST(ShapeObject, EmptyClassesKeepTheirBoxAsBounds) {
  for (int16_t t : {14, 18, 24, 31, 129, 201}) {
    Rec r = Make(t, 100, 200, 300, 400);
    PageShape* s = Built(r.get());
    EXPECT_EQ(PointCount(&s->vertices), 0) << t;
    EngineRect b;
    s->Bounds(&b);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 200);
    EXPECT_EQ(b.right, 400);
    EXPECT_EQ(b.bottom, 600);
  }
}

// ---- geometry ----

TEST(ShapeGeometry, AnyRotationMakesARectangleARotatedOne) {
  for (int32_t angle : {0, 30, 90, -45, 360}) {
    Rec r = Make(1, 1000, 2000, 2000, 1000);
    AddValue(r.get(), kPropRotation, angle);
    PageShape* s = Built(r.get());
    // The type changes for any angle other than 0. Even 360 counts, because the stored number
    // decides and not where the turn ends.
    EXPECT_EQ(s->type, angle == 0 ? 1 : 400) << angle;
    EXPECT_EQ(s->centerX, 2000);
    EXPECT_EQ(s->centerY, 2500);
    EngineRect vb;
    // After the build, left, top, width and height describe the turned vertices and no longer the
    // record's box. Only the centre still comes from the record: 1000 + 2000/2 and 2000 + 1000/2.
    PointArrayBounds(&s->vertices, &vb);
    EXPECT_EQ(s->left, vb.left) << angle;
    EXPECT_EQ(s->top, vb.top) << angle;
    EXPECT_EQ(s->width, vb.right - vb.left) << angle;
    EXPECT_EQ(s->height, vb.bottom - vb.top) << angle;
  }
  // 360 lands where it began (the engine's sine leaves a unit or so).
  Rec full = Make(202, 1000, 2000, 2000, 1000);
  AddValue(full.get(), kPropRotation, 360);
  PageShape* s = Built(full.get());
  EXPECT_EQ(s->type, 400);
  EXPECT_NEAR(s->left, 1000, 1);
  // The width allows twice the error of the left edge, since both edges may be off by one.
  EXPECT_NEAR(s->width, 2000, 2);
  Rec ellipse = Make(3);
  AddValue(ellipse.get(), kPropRotation, 10);
  EXPECT_EQ(Built(ellipse.get())->type, kShapeFreeform);  // a turned ellipse is a polygon
}

// Sides are swapped for angles from 45 to 134 and from 225 to 314, with the limits included. A
// negative angle first gains 360, so -90 is stored as 270 and turned. 450 is not reduced to 90, so
// it lies outside both ranges and leaves the box alone.
TEST(ShapeGeometry, BinaryQuarterAnglesTurnTheBoxBeforeMapping) {
  struct Case {
    int32_t rotation;
    bool turned;
    int32_t stored;
  } cases[] = {{45, true, 45}, {44, false, 44}, {134, true, 134}, {135, false, 135},
               {225, true, 225}, {314, true, 314}, {315, false, 315}, {-90, true, 270}, {450, false, 450}};
  for (const Case& c : cases) {
    // Filling the fields by hand lets MapOutline be tested alone; an object built from a record
    // would already have been through its outline builder.
    auto s = std::unique_ptr<PageShape>(ShapeNewOfType(2));  // a plain class; no builder runs
    s->left = 1000;
    s->top = 2000;
    s->width = 2000;
    s->height = 1000;
    s->centerX = 2000;
    s->centerY = 2500;
    s->rotation = int16_t(c.rotation);
    PointList outline;
    outline.Init();
    PointListResize(&outline, 2);
    // The far corner of the geometry space must land on the right and bottom of the box, whichever
    // way round its sides now are.
    PointSet(PointAt(&outline, 1), 1440, 1440);
    s->MapOutline(&outline);
    EXPECT_EQ(s->rotation, c.stored) << c.rotation;
    if (c.turned) {
      EXPECT_EQ(s->width, 1000) << c.rotation;
      EXPECT_EQ(s->height, 2000);
      // The box is swapped about its centre, which stays put: 2000 - 1000/2 = 1500 across and 2500
      // - 2000/2 = 1500 down.
      EXPECT_NEAR(s->left, 1500, 1);
      EXPECT_NEAR(s->top, 1500, 1);
    } else {
      EXPECT_EQ(s->width, 2000) << c.rotation;
      EXPECT_EQ(s->left, 1000);
    }
    EXPECT_EQ(s->box.left, s->left);
    EXPECT_EQ(s->box.right, s->left + s->width);
    EXPECT_EQ(*PointAt(&s->vertices, 1), (EnginePoint{s->left + s->width, s->top + s->height}));
    outline.Destroy();
  }
  // XML shapes keep box and angle.
  auto x = std::unique_ptr<PageShape>(ShapeNewOfType(2));
  // With fromXml unset, this same -90 would be stored as 270 and the sides swapped. The flag must
  // be set before MapOutline runs.
  x->fromXml = 1;
  x->width = 2000;
  x->height = 1000;
  x->rotation = -90;
  PointList none;
  none.Init();
  x->MapOutline(&none);
  EXPECT_EQ(x->rotation, -90);
  EXPECT_EQ(x->width, 2000);
  none.Destroy();
}

// Flip(1) mirrors left to right and Flip(0) top to bottom, each only if its own flag is set. A
// point moves to twice the centre minus itself: 2 * 50 - 20 = 80 and 2 * 100 - 30 = 170.
TEST(ShapeGeometry, FlipsMirrorOnlyTheirOwnAxis) {
  auto s = std::unique_ptr<PageShape>(ShapeNewOfType(2));
  s->centerX = 100;
  s->centerY = 50;
  PointListResize(&s->vertices, 1);
  PointSet(PointAt(&s->vertices, 0), 30, 20);
  s->flipV = 1;
  s->Flip(1);  // horizontal, but only the vertical flag is set
  EXPECT_EQ(*PointAt(&s->vertices, 0), (EnginePoint{30, 20}));
  s->Flip(0);
  EXPECT_EQ(*PointAt(&s->vertices, 0), (EnginePoint{30, 80}));
  s->flipH = 1;
  s->Flip(1);
  EXPECT_EQ(*PointAt(&s->vertices, 0), (EnginePoint{170, 80}));
}

TEST(ShapeGeometry, CalloutLeaderDefaults) {
  auto s = std::unique_ptr<PageShape>(ShapeNewOfType(41));
  // The 7s act as markers: an output that still holds 7 was not written. Type 41 fills the first
  // four and leaves the rest, while type 43 reaches the eighth.
  double o[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  s->CalloutLeader(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7]);
  EXPECT_EQ(o[0], -425);
  EXPECT_EQ(o[1], 1610);
  EXPECT_EQ(o[2], -113);
  EXPECT_EQ(o[3], 170);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(o[i], 7);
  auto three = std::unique_ptr<PageShape>(ShapeNewOfType(43));
  three->CalloutLeader(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7]);
  EXPECT_EQ(o[0], 1553);
  EXPECT_EQ(o[2], 1667);
  EXPECT_EQ(o[7], 170);
  auto xml = std::unique_ptr<PageShape>(ShapeNewOfType(41));
  xml->fromXml = 1;
  xml->CalloutLeader(&o[0], &o[1], &o[2], &o[3]);
  // For XML shapes the defaults are fractions, counted in hundred-thousandths: -8333 becomes
  // -0.08333.
  EXPECT_DOUBLE_EQ(o[0], -8333 * 1e-5);
  EXPECT_DOUBLE_EQ(o[1], 18750 * 1e-5);
  // Taking the leader defaults also marks the adjust values as set, unlike AdjustOrHalf, which
  // stores its default and leaves the mark at 0.
  EXPECT_EQ(xml->adjustSet[3], 1);
  auto other = std::unique_ptr<PageShape>(ShapeNewOfType(2));
  o[0] = 7;
  // A type that is not a callout must leave the outputs as they were, so callers have to
  // initialise them.
  other->CalloutLeader(&o[0], &o[1], &o[2], &o[3]);
  EXPECT_EQ(o[0], 7);
}

TEST(ShapeGeometry, AdjustReadersAndTheirDefaults) {
  auto s = std::unique_ptr<PageShape>(ShapeNewOfType(8));
  s->fromXml = 1;
  s->width = 2000;
  s->height = 1000;
  // This reader changes the object. For a box of 2000 by 1000 the value 150000 is cut to 100000
  // and written back, and the vertical flip is toggled as well, so a call cannot be treated as a
  // plain read.
  s->adjust[0] = 150000;
  s->adjustSet[0] = 1;
  EXPECT_DOUBLE_EQ(s->AdjustOrQuarter(), 0.5);
  EXPECT_EQ(s->adjust[0], 100000);
  EXPECT_EQ(s->flipV, 1);  // the trapezoid toggles its flip
  auto b = std::unique_ptr<PageShape>(ShapeNewOfType(2));
  EXPECT_DOUBLE_EQ(b->AdjustOrSixth(), 1.0 / 6);
  EXPECT_DOUBLE_EQ(b->AdjustOrHalf(), 0.5);
  // An adjust value that was not set reads as 0, and so does index 11, which lies past the ten
  // slots.
  EXPECT_EQ(b->AdjustValue(1, true, 3.37), 0.0);
  EXPECT_EQ(b->AdjustValue(11, true, 3.37), 0.0);
  b->fromXml = 1;
  EXPECT_DOUBLE_EQ(b->AdjustOrHalf(), 0.5);
  EXPECT_EQ(b->adjust[0], 50000);
  EXPECT_EQ(b->adjustSet[0], 0);  // stored, not set
}

TEST(ShapeGeometry, ExtraOutlinesStopAtTheFirstListNotGiven) {
  auto s = std::unique_ptr<PageShape>(ShapeNewOfType(2));
  s->width = 1440;
  s->height = 1440;
  PointList a;
  a.Init();
  PointListResize(&a, 2);
  // The null second list ends the run, so the third and fourth are not mapped even though they are
  // given.
  s->MapExtraOutlines(&a, nullptr, &a, &a);
  EXPECT_EQ(PointCount(&s->extraOutlines[0]), 2);
  EXPECT_EQ(PointCount(&s->extraOutlines[2]), 0);
  a.Destroy();
}

TEST(ShapeGeometry, PointListInsertAndWave) {
  PointList l;
  l.Init();
  EnginePoint p{1, 2}, q{3, 4};
  // Inserting at 0 pushes the existing points back, and inserting at an index equal to the count
  // appends. The order is therefore p, then q p, then q p q.
  PointListInsert(&l, 0, &p);
  PointListInsert(&l, 0, &q);
  PointListInsert(&l, 2, &q);
  EXPECT_EQ(Points(&l), (std::vector<EnginePoint>{q, p, q}));
  l.Destroy();
  EngineRect r;
  RectSet(&r, 0, 100, 400, 200);
  // The curve comes back as a list the caller must release with PointListFree, whereas a PointList
  // on the stack is emptied with Destroy.
  PointList* wave = BuildWaveCurve(&r);
  ASSERT_NE(wave, nullptr);
  ASSERT_GT(PointCount(wave), 4);
  // The wave starts and ends on the middle line of the rectangle, (100 + 200)/2 = 150, at its left
  // and right edges.
  EXPECT_EQ(*PointAt(wave, 0), (EnginePoint{0, 150}));
  EXPECT_EQ(*PointAt(wave, PointCount(wave) - 1), (EnginePoint{400, 150}));
  PointListFree(wave);
}

// ---- solids ----

TEST(ShapeSolids, BinaryCubeTakesAQuarterOfTheShorterSide) {
  Rec r = Make(16, 0, 0, 2000, 1000);
  PageShape* s = Built(r.get());
  ASSERT_EQ(s->subpaths.Size(), 2);
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(0), 1);
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(1), 3);
  EXPECT_TRUE(s->HasShadedFaces());
  // The depth is 1000/4 = 250 page units. In the geometry space that becomes 250 * 1440/2000 = 180
  // across and 250 * 1440/1000 = 360 down, so equal depths on the page differ here.
  auto* cube = static_cast<CubeShape*>(s);
  // dx 180, dy 360 in the geometry space.
  EXPECT_EQ(Points(&cube->topFace),
            (std::vector<EnginePoint>{{0, 360}, {180, 0}, {1440, 0}, {1260, 360}}));
  // Both faces are 250 page units deep.
  EXPECT_EQ(*PointAt(static_cast<DynArray*>(s->subpaths.Get(0)), 1), (EnginePoint{250, 0}));
  EXPECT_EQ(*PointAt(static_cast<DynArray*>(s->subpaths.Get(0)), 0), (EnginePoint{0, 250}));
  Rec xml = Make(16, 0, 0, 1000, 1000);
  AddAdjust(xml.get(), 0, 25000);
  // The flag must be on the record before Built makes the object. An adjust of 25000 is then a
  // quarter of 100000, and a quarter of 1440 is 360.
  xml->fromXml = 1;
  EXPECT_EQ(*PointAt(&static_cast<CubeShape*>(Built(xml.get()))->topFace, 1), (EnginePoint{360, 0}));
}

TEST(ShapeSolids, DonutHasOneHoleAndNoShadedFaces) {
  Rec r = Make(23, 0, 0, 1440, 1440);
  PageShape* s = Built(r.get());
  ASSERT_EQ(s->subpaths.Size(), 1);
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(0), 5);
  EXPECT_FALSE(s->HasShadedFaces());
  EXPECT_GT(PointCount(&s->vertices), 8);
  EngineRect hole;
  PointArrayBounds(static_cast<DynArray*>(s->subpaths.Get(0)), &hole);
  // The limits are 300 units in from each side of the 1440 box, so the hole must be clearly
  // narrower than the ring around it.
  EXPECT_GT(hole.left, 300);
  EXPECT_LT(hole.right, 1140);
  // An absurd thickness is refused rather than walked point by point.
  Rec wide = Make(23);
  AddAdjust(wide.get(), 0, 2000000000);
  // The status is global and may hold a value from earlier work, so it is cleared to make sure
  // that the 16 comes from this build.
  g_EngineStatus = 0;
  PageShape* w = Built(wide.get());
  EXPECT_EQ(w->subpaths.Size(), 0);
  EXPECT_EQ(g_EngineStatus, 16);
}

TEST(ShapeSolids, CanOutlineAndTopFace) {
  Rec flat = Make(22);
  // With no depth there is no top ellipse to draw, and the can shrinks to a rectangle of four
  // points without a subpath.
  AddAdjust(flat.get(), 0, 0);
  PageShape* f = Built(flat.get());
  EXPECT_EQ(PointCount(&f->vertices), 4);
  EXPECT_EQ(f->subpaths.Size(), 0);
  Rec plain = Make(22, 0, 0, 1440, 2880);
  PageShape* c = Built(plain.get());
  ASSERT_EQ(c->subpaths.Size(), 1);
  EXPECT_EQ(c->subpathKinds.Item<int32_t>(0), 1);
  EXPECT_TRUE(c->HasShadedFaces());
  EngineRect b;
  c->Bounds(&b);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.bottom, 2880);
  Rec xml = Make(22, 0, 0, 2000, 1000);
  xml->fromXml = 1;
  AddAdjust(xml.get(), 0, 100000);
  auto* can = static_cast<CanShape*>(Built(xml.get()));
  EngineRect top;
  PointArrayBounds(&can->topEllipse, &top);
  EXPECT_NEAR(top.bottom - top.top, 283, 1);  // limited to a quarter
  Rec absurd = Make(22);
  AddAdjust(absurd.get(), 0, 2000000000);
  g_EngineStatus = 0;
  // A refused can is left with no vertices at all, and the caller learns of it only through the
  // status.
  EXPECT_EQ(PointCount(&Built(absurd.get())->vertices), 0);
  EXPECT_EQ(g_EngineStatus, 16);
}

TEST(ShapeSolids, RotatedCanKeepsItsTypeAndTurnsItsFace) {
  Rec r = Make(22, 0, 0, 1440, 1440);
  AddValue(r.get(), kPropRotation, 30);
  PageShape* s = Built(r.get());
  // Unlike a rectangle, which becomes type 400, a turned can keeps its type.
  EXPECT_EQ(s->type, 22);
  EngineRect face;
  PointArrayBounds(static_cast<DynArray*>(s->subpaths.Get(0)), &face);
  // A face as wide as the box, tilted by 30 degrees, spans at least 1440 * sin 30 = 720 in height,
  // well over the limit of 400.
  EXPECT_GT(face.bottom - face.top, 400);  // no longer a flat ellipse at the top
}

// ---- polygons ----

TEST(ShapePolygon, VerticesScaleByTheirOwnRange) {
  struct Case {
    std::initializer_list<PathPoint> in;
    std::vector<EnginePoint> out;
  };
  Case cases[] = {
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}}},
      {{{50, 0}, {150, 0}, {150, 100}}, {{720, 0}, {2160, 0}, {2160, 1440}}},
      {{{5, 0}, {5, 10}}, {{0, 0}, {0, 1440}}},  // no width: no division by it
      {{}, {}},
  };
  for (const Case& c : cases) {
    Rec r = Make(206);
    AddPoints(r.get(), c.in);
    auto* s = static_cast<FreeformShape*>(Built(r.get()));
    EXPECT_EQ(Points(&s->outlineList), c.out);
  }
  // A second step maps the outline onto the box. The outline is 1440 high whatever the input
  // range, and the box height of 720 then halves it.
  Rec r = Make(206, 0, 0, 1440, 720);
  AddPoints(r.get(), {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  EXPECT_EQ(Points(&Built(r.get())->vertices), (std::vector<EnginePoint>{{0, 0}, {1440, 0}, {1440, 720}, {0, 720}}));
}

TEST(ShapePolygon, CurveChainsAndSegmentKinds) {
  // The expected curve points come from the same flattening routine, so the test checks which
  // vertices form a curve and not how finely it is divided.
  auto flat = [](std::vector<EnginePoint> four) {
    PointList l;
    l.Init();
    PointListResize(&l, 4);
    for (int i = 0; i < 4; ++i) *PointAt(&l, i) = four[size_t(i)];
    PointList out;
    BezierToPolyline(&l, &out);
    std::vector<EnginePoint> v = Points(&out);
    out.Destroy();
    l.Destroy();
    return v;
  };
  Rec r = Make(206);
  // A curve needs its start and three more vertices, so four of the five are used up and the
  // single one left cannot form another.
  AddPoints(r.get(), {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 50}}, 1);
  auto* s = static_cast<FreeformShape*>(Built(r.get()));
  EXPECT_EQ(Points(&s->outlineList), flat({{0, 0}, {0, 1440}, {1440, 1440}, {1440, 0}}));  // vertex 4 ignored
  Rec k = Make(206);
  AddPoints(k.get(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}, {50, 50}});
  auto* kinds = static_cast<PropertyValueList*>(ShapeAddProperty(k.get(), kPropValueList));
  // Kind 1 is a straight segment using one further vertex, and kind 0 a curve using three. So 1,
  // 0, 1 runs from vertex 0 to 1, curves to vertex 4 and ends at 5. Each straight segment adds its
  // start as well as its end, hence the separate {0, 720} after the curve.
  for (uint32_t v : {1u, 0u, 1u}) kinds->values.Append(v);
  auto* ks = static_cast<FreeformShape*>(Built(k.get()));
  std::vector<EnginePoint> want = {{0, 0}, {1440, 0}};
  for (const EnginePoint& p : flat({{1440, 0}, {1440, 1440}, {0, 1440}, {0, 720}})) want.push_back(p);
  want.push_back({0, 720});
  want.push_back({720, 720});
  EXPECT_EQ(Points(&ks->outlineList), want);
  // More kinds than vertices: every segment straight, stopping at the last vertex.
  Rec many = Make(206);
  AddPoints(many.get(), {{0, 0}, {10, 10}});
  auto* mk = static_cast<PropertyValueList*>(ShapeAddProperty(many.get(), kPropValueList));
  // These zeros would normally mean curves, but with three kinds for two vertices the list is not
  // followed.
  for (uint32_t v : {0u, 0u, 0u}) mk->values.Append(v);
  EXPECT_EQ(Points(&static_cast<FreeformShape*>(Built(many.get()))->outlineList),
            (std::vector<EnginePoint>{{0, 0}, {1440, 1440}}));
}

TEST(ShapePolygon, PointsOnOtherTypesAreIgnored) {
  Rec r = Make(1);
  AddPoints(r.get(), {{0, 0}, {5, 5}, {9, 0}});
  // The rectangle keeps its own four corners; the three points added to the record do not replace
  // them.
  EXPECT_EQ(PointCount(&Built(r.get())->vertices), 4);
}

}  // namespace
