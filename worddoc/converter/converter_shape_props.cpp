// A drawn shape's Office Art properties on its drawing element and outline:
// line, fill, shadow, insets, wrap distances, rotation, adjust values; and
// the decorative text that the geometry-text properties carry.
#include <algorithm>
#include <cstring>

#include "runtime/formats/office_art_names.h"
#include "worddoc/converter/doc_layout.h"
#include "worddoc/converter/converter_shape_common.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/draw/doc_picture.h"
#include "worddoc/file/doc_file.h"
#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/ops/char_width.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kInsetSide = 142;   // 2.5 mm
constexpr int32_t kInsetTopBottom = 74;  // 1.3 mm
// ApplyShapeProperties starts the element at this width, and a kLineWidth property replaces it. It
// is 0.75 point in twips, the same as a file width of 9525 EMU converts to.
constexpr int32_t kStartLineWidth = 15;
constexpr int32_t kEmuPerPointTwentieth = 12700;
constexpr int32_t kTwipsPerPoint = 20;
constexpr int32_t kShadowScaleNumerator = 1440;
constexpr int32_t kShadowScaleDenominator = 575;
constexpr uint32_t kGreyFlag = 0x10000000;
constexpr uint32_t kFrameFlagBit1 = 0x2;
constexpr int32_t kWordArtDefaultSize = 720;
constexpr int32_t kWordArtSizeFactor = 10;
constexpr uint16_t kWordArtAttributes = kAttrBold | kAttrItalic;
constexpr uint32_t kWordArtNodeFlags = 0x30000;
constexpr int32_t kWordArtJoin = 255;
// The buffer in BuildWordArtText has one unit more than this, for the terminator.
constexpr int32_t kMaxFontName = 32;
// Geometry-text booleans that make the text fill its shape (stretched to
// it, or fitted to its path); the size given is then no more than a seed,
// 1 point (a page's watermark). Decorative text stretches to its shape
// unless told otherwise, so where the booleans do not say, that seed alone
// asks for the fit.
constexpr uint32_t kGeoTextBestFit = 0x100;
constexpr uint32_t kGeoTextStretch = 0x400;
constexpr uint32_t kGeoTextFillsShape = kGeoTextBestFit | kGeoTextStretch;
// Text is measured for the fit at a size where whole twips lose nothing.
constexpr uint16_t kFitMeasureSize = 2000;
constexpr uint32_t kSeedPoints = 1;
constexpr int32_t kPatternRows = 8;
constexpr int32_t kPaletteOfTwo = 8;

constexpr int64_t kFullOpacity = 0x10000;  // 16.16
constexpr uint32_t kWhite = 0xFFFFFF;

// A colour as it shows at opacity on white paper: decorative text (a
// watermark) stands behind the text, where only the page shows through.
int32_t SeenThrough(int32_t colour, int64_t opacity) {
  // At full opacity the colour goes back whole, with any bits above the low 24. Below it the loop
  // rebuilds just the three colour bytes, so higher bits come out as zero.
  if (opacity >= kFullOpacity) return colour;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int64_t c = (uint32_t(colour) >> shift) & 0xFF, paper = (kWhite >> shift) & 0xFF;
    // A weighted mean of colour and paper, rounded by the half added before the division. Black at
    // half opacity gives (0 + 255 * 32768 + 32768) / 65536 = 128 in each channel, a middle grey.
    out |= uint32_t((c * opacity + paper * (kFullOpacity - opacity) + kFullOpacity / 2) / kFullOpacity) << shift;
  }
  return int32_t(out);
}

// Whether the geometry-text booleans ask for the text to fill its shape:
// 1 yes, 0 no, -1 when they do not say.
int FillsShape(uint32_t booleans) {
  // The upper half of the value says which of the lower bits are given. Shifted down, it lines up
  // with the two bits that matter here.
  const uint32_t given = (booleans >> OfficeArt::kUseFlagShift) & kGeoTextFillsShape;
  if (!given) return -1;
  // Masking with the given bits ignores a value bit that is set but not declared: if best fit is
  // declared and clear while stretch is set but undeclared, the answer is 0.
  return (booleans & given) != 0 ? 1 : 0;
}

