/*
 * Turns shape properties, given one at a time as an id and a value, into fill, line, shadow,
 * arrowhead, adjustment and text-frame records. A fill, shadow, line-end or text-frame record that
 * the shape lacks is created by the first property that needs it. Several properties read what
 * earlier ones left, so order matters: the fill type before picture, angle and focus, and the
 * colours before what is derived from them. OfficeArtShadowKind and OfficeArtBuildGradient then
 * work on the collected values. The HSV helpers at the end supply the shaded second fill colour.
 */
#include "slides/decode/office_art.h"

#include <cstdlib>

#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"
#include "slides/model/presentation_link.h"
#include "slides/model/text_frame.h"

namespace {

// Red sits in the lowest byte and the top byte is dropped: 0x00FF8040 gives r 0x40, g 0x80, b
// 0xFF.
QbRgb Bytes(uint32_t v) { return QbRgb{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}; }

// a x b / c rounded. The product is formed in doubles: the 32-bit product
// wraps for lengths above about 1.6 inches in EMU (x 1440), which gave
// nonsense insets.
int32_t Scale(int32_t a, int32_t b, int32_t c) { return MulDivRoundD(a, b, c); }

QbFill* FillOf(QbShape* s) {
  if (!s->fill) {
    s->fill = new QbFill();
    if (s->fill) s->fillCreated = 1;
  }
  return s->fill;
}

QbShadow* ShadowOf(QbShape* s) {
  if (!s->shadow) {
    s->shadow = new QbShadow();
    if (s->shadow) s->shadowCreated = 1;
  }
  return s->shadow;
}

}  // namespace

// The picture store belongs to the registered presentation; without one
// every lookup answers "no picture".
QbLoadedPicture* PptLoadPictureDefault(int32_t index, bool asForPattern) {
  const QbPresentationLink* link = QbCurrentPresentation();
  return link && link->loadPicture ? link->loadPicture(link->presentation, index, asForPattern) : nullptr;
}

// Frees the data too, so whoever takes over picture->data must null it first, as the texture and
// picture fills do.
void PptFreeLoadedPicture(QbLoadedPicture* picture) {
  if (!picture) return;
  MemFree(picture->data);
  MemFree(picture);
}

