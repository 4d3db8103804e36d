// One slide into one page-model page: the background, each visible shape
// (box records on the fast path, a drawing shape record with properties on
// the general one) and then its text.
#include "slides/draw/slide_draw.h"

#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/property_record.h"
#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr uint8_t kBoxEllipse = 3;

// Takes 64 bits so that a caller can pass a sum or a wide value unharmed. -5 becomes 0 and 40000
// becomes 32767, the largest value a signed 16-bit field holds.
int32_t ClampBox(int64_t v) { return v < 0 ? 0 : (v > 0x7FFF ? 0x7FFF : int32_t(v)); }

// Use this only for property types whose record is a PropertyValue, as the cast isn't checked.
// When no property can be made the value is dropped, and the caller carries on with the next one.
void AddValue(ShapeRecord* rec, uint32_t type, int32_t value) {
  if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(rec, type))) p->value = value;
}

// The fill a shape shows: the slide's background for useSlideBackground (when
// the slide has one), else its own.
QbFill* ShownFill(const QbSlide* slide, const QbShape* shape, bool* fromBackground) {
  *fromBackground = false;
  // A shape that asks for the background on a slide without one falls back to its own fill, and
  // fromBackground stays false. That flag later decides whether picture bytes are shared or moved,
  // so it must match the fill returned.
  if (shape->useSlideBackground && slide->background) {
    *fromBackground = true;
    return slide->background;
  }
  return shape->fill;
}

// The width of a line in twips, in the records' 16-bit field.
uint16_t LineWidthTwips(const QbLineStyle& line) {
  double w = line.widthPoints * 20;
  // Written as a negated test so that a NaN width also gives 0. A width of 0.75 points gives 15
  // twips; the cast drops fractions, so 0.04 points gives 0.
  if (!(w > 0)) return 0;
  return QbClampU16(int64_t(w));
}

// Moves or shares the fill's picture bytes into a new image object of the
// page; the image's index, or -1 without bytes.
int32_t StorePicture(PageModelPage* page, QbFillDetail* d, bool shared) {
  // A pageImageIndex of 0 or more means an earlier shared call has already moved the bytes out of
  // the detail. Without this branch the second use would find pictureData null below and get no
  // picture.
  if (shared && d->pageImageIndex >= 0) {
    // A later use of the slide's background picture on the same page points
    // at the bytes stored by the first one, without owning them. On another
    // page those bytes are not reachable (they belong to the first page).
    if (d->imagePage != page || uint32_t(d->pageImageIndex) >= PageImageCount(page)) return -1;
    ImageData* first = PageImageAt(page, uint32_t(d->pageImageIndex));
    if (!first) return -1;
    ImageData* again = PageAddImageData(page);
    if (!again) return -1;
    again->data = first->data;
    again->length = first->length;
    // The first image keeps owns at 1, so the one buffer has a single owner however many shapes
    // show the background.
    again->owns = 0;
    return int32_t(PageImageCount(page)) - 1;
  }
  if (!d->pictureData || d->pictureLength <= 0) return -1;
  ImageData* image = PageAddImageData(page);
  if (!image) return -1;
  image->data = d->pictureData;
  image->length = uint32_t(d->pictureLength);
  image->owns = 1;
  // The page's image owns the buffer now, so the detail must let go of it. A second call for a
  // fill that isn't shared therefore finds no bytes and returns -1.
  d->pictureData = nullptr;
  const int32_t index = int32_t(PageImageCount(page)) - 1;
  // Only a shared fill remembers where its bytes went. The page is kept with the index because an
  // index means nothing on another page.
  if (shared) {
    d->pageImageIndex = index;
    d->imagePage = page;
  }
  return index;
}

