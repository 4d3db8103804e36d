// Drawing elements, autoshapes and pictures: plain lines, rectangles and
// ellipses become box records, everything else a shape record with its
// properties, and pictures image records with their encoded bytes.
#include <algorithm>
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/gif_decoder.h"
#include "graphics/codecs/image_front_end.h"
#include "graphics/codecs/image_info.h"
#include "graphics/codecs/image_sniff.h"
#include "graphics/codecs/metafile_entries.h"
#include "graphics/codecs/metafile_player.h"
#include "pagemodel/document/animation_frames.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/shape_record.h"
#include "autoshapes/auto_shape.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/draw/freeform.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/pagedraw/draw_ops.h"
#include "richtext/pagedraw/page_draw.h"
#include "richtext/tree/doc_frame.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int16_t kLineShapeType = 20;
constexpr int16_t kPolygonShapeType = 206;
constexpr int32_t kTwipsPerPixel = 15;
constexpr int32_t kDrawerDpi = 96;
constexpr uint32_t kPagePaper = 0xFFFFFF;
constexpr int32_t kFullSize = 100;
constexpr int32_t kAllFrames = 1;
constexpr uint16_t kAnimationModeMask = 0xF;
constexpr uint16_t kAnimatedFrames = 12;  // as picture documents run their frames
constexpr int32_t kArrowKinds = 5;
constexpr int32_t kFlipFirst = 1;
constexpr int32_t kFlipSecond = 2;
constexpr uint32_t kDibHeaderBytes = 40;
constexpr uint64_t kMostDibBytes = 256u << 20;

// The bytes of a decoded bitmap block (header, palette, masks, rows); 0
// for a header that does not describe a bitmap.
uint32_t DibBytes(const DibImage* dib) {
  if (!dib || dib->biSize != kDibHeaderBytes || dib->biWidth < 1 || dib->biHeight == 0) return 0;
  const uint64_t height = uint64_t(dib->biHeight < 0 ? -int64_t(dib->biHeight) : dib->biHeight);
  const uint64_t masks = dib->biBitCount == 16 ? 12 : 0;
  const uint64_t n = kDibHeaderBytes + uint64_t(DibPaletteCount(dib)) * 4 + masks +
                     uint64_t(DibRowStride(dib)) * height;
  return n <= kMostDibBytes ? uint32_t(n) : 0;
}

// The decoded bitmap the picture store keeps for a frame, or null.
const DibImage* StoredBitmap(const DocPictureFrame* frame) {
  PictureStoreEntry* e = g_DocEngine ? g_DocEngine->pictures.FindById(frame->pictureIndex) : nullptr;
  return e && e->picture ? static_cast<const DibImage*>(e->picture->bitmap) : nullptr;
}

int32_t ClampCoord(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }

// The renderer reads the box of a shape turned nearer a quarter than a half
// as the turned shape's bounds, as .doc files store it, and swaps its sides
// back; a .docx shape's box is the unturned shape's, so its sides are
// swapped about its centre first.
EngineRect TurnedBox(const EngineRect& box, int32_t degrees) {
  const bool sideways = (degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315);
  if (!sideways || !g_DocEngine || g_DocEngine->documentKind != kDocKindDocx) return box;
  const int64_t cx = (int64_t(box.left) + box.right) / 2, cy = (int64_t(box.top) + box.bottom) / 2;
  const int64_t halfW = (int64_t(box.right) - box.left) / 2, halfH = (int64_t(box.bottom) - box.top) / 2;
  return EngineRect{ClampCoord(cx - halfH), ClampCoord(cy - halfW), ClampCoord(cx + halfH), ClampCoord(cy + halfW)};
}

void AddValue(ShapeRecord* shape, uint32_t type, int32_t value) {
  if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(shape, type))) p->value = value;
}

// A pen reaches at most a quarter of the shape's shorter side in from its
// outline, so the middle of a shape, where its text stands, is never
// covered: a wider one (a weight read in the wrong unit, a damaged file)
// would flood the text. Pens up to a point stay as they are, so rules drawn
// as flat boxes keep their line; shapes without height or width keep any.
constexpr int32_t kPenKeptWhole = 20;  // twips
constexpr int32_t kPenReachDivisor = 4;

int32_t PenWithin(int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  const int64_t shorter = std::min(w < 0 ? -w : w, h < 0 ? -h : h);
  if (shorter <= 0 || width <= kPenKeptWhole) return width;
  return int32_t(std::min<int64_t>(width, std::max<int64_t>(shorter / kPenReachDivisor, kPenKeptWhole)));
}

