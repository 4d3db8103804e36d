/*
 * Turns the property set in ctx->props into the fill, line, shadow, text box, WordArt and picture
 * fields of a shape, or into a slide background. PptApplyShapeProperties runs the fill, line,
 * shadow and picture steps in that order; the shadow may derive its colour from the fill, so the
 * fill comes first. It does not call PptApplyTextBox, which needs a call of its own. These
 * functions expect ctx->props to hold the current shape's values already, whereas
 * PptReadBackground loads them itself and thereby replaces both ctx->props and ctx->shapeChildren.
 * Colours may refer to the scheme of the slide entry and are resolved on the way.
 */
#include "slides/ppt/shape_properties.h"

#include <initializer_list>

#include "graphics/canvas/fill_patterns.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"
#include "slides/decode/office_art.h"
#include "slides/ppt/ppt_picture_store.h"
#include "slides/ppt/shape_clusters.h"

namespace {

// The values 0x08000000 to 0x08000007 stand for the eight scheme colours; the low digit is the
// index.
constexpr uint32_t kSchemeBase = 0x08000000;
constexpr uint32_t kModifiedColour = 0x10000000;
constexpr int32_t kDefaultLineWidth = 10025;
constexpr uint32_t kDefaultShadowColour = 0x808080;
constexpr int32_t kDefaultShadowOffset = 25400;
// Insets are in units of 914400 to the inch: 91440 is a tenth of an inch, 45720 a twentieth.
constexpr int32_t kDefaultInsetX = 91440;
constexpr int32_t kDefaultInsetY = 45720;
// The answer of PptClassifyPattern when nothing matches. PptApplyLine then leaves the line's
// pattern as it was, while PptReadBackground stores the value in its pattern record.
constexpr int32_t kNoPattern = 4095;

// Shape types for which PptApplyFill accepts the filled bit only if PptPropertyOwnBoolean confirms
// it.
bool NoFillType(int32_t t) {
  return t == 19 || t == 20 || (t >= 32 && t <= 40) || t == 74 || t == 75 || (t >= 85 && t <= 88) || t == 185 ||
         t == 186;
}

const OfficeArtPropertySet* Props(PptReaderContext* ctx) { return &ctx->props; }

// Red is the low byte: 0x0080FF gives red 255, green 128, blue 0. The top byte is lost here, so
// flags in it have to be tested before the call.
QbRgb Rgb(uint32_t v) { return QbRgb{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}; }
uint32_t Ref(QbRgb c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

// A modified colour (bit 28): lighter or darker than the base.
uint32_t Modified(uint32_t value, QbRgb base) {
  // The second byte is the operation and the third a weight, scaled from 0..255 to 0..100. For
  // 0x10800200 the operation is 2 and the weight 128 * 100 / 255 = 50, so the base is lightened
  // with 150. With another operation the same weight darkens it with (150 - 50) * 2 = 200. A black
  // base is replaced by white for lightening, with 100 - 50 = 50 as the amount.
  const int32_t op = int32_t((value >> 8) & 0xFF);
  const int32_t w = int32_t((value >> 16) & 0xFF) * 100 / 255;
  const bool black = base.r == 0 && base.g == 0 && base.b == 0;
  if (op == 2) return Ref(black ? ColorLighten(QbRgb{255, 255, 255}, 100 - w) : ColorLighten(base, 200 - w));
  return Ref(ColorDarken(base, (150 - w) * 2));
}

void ApplyPicture(PptReaderContext* ctx, QbShape* shape) {
  const OfficeArtPropertySet* p = Props(ctx);
  // With none of the three properties set, a picture the shape already has is kept.
  if (!PptPropertyIsSet(p, OfficeArt::kPictureBlip) && !PptPropertyIsSet(p, OfficeArt::kPictureName) &&
      !PptPropertyIsSet(p, OfficeArt::kPictureFlags))
    return;
  int32_t mode = 1, brightness = 0, contrast = 0;
  PptPictureAdjustments(p, &mode, &brightness, &contrast);
  // Crops are signed 16.16 fractions: 0x4000 is a quarter, 0xFFFFC000 minus a quarter.
  const double crop[4] = {int32_t(PptPropertyGet(p, OfficeArt::kCropFromTop, 0)) / 65536.0,
                          int32_t(PptPropertyGet(p, OfficeArt::kCropFromBottom, 0)) / 65536.0,
                          int32_t(PptPropertyGet(p, OfficeArt::kCropFromLeft, 0)) / 65536.0,
                          int32_t(PptPropertyGet(p, OfficeArt::kCropFromRight, 0)) / 65536.0};
  // An unset property turns into -1, which is also what the other picture loads in this code pass
  // for this argument.
  const int32_t transparent = int32_t(PptPropertyGet(p, OfficeArt::kPictureTransparent, 0xFFFFFFFF));
  PptPictureResult* r = PptLoadPicture(ctx, int32_t(PptPropertyGet(p, OfficeArt::kPictureBlip, 0)), transparent,
                                       crop[0], crop[1], crop[2], crop[3], brightness, contrast, mode, false);
  if (!r) return;
  // Deleted only after the load has succeeded; a failed load leaves the shape's old picture in
  // place.
  delete shape->picture;
  auto* pic = new QbPicture();
  if (!pic) {
    PptPictureResultFree(r);
    return;
  }
  pic->pictureMode = mode;
  pic->brightness = brightness;
  pic->contrast = contrast;
  for (int32_t i = 0; i < 4; i++) pic->crop[i] = 0;  // the loader applied them
  if (r->kind == kPptPictureBitmap) {
    pic->pictureType = 12;
  } else {
    pic->pictureType = r->kind;
  }
  pic->pictureLength = r->size;
  pic->imageData = r->data;
  // The bytes now belong to pic. Clearing the pointer keeps PptPictureResultFree from releasing
  // them along with the result.
  r->data = nullptr;
  if (r->kind == OfficeArt::kBlipWmf || r->kind == OfficeArt::kBlipEmf || r->kind == OfficeArt::kBlipPict)
    pic->pictureParam = 0xF7F7F7;
  shape->picture = pic;
  PptPictureResultFree(r);
}

}  // namespace

// Converts the raw picture properties to a colour mode from 1 to 4 and to brightness and contrast
// in percent. The mode can depend on the two percentages, so they are worked out first.
void PptPictureAdjustments(const OfficeArtPropertySet* p, int32_t* mode, int32_t* brightness, int32_t* contrast) {
  const uint32_t m = PptPropertyGet(p, OfficeArt::kBlipBooleans, 0) & 7;
  int32_t c = 0;
  if (PptPropertyIsSet(p, OfficeArt::kPictureContrast)) {
    const uint32_t v = p->values[OfficeArt::kPictureContrast];
    // 0x10000 is neutral and leaves 0. Above it, 0x20000 gives 51 / 2 = 25 after truncation and so
    // 100 - 50 = 50; below it, 0x8000 gives 50 - 100 = -50 and 0 gives -100.
    if (v > 0x10000) c = 100 - 2 * int32_t(51.0 / (double(v) / 65536.0));
    else if (v < 0x10000) c = int32_t(int64_t(v) * 101 / 65536) - 100;
  }
  // Only the low 16 bits count, as a signed number: 0x4000 is 16384 / 327 = 50, and the extremes
  // come out as 100 and -100.
  int32_t b = int16_t(PptPropertyGet(p, OfficeArt::kPictureBrightness, 0)) / 327;
  int32_t colourMode = 1;
  // Both bits give mode 3 and bit 4 alone gives mode 2. Bit 2 alone changes nothing, so the mode
  // stays 1.
  if ((m & 2) && (m & 4)) {
    colourMode = 3;
  } else if ((m & 4) && !(m & 2)) {
    // This exact pair together with bit 4 is a mode of its own. The two values are zeroed because
    // mode 4 already stands for them, and they would otherwise be applied on top of it.
    if (c == -70 && b == 70) {
      colourMode = 4;
      c = b = 0;
    } else {
      colourMode = 2;
    }
  }
  *mode = colourMode;
  *brightness = b;
  *contrast = c;
}

QbRgb PptSchemeColor(const PptSlideEntry* entry, int32_t index) {
  // A missing entry or an index outside 0 to 7 yields black rather than an error.
  if (!entry || index < 0 || index >= 8) return QbRgb{0, 0, 0};
  return Rgb(entry->scheme[index]);
}

uint32_t PptResolveColor(const PptSlideEntry* entry, uint32_t value) {
  // 0x08000004 becomes the entry's scheme colour 4, whereas 0x08000008 is past the range and is
  // cut to the plain value 0x000008. A modified colour would lose its flag in the same way, so
  // callers that support one test for it first.
  if (value >= kSchemeBase && value <= kSchemeBase + 7) return Ref(PptSchemeColor(entry, int32_t(value - kSchemeBase)));
  return value & 0xFFFFFF;
}

void PptApplyFill(PptReaderContext* ctx, PptSlideEntry* entry, QbShape* shape, int32_t shapeType) {
  const OfficeArtPropertySet* p = Props(ctx);
  // Works on a copy of the boolean word, so clearing the bit for this shape does not alter
  // ctx->props.
  uint32_t d = PptPropertyGet(p, OfficeArt::kFillBooleans, 0);
  if (!PptPropertyOwnBoolean(p, OfficeArt::kFillBooleans, OfficeArt::kFilled) && NoFillType(shapeType))
    d &= ~OfficeArt::kFilled;
  // Leaves the shape's fill as it is; nothing is reset.
  if (!(d & OfficeArt::kFilled)) return;
  OfficeArtFillProp(shape, OfficeArt::kFillType, PptPropertyGet(p, OfficeArt::kFillType, 0));
  if (PptPropertyIsSet(p, OfficeArt::kFillColor))
    OfficeArtFillProp(shape, OfficeArt::kFillColor, PptResolveColor(entry, p->values[OfficeArt::kFillColor]));
  if (PptPropertyIsSet(p, OfficeArt::kFillOpacity))
    OfficeArtFillProp(shape, OfficeArt::kFillOpacity, p->values[OfficeArt::kFillOpacity]);
  if (PptPropertyIsSet(p, OfficeArt::kFillBackOpacity))
    OfficeArtFillProp(shape, OfficeArt::kFillBackOpacity, p->values[OfficeArt::kFillBackOpacity]);
  if (PptPropertyIsSet(p, OfficeArt::kFillBackColor)) {
    // A modified colour (a shade of the fill colour) goes to the decoder as
    // it is: its low bytes are an operation, not red, green and blue.
    const uint32_t back = p->values[OfficeArt::kFillBackColor];
    OfficeArtFillProp(shape, OfficeArt::kFillBackColor, back & kModifiedColour ? back : PptResolveColor(entry, back));
  }
  for (int32_t id : {OfficeArt::kFillAngle, OfficeArt::kFillFocus, OfficeArt::kFillToRight, OfficeArt::kFillToBottom})
    if (PptPropertyIsSet(p, id)) OfficeArtFillProp(shape, id, p->values[id]);
  // The gradient is built only now because its colours, angle and focus have to be handed to the
  // decoder before.
  if (shape->gradientPending) {
    // Signed 16.16 degrees, brought back by one turn if above 360: 450 becomes 90, and 360 itself
    // stays.
    int32_t angle = int32_t(PptPropertyGet(p, OfficeArt::kFillAngle, 0)) / 65536;
    if (angle > 360) angle -= 360;
    OfficeArtBuildGradient(shape, angle);
  }
  if (PptPropertyIsSet(p, OfficeArt::kFillBlip)) {
    // The tile size goes ahead of the blip, with 0 for a side the properties do not give.
    OfficeArtFillProp(shape, OfficeArt::kFillWidth, PptPropertyGet(p, OfficeArt::kFillWidth, 0));
    OfficeArtFillProp(shape, OfficeArt::kFillHeight, PptPropertyGet(p, OfficeArt::kFillHeight, 0));
    OfficeArtFillProp(shape, OfficeArt::kFillBlip, p->values[OfficeArt::kFillBlip]);
  }
}

void PptApplyLine(PptReaderContext* ctx, PptSlideEntry* entry, QbShape* shape, int32_t shapeType) {
  const OfficeArtPropertySet* p = Props(ctx);
  uint32_t d = PptPropertyGet(p, OfficeArt::kLineBooleans, 0);
  // For shape type 75 the line bit counts only if PptPropertyOwnBoolean confirms it, much as
  // NoFillType works for fills.
  if (!PptPropertyOwnBoolean(p, OfficeArt::kLineBooleans, OfficeArt::kLine) && shapeType == 75) d &= ~OfficeArt::kLine;
  QbLineStyle* line = &shape->line;
  if (d & OfficeArt::kLine) {
    OfficeArtLineProp(line, OfficeArt::kLineStyle, PptPropertyGet(p, OfficeArt::kLineStyle, 0));
    OfficeArtLineProp(line, OfficeArt::kLineDashing, PptPropertyGet(p, OfficeArt::kLineDashing, 0));
    OfficeArtLineProp(line, OfficeArt::kLineColor,
                      PptResolveColor(entry, PptPropertyGet(p, OfficeArt::kLineColor, 0)));
    if (PptPropertyIsSet(p, OfficeArt::kLineBackColor))
      OfficeArtLineProp(line, OfficeArt::kLineBackColor,
                        PptResolveColor(entry, p->values[OfficeArt::kLineBackColor]));
    OfficeArtLineProp(line, OfficeArt::kLineOpacity, PptPropertyGet(p, OfficeArt::kLineOpacity, 0));
    OfficeArtLineProp(line, OfficeArt::kLineWidth, PptPropertyGet(p, OfficeArt::kLineWidth, kDefaultLineWidth));
    if (PptPropertyIsSet(p, OfficeArt::kLineFillBlip)) {
      PptPictureResult* r =
          PptLoadPicture(ctx, int32_t(p->values[OfficeArt::kLineFillBlip]), -1, 0, 0, 0, 0, 0, 0, 1, true);
      if (r) {
        // Only a bitmap can be compared with the stored patterns; other picture kinds count as no
        // match.
        const int32_t index = r->kind == kPptPictureBitmap ? PptClassifyPattern(r->data, r->size) : kNoPattern;
        if (index != kNoPattern) {
          delete line->linePattern;
          line->linePattern = new QbLinePattern();
          if (line->linePattern) {
            line->linePattern->patternIndex = index;
            // Copies the line's colours, so the colour properties above have to be applied before
            // the pattern is made.
            line->linePattern->fore = line->color;
            line->linePattern->back = line->backColor;
          }
        }
        PptPictureResultFree(r);
      }
    }
  } else {
    // PptApplyShapeProperties tests the line bit before it calls, so from there only a type 75
    // shape whose bit was cleared above gets here.
    OfficeArtLineProp(line, OfficeArt::kLineBooleans, d);
  }
  // Arrowhead sizes not given are -1.
  auto size = [&](int32_t id) { return int32_t(PptPropertyGet(p, id, uint32_t(-1))); };
  const int32_t sw = size(OfficeArt::kLineStartArrowWidth), sl = size(OfficeArt::kLineStartArrowLength);
  const int32_t ew = size(OfficeArt::kLineEndArrowWidth), el = size(OfficeArt::kLineEndArrowLength);
  // Arrowheads are applied whether or not the line itself is drawn.
  if (PptPropertyIsSet(p, OfficeArt::kLineStartArrowhead))
    OfficeArtArrowProp(shape, OfficeArt::kLineStartArrowhead, int32_t(p->values[OfficeArt::kLineStartArrowhead]), sw,
                       sl);
  if (PptPropertyIsSet(p, OfficeArt::kLineEndArrowhead))
    OfficeArtArrowProp(shape, OfficeArt::kLineEndArrowhead, int32_t(p->values[OfficeArt::kLineEndArrowhead]), ew, el);
}

void PptApplyShadow(PptReaderContext* ctx, PptSlideEntry* entry, QbShape* shape) {
  const OfficeArtPropertySet* p = Props(ctx);
  OfficeArtShadowProp(shape, OfficeArt::kShadowType, PptPropertyGet(p, OfficeArt::kShadowType, 0));
  uint32_t colour = kDefaultShadowColour;
  if (PptPropertyIsSet(p, OfficeArt::kShadowColor)) {
    const uint32_t v = p->values[OfficeArt::kShadowColor];
    // A modified colour needs a base, which is the fill's foreground, or mid grey if the shape has
    // no fill. PptApplyFill therefore has to run before this.
    if (v & kModifiedColour) colour = Modified(v, shape->fill ? shape->fill->foreColor : QbRgb{128, 128, 128});
    else colour = PptResolveColor(entry, v);
  }
  OfficeArtShadowProp(shape, OfficeArt::kShadowColor, colour);
  if (PptPropertyIsSet(p, OfficeArt::kShadowOpacity))
    OfficeArtShadowProp(shape, OfficeArt::kShadowOpacity, p->values[OfficeArt::kShadowOpacity]);
  int32_t off[4];
  // Relies on the four offset ids following one another, starting at kShadowOffsetX.
  for (int32_t i = 0; i < 4; i++) off[i] = int32_t(PptPropertyGet(p, OfficeArt::kShadowOffsetX + i, 0));
  // With no second offset, a zero in the first is replaced by the default, and a stored 0 is
  // treated like a missing one: 0, 12700, 0, 0 becomes 25400, 12700, 0, 0. Any second offset keeps
  // all four as given.
  if (off[2] == 0 && off[3] == 0) {
    if (off[0] == 0) off[0] = kDefaultShadowOffset;
    if (off[1] == 0) off[1] = kDefaultShadowOffset;
  }
  for (int32_t i = 0; i < 4; i++) OfficeArtShadowProp(shape, OfficeArt::kShadowOffsetX + i, uint32_t(off[i]));
  for (int32_t id : {OfficeArt::kShadowScaleXToX, OfficeArt::kShadowScaleYToX, OfficeArt::kShadowScaleXToY,
                     OfficeArt::kShadowScaleYToY, OfficeArt::kShadowPerspectiveX, OfficeArt::kShadowPerspectiveY,
                     OfficeArt::kShadowOriginX, OfficeArt::kShadowOriginY})
    OfficeArtShadowProp(shape, id, PptPropertyGet(p, id, 0));
  // Runs last, when the decoder has received the shadow properties above.
  OfficeArtShadowKind(shape);
}

void PptApplyTextBox(PptReaderContext* ctx, QbShape* shape, int32_t verticalMode) {
  const OfficeArtPropertySet* p = Props(ctx);
  auto inset = [&](int32_t id, int32_t fallback) { return int32_t(PptPropertyGet(p, id, uint32_t(fallback))); };
  OfficeArtTextProp(shape, OfficeArt::kTextLeft, inset(OfficeArt::kTextLeft, kDefaultInsetX));
  OfficeArtTextProp(shape, OfficeArt::kTextRight, inset(OfficeArt::kTextRight, kDefaultInsetX));
  OfficeArtTextProp(shape, OfficeArt::kTextTop, inset(OfficeArt::kTextTop, kDefaultInsetY));
  // The decoder takes the three pending insets in id order.
  if (shape->textFrame) {
    // Converts to twips, 1440 to the inch: 91440 gives 144 and 45720 gives 72. The product is
    // taken in 64 bits because an inset of more than about 1.6 inches would overflow 32.
    auto twips = [&](int32_t id, int32_t fallback) { return int32_t(int64_t(inset(id, fallback)) * 1440 / 914400); };
    shape->textFrame->pendingInsets[0] = twips(OfficeArt::kTextLeft, kDefaultInsetX);
    shape->textFrame->pendingInsets[1] = twips(OfficeArt::kTextTop, kDefaultInsetY);
    shape->textFrame->pendingInsets[2] = twips(OfficeArt::kTextRight, kDefaultInsetX);
  }
  OfficeArtTextProp(shape, OfficeArt::kTextBottom, inset(OfficeArt::kTextBottom, kDefaultInsetY));
  // Angles here are hundredths of a degree. A vertical flip counts as a half turn, and the text
  // flow adds a quarter turn or three quarters to it.
  int32_t r = shape->flipV ? 18000 : 0;
  if (PptPropertyIsSet(p, OfficeArt::kTextFlow)) {
    const uint32_t flow = p->values[OfficeArt::kTextFlow];
    if (flow == 2) r += 9000;
    else if (flow == 1 || flow == 3 || flow == 5) r += 27000;
  }
  // The font rotation counts quarter turns and is taken off the text's angle. Flipped text with
  // flow 2 has 18000 + 9000 = 27000; a font rotation of 1 leaves 18000 to be sent. If both are
  // equal, nothing is sent. The difference is not reduced to one turn and can be negative.
  const int32_t f = int32_t(PptPropertyGet(p, OfficeArt::kFontRotation, 0)) * 9000;
  if (r != f) OfficeArtTextProp(shape, OfficeArt::kTextFlow, r - f);
  OfficeArtTextProp(shape, OfficeArt::kWrapText, int32_t(PptPropertyGet(p, OfficeArt::kWrapText, 0)));
  OfficeArtTextProp(shape, OfficeArt::kAnchorText, int32_t(PptPropertyGet(p, OfficeArt::kAnchorText, 0)));
  shape->verticalTextMode = verticalMode;
}

// Expects ctx->props and ctx->rotation to have been loaded for this very shape. The stream is
// needed only for the WordArt strings, whose text lies outside the property values, and for that
// reason its position is saved and restored.
void PptApplyShapeProperties(PptSlideHolder* holder, PptStream* s, QbShape* shape, const PptShapeRecord* rec) {
  PptReaderContext* ctx = holder->ctx;
  const OfficeArtPropertySet* p = Props(ctx);
  const uint32_t back = s->Tell();
  auto readUnits = [&](int32_t id, EngineString* out) {
    if (!PptPropertySeekComplex(p, id, s)) return;
    // The length is in bytes, two to a unit. The cap of 0x8000 units keeps a wrong length from
    // asking for a huge buffer.
    uint32_t n = PptPropertyComplexLength(p, id) / 2;
    if (n > 0x8000) n = 0x8000;
    // At least one unit is requested, so that an empty string does not lead to an allocation of
    // zero bytes.
    auto* units = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * (n ? n : 1)));
    if (!units) return;
    uint32_t k = 0;
    for (; k < n && !s->error; k++) units[k] = s->U16();
    while (k > 0 && units[k - 1] == 0) k--;
    // Trailing zero units have been trimmed by now: three units "A", "b", 0 are stored as two. The
    // string's old content is released before the new one is written over it.
    StrRelease(out);
    StrFromUnits(out, units, k);
    MemFree(units);
    // Takes the error off the stream so that a string cut short does not spoil the next one.
    s->TakeError();
  };
  readUnits(OfficeArt::kGeoTextUnicode, &shape->wordArtText);
  readUnits(OfficeArt::kGeoTextFont, &shape->wordArtFont.name);
  const uint32_t* values = p->values;
  if (PptPropertyIsSet(p, OfficeArt::kGeoTextAlign)) shape->wordArtAlign = int32_t(values[OfficeArt::kGeoTextAlign]);
  // A 16.16 size of which the fraction is dropped: 0x248000, or 36.5, gives 36.
  if (PptPropertyIsSet(p, OfficeArt::kGeoTextSize))
    shape->wordArtFont.size = int32_t(values[OfficeArt::kGeoTextSize] / 65536);
  // The single geometry-text booleans go to underline, bold and italic in
  // this order here; the sheet reader takes the same ids for bold, italic and
  // underline. No file seen sets them (files give the booleans' group word).
  if (PptPropertyIsSet(p, OfficeArt::kGeoTextBold))
    shape->wordArtFont.underline = uint8_t(((values[OfficeArt::kGeoTextBold] & 0x3F) >> 5) & 1);
  if (PptPropertyIsSet(p, OfficeArt::kGeoTextItalic))
    shape->wordArtFont.bold = uint8_t(((values[OfficeArt::kGeoTextItalic] & 0x1F) >> 4) & 1);
  if (PptPropertyIsSet(p, OfficeArt::kGeoTextUnderline))
    shape->wordArtFont.italic = uint8_t(((values[OfficeArt::kGeoTextUnderline] & 0xF) >> 3) & 1);
  if (PptPropertyIsSet(p, OfficeArt::kGeoTextBooleans)) {
    const uint32_t v = values[OfficeArt::kGeoTextBooleans] & 0x7FFF;
    shape->wordArtFont.strike = uint8_t(v & 1);
    // All three bits 12 to 14 have to be on: 0x7000 sets the field, 0x3000 does not.
    shape->wordArtFont.extra[0] = uint8_t((v & 0x7000) == 0x7000 ? 1 : 0);
  }
  // The record is optional; without it the type already stored in the shape decides.
  const int32_t type = rec ? rec->shapeType : shape->shapeType;
  if (PptPropertyGet(p, OfficeArt::kFillBooleans, 0) & OfficeArt::kFilled)
    PptApplyFill(ctx, holder->entry, shape, type);
  if (PptPropertyGet(p, OfficeArt::kLineBooleans, 0) & OfficeArt::kLine)
    PptApplyLine(ctx, holder->entry, shape, type);
  if (PptPropertyGet(p, OfficeArt::kShadowBooleans, 0) & OfficeArt::kShadow)
    PptApplyShadow(ctx, holder->entry, shape);
  shape->rotation = ctx->rotation;
  ApplyPicture(ctx, shape);
  s->Seek(back);
}

