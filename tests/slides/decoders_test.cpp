// Office Art property decoders and the colour helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/memory/heap.h"
#include "slides/decode/office_art.h"
#include "slides/model/presentation_link.h"
#include "slides/model/text_frame.h"

namespace {

// Packs red into the lowest byte and the flags into the highest, so flags of 0x10 set bit 28.
uint32_t Ref(uint8_t r, uint8_t g, uint8_t b, uint8_t flags = 0) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(flags) << 24;
}

TEST(FillProps, FirstPropertyCreatesTheFill) {
  QbShape s;
  OfficeArtFillProp(&s, 385, Ref(10, 20, 30));
  ASSERT_NE(s.fill, nullptr);
  EXPECT_EQ(s.fillCreated, 1);
  // A colour alone creates the fill but does not choose its kind; property 384 does that.
  EXPECT_EQ(s.fill->kind, kQbFillNone);
  EXPECT_EQ(s.fill->foreColor.g, 20);
  EXPECT_EQ(s.fill->opacity, 255);
  OfficeArtFillProp(&s, 386, 0x8000);  // one half
  // 16.16 fixed point: 0x8000 * 255 / 65536 is 127.5, cut to 127.
  EXPECT_EQ(s.fill->opacity, 127);
  OfficeArtFillProp(&s, 383, 1);        // not a fill id: ignored
  OfficeArtFillProp(&s, 401, 1);
  EXPECT_EQ(s.fill->kind, kQbFillNone);
}

TEST(FillProps, FillTypes) {
  // Types 4 to 8 mark the gradient as pending, to be built in a separate step by
  // OfficeArtBuildGradient. Of these, just 5 and 6 bring a style of their own. Type 9 takes the
  // slide's background instead.
  struct Case {
    uint32_t type;
    int32_t kind, style;
    uint8_t pending, background;
  } cases[] = {{0, 5, 1, 0, 0}, {1, 2, 1, 0, 0}, {2, 3, 1, 0, 0}, {3, 4, 1, 0, 0}, {4, 1, 1, 1, 0},
               {5, 1, 5, 1, 0}, {6, 1, 6, 1, 0}, {7, 1, 1, 1, 0}, {8, 1, 1, 1, 0}, {9, 4095, 1, 0, 1}};
  for (const Case& c : cases) {
    QbShape s;
    OfficeArtFillProp(&s, 384, c.type);
    EXPECT_EQ(s.fill->kind, c.kind) << c.type;
    EXPECT_EQ(s.fill->gradientStyle, c.style) << c.type;
    EXPECT_EQ(s.gradientPending, c.pending) << c.type;
    EXPECT_EQ(s.useSlideBackground, c.background) << c.type;
  }
}

TEST(FillProps, BackColourDerivedFromTheFillColour) {
  // Bit 28 with modifier 2 (lighten) on a black fill: lightened white.
  QbShape s;
  OfficeArtFillProp(&s, 385, Ref(0, 0, 0));
  // With bit 28 set the bytes are no colour: green holds the modifier, here 2, and blue its
  // amount. The fill colour is set first because the result is derived from it.
  OfficeArtFillProp(&s, 387, Ref(0, 2, 0, 0x10));
  EXPECT_EQ(s.fill->backColor.r, 255);
  EXPECT_EQ(s.fill->backColor.g, 255);
  EXPECT_EQ(s.fill->backColor.b, 255);
  // Another modifier darkens the fill colour: p = 255 * 100 / 255 = 100,
  // darken by (150 - 100) * 2 = 100 keeps the colour.
  OfficeArtFillProp(&s, 385, Ref(200, 100, 50));
  OfficeArtFillProp(&s, 387, Ref(0, 1, 255, 0x10));
  EXPECT_NEAR(s.fill->backColor.r, 200, 2);
  EXPECT_NEAR(s.fill->backColor.g, 100, 2);
  // Without bit 28 the colour itself.
  OfficeArtFillProp(&s, 387, Ref(7, 8, 9));
  EXPECT_EQ(s.fill->backColor.b, 9);
}