// The size (twentieths of a point) at which one line of text fills box:
// as wide as the box, never taller than it. 0 when nothing measures.
int32_t SizeFillingBox(DocEngine* engine, CharFormat cf, const uint16_t* text, int32_t units, const EngineRect& box) {
  // The sides are subtracted in 64 bits, so extreme coordinates cannot overflow; an empty or
  // inverted box then ends in 0.
  const int64_t boxWidth = int64_t(box.right) - box.left, boxHeight = int64_t(box.bottom) - box.top;
  if (!engine || !text || units <= 0 || boxWidth <= 0 || boxHeight <= 0) return 0;
  // The format came in by value, so the measuring size does not reach the caller's copy. Both
  // sizes are set because a character may be measured in either font.
  cf.latinSize = cf.eastAsianSize = kFitMeasureSize;
  int64_t width = 0;
  for (int32_t k = 0; k < units; k++) width += DocEngineCharWidthTwips(engine, &cf, text[k], nullptr, nullptr, 0);
  if (width <= 0) return 0;
  // Width grows in proportion to size, so one measurement is enough. Text 8000 wide at size 2000
  // in a box 4000 wide and 1500 high gives 2000 * 4000 / 8000 = 1000; text only 4000 wide would
  // give 2000 and is held to 1500.
  const int64_t fitted = std::min<int64_t>(int64_t(cf.latinSize) * boxWidth / width, boxHeight);
  // The lower bound of 1 keeps 0 free to mean that nothing was measured, and the upper bound fits
  // the 16-bit size field.
  return int32_t(std::clamp<int64_t>(fitted, 1, 0xFFFF));
}

// The file's value is taken as signed, so negative scales keep their sign, and the product is
// formed in 64 bits before the division. The quotient is cut towards zero.
int32_t Mul(uint32_t v, int64_t num, int64_t den) { return int32_t(int64_t(int32_t(v)) * num / den); }

// The gradient style is written for gradient types alone; other types leave the caller's value as
// it was. Styles 16 and 24 are the ones that the angle case later refuses to change.
int32_t FillKindOf(uint32_t v, int32_t* gradient) {
  switch (v) {
    case 1: return kFillPattern;
    case 2:
    case 3: return kFillPicture;
    case 5: *gradient = 16; return kFillGradient;
    case 6: *gradient = 24; return kFillGradient;
    case 4:
    case 7:
    case 8: *gradient = 3; return kFillGradient;
    default: return kFillColor;
  }
}

// Turns a base style into its variant for the focus. Style 1, which an angle of -90 gives, becomes
// 5 at focus 50, 0 at focus 100 and 4 at any other focus. A style the chosen table lacks, such as
// 16, is returned unchanged.
int32_t FocusGradient(uint32_t focus, int32_t kind) {
  struct Map {
    int32_t from, to;
  };
  static constexpr Map kHalf[] = {{1, 5}, {3, 6}, {9, 13}, {10, 15}};
  static constexpr Map kFull[] = {{1, 0}, {3, 2}, {9, 8}, {10, 11}, {24, 25}};
  static constexpr Map kOther[] = {{1, 4}, {3, 7}, {9, 12}, {10, 14}};
  const Map* maps = focus == 50 ? kHalf : focus == 100 ? kFull : kOther;
  // The count must follow the table chosen above: kFull has five rows and the other two have four,
  // so a wrong count would read past the end.
  int32_t n = focus == 100 ? 5 : 4;
  for (int32_t i = 0; i < n; i++)
    if (maps[i].from == kind) return maps[i].to;
  return kind;
}

// The file's value is the index into the table. Beyond 10 the result is -1, which makes the caller
// keep the dash it has.
int32_t DashOf(uint32_t v) {
  static constexpr int32_t kDash[] = {1, 4, 2, 5, 9, 3, 4, 6, 5, 7, 8};
  return v <= 10 ? kDash[v] : -1;
}

// Values 0 to 5 are reordered, for example 2 becomes 3 and 5 becomes 2; larger ones pass through
// unchanged.
int32_t ArrowOf(uint32_t v) {
  static constexpr int32_t kArrow[] = {0, 1, 3, 4, 5, 2};
  return v <= 5 ? kArrow[v] : int32_t(v);
}