// A gradient: its two end colours (3, 4) and style and variant (6), which
// every drawer reads, then every stop with the angle or path (23) where the
// reader gave them.
void AddGradientProps(ShapeRecord* rec, const QbFill* fill) {
  // Colours, style and variant come from the gradient record when there is one, else from the
  // fill's own fields. The background path can arrive here without any detail, so both steps of
  // the lookup are tested.
  const QbGradientColours* g = fill->detail ? fill->detail->gradient : nullptr;
  AddValue(rec, kPropFillKind, 5);
  AddValue(rec, kPropFillColour, int32_t(QbPackRgb(g ? g->first : fill->foreColor)));
  AddValue(rec, kPropBackColour, int32_t(QbPackRgb(g ? g->second : fill->backColor)));
  if (auto* p = static_cast<PropertyGradient*>(ShapeAddProperty(rec, kPropGradient))) {
    const int32_t style = g ? g->style : fill->gradientStyle;
    const int32_t variant = g ? g->variant : fill->gradientVariant;
    // Styles outside 1..6 and variants outside 1..4 are written as 0. Style 7 with variant 2, for
    // example, gives kind 0 and variant 2.
    p->kind = uint8_t(style >= 1 && style <= 6 ? style : 0);
    p->variant = uint8_t(variant >= 1 && variant <= 4 ? variant : 0);
  }
  // Without stops the two colours, style and variant above are the whole description, and no stops
  // property is added.
  if (!g || g->stopCount <= 0) return;
  auto* p = static_cast<PropertyGradientStops*>(ShapeAddProperty(rec, kPropGradientStops));
  if (!p) return;
  p->geometry = g->geometry;
  p->scaled = g->scaled;
  p->angle = g->angle;
  for (int i = 0; i < 4; i++) p->focus[i] = g->focus[i];
  const int32_t n = g->stopCount < kQbMostGradientStops ? g->stopCount : kQbMostGradientStops;
  // If the list can't be sized, the property stays on the record with its geometry, angle and
  // focus but without the stops being copied.
  if (!p->stops.Resize(uint32_t(n))) return;
  for (int32_t i = 0; i < n; i++) p->stops[uint32_t(i)] = GradientStopEntry{g->stops[i].position, QbPackRgb(g->stops[i].colour)};
}

void PictureOfFill(PageModelPage* page, QbFillDetail* d, ShapeRecord* rec, bool shared) {
  auto* p = static_cast<PropertyStyleBlock*>(ShapeAddProperty(rec, kPropStyleBlock));
  if (!p) return;
  const int32_t index = StorePicture(page, d, shared);
  p->colour = 0xFFFFFFFF;
  p->kind = int16_t(QbPictureCode(d->pictureType));
  // The field is a signed 16-bit number. Index 32767 still fits, while 32768 would turn negative
  // in the cast, so it is written as -1, the same value as for no picture.
  p->index = int16_t(index < 0x8000 ? index : -1);
  // StorePicture takes the bytes but leaves pictureLength alone, so a later shared use reports the
  // same size as the first.
  p->size = index >= 0 ? uint32_t(d->pictureLength) : 0;
  p->transparentColour = d->afterLength;
  // Detail kind 3 tiles whatever its flags say. Kind 4 tiles only when flags[1] is 0, so kind 4
  // with flags[1] at 1 writes 0 here.
  p->pictureModes[2] = (d->detailKind == 3 || d->flags[1] == 0) ? 1 : 0;  // tile
  p->pictureFlag = d->flags[0];
  if (d->detailKind == 4) p->pictureParameter = d->pictureParam;
  // The selector byte stays 1: the block is the shape's fill picture (0
  // would make it a picture frame's picture).
}