// Takes the first byte of each of the top eight rows, which at 1 bit a pixel is an 8 by 8 tile,
// and looks for the same eight bytes among the stored patterns. The header is read byte by byte in
// little-endian order, so dib needs no alignment.
int32_t PptClassifyPattern(const uint8_t* dib, int32_t size) {
  if (!dib || size < 40) return kNoPattern;
  const int32_t width = int32_t(uint32_t(dib[4]) | uint32_t(dib[5]) << 8 | uint32_t(dib[6]) << 16 | uint32_t(dib[7]) << 24);
  const int32_t height = int32_t(uint32_t(dib[8]) | uint32_t(dib[9]) << 8 | uint32_t(dib[10]) << 16 | uint32_t(dib[11]) << 24);
  const int32_t bits = dib[14] | dib[15] << 8;
  const uint32_t compression = uint32_t(dib[16]) | uint32_t(dib[17]) << 8;
  uint32_t used = uint32_t(dib[32]) | uint32_t(dib[33]) << 8 | uint32_t(dib[34]) << 16;
  // A zero colour count means a full palette: 2 entries at 1 bit, 256 at 8 bits.
  if (used == 0 && bits <= 8) used = 1u << bits;
  // A negative height, which marks a top-down bitmap, is refused too, because the row lookup below
  // assumes bottom-up order.
  if (width <= 0 || height < 8 || bits <= 0 || bits > 32 || used > 256) return kNoPattern;
  // Rows are padded to 4 bytes: 8 pixels at 1 bit take (8 + 31) / 32 * 4 = 4.
  const int64_t stride = (int64_t(bits) * width + 31) / 32 * 4;
  // The pixels follow the 40-byte header and 4 bytes for each palette entry, so a two-colour
  // bitmap has them at 48. Compression 3 puts three 4-byte channel masks in between.
  const int64_t pixels = 40 + int64_t(used) * 4 + (compression == 3 ? 12 : 0);
  if (pixels + stride * height > size) return kNoPattern;
  uint8_t rows[8];
  for (int32_t k = 0; k < 8; k++) rows[k] = dib[pixels + (height - 1 - k) * stride];  // bottom-up: top row last
  bool clear = true;
  for (uint8_t r : rows) clear = clear && r == 0;
  for (int32_t row = 0; row < kFillPatternCount; row++) {
    bool all = true;
    for (int32_t k = 0; k < 8 && all; k++) all = rows[k] == kFillPatterns[row][k];
    // Pattern numbers start at 1, so the first table row is 1.
    if (all) return row + 1;
  }
  // Rows all clear match the first of the five empty entries past the
  // stored patterns.
  return clear ? kFillPatternCount + 1 : kNoPattern;
}