void AddLineProperties(ShapeRecord* shape, const ElementLine& line, int32_t width) {
  AddValue(shape, kPropByte11, line.flag2);
  AddValue(shape, kPropByte12, line.flag1);
  AddValue(shape, kPropValue13, line.color);
  AddValue(shape, kPropLineWidth, width);
}

void AddArrowProperties(ShapeRecord* shape, const ElementLine& line) {
  const int32_t kinds[2] = {line.StartArrow(), line.EndArrow()};
  const uint32_t types[2] = {kPropArrowStart, kPropArrowEnd};
  for (int i = 0; i < 2; i++) {
    if (!kinds[i]) continue;
    if (auto* a = static_cast<PropertyArrow*>(ShapeAddProperty(shape, types[i]))) {
      a->kind = uint8_t(kinds[i] >= 1 && kinds[i] <= kArrowKinds ? kinds[i] : 0);
      a->size = 1;
    }
  }
}

// The direction and variant a gradient style draws with.
uint8_t GradientDirection(int32_t style) {
  if (style < 0) return 0;
  if (style < 16) {
    // By bit 1 of the style and whether it is 8 or more.
    static constexpr uint8_t kByQuad[4] = {2, 1, 3, 4};
    const int32_t group = (style & 2) >> 1 | (style >= 8 ? 2 : 0);
    return kByQuad[group];
  }
  if (style <= 19) return 5;
  if (style == 24 || style == 25) return 6;
  return 0;
}

uint8_t GradientVariant(int32_t style) {
  switch (style) {
    case 1: case 3: case 9: case 10: case 17: case 24: return 2;
    case 4: case 6: case 12: case 14: case 18: return 3;
    case 5: case 7: case 13: case 15: case 19: return 4;
    case 20: case 21: case 22: case 23: return 0;
    default: return style >= 0 && style <= 25 ? 1 : 0;
  }
}

constexpr int32_t kFillKindSolid = 1;
constexpr int32_t kFillKindPattern = 2;
constexpr int32_t kFillKindGradient = 5;

void AddFillProperties(ShapeRecord* shape, const DrawAttr& attr) {
  switch (attr.fillState) {
    case kFillColor:
      AddValue(shape, kPropFillKind, kFillKindSolid);
      AddValue(shape, kPropFillColour, attr.fillColor);
      AddValue(shape, kPropByte10, attr.fillAlpha);
      break;
    case kFillPattern:
      AddValue(shape, kPropFillKind, kFillKindPattern);
      AddValue(shape, kPropFillColour, attr.fillColor);
      AddValue(shape, kPropBackColour, attr.fillBackColor);
      AddValue(shape, kPropPattern, attr.fillPattern);
      break;
    case kFillGradient:
      AddValue(shape, kPropFillKind, kFillKindGradient);
      AddValue(shape, kPropFillColour, attr.fillColor);
      AddValue(shape, kPropBackColour, attr.fillBackColor);
      if (auto* g = static_cast<PropertyGradient*>(ShapeAddProperty(shape, kPropGradient))) {
        g->kind = GradientDirection(attr.fillStyle);
        g->variant = GradientVariant(attr.fillStyle);
      }
      break;
    default:
      break;
  }
}

ShapeRecord* NewShape(PageDraw* pd, int16_t type, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto* shape = static_cast<ShapeRecord*>(PageAddRecord(pd->page, kTagShape));
  if (!shape) return nullptr;
  shape->shapeType = type;
  shape->x = left;
  shape->y = top;
  ShapeRecordSetSize(shape, right - left, bottom - top);
  return shape;
}

int DrawLineShape(PageDraw* pd, DocFrame* frame, DrawLine* line) {
  const int32_t x1 = frame->rect.left + line->start.x, y1 = frame->rect.top + line->start.y;
  const int32_t x2 = frame->rect.left + line->end.x, y2 = frame->rect.top + line->end.y;
  ShapeRecord* shape = NewShape(pd, kLineShapeType, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1,
                                y1 < y2 ? y2 : y1);
  if (!shape) return 0;
  int32_t flips = 0;
  if (x2 < x1) flips |= kFlipSecond;
  if (y2 < y1) flips |= kFlipFirst;
  if (flips) AddValue(shape, kPropFlips, flips);
  AddLineProperties(shape, line->line, line->line.width);
  AddArrowProperties(shape, line->line);
  return 1;
}