// Writes the fill first, then its opacity, and last the picture of a picture frame. It changes the
// shape: picture bytes move from the fill or the frame's picture into the page, so a second run on
// the same shape has none left to move.
void FillProps(QbSlide* slide, PageModelPage* page, QbShape* shape, ShapeRecord* rec) {
  bool fromBackground = false;
  QbFill* fill = ShownFill(slide, shape, &fromBackground);
  if (fill) {
    QbFillDetail* d = fill->detail;
    if (d) {
      // The detail's kind decides here, not fill->kind as in QbSlideBackgroundToPage. The kinds
      // written are 1 solid, 2 pattern, 3 texture, 4 picture and 5 gradient, so detail kind 1
      // becomes 5 while 2, 3 and 4 keep their number.
      switch (d->detailKind) {
        case 1:
          AddGradientProps(rec, fill);
          break;
        case 2: {
          AddValue(rec, kPropFillKind, 2);
          const QbPatternRecord* pr = d->pattern;
          AddValue(rec, kPropFillColour, int32_t(QbPackRgb(pr ? pr->fore : fill->foreColor)));
          AddValue(rec, kPropBackColour, int32_t(QbPackRgb(pr ? pr->back : fill->backColor)));
          AddValue(rec, kPropPattern, pr ? pr->patternIndex : 4095);
          break;
        }
        case 3:
        case 4:
          AddValue(rec, kPropFillKind, d->detailKind == 3 ? 3 : 4);
          // The background's picture may serve the background record and several shapes on the
          // page, so it goes in as shared. A shape's own picture is moved outright.
          PictureOfFill(page, d, rec, fromBackground);
          break;
        default:
          // Only the local pointer is cleared, which skips the opacity below; the shape keeps its
          // fill.
          fill = nullptr;  // no fill properties at all, no opacity
          break;
      }
    } else {
      AddValue(rec, kPropFillKind, 1);
      AddValue(rec, kPropFillColour, int32_t(QbPackRgb(fill->foreColor)));
    }
    if (fill) AddValue(rec, kPropByte10, fill->opacity);
  }
  // This comes on top of the fill, so a frame with a picture fill gets a style block for each. The
  // target byte tells them apart.
  if (shape->shapeType == kQbShapePictureFrame && shape->picture) {
    QbPicture* pic = shape->picture;
    auto* p = static_cast<PropertyStyleBlock*>(ShapeAddProperty(rec, kPropStyleBlock));
    if (!p) return;
    int32_t index = -1;
    if (pic->imageData && pic->pictureLength > 0) {
      if (ImageData* image = PageAddImageData(page)) {
        image->data = pic->imageData;
        image->length = uint32_t(pic->pictureLength);
        image->owns = 1;
        // Ownership has passed to the page's image. Rendering the same frame again adds the style
        // block with index -1 and size 0.
        pic->imageData = nullptr;
        index = int32_t(PageImageCount(page)) - 1;
      }
    }
    p->colour = 0xFFFFFFFF;
    p->kind = int16_t(QbPictureCode(pic->pictureType));
    p->index = int16_t(index < 0x8000 ? index : -1);
    p->size = index >= 0 ? uint32_t(pic->pictureLength) : 0;
    p->transparentColour = pic->afterLength;
    // The two middle crop values change places between model and record: 10, 20, 30, 40 is written
    // as 10, 30, 20, 40.
    p->crop[0] = SaturateInt32(int64_t(pic->crop[0]));
    p->crop[1] = SaturateInt32(int64_t(pic->crop[2]));
    p->crop[2] = SaturateInt32(int64_t(pic->crop[1]));
    p->crop[3] = SaturateInt32(int64_t(pic->crop[3]));
    // Brightness and contrast are signed but the field is unsigned, so the value is clamped as
    // signed and its bits are stored: -5 is written as 65531.
    p->effects[0] = uint16_t(QbClampI16(int64_t(pic->brightness)));
    p->effects[1] = uint16_t(QbClampI16(int64_t(pic->contrast)));
    p->pictureParameter = pic->pictureParam;
    p->pictureModes[1] = pic->pictureMode == 4 ? 1 : 0;  // washout
    p->target = 0;  // the frame's picture, not the fill's
    p->pictureFlag = 0;
  }
}

}  // namespace

// Accepts both the Office Art blip types and the codes it returns itself, so a type that has
// already been mapped comes through unchanged. An unknown type gives 0.
int32_t QbPictureCode(int32_t type) {
  switch (type) {
    case 1:
    case OfficeArt::kBlipJpeg: return 1;
    case 3:
    case OfficeArt::kBlipPng: return 3;
    case 4:
    case OfficeArt::kBlipDib: return 4;
    case 10:
    case OfficeArt::kBlipWmf: return 10;
    case 11:
    case OfficeArt::kBlipEmf: return 11;
    default: return 0;
  }
}

void QbShapeFillProps(QbSlide* slide, PageModelPage* page, QbShape* shape, ShapeRecord* record) {
  if (!slide || !page || !shape || !record) return;
  FillProps(slide, page, shape, record);
}