// Loads the properties of the background's shape container and builds a fill for the slide from
// them. A container without the filled bit still sets a background, one of kind none.
bool PptReadBackground(PptSlideHolder* holder, PptStream* s, const PptRecordHeader& container) {
  PptReaderContext* ctx = holder->ctx;
  const uint32_t back = s->Tell();
  s->Seek(container.offset);
  // End 0 makes the index take the children of the container at the position. PptReadShapeOpt
  // looks up the FOPT in this index, so it has to be built first.
  PptRecordIndexBuild(&ctx->shapeChildren, s, false, 0);
  PptReadShapeOpt(ctx, s);
  const OfficeArtPropertySet* p = Props(ctx);
  auto* fill = new QbFill();
  if (!fill) return false;
  fill->kind = kQbFillNone;
  fill->backColor = QbRgb{255, 255, 255};
  fill->opacity = 255;
  fill->gradientStyle = 1;
  fill->gradientVariant = 2;
  if (PptPropertyGet(p, OfficeArt::kFillBooleans, 0) & OfficeArt::kFilled) {
    const uint32_t type = PptPropertyGet(p, OfficeArt::kFillType, 0);
    switch (type) {
      case 0: fill->kind = kQbFillSolid; break;
      case 1: fill->kind = kQbFillPattern; break;
      case 2: fill->kind = kQbFillTexture; break;
      case 3: fill->kind = kQbFillPicture; break;
      case 5: fill->kind = kQbFillGradient; fill->gradientStyle = 5; break;
      case 6: fill->kind = kQbFillGradient; fill->gradientStyle = 6; break;
      // These three types start from style 1, which the angle below may still change.
      case 4:
      case 7:
      case 8: fill->kind = kQbFillGradient; fill->gradientStyle = 1; break;
      // For an unknown type the kind stays none, though the colours are still filled in.
      default: break;
    }
    fill->foreColor = Rgb(PptResolveColor(holder->entry, PptPropertyGet(p, OfficeArt::kFillColor, 0xFFFFFF)));
    if (PptPropertyIsSet(p, OfficeArt::kFillBackColor)) {
      const uint32_t v = p->values[OfficeArt::kFillBackColor];
      // A modified background colour is a shade of the foreground, which is why foreColor is set
      // first.
      fill->backColor = Rgb((v & kModifiedColour) ? Modified(v, fill->foreColor) : PptResolveColor(holder->entry, v));
    }
    // Styles 5 and 6 come from the fill type itself and must not be replaced by one derived from
    // an angle.
    if (PptPropertyIsSet(p, OfficeArt::kFillAngle) && fill->gradientStyle != 5 && fill->gradientStyle != 6) {
      // Signed 16.16 degrees: 0xFF790000 is -135 and gives style 3. Angles other than the three
      // listed leave the style alone.
      const int32_t a = int32_t(p->values[OfficeArt::kFillAngle]) / 65536;
      if (a == -135) fill->gradientStyle = 3;
      else if (a == -90) fill->gradientStyle = 2;
      else if (a == -45) fill->gradientStyle = 4;
    }
    if (PptPropertyIsSet(p, OfficeArt::kFillFocus)) {
      const int32_t focus = int32_t(p->values[OfficeArt::kFillFocus]);
      // The variant depends on style and focus together: focus 50 gives 4 for style 1 and 3 for
      // the others. A missing focus keeps variant 2, which is not the same as a stored 0: that
      // gives 3 for style 1.
      if (focus == 50) fill->gradientVariant = fill->gradientStyle == 1 ? 4 : 3;
      else if (focus == 100) fill->gradientVariant = 1;
      else fill->gradientVariant = fill->gradientStyle == 1 ? 3 : (fill->gradientStyle == 6 ? 2 : 4);
    }
    if (fill->kind == kQbFillGradient) {
      auto* d = new QbFillDetail();
      if (d) {
        d->detailKind = 1;
        d->gradient = new QbGradientColours();
        if (d->gradient) {
          // The detail repeats the fill's style, variant and colours, so it can be made only after
          // these have their final values.
          d->gradient->style = fill->gradientStyle;
          d->gradient->variant = fill->gradientVariant;
          d->gradient->first = fill->foreColor;
          d->gradient->second = fill->backColor;
        }
        QbFillSetDetail(fill, d);
      }
    }
    if (PptPropertyIsSet(p, OfficeArt::kPictureBlip) || PptPropertyIsSet(p, OfficeArt::kPictureName) ||
        PptPropertyIsSet(p, OfficeArt::kPictureFlags) || PptPropertyIsSet(p, OfficeArt::kFillBlip)) {
      const bool pattern = fill->kind == kQbFillPattern;
      PptPictureResult* r =
          PptLoadPicture(ctx, int32_t(PptPropertyGet(p, OfficeArt::kFillBlip, 0)), -1, 0, 0, 0, 0, 0, 0, 1, pattern);
      // A picture that cannot be loaded gives up the whole background: the new fill is dropped and
      // the slide keeps the one it has.
      if (!r) {
        delete fill;
        s->Seek(back);
        return false;
      }
      auto* d = new QbFillDetail();
      if (d) {
        if (pattern) {
          d->detailKind = 2;
          d->pattern = new QbPatternRecord();
          if (d->pattern) {
            // A pattern fill keeps only the pattern's number and two colours; the picture's bytes
            // stay with the result and go with it.
            d->pattern->patternIndex =
                r->kind == kPptPictureBitmap ? PptClassifyPattern(r->data, r->size) : kNoPattern;
            d->pattern->fore = fill->foreColor;
            d->pattern->back = fill->backColor;
          }
        } else if (fill->kind == kQbFillTexture || fill->kind == kQbFillPicture) {
          d->detailKind = fill->kind == kQbFillTexture ? 3 : 4;
          d->pictureType = r->kind == kPptPictureBitmap ? 12 : r->kind;
          d->pictureLength = r->size;
          d->pictureData = r->data;
          // The bytes move to the detail, so the result must no longer point at them when it is
          // freed.
          r->data = nullptr;
        }
        QbFillSetDetail(fill, d);
      }
      PptPictureResultFree(r);
    }
  }
  // The finished fill is handed to the slide and not touched here again.
  holder->slide->SetBackground(fill);
  s->Seek(back);
  return true;
}