void OfficeArtFillProp(QbShape* shape, int32_t id, uint32_t value) {
  if (!shape || id < OfficeArt::kFillType || id > OfficeArt::kFillToBottom) return;
  QbFill* f = FillOf(shape);
  if (!f) return;
  switch (id) {
    case OfficeArt::kFillType:
      switch (value) {
        case 0: f->kind = kQbFillSolid; break;
        case 1: f->kind = kQbFillPattern; break;
        case 2: f->kind = kQbFillTexture; break;
        case 3: f->kind = kQbFillPicture; break;
        case 4:
        case 7:
        case 8:
          f->kind = kQbFillGradient;
          f->gradientStyle = 1;
          // The gradient's detail record is made later by OfficeArtBuildGradient, when the colours
          // and the angle are known.
          shape->gradientPending = 1;
          break;
        case 5:
          f->kind = kQbFillGradient;
          f->gradientStyle = 5;
          shape->gradientPending = 1;
          break;
        case 6:
          f->kind = kQbFillGradient;
          f->gradientStyle = 6;
          shape->gradientPending = 1;
          break;
        case 9: shape->useSlideBackground = 1; break;
        default: break;
      }
      break;
    case OfficeArt::kFillColor: f->foreColor = Bytes(value); break;
    // A 16.16 fraction: 0x10000 gives 255 and 0x8000 gives 127. The product can exceed 32 bits.
    case OfficeArt::kFillOpacity: f->opacity = uint8_t((uint64_t(value) * 255) >> 16); break;
    case OfficeArt::kFillBackColor:
      if (!(value & 0x10000000)) {
        f->backColor = Bytes(value);
      } else {
        // The colour is derived from the foreground, which must be set by now. With 128 in bits 16
        // to 23, p is 128 * 100 / 255 = 50: modifier 2 lightens to 150 percent, any other darkens
        // by 200, to half the value. Black has no value to scale up, so white is scaled down
        // instead, here to grey 127.
        const int32_t p = int32_t(((value >> 16) & 0xFF) * 100 / 255);
        const uint32_t modifier = (value >> 8) & 0xFF;
        const QbRgb fore = f->foreColor;
        if (modifier == 2) {
          if (fore.r == 0 && fore.g == 0 && fore.b == 0)
            f->backColor = ColorLighten(QbRgb{255, 255, 255}, 100 - p);
          else
            f->backColor = ColorLighten(fore, 200 - p);
        } else {
          f->backColor = ColorDarken(fore, (150 - p) * 2);
        }
      }
      break;
    case OfficeArt::kFillBlip: {
      const bool pattern = f->kind == kQbFillPattern;
      QbLoadedPicture* pic = PptLoadPictureDefault(int32_t(value), pattern);
      if (!pic) break;
      auto* d = new QbFillDetail();
      if (!d) {
        PptFreeLoadedPicture(pic);
        break;
      }
      d->pageImageIndex = -1;
      if (pattern) {
        d->detailKind = 2;
        d->pictureType = -1;
        d->pattern = new QbPatternRecord();
        if (d->pattern) {
          d->pattern->patternIndex = pic->patternIndex;
          // The colours are copied as they stand; later colour properties do not reach this
          // record.
          d->pattern->fore = f->foreColor;
          d->pattern->back = f->backColor;
        }
        QbFillSetDetail(f, d);
      } else if (f->kind == kQbFillTexture || f->kind == kQbFillPicture) {
        d->detailKind = f->kind == kQbFillTexture ? 3 : 4;
        d->pictureType = pic->pictureType;
        d->pictureLength = pic->length;
        d->pictureData = pic->data;
        // The detail now holds the data; without the null the free below would release it.
        pic->data = nullptr;
        d->flags[0] = 0;
        d->flags[1] = 1;
        QbFillSetDetail(f, d);
      } else {
        delete d;
      }
      PptFreeLoadedPicture(pic);
      break;
    }
    case OfficeArt::kFillAngle:
      if (f->gradientStyle != 5 && f->gradientStyle != 6) {
        // Whole degrees sit in the signed high half: 0xFFA60000 is -90 and gives style 2. An angle
        // not listed leaves the style alone.
        const int32_t angle = int16_t(value >> 16);
        if (angle == -135) {
          f->gradientStyle = 3;
        } else if (angle == -90) {
          f->gradientStyle = 2;
        } else if (angle == -45) {
          f->gradientStyle = 4;
          f->gradientVariant = 1;
        }
      }
      break;
    case OfficeArt::kFillFocus: {
      // The variant numbers depend on the style, so the angle must have been handled before. Focus
      // 0 gives variant 4 for style 1, 2 for style 6 and 3 for the others.
      const int32_t focus = int32_t(value);
      if (focus == 50)
        f->gradientVariant = f->gradientStyle == 1 ? 3 : 4;
      else if (focus == 100)
        f->gradientVariant = f->gradientStyle == 4 ? 2 : 1;
      else
        f->gradientVariant = f->gradientStyle == 1 ? 4 : (f->gradientStyle == 6 ? 2 : 3);
      break;
    }
    case OfficeArt::kFillToRight:
      // Here the arrival of the id counts, not its value: right alone gives variant 2, bottom
      // after right gives 4, and bottom without right gives 3.
      if (f->gradientStyle == 5) f->gradientVariant = 2;
      break;
    case OfficeArt::kFillToBottom:
      if (f->gradientStyle == 5) f->gradientVariant = f->gradientVariant == 2 ? 4 : 3;
      break;
    default: break;
  }
}