// Call this before the shapes of the page. A fill of kind none adds no record; the others give one
// background shape at 0, 0 in the slide's size. Unlike FillProps it writes no opacity.
void QbSlideBackgroundToPage(QbSlide* slide, PageModelDocument* doc, PageModelPage* page, QbFill* fill) {
  (void)doc;
  if (!slide || !page || !fill || fill->kind == kQbFillNone) return;
  auto* rec = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
  if (!rec) return;
  rec->shapeType = kQbShapeBackground;
  rec->x = 0;
  rec->y = 0;
  ShapeRecordSetSize(rec, slide->width, slide->height);
  QbFillDetail* d = fill->detail;
  switch (fill->kind) {
    case kQbFillSolid:
      AddValue(rec, kPropFillKind, 1);
      AddValue(rec, kPropFillColour, int32_t(QbPackRgb(fill->foreColor)));
      break;
    case kQbFillGradient:
      AddGradientProps(rec, fill);
      break;
    case kQbFillPattern: {
      AddValue(rec, kPropFillKind, 2);
      const QbPatternRecord* pr = d ? d->pattern : nullptr;
      AddValue(rec, kPropFillColour, int32_t(QbPackRgb(pr ? pr->fore : fill->foreColor)));
      AddValue(rec, kPropBackColour, int32_t(QbPackRgb(pr ? pr->back : fill->backColor)));
      AddValue(rec, kPropPattern, pr ? pr->patternIndex : 4095);
      break;
    }
    case kQbFillTexture:
    case kQbFillPicture:
      AddValue(rec, kPropFillKind, fill->kind == kQbFillTexture ? 3 : 4);
      // Stored as shared even though this is the first use, so that the index and page are
      // remembered for shapes that show the background later.
      if (d) PictureOfFill(page, d, rec, true);
      break;
    default: break;
  }
}

// False means no record was added to the page and the caller must use the general one; every such
// return comes before the first PageAddRecord. True means the shape is dealt with. A box has no
// place for rotation, a see-through fill, or a gradient, pattern or picture, so those are turned
// away.
bool QbShapeToBoxRecord(QbSlide* slide, PageModelDocument* doc, PageModelPage* page, QbShape* shape,
                        QbShadow* shadow) {
  if (!slide || !doc || !page || !shape) return false;
  if (shape->rotation) return false;
  bool fromBackground = false;
  const QbFill* fill = ShownFill(slide, shape, &fromBackground);
  uint32_t fillColour = 0xFFFFFFFF;
  if (fill) {
    if (fill->opacity != 255) return false;
    if (fill->detail && fill->detail->detailKind >= 1 && fill->detail->detailKind <= 4) return false;
    fillColour = QbPackRgb(fill->foreColor);
  }
  const QbLineStyle& line = shape->line;
  const uint32_t lineColour = QbPackRgb(line.color);
  // 255 stands for "not set" in both the dash and the compound byte of a line style.
  const uint8_t dash = line.dashSet ? uint8_t(line.dashKind) : 255;
  const uint8_t compound = line.compoundSet ? uint8_t(line.compoundStyle) : 255;
  const uint16_t width = LineWidthTwips(line);
  // With neither a dash nor a fill set, the shape goes to the general path.
  if (dash == 255 && !fill) return false;
  int32_t style = -1, shadowStyle = -1;
  if (!DocFindOrAddLineStyle(doc, &style, width, compound, dash, lineColour, fillColour, 4095) || style < 0)
    return false;
  if (shadow) {
    const uint32_t c = QbPackRgb(shadow->color);
    // The shadow copies the outline's width, compound and dash but uses its own colour for line
    // and fill alike. An unfilled shape keeps an unfilled shadow.
    if (!DocFindOrAddLineStyle(doc, &shadowStyle, width, compound, dash, c, fill ? c : 0xFFFFFFFF, 4095) ||
        shadowStyle < 0)
      return false;
  }
  const uint8_t kind = shape->shapeType == kQbShapeEllipse ? kBoxEllipse : uint8_t(kBoxRectangle);
  BoxRecord* last = nullptr;
  // Pass 0 writes the shadow's box and pass 1 the shape's, so the shadow's record comes first on
  // the page. Without a shadow the loop starts at 1, which is why pass 0 may read shadow without a
  // test.
  for (int pass = shadow ? 0 : 1; pass < 2; pass++) {
    auto* box = static_cast<BoxRecord*>(PageAddRecord(page, kTagBox));
    // Still true, because a shadow box may already be on the page and a general record would then
    // come on top of it.
    if (!box) return true;
    const bool shadowPass = pass == 0;
    // The sum is made in 64 bits, so an offset on a position near the 32-bit limit can't overflow
    // before it is saturated.
    box->x = SaturateInt32(int64_t(shape->x) + (shadowPass ? shadow->offsets[0] : 0));
    box->y = SaturateInt32(int64_t(shape->y) + (shadowPass ? shadow->offsets[1] : 0));
    // The 16-bit sizes and their sign-extended 32-bit copies agree: sizes
    // clamp into 0..32767 (a negative or huge size never wraps round).
    box->width = uint16_t(ClampBox(shape->width));
    box->height = uint16_t(ClampBox(shape->height));
    box->extentX = box->width;
    box->extentY = box->height;
    box->lineStyleIndex = uint16_t(shadowPass ? shadowStyle : style);
    box->kind = kind;
    box->fillAlpha = shadowPass ? shadow->opacity : (fill ? fill->opacity : 255);
    last = box;
  }
  // The field kind goes on the shape's own box, not on its shadow.
  if (last) last->category = uint8_t(shape->fieldKind);
  return true;
}

