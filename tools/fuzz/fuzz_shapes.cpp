// Page shapes from arbitrary 'e' records: each record's type, box,
// properties and points come from the input; the factory builds it and the
// drawing pass draws it, shadow pass included, at three zooms onto a small
// canvas, with one picture in the page's image list.
// Input: repeated records of a type (signed 16-bit), x, y, width, height
// (signed 32-bit), a from-XML byte, a property count byte and the
// properties: a type byte (0-23) and that type's values; then a byte whose
// set bits add adjust values 1-8 taken from a table of edge values (0,
// negative, beyond 21600 and 100000, huge), chosen by the next byte each.
#include <cstdint>
#include <cstring>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/shape_record.h"
#include "runtime/base/numbers.h"
#include "shapes/core/shape_factory.h"
#include "support/fuzz_bytes.h"

namespace {

constexpr int kMaxRecords = 16;
constexpr int kMaxPoints = 512;
constexpr int16_t kZooms[3] = {25, 100, 400};
// Adjust values the preset builders must survive unclamped.
constexpr int32_t kEdgeAdjusts[16] = {0,       -1,          -21600,     21601,    43200,  100000, 100001, 250000,
                                      -100000, 2000000000, -2000000000, INT32_MAX, INT32_MIN, 10800, 50000, 1 << 24};

void ReadProperty(FuzzBytes& in, ShapeRecord* r) {
  uint32_t type = in.U8() % kPropTypeCount;
  PropertyRecord* p = ShapeAddProperty(r, type);
  if (!p) return;
  switch (type) {
    case kPropStyleBlock: {
      auto* b = static_cast<PropertyStyleBlock*>(p);
      b->index = int16_t(in.S16());
      b->kind = int16_t(in.S16());
      b->transparentColour = int32_t(in.Take(4));
      for (uint16_t& e : b->effects) e = uint16_t(in.S16());
      for (uint8_t& m : b->pictureModes) m = in.U8();
      b->target = in.U8() & 1;
      break;
    }
    case kPropGradient: {
      auto* g = static_cast<PropertyGradient*>(p);
      g->kind = in.U8();
      g->variant = in.U8();
      break;
    }
    case kPropShadow: {
      auto* s = static_cast<PropertyShadow*>(p);
      s->kind = in.U8();
      for (int i = 0; i < 4; ++i) s->values[i] = int32_t(in.Take(4));
      s->opacity = in.U8();
      break;
    }
    case kPropAdjust: {
      auto* a = static_cast<PropertyAdjust*>(p);
      a->index = in.U8();
      a->value = int32_t(in.Take(4));
      break;
    }
    case kPropArrowStart:
    case kPropArrowEnd: {
      auto* a = static_cast<PropertyArrow*>(p);
      a->kind = in.U8();
      a->size = in.U8();
      break;
    }
    case kPropPoints: {
      auto* pts = static_cast<PropertyPoints*>(p);
      pts->flag = in.U8() & 1;
      int n = in.U8() % kMaxPoints;
      for (int i = 0; i < n && in.More(); ++i) {
        int32_t x = int32_t(in.Take(in.U8() & 1 ? 4 : 2)), y = int32_t(in.Take(2));
        pts->points.Append(PathPoint{x, y});
      }
      break;
    }
    case kPropValueList: {
      auto* v = static_cast<PropertyValueList*>(p);
      int n = in.U8();
      for (int i = 0; i < n && in.More(); ++i) v->values.Append(in.U8() & 3);
      break;
    }
    case kPropText: {
      auto* t = static_cast<PropertyText*>(p);
      int n = in.U8() % 32;
      for (int i = 0; i < n && in.More(); ++i) t->text.Append(uint16_t(in.S16()));
      break;
    }
    case kPropBullet: {
      auto* b = static_cast<PropertyBullet*>(p);
      b->style = in.U8();
      b->colour = uint32_t(in.Take(4));
      b->character = uint16_t(in.S16());
      break;
    }
    case kPropGradientStops: {
      auto* g = static_cast<PropertyGradientStops*>(p);
      g->geometry = in.U8();
      g->scaled = in.U8();
      g->angle = int32_t(in.Take(4));
      for (int32_t& f : g->focus) f = in.U8() & 1 ? kEdgeAdjusts[in.U8() % 16] : int32_t(in.Take(2));
      int n = in.U8() % 64;
      for (int i = 0; i < n && in.More(); ++i) {
        const int32_t position = in.U8() & 1 ? kEdgeAdjusts[in.U8() % 16] : int32_t(in.Take(2));
        g->stops.Append(GradientStopEntry{position, uint32_t(in.Take(3))});
      }
      break;
    }
    default:
      static_cast<PropertyValue*>(p)->value = int32_t(in.Take(4));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShapesInstallFactory();
  FuzzBytes in{data, size};
  PageModelPage page;
  if (DibImage* picture = DibCreate(4, 4, 16)) {
    DibFill(picture, 0x3366CC, 255);
    if (ImageData* d = PageAddImageData(&page)) {
      d->data = reinterpret_cast<uint8_t*>(picture);
      d->length = DibBlockSize(picture);
      d->owns = 1;
    } else {
      MemFree(picture);
    }
  }
  BitmapHolder screen;
  BitmapHolderInit(&screen);
  if (!BitmapCreate(&screen, 120, 160)) return 0;
  Canvas canvas;
  canvas.SelectDib(&screen);
  PageView view{96, 96, 100, &canvas};
  for (int k = 0; k < kMaxRecords && in.More(); ++k) {
    ShapeRecord* r = ShapeRecordInit();
    if (!r) break;
    r->shapeType = int16_t(in.S16());
    r->x = int32_t(in.Take(4));
    r->y = int32_t(in.Take(4));
    ShapeRecordSetSize(r, int32_t(in.Take(4)), int32_t(in.Take(4)));
    r->fromXml = in.U8() & 1;
    int props = in.U8() % 24;
    for (int i = 0; i < props && in.More(); ++i) ReadProperty(in, r);
    const uint8_t edges = in.U8();
    for (int i = 0; i < 8; ++i) {
      if (!(edges & (1 << i))) continue;
      auto* a = static_cast<PropertyAdjust*>(ShapeAddProperty(r, kPropAdjust));
      if (!a) break;
      a->index = uint8_t(i);
      a->value = kEdgeAdjusts[in.U8() % 16];
    }
    PageShapeObject* s = ShapeFactory(r);
    if (s) {
      EngineRect bounds;
      s->Bounds(&bounds);
      for (int16_t zoom : kZooms) {
        view.zoom = zoom;
        int32_t dx = 0, dy = 0;
        s->ShadowOffset(&dx, &dy);
        if (s->HasShadow()) s->Draw(&view, &page, &bounds, TwipsToScreen(dx, 96, zoom), TwipsToScreen(dy, 96, zoom), 1);
        s->Draw(&view, &page, &bounds, 0, 0, 0);
      }
    }
    delete r;
  }
  canvas.Dispose(0);
  BitmapFree(&screen);
  return 0;
}
