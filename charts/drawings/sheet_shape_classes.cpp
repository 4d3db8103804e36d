/*
 * Reads what lines, freeforms, text effects and picture frames keep beyond the common shape data,
 * sets the text rectangle of preset shapes and paints pictures. Each Read runs the base reader
 * first, since the fields it takes next come after the common ones. Lines and freeforms then pull
 * their own fields from the record in strict byte order, unless SheetOfficeArtMode says the values
 * come from Office Art data. A picture frame draws nothing until ReadPicture has stored some
 * bytes.
 */
#include "charts/drawings/sheet_shape_classes.h"

#include <cstring>

#include "charts/drawings/chart_draw_context.h"
#include "charts/drawings/line_ends_office_art.h"
#include "charts/drawings/office_art_reader.h"
#include "charts/drawings/sheet_object_parts.h"
#include "charts/drawings/sheet_text_rect.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/image_front_end.h"
#include "runtime/memory/heap.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/input/xls_reader.h"

namespace {

constexpr int32_t kPolygonSkip = 10;
constexpr uint16_t kPolygonClosed = 0x100;
constexpr uint32_t kPictureRasterCopy = 0xCC0020;

}  // namespace

void SheetPresetShape::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  double out[4];
  if (SheetTextRectRule(type, adjust, adjustSet, left, top, right, bottom, out))
    SetTextRect(out[0], out[1], out[2], out[3]);
}

int32_t SheetLineShape::Read(XlsReader* r) {
  int32_t result = SheetShape::Read(r);
  SheetReadLine(r, &line);
  if (SheetOfficeArtMode(r)) {
    const XlsDrawingObject* st = r->drawing;
    flip = st->flip;
    std::memcpy(adjust, st->adjust, sizeof adjust);
    std::memcpy(adjustSet, st->adjustSet, sizeof adjustSet);
    // The ends the line already holds are released before the member is overwritten; the other
    // order would lose them.
    line.ReleaseLineEnds();
    line.lineEnds = LineEndsFromOfficeArt(st);
    rotation = st->rotation;
  } else {
    r->ReadUInt16();
    flip = r->ReadUInt8();
  }
  // Value 2 sets both flags, 1 sets flipH alone, 3 sets flipV alone, and other values set neither.
  flipH = flip == 1 || flip == 2;
  flipV = flip == 2 || flip == 3;
  return result;
}

int32_t SheetFreeformShape::Read(XlsReader* r) {
  int32_t result = SheetShape::Read(r);
  if (SheetOfficeArtMode(r)) return result;
  uint16_t options = r->ReadUInt16();
  closed = (options & kPolygonClosed) ? 1 : 0;
  r->Skip(kPolygonSkip);
  int32_t n = r->ReadUInt16();
  // Room for the points of the coordinate list that follows, and the
  // closing copy of the first one.
  int32_t want = n + closed;
  // Counting starts at the points already there, so a list is topped up and never shortened: 4
  // points and the closed bit want 5 entries. If memory runs out the list stays short and the base
  // result is still returned.
  for (int32_t i = points.Count(); i < want; i++) {
    auto* xy = static_cast<int32_t*>(MemAlloc(2 * sizeof(int32_t)));
    if (!xy) break;
    xy[0] = xy[1] = 0;
    if (!points.Append(xy)) {
      MemFree(xy);
      break;
    }
  }
  return result;
}

int32_t SheetTextEffectShape::Read(XlsReader* r) {
  int32_t result = SheetShape::Read(r);
  if (const XlsDrawingObject* st = r->drawing) {
    StrAssign(&text, &st->effectText);
    textEffectSize = st->effectSize;
    std::memcpy(textEffectFlags, st->effectFlags, sizeof textEffectFlags);
  }
  return result;
}

SheetPictureFrame::SheetPictureFrame() {
  type = kSheetShapePicture;
  pictureParameter1 = -1;
  pictureParameter2 = 0;
  blipIndex = -1;
}

int32_t SheetPictureFrame::Read(XlsReader* r) {
  int32_t result = SheetShape::Read(r);
  if (SheetOfficeArtMode(r)) blipIndex = r->drawing->pictureIndex;
  return result;
}

// Another format returns 0 with its format word consumed and any earlier picture kept. Otherwise
// the result is 1 even when no byte arrived, so the draws test pointer and length themselves.
int32_t SheetPictureFrame::ReadPicture(XlsReader* r) {
  if (r->ReadUInt16() != kImDataBitmap) return 0;
  r->ReadUInt16();
  // Held in 64 bits so that a length above 2147483647 stays positive.
  int64_t length = r->ReadUInt32();
  MemFree(pictureData);
  pictureData = nullptr;
  pictureLength = 0;
  // The data runs on over CONTINUE records; whatever came is kept.
  uint32_t got = 0;
  pictureData = SheetReadPictureBytes(r, length, &got);
  pictureLength = got;
  return 1;
}

int32_t SheetPictureFrame::Draw(Canvas* canvas, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!pictureData || !pictureLength || !canvas) return 0;
  ChartDrawContext context(canvas, document);
  return DrawInto(&context, left, top, width, height);
}

// Paints at the canvas origin whatever position is passed. The rectangle goes down before
// decoding, so it has been painted even when a failed decode returns 0.
int32_t SheetPictureFrame::DrawInto(ChartDrawContext* context, int32_t, int32_t, int32_t width, int32_t height) {
  if (!pictureData || !pictureLength || !context || !context->canvas) return 0;
  context->brush.Set(fill.kind, fill.foreColour, fill.backColour, 0);
  context->pen.Set(line.style, line.colour, line.width, 0);
  context->Rectangle(0, 0, width + 1, height + 1);
  DibImage* image = ImageDecodeMemory(pictureData, int32_t(pictureLength), width, height, 0, nullptr, nullptr,
                                      nullptr, 0, 0);
  if (!image) return 0;
  context->canvas->DrawImage(0, 0, width, height, image, 0, 0, image->biWidth, image->biHeight, -1, kPictureRasterCopy);
  MemFree(image);
  return 1;
}