// The pattern index (plus one) of an 8 x 8 two-colour bitmap in the picture
// store, or 0.
int32_t PatternFromPicture(DocFile* file, uint32_t index) {
  // The index counts from 1, with 0 for no picture. The comparison is in 64 bits so that a huge
  // unsigned index does not turn negative and pass.
  if (!file || index == 0 || int64_t(index) > file->blips.Size()) return 0;
  auto* blip = static_cast<const DocBlipEntry*>(file->blips.Get(int32_t(index) - 1));
  // From here on the holder has to be deleted, so the checks below nest down to one common exit
  // instead of returning early.
  BufferTriple* holder = DocReadPicture(nullptr, blip, g_DocMainStream, false, 0, 0, nullptr, false, nullptr);
  if (!holder) return 0;
  int32_t result = 0;
  const uint8_t* bytes = holder->object ? static_cast<const uint8_t*>(holder->object->Data()) : nullptr;
  int32_t size = holder->object ? holder->object->Size() : 0;
  if (bytes && size >= 4) {
    // The bitmap opens with the size of its own header; two palette entries of 4 bytes follow,
    // then the pixels. A 40-byte header puts the rows at 48, and eight rows of 4 bytes need 80
    // bytes in all.
    int64_t rows = int64_t(LoadLe32(bytes)) + kPaletteOfTwo;
    if (rows + 4 * kPatternRows <= size) {
      uint8_t bits[kPatternRows];
      // A row of eight one-bit pixels fills one byte but is padded to four, hence the step of 4.
      for (int32_t i = 0; i < kPatternRows; i++) bits[i] = bytes[rows + 4 * i];
      int32_t p = PatternIndexFromBitsReversed(bits);
      // Adding one lets the first pattern, index 0, be told from no match. The caller tests for
      // more than 0 and passes this raised number to SetPattern.
      if (p >= 0) result = p + 1;
    }
  }
  BufferTripleDelete(holder);
  return result;
}

// Where a text shape's lines stand in its height (frame flag bits 2-3),
// from the shape's anchor value: top, middle and bottom, each also with the
// lines centred across and on their baseline.
constexpr uint32_t kFrameTextAnchorMask = 0xC;
constexpr uint32_t kFrameTextMiddle = 0x4;
constexpr uint32_t kFrameTextBottom = 0x8;
enum : uint32_t {
  kAnchorMiddle = 1,
  kAnchorBottom = 2,
  kAnchorMiddleCentred = 4,
  kAnchorBottomCentred = 5,
  kAnchorBottomBaseline = 7,
  kAnchorBottomCentredBaseline = 9,
};

// Only the height position survives: the centred and baseline variants fall together with the
// plain ones. Values without a case give 0, which stands for the top.
uint32_t TextAnchorBits(uint32_t anchor) {
  switch (anchor) {
    case kAnchorMiddle:
    case kAnchorMiddleCentred: return kFrameTextMiddle;
    case kAnchorBottom:
    case kAnchorBottomCentred:
    case kAnchorBottomBaseline:
    case kAnchorBottomCentredBaseline: return kFrameTextBottom;
    default: return 0;
  }
}

}  // namespace