namespace {

// Type, position, size (at most the page's, never below 0), the DrawingML
// flag and the field kind.
void SetRecordHead(ShapeRecord* rec, const PageModelPage* page, const QbShape* shape) {
  rec->shapeType = int16_t(shape->shapeType);
  rec->x = shape->x;
  rec->y = shape->y;
  const int32_t pageW = int32_t(page->header.width), pageH = int32_t(page->header.height);
  int32_t w = shape->width, h = shape->height;
  // A page width or height of 0 sets no limit. On a page 12000 wide a shape of 15000 is cut to
  // 12000, and a width of -50 is passed on as 0 below.
  if (pageW > 0 && w > pageW) w = pageW;
  if (pageH > 0 && h > pageH) h = pageH;
  ShapeRecordSetSize(rec, w < 0 ? 0 : w, h < 0 ? 0 : h);
  rec->width = QbClampU16(w);
  rec->height = QbClampU16(h);
  rec->fromXml = shape->fromDrawingML;
  rec->category = uint8_t(shape->fieldKind);
}

// Rotation (property 0) and flips (1).
void AddTransformProps(ShapeRecord* rec, const QbShape* shape) {
  if (shape->rotation) AddValue(rec, kPropRotation, QbClampI16(shape->rotation));
  // Vertical flip counts 1 and horizontal 2, so both together give 3. An unflipped shape gets no
  // property.
  if (shape->flipH || shape->flipV)
    AddValue(rec, kPropFlips, shape->flipH && shape->flipV ? 3 : (shape->flipH ? 2 : 1));
}

// The shadow (property 7): kind, type, colours, offsets, scales,
// perspective and origin.
void AddShadowProps(ShapeRecord* rec, const QbShape* shape) {
  const QbShadow* s = shape->shadow;
  if (!s) return;
  auto* p = static_cast<PropertyShadow*>(ShapeAddProperty(rec, kPropShadow));
  if (!p) return;
  // Shadow types 0..5 move up by one so that 0 is free for any other value: type 2 is written as
  // 3, type 6 as 0.
  p->kind = uint8_t(s->shadowType >= 0 && s->shadowType <= 5 ? s->shadowType + 1 : 0);
  p->shadowType = uint8_t(s->shadowKind);
  p->values[0] = int32_t(QbPackRgb(s->color));
  p->values[1] = int32_t(QbPackRgb(s->highlight));
  for (int i = 0; i < 4; i++) p->values[2 + i] = s->offsets[i];
  // The model's second and third scales swap places here: 1, 2, 3, 4 is written as 1, 3, 2, 4.
  p->values[6] = s->scales[0];   // x to x
  p->values[7] = s->scales[2];   // x to y
  p->values[8] = s->scales[1];   // y to x
  p->values[9] = s->scales[3];   // y to y
  p->values[10] = s->perspective[0];
  p->values[11] = s->perspective[1];
  p->values[12] = s->originX;
  p->values[13] = s->originY;
  p->weight = uint16_t(s->weight);
  p->opacity = s->opacity;
}

// One adjust property (8) for each adjust value set.
void AddAdjustProps(ShapeRecord* rec, const QbShape* shape) {
  for (int k = 0; k < 10; k++) {
    if (!shape->adjustSet[k]) continue;
    if (auto* p = static_cast<PropertyAdjust*>(ShapeAddProperty(rec, kPropAdjust))) {
      // The index is the value's own slot from 0, so gaps survive: if only the third value is set,
      // one property with index 2 is written.
      p->index = uint8_t(k);
      p->value = shape->adjust[k];
    }
  }
}

// The line: dash (11), compound style (12), pattern (21), colours (13, 14)
// and width (15).
void AddLineProps(ShapeRecord* rec, const QbLineStyle& line) {
  const int32_t dash = line.dashKind;
  // Dash kinds 1..8 are kept and 0, 9 and 4095 give 0, no line. Any other number, such as 12,
  // still draws a line and is written as 1.
  AddValue(rec, kPropByte11, (dash >= 1 && dash <= 8) ? dash : ((dash == 0 || dash == 9 || dash == 4095) ? 0 : 1));
  // An unset compound style is a simple line (1): the page shapes read 0 in
  // this byte as "no line", and whether there is a line is the dash byte's
  // to say.
  AddValue(rec, kPropByte12, (line.compoundStyle >= 1 && line.compoundStyle <= 5) ? line.compoundStyle : 1);
  if (line.linePattern && line.linePattern->patternIndex != 4095)
    AddValue(rec, kPropValue21, line.linePattern->patternIndex);
  AddValue(rec, kPropValue13, int32_t(QbPackRgb(line.color)));
  AddValue(rec, kPropValue14, int32_t(QbPackRgb(line.backColor)));
  AddValue(rec, kPropLineWidth, LineWidthTwips(line));
}

// One arrowhead (16 start, 17 end) unless its style is none or its size 0.
void AddArrowhead(ShapeRecord* rec, uint32_t type, int32_t style, int32_t size) {
  // Style 1 is the "none" style. Style 0 isn't, so with a size it still adds an arrow property, of
  // kind 0.
  if (style == 1 || size == 0) return;
  auto* p = static_cast<PropertyArrow*>(ShapeAddProperty(rec, type));
  if (!p) return;
  int32_t k = 0;
  switch (style) {
    case 2: k = 1; break;
    case 3: k = 2; break;
    case 4: k = 3; break;
    case 5: k = 4; break;
    case 6: k = 5; break;
    default: k = 0; break;
  }
  p->kind = uint8_t(k);
  // Sizes run from 1 to 9; anything else that gets this far, such as 10, is written as 0.
  p->size = uint8_t(size >= 1 && size <= 9 ? size : 0);
}

void AddArrowheads(ShapeRecord* rec, const QbShape* shape) {
  const QbLineEnds* e = shape->lineEnds;
  if (!e) return;
  AddArrowhead(rec, kPropArrowStart, e->startStyle, e->startSize);
  AddArrowhead(rec, kPropArrowEnd, e->endStyle, e->endSize);
}

// A freeform's vertices (18) and segment codes (20).
void AddFreeformGeometry(ShapeRecord* rec, const QbShape* shape) {
  if (auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(rec, kPropPoints))) {
    // The count never reaches past the buffer, whatever vertexCount says.
    const int32_t stored = shape->vertices.Size() / 8;
    // A vertex takes 8 bytes, two 32-bit numbers. A 40-byte buffer holds 5, so a vertexCount of 7
    // is cut to 5, and a count of 0 means all 5.
    int32_t n = shape->vertexCount > 0 ? shape->vertexCount : stored;
    if (n > stored) n = stored;
    if (n > 0xFFFF) n = 0xFFFF;
    if (n > 0 && p->points.Resize(uint32_t(n))) {
      const uint8_t* src = shape->vertices.At(0);
      for (int32_t i = 0; i < n; i++) {
        int32_t xy[2];
        // Copied rather than read through an int32_t pointer, since the source is a plain byte
        // buffer.
        __builtin_memcpy(xy, src + 8 * i, 8);
        p->points[uint32_t(i)] = PathPoint{xy[0], xy[1]};
      }
    }
  }
  // Like the points, this property is added before the count is known, so a freeform without
  // segments still carries an empty list.
  if (auto* p = static_cast<PropertyValueList*>(ShapeAddProperty(rec, kPropValueList))) {
    int32_t n = shape->segments.Size() / 4;
    if (n > 0xFFFF) n = 0xFFFF;
    if (n > 0 && p->values.Resize(uint32_t(n)))
      for (int32_t i = 0; i < n; i++) p->values[uint32_t(i)] = uint32_t(shape->segments.Item<int32_t>(i));
  }
}