TEST(FillProps, AngleOfALinearGradientAndItsBuild) {
  QbShape s;
  OfficeArtFillProp(&s, 384, 4);  // shade: style 1
  OfficeArtFillProp(&s, 385, Ref(255, 0, 0));
  OfficeArtFillProp(&s, 387, Ref(0, 0, 255));
  // The angle is 16.16 fixed point, so -90 becomes 0xFFA60000. The cast comes before the shift so
  // that no negative number is shifted.
  OfficeArtFillProp(&s, 395, uint32_t(-90) << 16);
  EXPECT_EQ(s.fill->gradientStyle, 2);
  // Built with the angle -90, a linear gradient becomes style 2 and its
  // colours are exchanged.
  QbShape t;
  OfficeArtFillProp(&t, 384, 4);
  OfficeArtFillProp(&t, 385, Ref(255, 0, 0));
  OfficeArtFillProp(&t, 387, Ref(0, 0, 255));
  // This call takes whole degrees, unlike property 395 above.
  OfficeArtBuildGradient(&t, -90);
  EXPECT_EQ(t.fill->gradientStyle, 2);
  EXPECT_EQ(t.fill->foreColor.b, 255);  // exchanged
  EXPECT_EQ(t.fill->backColor.r, 255);
  ASSERT_NE(t.fill->detail, nullptr);
  EXPECT_EQ(t.fill->detail->detailKind, 1);
  ASSERT_NE(t.fill->detail->gradient, nullptr);
  EXPECT_EQ(t.fill->detail->gradient->style, 2);
  // The gradient's own colours must be exchanged as well, not just the two in the fill.
  EXPECT_EQ(t.fill->detail->gradient->first.b, 255);
  EXPECT_EQ(t.fill->detail->gradient->second.r, 255);
  OfficeArtBuildGradient(&t, 90);  // replaces (and frees) the detail
  EXPECT_EQ(t.fill->detail->detailKind, 1);
  // Angles leave centre and shape gradients alone.
  QbShape u;
  OfficeArtFillProp(&u, 384, 5);
  OfficeArtFillProp(&u, 395, uint32_t(-135) << 16);
  EXPECT_EQ(u.fill->gradientStyle, 5);
  OfficeArtFillProp(&u, 399, 1);
  EXPECT_EQ(u.fill->gradientVariant, 2);
  OfficeArtFillProp(&u, 400, 1);
  // Both properties go to the same shape, so this 4 is what 400 makes of a variant that was
  // already 2.
  EXPECT_EQ(u.fill->gradientVariant, 4);
}

// A picture store of one blip: index 1 gives four bytes of type 5, or the
// pattern index 17 when a pattern fill asks.
QbLoadedPicture* OneBlipStore(void*, int32_t index, bool asForPattern) {
  if (index != 1) return nullptr;
  auto* p = static_cast<QbLoadedPicture*>(MemAlloc(sizeof(QbLoadedPicture)));
  p->pictureType = 5;
  p->length = 4;
  p->data = static_cast<uint8_t*>(MemAlloc(4));
  std::memset(p->data, 0xAB, 4);
  p->patternIndex = asForPattern ? 17 : 4095;
  return p;
}