// Walks the property list once in file order, so later properties build on or override earlier
// ones. Each pointer may be null, and what belongs to it is then skipped. Results that outlive the
// call go into members: wrap distances, shapeTextFlow and pictureFillIndex. Returns 1 when the
// shape has a shadow and an element to carry it, otherwise 0.
int DocConverter::ApplyShapeProperties(DocFrame* f, DrawElement* e, DocShapeEntry* shape, EngineRect* insets,
                                       AutoShape* a) {
  DocChildAnchor in = {kInsetSide, kInsetTopBottom, kInsetSide, kInsetTopBottom};
  if (e) e->line.width = kStartLineWidth;
  // An autoshape is filled white unless its properties say otherwise; a
  // line or freeform only when they give a fill.
  int32_t fillKind = a ? kFillColor : kFillNone;
  // Records that the fill kind is settled, so a fill colour does not change it. For an autoshape
  // it is settled from the start; for a line or freeform the first colour without a fill type
  // turns the solid fill on.
  bool fillSeen = a != nullptr;
  if (a) {
    a->lineKind = 1;
    if (e) e->attr.SetColor(0xFFFFFF);
  }
  bool shadowOn = false;
  int32_t gradient = e ? e->attr.fillStyle : 0;
  ShadowAttr* shadow = nullptr;
  // Fetches the shadow attributes at the first shadow property and keeps the pointer. The cases
  // below call it in their condition and then use shadow directly, so that call must come first. A
  // shape without shadow properties leaves the pointer null.
  auto Shadow = [&]() -> ShadowAttr* { return e ? (shadow ? shadow : (shadow = e->Fill())) : nullptr; };
  int32_t count = shape && shape->props ? shape->propCount : 0;
  for (int32_t i = 0; i < count; i++) {
    const DocShapeProp& p = shape->props[i];
    uint32_t v = p.value;
    uint16_t id = p.id;
    // From the first geometry-text property on, the rest of the list describes the text: its fill
    // colour, opacity and shadow become character formatting, not properties of the element. The
    // loop ends here even without a frame; the steps after it still run.
    if (id >= OfficeArt::kGeoTextUnicode && id <= OfficeArt::kGeoTextBooleans) {
      if (f) BuildWordArtText(shape, &i, f);
      break;
    }
    if (id >= OfficeArt::kTextId && id <= OfficeArt::kTextBooleans) {
      DocShapeInsetProp(&p, &in);
      // The anchor is taken over only for a caller that also wants the insets, as ConvertAutoShape
      // does. Callers that pass none keep the frame's anchor bits.
      if (id == OfficeArt::kAnchorText && f && insets) f->flags = (f->flags & ~kFrameTextAnchorMask) | TextAnchorBits(v);
      if (id == OfficeArt::kTextFlow && v) {
        // Kept in a member because ConvertTextBoxStory sets the frame's vertical flag again from
        // it.
        shapeTextFlow = int32_t(v);
        if (f) f->vertical = 1;
      }
      continue;
    }
    if (id >= OfficeArt::kAdjustValue1 && id <= OfficeArt::kAdjustValue10) {
      if (a) {
        a->adjust[id - OfficeArt::kAdjustValue1] = int32_t(v);
        // Marks the value as given, so that an adjust value of 0 differs from an absent one.
        a->adjustSet[id - OfficeArt::kAdjustValue1] = 1;
      }
      continue;
    }
    if (id >= OfficeArt::kShapeName && id <= OfficeArt::kGroupShapeBooleans) {
      // The four members pass through a local box and are written back only when the property was
      // a wrap distance. ConvertShapeRecord resets them before each shape that is not a group.
      DocChildAnchor wrap = {wrapLeft, wrapTop, wrapRight, wrapBottom};
      if (DocShapeWrapDistanceProp(&p, &wrap)) {
        wrapLeft = wrap.left;
        wrapTop = wrap.top;
        wrapRight = wrap.right;
        wrapBottom = wrap.bottom;
      }
      continue;
    }
    switch (id) {
      case OfficeArt::kRotation:
        // The angle is 16.16 fixed point and the fraction is dropped: 0x005A0000 gives 90, and
        // 0xFFA60000 gives -90 through the signed cast.
        if (a) a->rotation = int16_t(v >> 16);
        break;
      case OfficeArt::kFillType:
        fillKind = FillKindOf(v, &gradient);
        fillSeen = true;
        break;
      case OfficeArt::kFillColor:
        if (e) e->attr.SetColor(int32_t(v));
        if (!fillSeen) fillKind = kFillColor;
        fillSeen = true;
        break;
      case OfficeArt::kFillOpacity: {
        // Opacity in percent, kept as the fill's alpha.
        int64_t percent = int64_t(v) * 100 / 0xFFFF;
        // An opacity of 0x8000 is 50 percent and gives alpha 127; 0x10000 is 100 percent and gives
        // 255. The cap holds larger file values at 255.
        if (e) e->attr.fillAlpha = int32_t(std::min<int64_t>(percent * 255 / 100, 255));
        break;
      }
      case OfficeArt::kFillBackColor:
        if (!e) break;
        if (v & kGreyFlag) {
          int32_t level = int32_t(((v >> 16) & 0xFF) * 100 / 255);
          // The back colour may be relative to the fill colour, so this relies on the fill colour
          // having been set earlier in the list.
          int32_t stored = e->attr.fillColor & 0xFF;
          if (((v >> 8) & 0xFF) == 2) level = stored ? ((stored + 255 - level) & 0xFF) : 255 - level;
          else level = (level + 101) % 256;
          // One level repeated in the three colour bytes makes a grey.
          e->attr.SetBackColor(level * 0x010101);
        } else {
          e->attr.SetBackColor(int32_t(v));
        }
        break;
      case OfficeArt::kFillBlip:
        // The same property means two things, so the fill type must come before it. A pattern is
        // looked up at once; a picture only leaves its index, counted from 1, for PictureFillFrame
        // to use later.
        if (fillKind == kFillPattern) {
          int32_t pattern = PatternFromPicture(file, v);
          if (pattern > 0 && e) e->attr.SetPattern(pattern);
        } else if (fillKind == kFillPicture) {
          pictureFillIndex = int32_t(v);
        }
        break;
      case OfficeArt::kFillAngle:
        // Styles 16 and 24 do not turn with an angle. For the rest, -45, -90 and -135 degrees
        // choose 10, 1 and 9 and make the fill a gradient; other angles change nothing.
        if (gradient != 16 && gradient != 24) {
          int16_t angle = int16_t(v >> 16);
          int32_t kind = angle == -45 ? 10 : angle == -90 ? 1 : angle == -135 ? 9 : -1;
          if (kind >= 0) {
            gradient = kind;
            fillKind = kFillGradient;
          }
        }
        break;
      case OfficeArt::kFillFocus:
        // Works on the style found so far, so the angle has to be applied first: the tables list
        // the base styles 1, 9 and 10 that it yields.
        gradient = FocusGradient(v, gradient);
        fillKind = kFillGradient;
        break;
      case OfficeArt::kFillToLeft:
        // Left and top together select one of four styles: neither stays at 16, left gives 17, top
        // gives 18 and both give 19. The last step works only if left comes before top.
        if (gradient == 16) gradient = 17;
        break;
      case OfficeArt::kFillToTop:
        if (gradient == 16) gradient = 18;
        else if (gradient == 17) gradient = 19;
        break;
      case OfficeArt::kFillBooleans:
        // Bit 20 says that bit 4 is given. The fill goes away only when it is declared and off; an
        // undeclared bit leaves the fill as it is.
        if ((v & 0x100000) && !(v & 0x10)) fillKind = kFillNone;
        break;
      case OfficeArt::kLineColor:
        if (e) e->line.color = SystemColorMap(int32_t(v));
        break;
      case OfficeArt::kLineType:
        if (a) a->lineKind = int32_t(v);
        break;
      case OfficeArt::kLineWidth:
        if (e) e->line.width = Mul(v, kTwipsPerPoint, kEmuPerPointTwentieth);
        break;
      case OfficeArt::kLineStyle:
        // Stored one higher than in the file, so 0 to 4 become 1 to 5.
        if (a && v <= 4) a->lineCompound = int32_t(v) + 1;
        break;
      case OfficeArt::kLineDashing:
        if (a && DashOf(v) >= 0) a->lineDash = DashOf(v);
        break;
      case OfficeArt::kLineStartArrowhead:
        // A rectangle outline takes no start arrowhead, though the value 0 still gets through to
        // clear one.
        if (!e || (v != 0 && f && f->outline && f->outline->type == kShapeTypeRectangle)) break;
        LineEndsSetStart(&e->line, ArrowOf(v));
        break;
      case OfficeArt::kLineEndArrowhead:
        if (e) LineEndsSetEnd(&e->line, ArrowOf(v));
        break;
      case OfficeArt::kLineBooleans:
        // The third test matches when bit 19 is set and the low sixteen bits are clear: 0x80000
        // removes the line, while 0x80008 keeps it and lifts a line kind below 1 back to 1.
        if ((v & 0xE000F) == 0xE0006 || v == 0x180010 || (v & 0x8FFFF) == 0x80000) {
          if (e) {
            e->line.color = kNoLine;
            e->line.width = 1;
          }
          if (a) a->lineKind = 0;
        } else if (a && a->lineKind < 1) {
          a->lineKind = 1;
        }
        break;
      case OfficeArt::kShadowType:
        if (Shadow() && v <= 5) shadow->shadowKind = int32_t(v);
        break;
      case OfficeArt::kShadowColor:
        if (Shadow()) shadow->SetColor(int32_t(v));
        break;
      case OfficeArt::kShadowOffsetX:
        if (Shadow()) shadow->shadowOffsetX = DocEmuToTwips(v);
        break;
      case OfficeArt::kShadowOffsetY:
        if (Shadow()) shadow->shadowOffsetY = DocEmuToTwips(v);
        break;
      case OfficeArt::kShadowSecondOffsetX:
        if (Shadow()) shadow->shadowSecondOffsetX = DocEmuToTwips(v);
        break;
      case OfficeArt::kShadowSecondOffsetY:
        if (Shadow()) shadow->shadowSecondOffsetY = DocEmuToTwips(v);
        break;
      case OfficeArt::kShadowScaleXToX:
      case OfficeArt::kShadowScaleYToX:
      case OfficeArt::kShadowScaleXToY:
      case OfficeArt::kShadowScaleYToY:
      case OfficeArt::kShadowPerspectiveX:
      case OfficeArt::kShadowPerspectiveY:
      case OfficeArt::kShadowOriginX:
      case OfficeArt::kShadowOriginY: {
        if (!Shadow()) break;
        // Indexed by the distance of the id from kShadowScaleXToX, so the order must follow the
        // ids. The null entry holds the place of an id with no field here and keeps the two
        // origins in step.
        int32_t* slots[] = {&shadow->shadowScaleXToX, &shadow->shadowScaleYToX, &shadow->shadowScaleXToY,
                            &shadow->shadowScaleYToY, &shadow->shadowPerspectiveX, &shadow->shadowPerspectiveY,
                            nullptr, &shadow->shadowOriginX, &shadow->shadowOriginY};
        if (int32_t* slot = slots[id - OfficeArt::kShadowScaleXToX])
          *slot = Mul(v, kShadowScaleNumerator, kShadowScaleDenominator);
        break;
      }
      case OfficeArt::kShadowBooleans: shadowOn = (v & 0x2FFFF) != 0x20000; break;
      case OfficeArt::kShapeBooleans:
        if (f) f->flags = v ? (f->flags | kFrameFlagBit1) : (f->flags & ~kFrameFlagBit1);
        break;
      default: break;
    }
  }
  if (e) {
    if (fillKind == kFillPattern && e->attr.fillState != kFillPattern) fillKind = kFillColor;  // no pattern read
    // Written once after the loop, since the angle, focus and boolean properties can each still
    // change the kind.
    e->attr.fillState = fillKind;
    if (fillKind == kFillGradient) e->attr.fillStyle = gradient;
  }
  // Filled even when the list is empty, so a caller may pass an uninitialised rectangle and get
  // the default margins.
  if (insets) RectSet(insets, in.left, in.top, in.right, in.bottom);
  if (shadowOn && e) {
    ShadowOffsetNormalize(Shadow());
    return 1;
  }
  // Shadow details were read, but the shadow is not switched on; clearing the kind keeps them from
  // showing.
  if (shadow && !shadowOn) shadow->shadowKind = kShadowNone;
  return 0;
}