int DrawPolygonShape(PageDraw* pd, DocFrame* frame, FreeformElement* element) {
  const EngineRect& r = frame->rect;
  EnginePoint* points = element->MapPoints(r.left, r.top, r.right, r.bottom);
  if (!points) return 0;
  ShapeRecord* shape = NewShape(pd, kPolygonShapeType, r.left, r.top, r.right, r.bottom);
  if (shape) {
    AddFillProperties(shape, element->attr);
    AddValue(shape, kPropByte11, element->line.flag2);
    AddValue(shape, kPropByte12, element->line.flag1);
    AddValue(shape, kPropValue13, element->line.color);
    if (auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(shape, kPropPoints))) {
      p->flag = element->closed;
      for (int32_t i = 0; i < element->pointCount; i++)
        p->points.Append(PathPoint{points[i].x - r.left, points[i].y - r.top});
    }
    AddValue(shape, kPropLineWidth, PenWithin(element->line.width, r.left, r.top, r.right, r.bottom));
    AddArrowProperties(shape, element->line);
  }
  MemFree(points);
  return shape ? 1 : 0;
}

// The element's own drawing; 0 when it leaves the frame to the final step.
int DrawElementItself(PageDraw* pd, DocFrame* frame, DrawElement* e) {
  const EngineRect& r = frame->rect;
  const ElementLine& line = e->line;
  switch (frame->kind) {
    case kFrameLine: {
      auto* l = static_cast<DrawLine*>(e);
      if (line.StartArrow() || line.EndArrow()) return DrawLineShape(pd, frame, l);
      AddLine(pd->drawer, pd->page, r.left + l->start.x, r.top + l->start.y, r.left + l->end.x, r.top + l->end.y,
              uint32_t(line.color), line.width, line.flag1, line.flag2);
      return 1;
    }
    case kFrameRect:
    case kFrameEllipse: {
      if (frame->kind == kFrameRect && (frame->flags & kFramePicture)) return 0;
      uint32_t fill;
      if (e->attr.fillState == kFillNone)
        fill = kColourNone;
      else if (e->attr.fillState == kFillColor)
        fill = uint32_t(e->attr.fillColor);
      else
        return 0;
      auto add = frame->kind == kFrameRect ? AddBox : AddEllipse;
      add(pd->drawer, pd->page, r.left, r.top, r.right, r.bottom, PenWithin(line.width, r.left, r.top, r.right, r.bottom),
          line.flag1, line.flag2, uint32_t(line.color), fill);
      return 1;
    }
    case kFrameFreeform: {
      auto* ff = static_cast<FreeformElement*>(e);
      if (e->attr.fillState == kFillNone && !ff->closed) {
        EnginePoint* p = ff->MapPoints(r.left, r.top, r.right, r.bottom);
        if (!p) return 0;
        for (int32_t i = 1; i < ff->pointCount; i++)
          AddLine(pd->drawer, pd->page, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, uint32_t(line.color), line.width,
                  line.flag1, line.flag2);
        if (ff->spare && ff->pointCount > 1)
          AddLine(pd->drawer, pd->page, p[0].x, p[0].y, p[ff->pointCount - 1].x, p[ff->pointCount - 1].y,
                  uint32_t(line.color), line.width, line.flag1, line.flag2);
        MemFree(p);
        return 1;
      }
      return DrawPolygonShape(pd, frame, ff);
    }
    default:
      return 0;
  }
}

}  // namespace

int DrawAutoShape(PageDraw* pd, DocFrame* frame) {
  AutoShape* a = frame->outline;
  if (!a || a->type == kAutoShapeGeneric) return 0;
  if (a->attr.fillState == kFillPicture && (frame->flags & kFramePicture)) {
    // A picture fill is the frame's picture: it takes the shape's place.
    DrawPictureFrame(pd, frame);
    return 1;
  }
  const int32_t turn = NormalisedDegrees(a->rotation);
  const EngineRect r = TurnedBox(frame->rect, turn);
  ShapeRecord* shape = NewShape(pd, int16_t(a->type), r.left, r.top, r.right, r.bottom);
  if (!shape) return 0;
  const int32_t flips = (a->flippedV ? kFlipFirst : 0) | (a->flippedH ? kFlipSecond : 0);
  if (flips) AddValue(shape, kPropFlips, flips);
  // Degrees clockwise about the box's centre; the renderer turns the shape.
  if (turn) AddValue(shape, kPropRotation, turn);
  AddFillProperties(shape, a->attr);
  for (int32_t i = 0; i < kAutoShapeAdjusts; i++) {
    if (!a->adjustSet[i]) continue;
    if (auto* adj = static_cast<PropertyAdjust*>(ShapeAddProperty(shape, kPropAdjust))) {
      adj->index = uint8_t(i);
      adj->value = a->adjust[i];
    }
  }
  AddLineProperties(shape, a->line, PenWithin(a->line.width, r.left, r.top, r.right, r.bottom));
  AddArrowProperties(shape, a->line);
  return 1;
}