TEST(FillProps, BlipFillsTakeTheirPictureFromTheRegisteredPresentation) {
  // No presentation registered: nothing to look up, the fill keeps no detail.
  ASSERT_EQ(QbCurrentPresentation(), nullptr);
  QbShape none;
  OfficeArtFillProp(&none, 384, 3);
  OfficeArtFillProp(&none, 390, 1);
  EXPECT_EQ(none.fill->kind, kQbFillPicture);
  EXPECT_EQ(none.fill->detail, nullptr);

  const QbPresentationLink link = {nullptr, nullptr, OneBlipStore};
  QbSetCurrentPresentation(&link);
  // Declared after link and so destroyed before it: the registered pointer is cleared while link
  // still exists, even when a failed ASSERT leaves the test early.
  struct Unregister {
    ~Unregister() { QbSetCurrentPresentation(nullptr); }
  } unregister;
  QbShape picture;
  // The type goes in before the blip index because it decides what the lookup asks for: type 3
  // wants a picture, type 1 a pattern.
  OfficeArtFillProp(&picture, 384, 3);
  OfficeArtFillProp(&picture, 390, 1);
  ASSERT_NE(picture.fill->detail, nullptr);
  EXPECT_EQ(picture.fill->detail->detailKind, 4);
  EXPECT_EQ(picture.fill->detail->pictureType, 5);
  // An ASSERT, because the next line reads the fourth byte.
  ASSERT_EQ(picture.fill->detail->pictureLength, 4);
  EXPECT_EQ(picture.fill->detail->pictureData[3], 0xAB);
  QbShape pattern;
  OfficeArtFillProp(&pattern, 384, 1);
  OfficeArtFillProp(&pattern, 390, 1);
  ASSERT_NE(pattern.fill->detail, nullptr);
  EXPECT_EQ(pattern.fill->detail->detailKind, 2);
  ASSERT_NE(pattern.fill->detail->pattern, nullptr);
  EXPECT_EQ(pattern.fill->detail->pattern->patternIndex, 17);
  // An index the store does not hold, and a solid fill, take no detail.
  QbShape missing, solid;
  OfficeArtFillProp(&missing, 384, 3);
  OfficeArtFillProp(&missing, 390, 2);
  // Blip 1 does exist in the store, so it is the solid type that keeps the detail away.
  OfficeArtFillProp(&solid, 384, 0);
  OfficeArtFillProp(&solid, 390, 1);
  EXPECT_EQ(missing.fill->detail, nullptr);
  EXPECT_EQ(solid.fill->detail, nullptr);
}

TEST(LineProps, DashingWidthAndStyles) {
  // Several values share a result: 1 and 6 give kind 4 and class 2, 3 and 8 give kind 5 and class
  // 4, 4 and 10 give kind 8 and class 5. The original value therefore cannot be recovered from the
  // line style.
  struct Dash {
    uint32_t value;
    int32_t kind, cls;
  } dashes[] = {{0, 1, 1}, {1, 4, 2}, {2, 2, 3}, {3, 5, 4}, {4, 8, 5}, {5, 3, 3},
                {6, 4, 2}, {7, 6, 2}, {8, 5, 4}, {9, 7, 4}, {10, 8, 5}};
  for (const Dash& d : dashes) {
    QbLineStyle l;
    OfficeArtLineProp(&l, 462, d.value);
    EXPECT_EQ(l.dashSet, 1);
    EXPECT_EQ(l.dashKind, d.kind) << d.value;
    EXPECT_EQ(l.dashClass, d.cls) << d.value;
  }
  QbLineStyle l;
  OfficeArtLineProp(&l, 459, 25400);
  // A point is 12700 EMU, so 25400 is two points.
  EXPECT_DOUBLE_EQ(l.widthPoints, 2.0);
  OfficeArtLineProp(&l, 461, 2);
  // The 2 is stored as 3, one higher; the join style below is shifted in the same way.
  EXPECT_EQ(l.compoundStyle, 3);
  EXPECT_EQ(l.compoundSet, 1);
  OfficeArtLineProp(&l, 452, 7);  // out of range: ignored
  EXPECT_EQ(l.lineFillKind, 0);
  OfficeArtLineProp(&l, 470, 2);
  EXPECT_EQ(l.joinStyle, 3);
  OfficeArtLineProp(&l, 448, Ref(1, 2, 3));
  EXPECT_EQ(l.color.b, 3);
}