// A WordArt shape's text, font style, colour, size and alignment (19).
void AddWordArt(ShapeRecord* rec, const QbShape* shape) {
  auto* p = static_cast<PropertyText*>(ShapeAddProperty(rec, kPropText));
  if (!p) return;
  const QbWordArtFont& f = shape->wordArtFont;
  p->style[0] = f.italic;
  p->style[1] = f.bold;
  p->style[2] = f.underline;
  p->style[3] = f.strike;
  p->colour = QbPackRgb(f.color);
  p->fontSize = QbClampU16(f.size);
  p->attribute = f.extra[0];
  // The record numbers alignment in its own way: 1 stays 1, 2 becomes 0, 3 becomes 2, and 0, 4 and
  // 5 all become 3. Unknown values share 0 with alignment 2.
  switch (shape->wordArtAlign) {
    case 0: p->align = 3; break;
    case 1: p->align = 1; break;
    case 2: p->align = 0; break;
    case 3: p->align = 2; break;
    case 4:
    case 5: p->align = 3; break;
    default: p->align = 0; break;
  }
  const int32_t n = StrLength(&shape->wordArtText);
  for (int32_t i = 0; i < n && i < 0xFFFF; i++) p->text.Append(StrCharAt(&shape->wordArtText, uint32_t(i)));
}

}  // namespace