void DrawDrawingElement(PageDraw* pd, DocFrame* frame) {
  DrawElement* e = frame->Element();
  if (e && frame->kind != kFrameQuarterArc && frame->kind != kFrameArc && DrawElementItself(pd, frame, e)) return;
  if (frame->outline && DrawAutoShape(pd, frame) && frame->outline->attr.fillState == kFillPicture) return;
  // Any other outline of a picture frame is its frame, drawn under the
  // picture rather than in its place.
  if (frame->flags & kFramePicture) DrawPictureFrame(pd, frame);
}

// An animated GIF: its frames composed and stored at the record's size (at
// 96 dpi) on the white page, the record running over them. False for any
// other picture, and for an animation that cannot be decoded (the one
// decode that follows then reports it).
bool DrawAnimatedPicture(PageDraw* pd, ImageRecord* rec, const uint8_t* bytes, int32_t size) {
  if (GifProbeMemory(bytes, size, 0) != kImageAnimatedGif) return false;
  ColourKey key = kNoColourKey;
  auto* anim = static_cast<GifAnimation*>(GifDecodeMemory(bytes, size, 0, 0, 0, &key, kFullSize, kAllFrames));
  if (!anim) return false;
  const int32_t first = int32_t(PageImageCount(pd->page));
  const AnimationStore store = {std::max(1, rec->width / kTwipsPerPixel), std::max(1, rec->height / kTwipsPerPixel),
                                kPagePaper, kDrawerDpi, kDrawerDpi, nullptr};
  const int32_t frames = PageAddAnimationFrames(pd->page, anim, store);
  rec->background = anim->background;
  GifAnimationFree(anim);
  if (frames == 0) {
    *pd->status = kPictureFailedStatus;
    return true;
  }
  rec->imageIndex = int16_t(first);
  rec->firstFrame = int16_t(first);
  rec->lastFrame = int16_t(first + frames - 1);
  rec->animFlags = uint16_t((rec->animFlags & ~kAnimationModeMask) | kAnimatedFrames);
  return true;
}

namespace {

// The words a metafile picture draws become text blocks over it whose ink
// is the picture's own: the page's text, search and read-out then hold the
// words of a diagram. A picture gives a bounded number of them.
constexpr int32_t kMostPictureTexts = 500;
constexpr int32_t kMostPictureTextUnits = 200;
constexpr uint16_t kPictureTextScale = 100;
constexpr uint32_t kNoBackground = 0xFFFFFFFF;

struct PictureWords {
  PageDraw* pd;
  const ImageRecord* picture;
  int32_t taken;
};

bool HasInk(const uint16_t* units, int32_t n) {
  for (int32_t i = 0; i < n; i++)
    if (units[i] > ' ' && units[i] != 0xA0) return true;
  return false;
}

// v of a side of `from` units scaled onto `to` twips.
int32_t ScaledOnto(int32_t v, int32_t from, int32_t to) { return from > 0 ? int32_t(int64_t(v) * to / from) : 0; }

void TakePictureText(void* context, const MetafileText& t) {
  auto* w = static_cast<PictureWords*>(context);
  if (w->taken >= kMostPictureTexts || t.count <= 0 || !t.units || !HasInk(t.units, t.count)) return;
  const ImageRecord* pic = w->picture;
  const int32_t height = std::clamp(ScaledOnto(t.fontHeight, t.targetHeight, pic->height), 1, 0xFFFF);
  const int32_t boxHeight = std::clamp(ScaledOnto(t.height, t.targetHeight, pic->height), height, 0xFFFF);
  int32_t style = -1;
  if (!DocFindOrAddTextStyle(DrawTargetDocument(w->pd->drawer), &style, uint16_t(height), t.bold ? 1 : 0, t.italic ? 1 : 0, 0, 0, 0, nullptr,
                             kTextColourInkElsewhere, kNoBackground, kPictureTextScale) ||
      style < 0)
    return;
  auto* block = static_cast<TextBlockRecord*>(PageAddRecord(w->pd->page, kTagTextBlock));
  if (!block) return;
  w->taken++;
  block->x = pic->x + ScaledOnto(t.x, t.targetWidth, pic->width);
  block->y = pic->y + ScaledOnto(t.y, t.targetHeight, pic->height) + boxHeight;  // the line box's bottom
  block->width = uint16_t(std::clamp(ScaledOnto(t.width, t.targetWidth, pic->width), 0, 0xFFFF));
  block->height = uint16_t(boxHeight);
  block->linkIndex = pic->linkIndex;
  TextRun* run = TextBlockAddRun(block);
  if (!run) return;
  run->styleIndex = uint16_t(style);
  const int32_t n = std::min(t.count, kMostPictureTextUnits);
  for (int32_t i = 0; i < n && run->chars.Append(t.units[i]); i++) {
  }
  run->length = uint16_t(run->chars.Count());
}

// The record moves behind the ones added after it. A picture's words go
// before it: drawn after it they changed how the same font drew in it.
void PutLast(PageModelPage* page, const PageRecord* rec) {
  PmArray<PageRecord*>& records = page->records;
  uint32_t i = 0;
  while (i < records.Count() && records[i] != rec) i++;
  for (; i + 1 < records.Count(); i++) std::swap(records[i], records[i + 1]);
}

// The picture decoded once at its record's size (a picture that cannot be
// shown is told apart so); a metafile also gives its words.
DibImage* DecodeOnce(PageDraw* pd, const DocPictureFrame* picture, const ImageRecord* rec, const uint8_t* bytes,
                     int32_t size) {
  ColourKey key = kNoColourKey;
  const int32_t w = rec->width / kTwipsPerPixel, h = rec->height / kTwipsPerPixel;
  const int32_t type = ImageTypeSniff(bytes, size, size);
  if (!(picture->pictureFlags & kPictureOfObject) && (type == kImageWmf || type == kImageEmf || type == kImagePackedWmf || type == kImagePackedEmf)) {
    PictureWords words{pd, rec, 0};
    const MetafileTextSink sink{TakePictureText, &words};
    const int32_t status = g_EngineStatus;
    DibImage* dib = MetafileDecodeMemoryWithText(bytes, size, w, h, &key, &sink);
    if (dib) g_EngineStatus = status;  // as the decoder front end leaves it
    if (words.taken > 0) PutLast(pd->page, rec);
    return dib;
  }
  return ImageDecodeMemory(bytes, size, w, h, 0, &key, nullptr, nullptr, 0, 0);
}

}  // namespace