TEST(ShadowProps, OffsetsScalesAndKind) {
  QbShape s;
  OfficeArtShadowProp(&s, 517, 25400);
  OfficeArtShadowProp(&s, 518, uint32_t(-25400));
  ASSERT_NE(s.shadow, nullptr);
  EXPECT_EQ(s.shadowCreated, 1);
  EXPECT_EQ(s.shadow->offsets[0], 44);   // 25400 / 575, truncated
  // Truncation goes towards zero, so -44.17 gives -44 and not -45, and mirrored offsets stay equal
  // in size.
  EXPECT_EQ(s.shadow->offsets[1], -44);
  OfficeArtShadowProp(&s, 521, 65536);
  // The exact quotient is 164124.94, so truncating here as the offsets do would give 164124.
  EXPECT_EQ(s.shadow->scales[0], 164125);  // 65536 x 1440 / 575 rounded
  OfficeArtShadowProp(&s, 516, 0x10000);
  EXPECT_EQ(s.shadow->opacity, 255);
  // The kind comes from the signs of the offsets, so this call has to follow both of them.
  OfficeArtShadowKind(&s);
  EXPECT_EQ(s.shadow->shadowKind, 2);  // x > 0, y < 0
  struct Kind {
    int32_t x, y, kind;
  } kinds[] = {{-1, -1, 1}, {1, -1, 2}, {-1, 1, 5}, {1, 1, 6}, {0, 5, 14}};
  for (const Kind& k : kinds) {
    QbShape t;
    // Sent just to create the shadow record that the next lines write to.
    OfficeArtShadowProp(&t, 512, 0);
    // Written directly, because a property value of 1 would be divided by 575 and end as 0, losing
    // its sign.
    t.shadow->offsets[0] = k.x;
    t.shadow->offsets[1] = k.y;
    OfficeArtShadowKind(&t);
    EXPECT_EQ(t.shadow->shadowKind, k.kind);
  }
  // A rich shadow without an x offset: kind and offsets from the scales.
  QbShape r;
  OfficeArtShadowProp(&r, 512, 2);
  r.shadow->scales[1] = 1150;
  r.shadow->scales[3] = 1150;
  OfficeArtShadowKind(&r);
  EXPECT_EQ(r.shadow->shadowKind, 3);
  // 1150 is 2 * 575, and the offset comes out as that 2 with its sign turned.
  EXPECT_EQ(r.shadow->offsets[0], -2);
  EXPECT_EQ(r.shadow->offsets[1], -2);
}

TEST(ArrowProps, StylesAndSizeClasses) {
  struct Case {
    // For widths and lengths from 0 to 2 the size is 3 * width + length + 1: width 2 and length 0
    // give 7, width 0 and length 2 give 3. Two values of -1 give the middle size 5, and the width
    // of 3 gives 1. The unknown kind 9 gets style 1.
    int32_t kind, width, length, style, size;
  } cases[] = {{0, 1, 1, 1, 5}, {1, 0, 0, 2, 1}, {2, 2, 2, 4, 9}, {3, -1, -1, 5, 5},
               {4, 0, 2, 6, 3}, {5, 2, 0, 3, 7}, {9, 0, 1, 1, 2}, {1, 3, 0, 2, 1}};
  for (const Case& c : cases) {
    QbShape s;
    OfficeArtArrowProp(&s, 465, c.kind, c.width, c.length);
    ASSERT_NE(s.lineEnds, nullptr);
    EXPECT_EQ(s.lineEnds->endStyle, c.style) << c.kind;
    EXPECT_EQ(s.lineEnds->endSize, c.size) << c.kind;
    // Property 465 sets the line's end, so the start must keep its defaults of 1 and 5.
    EXPECT_EQ(s.lineEnds->startStyle, 1);
    EXPECT_EQ(s.lineEnds->startSize, 5);
  }
}

TEST(AdjustProps, StoredAndMarked) {
  QbShape s;
  OfficeArtAdjustProp(&s, 327, 5400);
  // The slot is the id minus 327, so 336 lands in slot 9.
  OfficeArtAdjustProp(&s, 336, -7);
  OfficeArtAdjustProp(&s, 337, 1);
  EXPECT_EQ(s.adjust[0], 5400);
  EXPECT_EQ(s.adjustSet[0], 1);
  EXPECT_EQ(s.adjust[9], -7);
  // The mark tells a slot that was not sent from one that was sent as 0.
  EXPECT_EQ(s.adjustSet[1], 0);
}