// Enumerated values outside the known range keep what the line had, though compoundSet and dashSet
// are still set. Compound and join styles are stored counting from 1, cap styles and the fill kind
// from 0.
void OfficeArtLineProp(QbLineStyle* line, int32_t id, uint32_t value) {
  if (!line) return;
  switch (id) {
    case OfficeArt::kLineColor: line->color = Bytes(value); break;
    case OfficeArt::kLineBackColor: line->backColor = Bytes(value); break;
    case OfficeArt::kLineType:
      if (value <= 3) line->lineFillKind = int32_t(value);
      break;
    // 12,700 EMU make a point, so 9525 gives 0.75.
    case OfficeArt::kLineWidth: line->widthPoints = double(int32_t(value)) / 12700.0; break;
    case OfficeArt::kLineMiterLimit: line->miterLimit = int32_t(value); break;
    case OfficeArt::kLineStyle:
      line->compoundSet = 1;
      if (value <= 4) line->compoundStyle = int32_t(value) + 1;
      break;
    case OfficeArt::kLineDashing: {
      line->dashSet = 1;
      static const int8_t kKinds[11] = {1, 4, 2, 5, 8, 3, 4, 6, 5, 7, 8};
      if (value <= 10) {
        const int32_t k = kKinds[value];
        line->dashKind = k;
        switch (k) {
          case 1: line->dashClass = 1; break;
          case 2:
          case 3: line->dashClass = 3; break;
          case 4:
          case 6: line->dashClass = 2; break;
          case 5:
          case 7: line->dashClass = 4; break;
          case 8: line->dashClass = 5; break;
          default: break;
        }
      }
      break;
    }
    case OfficeArt::kLineJoinStyle:
      if (value <= 2) line->joinStyle = int32_t(value) + 1;
      break;
    case OfficeArt::kLineEndCapStyle:
      if (value <= 2) line->capStyle = int32_t(value);
      break;
    default: break;
  }
}

void OfficeArtShadowProp(QbShape* shape, int32_t id, uint32_t value) {
  if (!shape || id < OfficeArt::kShadowType || id > OfficeArt::kShadowOriginY) return;
  QbShadow* s = ShadowOf(shape);
  if (!s) return;
  const int32_t v = int32_t(value);
  switch (id) {
    case OfficeArt::kShadowType:
      if (value <= 5) s->shadowType = v;
      break;
    case OfficeArt::kShadowColor: s->color = Bytes(value); break;
    case OfficeArt::kShadowHighlight: s->highlight = Bytes(value); break;
    case OfficeArt::kShadowOpacity: s->opacity = uint8_t((uint64_t(value) * 255) >> 16); break;
    case OfficeArt::kShadowOffsetX:
    case OfficeArt::kShadowOffsetY:
    case OfficeArt::kShadowSecondOffsetX:
    // The ids are used as consecutive numbers, so the distance from the first one is the index.
    // Offsets are cut towards zero: 25400 / 575 gives 44.
    case OfficeArt::kShadowSecondOffsetY: s->offsets[id - OfficeArt::kShadowOffsetX] = v / 575; break;
    case OfficeArt::kShadowScaleXToX:
    case OfficeArt::kShadowScaleYToX:
    case OfficeArt::kShadowScaleXToY:
    case OfficeArt::kShadowScaleYToY: s->scales[id - OfficeArt::kShadowScaleXToX] = Scale(v, 1440, 575); break;
    case OfficeArt::kShadowPerspectiveX:
    case OfficeArt::kShadowPerspectiveY: s->perspective[id - OfficeArt::kShadowPerspectiveX] = Scale(v, 1440, 575); break;
    case OfficeArt::kShadowWeight: s->weight = v; break;
    case OfficeArt::kShadowOriginX: s->originX = Scale(v, 1440, 575); break;
    case OfficeArt::kShadowOriginY: s->originY = Scale(v, 1440, 575); break;
    default: break;
  }
}