// First gathers the text, font, size, colour and flags from the rest of the list, in whatever
// order they stand, then builds a single paragraph from them. The index is moved to the end, so
// the caller has nothing left to read. The shape must not be null.
void DocConverter::BuildWordArtText(DocShapeEntry* shape, int32_t* index, DocFrame* f) {
  const uint16_t* text = nullptr;
  int32_t textUnits = 0;
  uint8_t align = 2;
  int32_t size = kWordArtDefaultSize;
  uint16_t fontName[kMaxFontName + 1] = {0};
  int32_t fontUnits = 0;
  int32_t colour = 0;
  int64_t opacity = kFullOpacity;
  bool shadowed = false;
  int fillsShape = -1;
  bool seedSize = false;
  // This buffer belongs to the function, and each return after the loop frees it.
  uint16_t* units = nullptr;
  for (int32_t i = *index; i < shape->propCount; i++) {
    const DocShapeProp& p = shape->props[i];
    switch (p.id) {
      case OfficeArt::kGeoTextUnicode: {
        int32_t bytes = 0;
        const uint8_t* data = DocShapeComplexBytes(shape, OfficeArt::kGeoTextUnicode, &bytes);
        if (!data) break;
        // The property gives a length in bytes, and the data may hold fewer; the smaller is halved
        // into 16-bit units.
        textUnits = std::min<int32_t>(int32_t(p.value / 2), bytes / 2);
        MemFree(units);
        units = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(textUnits ? textUnits : 1)));
        if (!units) {
          textUnits = 0;
          break;
        }
        LoadLe16Units(units, data, uint32_t(textUnits));
        // The text ends at its terminator.
        for (int32_t k = 0; k < textUnits; k++)
          if (units[k] == 0) textUnits = k;
        text = units;
        break;
      }
      case OfficeArt::kGeoTextAlign: {
        // The file's 1 and 2 change places: 1 becomes 2, the centred alignment, and 2 becomes 1.
        // Values above 3 are centred too.
        static constexpr uint8_t kAlign[] = {0, 2, 1, 3};
        align = p.value <= 3 ? kAlign[p.value] : 2;
        break;
      }
      case OfficeArt::kGeoTextSize:
        // Only the whole points of the 16.16 size count: 0x00240000 is 36 and gives 360. A size
        // below 2 points, such as 1.5, therefore counts as the seed.
        size = int32_t(p.value >> 16) * kWordArtSizeFactor;
        seedSize = (p.value >> 16) <= kSeedPoints;
        break;
      case OfficeArt::kGeoTextFont: {
        int32_t bytes = 0;
        const uint8_t* data = DocShapeComplexBytes(shape, OfficeArt::kGeoTextFont, &bytes);
        if (!data) break;
        int32_t n = std::min<int32_t>({int32_t(p.value / 2), bytes / 2, kMaxFontName});
        fontUnits = 0;
        for (int32_t k = 0; k < n; k++) {
          uint16_t u = LoadLe16(data + 2 * k);
          // The name ends at its terminator or at one of these characters, among them the en dash
          // and the curly double quotes; what stands before is used for the lookup.
          if (u == 0 || u == 0xF0 || u == 0x2013 || u == 0x201C || u == 0x201D) break;
          fontName[fontUnits++] = u;
        }
        fontName[fontUnits] = 0;
        break;
      }
      case OfficeArt::kFillColor: colour = int32_t(p.value); break;
      // The cap keeps the paper's share in SeenThrough from going negative.
      case OfficeArt::kFillOpacity: opacity = std::min<int64_t>(p.value, kFullOpacity); break;
      case OfficeArt::kShadowColor: shadowed = true; break;
      case OfficeArt::kGeoTextBooleans: fillsShape = FillsShape(p.value); break;
      default: break;
    }
  }
  *index = shape->propCount;
  if (!engine || !f) {
    MemFree(units);
    return;
  }
  if (!f->content) {
    // ConvertAutoShape creates content in advance for text boxes alone, so a decorative shape gets
    // its node list here.
    f->kind = kFrameTextBox;
    f->content = f->CreateContent(kFrameTextBox);
    if (f->NodeList()) f->NodeList()->ownerFrame = f;
  }
  DocNodeList* nodes = f->NodeList();
  if (!nodes) {
    MemFree(units);
    return;
  }
  int32_t font = fontUnits > 0 ? engine->fonts.FontIndexByName(fontName, fontUnits) : -1;
  if (font < 0 && engine->fonts.At(1)) {
    // A copy of the second font: the record is copied out first, since
    // appending may move the table.
    uint8_t record[kFontRecordSize];
    std::memcpy(record, engine->fonts.At(1), kFontRecordSize);
    font = engine->fonts.Append(record);
  }
  CharFormat cf;
  CharFormatInit(&cf);
  // With neither the named font nor a second font to copy, the fonts set by CharFormatInit stay.
  if (font >= 0) cf.latinFont = cf.eastAsianFont = uint16_t(font);
  cf.latinSize = cf.eastAsianSize = uint16_t(std::clamp(size, 0, 0xFFFF));
  cf.color = SeenThrough(colour, opacity);
  cf.attributes = uint16_t(kWordArtAttributes | (shadowed ? kAttrShadow : 0));
  // Comes after the font and attributes are set, because the measurement uses them. A result of 0
  // keeps the size given above.
  if (fillsShape == 1 || (fillsShape < 0 && seedSize))
    if (const int32_t fitted = SizeFillingBox(engine, cf, text, textUnits, f->rect))
      cf.latinSize = cf.eastAsianSize = uint16_t(fitted);
  // The format is registered once its fields are final; each cell below stores just this index.
  uint16_t format = engine->charFormats.Intern(&cf);
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.flags = uint8_t((pf.flags & ~kParaAlignMask) | align);
  DocNode* node = new DocNode;
  node->flags |= kWordArtNodeFlags;
  node->paraWord = kWordArtJoin;
  node->paraFormat = engine->paraFormats.Intern(&pf);
  DocCellArray* cells = node->EnsureCells();
  // Without text the count is 0, so the null pointer is not read and the paragraph is added empty.
  for (int32_t k = 0; k < textUnits; k++) {
    DocCell c;
    DocCellMake(&c, text[k], format, kCellText, 0);
    DocCellArrayAppend(cells, &c);
  }
  nodes->Append(node);
  // Sets the lines in the middle of the height, replacing any anchor that an earlier property gave
  // the frame.
  f->flags = (f->flags & ~0xCu) | 0x4u;
  MemFree(units);
}