void DrawPictureFrame(PageDraw* pd, DocFrame* frame) {
  auto* picture = static_cast<DocPictureFrame*>(frame);
  EngineRect extent = frame->rect;
  frame->Bounds(&extent, 2);
  // A cut picture is kept as its cut bitmap beside the encoded bytes: the
  // bitmap is what shows.
  int32_t size = 0;
  const DibImage* bitmap = StoredBitmap(picture);
  const uint8_t* bytes = bitmap ? nullptr : picture->Picture(g_DocEngine, &size);
  if (!bytes && !bitmap && (frame->rect.right - frame->rect.left <= 1 || frame->rect.bottom - frame->rect.top <= 1)) return;
  auto* rec = static_cast<ImageRecord*>(PageAddRecord(pd->page, kTagImage));
  if (!rec) {
    *pd->status = kPictureFailedStatus;
    return;
  }
  rec->x = extent.left;
  rec->y = extent.top;
  rec->width = uint16_t(extent.right - extent.left);
  rec->height = uint16_t(extent.bottom - extent.top);
  if (frame->outline) {
    rec->mirrorX = frame->outline->flippedH;
    rec->mirrorY = frame->outline->flippedV;
  }
  rec->linkIndex = int16_t(FrameLinkIndex(pd->drawer, frame));
  if (bytes && DrawAnimatedPicture(pd, rec, bytes, size)) return;
  ImageData* data = PageAddImageData(pd->page);
  if (!data) {
    *pd->status = kPictureFailedStatus;
    return;
  }
  if (bitmap) {
    // A copy: the page outlives the document's picture store.
    const uint32_t n = DibBytes(bitmap);
    if (!n || !data->SetData(bitmap, n)) {
      *pd->status = kPictureFailedStatus;
      return;
    }
    data->decoded = 1;
    rec->imageIndex = int16_t(PageImageCount(pd->page) - 1);
    rec->firstFrame = rec->lastFrame = rec->imageIndex;
    return;
  }
  if (!bytes) return;  // a placeholder marks where the picture goes
  // The renderer decodes the bytes at its own size; one decode here tells
  // a picture that cannot be shown from one that can.
  DibImage* dib = DecodeOnce(pd, picture, rec, bytes, size);
  if (!dib || !data->SetData(bytes, uint32_t(size))) {
    MemFree(dib);
    *pd->status = kPictureFailedStatus;
    return;
  }
  MemFree(dib);
  rec->imageIndex = int16_t(PageImageCount(pd->page) - 1);
  rec->firstFrame = rec->lastFrame = rec->imageIndex;
}