// Works out shadowKind from the collected values, so it runs after the last shadow property. Call
// it once: for type 2 it can replace a zero x offset with a nonzero one, and a second call would
// then take the origin branch. Combinations without a match keep the kind they had.
void OfficeArtShadowKind(QbShape* shape) {
  if (!shape || !shape->shadow) return;
  QbShadow* s = shape->shadow;
  int32_t& x = s->offsets[0];
  int32_t& y = s->offsets[1];
  switch (s->shadowType) {
    case 0:
      // Type 0 goes by the quadrant of the offset, so (44, 44) gives kind 6; an offset on either
      // axis gives 14.
      if (x == 0 || y == 0) s->shadowKind = 14;
      else if (x < 0 && y < 0) s->shadowKind = 1;
      else if (x > 0 && y < 0) s->shadowKind = 2;
      else if (x < 0 && y > 0) s->shadowKind = 5;
      else s->shadowKind = 6;
      break;
    case 1: s->shadowKind = 13; break;
    case 2:
      if (x != 0) {
        if (s->originX < 0 && s->originY < 0) s->shadowKind = 9;
        else if (s->originX > 0 && s->originY > 0) s->shadowKind = 10;
      } else {
        const int32_t a = s->scales[1], b = s->scales[3], c = s->perspective[1];
        auto sign = [](int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
        const int sa = sign(a), sb = sign(b), sc = sign(c);
        int kind = 0;
        int rule = 0;  // 1: x = a / -575, y = b / -575; 2: x = a / -575, y = 0; 3: x = 0, y = b / 575; 4: x = a / -575, y = b / 575
        if (sa > 0 && sb > 0 && sc == 0) kind = 3, rule = 1;
        else if (sa < 0 && sb > 0 && sc == 0) kind = 4, rule = 1;
        else if (sa > 0 && sb < 0 && sc == 0) kind = 7, rule = 1;
        else if (sa < 0 && sb < 0 && sc == 0) kind = 8, rule = 1;
        else if (sa > 0 && sb < 0 && sc < 0) kind = 15, rule = 1;
        else if (sa < 0 && sb < 0 && sc < 0) kind = 16, rule = 1;
        else if (sa > 0 && sb == 0 && sc < 0) kind = 11, rule = 2;
        else if (sa < 0 && sb == 0 && sc < 0) kind = 12, rule = 2;
        else if (sa == 0 && sb > 0 && sc < 0) kind = 19, rule = 3;
        else if (sa == 0 && sb < 0 && sc == 0) kind = 20, rule = 3;
        else if (sa > 0 && sb > 0 && sc < 0) kind = 21, rule = 4;
        if (kind) {
          s->shadowKind = kind;
          // x and y are references, so this rewrites the shadow's offsets. With a 57500, b -57500
          // and c 0 (kind 7), x becomes -100 and y 100.
          switch (rule) {
            case 1: x = a / -575; y = b / -575; break;
            case 2: x = a / -575; y = 0; break;
            case 3: x = 0; y = b / 575; break;
            case 4: x = a / -575; y = b / 575; break;
            default: break;
          }
        }
      }
      break;
    case 5:
      if (x > 0 && y > 0) s->shadowKind = 17;
      else if (x < 0 && y < 0) s->shadowKind = 18;
      break;
    default: break;
  }
}

void OfficeArtArrowProp(QbShape* shape, int32_t id, int32_t kind, int32_t width, int32_t length) {
  if (!shape || (id != OfficeArt::kLineStartArrowhead && id != OfficeArt::kLineEndArrowhead)) return;
  if (!shape->lineEnds) {
    shape->lineEnds = new QbLineEnds();
    if (!shape->lineEnds) return;
    shape->lineEndsCreated = 1;
  }
  int32_t& style = id == OfficeArt::kLineStartArrowhead ? shape->lineEnds->startStyle : shape->lineEnds->endStyle;
  int32_t& size = id == OfficeArt::kLineStartArrowhead ? shape->lineEnds->startSize : shape->lineEnds->endSize;
  switch (kind) {
    case 0: style = 1; break;
    case 1: style = 2; break;
    case 2: style = 4; break;
    case 3: style = 5; break;
    case 4: style = 6; break;
    case 5: style = 3; break;
    default: break;  // an unknown kind keeps its style
  }
  // A -1 counts as the middle value 1. Width and length from 0 to 2 pack into sizes 1 to 9: 1 and
  // 1 give 5, 2 and 0 give 7. If either lies outside, the size is 1.
  const int32_t w = width == -1 ? 1 : width;
  const int32_t l = length == -1 ? 1 : length;
  size = (w >= 0 && w <= 2 && l >= 0 && l <= 2) ? 3 * w + l + 1 : 1;
}

void OfficeArtAdjustProp(QbShape* shape, int32_t id, int32_t value) {
  if (!shape || id < OfficeArt::kAdjustValue1 || id > OfficeArt::kAdjustValue10) return;
  // The flag beside the value tells an explicit 0 from one that was never given.
  shape->adjust[id - OfficeArt::kAdjustValue1] = value;
  shape->adjustSet[id - OfficeArt::kAdjustValue1] = 1;
}

void OfficeArtTextProp(QbShape* shape, int32_t id, int32_t value) {
  if (!shape || id < OfficeArt::kTextLeft || id > OfficeArt::kTextFlow) return;
  QbTextFrame* f = shape->textFrame ? shape->textFrame : QbTextFrameCreate(shape, true);
  if (!f) return;
  switch (id) {
    case OfficeArt::kTextLeft:
    case OfficeArt::kTextTop:
    // An inch is 914,400 EMU or 1440 units here, so 91440 becomes 144. The values wait in
    // pendingInsets until the bottom inset arrives and sets all four, so bottom has to come last.
    case OfficeArt::kTextRight: f->pendingInsets[id - OfficeArt::kTextLeft] = Scale(value, 1440, 914400); break;
    case OfficeArt::kTextBottom:
      f->leftInset = f->pendingInsets[0];
      f->topInset = f->pendingInsets[1];
      f->rightInset = f->pendingInsets[2];
      f->bottomInset = Scale(value, 1440, 914400);
      break;
    case OfficeArt::kWrapText:
      // 2 turns wrapping off; 0, 1, 3 and 4 turn it on; other values change nothing.
      if (value == 2) f->wrap = 0;
      else if (value >= 0 && value <= 4) f->wrap = 1;
      break;
    case OfficeArt::kAnchorText:
      if (value >= 0 && value <= 9) f->anchor = value + 1;
      break;
    case OfficeArt::kTextFlow: f->flowRotated = 1; break;
    default: break;
  }
}

// Stores the collected gradient as the fill's detail. For style 1 a quarter turn becomes style 2,
// and -90 also swaps the two colours in the fill itself. As the style is then 2, a second call
// does not swap them back.
void OfficeArtBuildGradient(QbShape* shape, int32_t angle) {
  if (!shape || !shape->fill) return;
  QbFill* f = shape->fill;
  if (f->gradientStyle == 1 && (angle == 90 || angle == -90)) {
    f->gradientStyle = 2;
    if (angle == -90) {
      QbRgb t = f->foreColor;
      f->foreColor = f->backColor;
      f->backColor = t;
    }
  }
  auto* d = new QbFillDetail();
  if (!d) return;
  d->detailKind = 1;
  d->pageImageIndex = -1;
  d->pictureType = -1;
  d->gradient = new QbGradientColours();
  if (d->gradient) {
    d->gradient->style = f->gradientStyle;
    d->gradient->variant = f->gradientVariant;
    d->gradient->first = f->foreColor;
    d->gradient->second = f->backColor;
  }
  QbFillSetDetail(f, d);
}

// ---- colours ----

QbHsv ColorToHsv(QbRgb c) {
  // Hue runs from 0 to 359, or is -1 for greys; saturation and value run from 0 to 255. For
  // example, (255, 128, 0) gives hue 30 with s and v at 255. Any difference between the channels
  // makes s at least 1, so d is not 0 in the hue divisions.
  const int32_t r = c.r, g = c.g, b = c.b;
  int32_t mx = r > g ? r : g;
  if (b > mx) mx = b;
  int32_t mn = r < g ? r : g;
  if (b < mn) mn = b;
  QbHsv o;
  o.v = mx;
  const int32_t d = mx - mn;
  o.s = mx ? (510 * d + mx) / (2 * mx) : 0;
  if (o.s == 0) {
    o.h = -1;
    return o;
  }
  // Hexcone hue, each 60-degree part rounded.
  int32_t h;
  if (r == mx)
    h = (120 * (g - b) + d) / (2 * d);
  else if (g == mx)
    h = 120 + (120 * (b - r) + d) / (2 * d);
  else
    h = 240 + (120 * (r - g) + d) / (2 * d);
  if (h < 0) h += 360;
  if (h >= 360) h -= 360;
  o.h = h;
  return o;
}

// The divisions round to nearest in integers; 15300 is 255 * 60. Hue 30 with s and v at 255 falls
// in sector 0 with f 30: p is 0 and t is 128, so the result is (255, 128, 0).
QbRgb HsvToRgb(int32_t h, int32_t s, int32_t v) {
  auto clamp = [](int32_t x) { return uint8_t(x < 0 ? 0 : (x > 255 ? 255 : x)); };
  if (s == 0 || h == -1) return QbRgb{clamp(v), clamp(v), clamp(v)};
  h %= 360;
  if (h < 0) h += 360;
  const int32_t sector = h / 60, f = h % 60;
  const int32_t p = ((255 - s) * v * 2 + 255) / 510;
  const int32_t q = ((15300 - s * f) * v + 7650) * 2 / 30600;
  const int32_t t = (v * (15300 - (60 - f) * s) + 7650) * 2 / 30600;
  switch (sector) {
    case 0: return QbRgb{clamp(v), clamp(t), clamp(p)};
    case 1: return QbRgb{clamp(q), clamp(v), clamp(p)};
    case 2: return QbRgb{clamp(p), clamp(v), clamp(t)};
    case 3: return QbRgb{clamp(p), clamp(q), clamp(v)};
    case 4: return QbRgb{clamp(t), clamp(p), clamp(v)};
    default: return QbRgb{clamp(v), clamp(p), clamp(q)};
  }
}

// n is a percentage of the value, and what exceeds 255 is taken off the saturation: (200, 100,
// 100) at 150 has s 128 and a 300, which become 83 and 255. Below 100 the work goes to ColorDarken
// with 10000 / n, which is at least 101, so it does not come back here. An n of 0 or less changes
// nothing.
QbRgb ColorLighten(QbRgb c, int32_t n) {
  if (n <= 0) return c;
  if (n < 100) return ColorDarken(c, 10000 / n);
  const QbHsv hsv = ColorToHsv(c);
  int32_t s = hsv.s;
  int32_t a = int32_t(int64_t(n) * hsv.v / 100);
  if (a > 255) {
    s = s - a + 255;
    if (s < 0) s = 0;
    a = 255;
  }
  return HsvToRgb(hsv.h, s, a);
}

// n divides the value, so 200 halves it, while hue and saturation stay. A grey's hue of -1 passes
// on to the grey case of HsvToRgb.
QbRgb ColorDarken(QbRgb c, int32_t n) {
  if (n <= 0) return c;
  if (n < 100) return ColorLighten(c, 10000 / n);
  const QbHsv hsv = ColorToHsv(c);
  return HsvToRgb(hsv.h, hsv.s, hsv.v * 100 / n);
}