TEST(TextProps, AnchorWrapInsetsAndFlow) {
  for (int32_t v = 0; v <= 9; v++) {
    QbShape s;
    OfficeArtTextProp(&s, 135, v);
    EXPECT_EQ(s.textFrame->anchor, v + 1);
  }
  QbShape s;
  OfficeArtTextProp(&s, 135, 10);  // beyond the table: unchanged
  // 2 is the anchor a new text frame starts with; a stored 10 would have shown as 11.
  EXPECT_EQ(s.textFrame->anchor, 2);
  OfficeArtTextProp(&s, 133, 1);
  EXPECT_EQ(s.textFrame->wrap, 1);
  OfficeArtTextProp(&s, 133, 2);
  EXPECT_EQ(s.textFrame->wrap, 0);
  OfficeArtTextProp(&s, 133, 5);
  EXPECT_EQ(s.textFrame->wrap, 0);
  OfficeArtTextProp(&s, 129, 91440);
  OfficeArtTextProp(&s, 131, 45720);
  OfficeArtTextProp(&s, 130, 0);
  EXPECT_EQ(s.textFrame->leftInset, 141);  // remembered until the bottom inset
  // A large inset (4 inches) converts without the 32-bit product wrapping.
  OfficeArtTextProp(&s, 132, 3657600);
  // The left inset turns from 141 into 144 once the bottom inset has been decoded, so its final
  // value depends on that property arriving. At 635 EMU a unit, 91440 gives 144 and 45720 gives
  // 72.
  EXPECT_EQ(s.textFrame->leftInset, 144);
  EXPECT_EQ(s.textFrame->rightInset, 72);
  EXPECT_EQ(s.textFrame->topInset, 0);
  // 3657600 * 1440 is 5266944000, which is more than 32 bits hold; divided by 914400 it gives
  // 5760.
  EXPECT_EQ(s.textFrame->bottomInset, 5760);
  OfficeArtTextProp(&s, 136, 0);
  EXPECT_EQ(s.textFrame->flowRotated, 1);
}

TEST(Colours, HsvRoundTripsAndGreys) {
  const QbRgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {10, 200, 90}};
  for (QbRgb c : colours) {
    QbHsv h = ColorToHsv(c);
    QbRgb back = HsvToRgb(h.h, h.s, h.v);
    // The tolerance allows for what whole-number hue, saturation and value lose on the way there
    // and back.
    EXPECT_NEAR(back.r, c.r, 3);
    EXPECT_NEAR(back.g, c.g, 3);
    EXPECT_NEAR(back.b, c.b, 3);
  }
  EXPECT_EQ(ColorToHsv({255, 0, 0}).h, 0);
  EXPECT_EQ(ColorToHsv({0, 255, 0}).h, 120);
  EXPECT_EQ(ColorToHsv({0, 0, 255}).h, 240);
  QbHsv grey = ColorToHsv({100, 100, 100});
  // A grey has no hue, and -1 keeps it apart from red, whose hue is 0.
  EXPECT_EQ(grey.h, -1);
  EXPECT_EQ(grey.s, 0);
  QbRgb lighter = ColorLighten({100, 100, 100}, 150);
  // The second argument is a percentage to multiply by: 100 * 150 / 100 = 150.
  EXPECT_EQ(lighter.r, 150);
  EXPECT_EQ(lighter.g, 150);
  QbRgb darker = ColorDarken({100, 100, 100}, 200);
  // Darkening divides by the percentage: 100 * 100 / 200 = 50, so a larger number gives a darker
  // colour.
  EXPECT_EQ(darker.r, 50);
  EXPECT_EQ(darker.b, 50);
  QbRgb same = ColorLighten({1, 2, 3}, 0);
  // 0 leaves the colour as it is; taken as a plain factor it would give black.
  EXPECT_EQ(same.b, 3);
  // Lightening past full value takes the saturation down instead.
  QbRgb pale = ColorLighten({200, 0, 0}, 200);
  // 200 at 200 % would be 400, so red stops at 255 and the lost saturation shows as green rising
  // above 0.
  EXPECT_EQ(pale.r, 255);
  EXPECT_GT(pale.g, 0);
}

}  // namespace