// The general path, for any shape type. Null means no record was made. Run it once for a shape,
// since FillProps takes the picture bytes out of the model.
ShapeRecord* QbShapeToShapeRecord(QbSlide* slide, PageModelPage* page, QbShape* shape) {
  if (!slide || !page || !shape) return nullptr;
  auto* rec = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
  if (!rec) return nullptr;
  SetRecordHead(rec, page, shape);
  AddTransformProps(rec, shape);
  FillProps(slide, page, shape, rec);
  AddShadowProps(rec, shape);
  AddAdjustProps(rec, shape);
  AddLineProps(rec, shape->line);
  AddArrowheads(rec, shape);
  if (shape->shapeType == kQbShapeFreeform || shape->shapeType == kQbShapeFreeform2) AddFreeformGeometry(rec, shape);
  if (shape->shapeType >= kQbShapeWordArtFirst && shape->shapeType <= kQbShapeWordArtLast) AddWordArt(rec, shape);
  return rec;
}

// Returns 1 on every path, so the result tells nothing about success. Shapes are written in slide
// order, each followed by its text.
int32_t QbSlideRenderToPage(QbSlide* slide, PageModelDocument* doc, PageModelPage* page, uint32_t flags) {
  if (!slide || !page) return 1;
  // In one-page mode that mode's document replaces the one passed in, for line styles and text
  // alike.
  if (PageModelDocument* own = QbOnePageModeDocument()) doc = own;
  // The background is written whatever the flags say, and first, so its image owns the picture
  // bytes that later shapes share.
  QbSlideBackgroundToPage(slide, doc, page, slide->background);
  if (!(flags & kQbRenderShapes)) return 1;
  // A master leaves the page's date, footer and slide number flags as they were.
  if (!slide->isMaster) {
    page->categoryFlags[0] = slide->showDate;
    page->categoryFlags[1] = slide->showFooter;
    page->categoryFlags[2] = slide->showSlideNumber;
  }
  for (int32_t i = 0; i < slide->ShapeCount(); i++) {
    LoadProgressStep();
    SchedulerYield(&g_Scheduler);
    QbShape* shape = slide->ShapeAt(i);
    if (!shape || !shape->visible) continue;
    const int32_t t = shape->shapeType;
    bool boxed = false;
    // Only these three types can become boxes, and only with a document, as the box's line style
    // is stored there. When the box is refused, the general record below takes over.
    if (doc && (t == kQbShapeRectangle || t == kQbShapeEllipse || t == kQbShapeTextBox))
      boxed = QbShapeToBoxRecord(slide, doc, page, shape, shape->shadow);
    if (!boxed) QbShapeToShapeRecord(slide, page, shape);
    if (QbTextFrame* f = shape->textFrame) {
      // Only the text is skipped, and only on a master whose frame holds a single '*'. The shape's
      // own record is already on the page by now.
      if (slide->isMaster && f->ParagraphCount() == 1 && f->Paragraph(0) && f->Paragraph(0)->Length() == 1 &&
          f->Paragraph(0)->At(0).code == '*')
        continue;  // the slide-number placeholder, filled per slide
      QbShapeTextRender(shape, shape->shadow != nullptr, doc, page);
    }
  }
  return 1;
}
