// Pictures: an in-line picture (character 1) from its header and Office Art
// record in the "Data" stream, and the picture frame of a picture store
// entry with its name, crop, contrast and brightness.
#include <algorithm>
#include <cstring>

#include "runtime/formats/office_art_names.h"
#include "worddoc/converter/converter_shape_common.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/draw/doc_picture.h"
#include "worddoc/file/doc_file.h"
#include "graphics/bitmap/picture_effects.h"
#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/wide_strings.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/little_endian.h"
#include "runtime/base/numbers.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

// A frame's box moved to its place on the page; the place is estimated from
// the file's sizes, so the sums saturate.
EngineRect OffsetBox(const EngineRect& box, int32_t dx, int32_t dy) {
  EngineRect r;
  RectSet(&r, SaturatingAdd(box.left, dx), SaturatingAdd(box.top, dy), SaturatingAdd(box.right, dx),
          SaturatingAdd(box.bottom, dy));
  return r;
}

// The picture header in front of an in-line picture.
constexpr int32_t kPicfSize = 68;
constexpr int32_t kPicfGoalWidth = 28;
constexpr int32_t kPicfGoalHeight = 30;
constexpr int32_t kPicfScaleX = 32;
constexpr int32_t kPicfScaleY = 34;
constexpr int32_t kPerMille = 1000;

constexpr uint16_t kContainerVersion = 15;
constexpr uint32_t kMetafileLength = 0x10000;  // a record length this large is a metafile's header
constexpr uint16_t kMetafileHeaderWords = 9;
constexpr uint16_t kMetafileVersion = 0x300;
constexpr int32_t kMetafileProbe = 10;

constexpr int32_t kBrightnessDivisor = 327;  // 0x7FFF to 100
// Limits the bytes of the converted name, not its UTF-16 units; a unit above 0xFF uses up two of
// them.
constexpr int32_t kNameUnits = 31;
constexpr int32_t kPictureBottomPad = 50;

enum : uint32_t {
  kPictureHasName = 0x01,
  kPictureBrightness = 0x04,
  kPictureContrast = 0x08,
  kPictureHasPicture = 0x80,
};

struct PictureHeader {
  int32_t length;
  int32_t goalWidth, goalHeight;
  int32_t scaleX, scaleY;
};

// Goal sizes are read as signed 16-bit values, scales as unsigned ones, so a scale above 32767
// stays positive.
void ReadHeader(const uint8_t* b, PictureHeader* h) {
  h->length = int32_t(LoadLe32(b));
  h->goalWidth = int16_t(LoadLe16(b + kPicfGoalWidth));
  h->goalHeight = int16_t(LoadLe16(b + kPicfGoalHeight));
  h->scaleX = LoadLe16(b + kPicfScaleX);
  h->scaleY = LoadLe16(b + kPicfScaleY);
}

// A scale of 1000 is full size: a goal of 2880 at scale 500 gives 1440.
int32_t Scaled(int32_t goal, int32_t scale) { return int32_t(int64_t(goal) * scale / kPerMille); }

bool ReadAt(CompoundStream* s, int32_t at, void* out, int32_t n) {
  // The sum is taken in 64 bits, so a large offset cannot wrap past the size test. A short read
  // counts as a failure.
  return at >= 0 && n >= 0 && int64_t(at) + n <= s->size && s->Seek(uint32_t(at)) && s->Read(out, n) == n;
}

// The shape's name (UTF-16) as bytes: units of one byte give one byte,
// others their two.
void SetShapeName(DocPictureFrame* frame, const DocShapeEntry* shape) {
  int32_t length = 0;
  const uint8_t* units = DocShapeComplexBytes(shape, OfficeArt::kShapeName, &length);
  if (!units) return;
  uint8_t bytes[kNameUnits * 2 + 1];
  int32_t n = 0;
  for (int32_t i = 0; i + 1 < length && n < kNameUnits; i += 2) {
    uint16_t u = LoadLe16(units + i);
    if (u == 0) break;
    if (u > 0xFF) {
      // A two-byte unit is not split: with 30 bytes written only one more fits, so the name ends
      // before it.
      if (n + 2 > kNameUnits) break;
      // The high byte goes first, so 0x3042 becomes 0x30, 0x42.
      bytes[n++] = uint8_t(u >> 8);
    }
    bytes[n++] = uint8_t(u);
  }
  bytes[n] = 0;
  if (n > 0 && NarrowToStr31(bytes, &frame->shapeName)) frame->pictureFlags |= kPictureHasName;
}

const DocBlipEntry* StoreEntry(DocFile* file, const DocShapeEntry* shape) {
  const DocShapeProp* p = DocShapeFindProp(shape, OfficeArt::kPictureBlip);
  if (!p || !file || file->blips.Size() == 0) return nullptr;
  // The property counts entries from 1, so value 1 is entry 0. The clamp turns 0 into the first
  // entry and a value past the store into the last.
  int64_t i = std::clamp<int64_t>(int64_t(p->value) - 1, 0, file->blips.Size() - 1);
  return static_cast<const DocBlipEntry*>(file->blips.Get(int32_t(i)));
}

}  // namespace

// Returns null only without a store entry. Once the frame exists every later failure still returns
// it, just without a picture, so the object keeps its place. For an in-line picture the caller
// must have put the stream at the picture's data.
DocFrame* DocConverter::BuildPictureFrame(const EngineRect& anchor, DocShapeEntry* shape, DocBlipEntry* blip,
                                          CompoundStream* stream, bool inLine, bool relativeToFrame,
                                          bool relativeToPosition) {
  if (!blip) return nullptr;
  int32_t frameTop = frame ? frame->rect.top : 0;
  int32_t dx = 0, dy = 0;
  if (relativeToFrame) {
    // The offset is the section's left edge and the frame's top, or only the estimated height, or
    // both together: in the last case a frame top of 1000 and an estimated height of 300 move the
    // box down by 1300.
    dx = DocSectionLeft();
    dy = frameTop;
  } else if (relativeToPosition) {
    dy = estimatedY;
  } else {
    dx = DocSectionLeft();
    dy = SaturatingAdd(frameTop, estimatedY);
  }
  EngineRect r = OffsetBox(anchor, dx, dy);
  if (inLine && tableCellFrame) {
    const DocFrame* cell = tableCellFrame;
    int32_t width = std::max(0, cell->rect.right - cell->rect.left - cell->insets.left - cell->insets.right);
    int32_t height = std::max(0, cell->rect.bottom - cell->rect.top - cell->insets.top - cell->insets.bottom);
    r.left += cell->insets.left;
    r.top += cell->insets.top;
    // The left edge has already moved by the inset, so the limit is the cell's inner right edge. A
    // box 5000 wide in a cell 3000 wide with insets of 100 runs from 100 to min(5100, 2900) =
    // 2900. Width and height are limited separately.
    r.right = std::min(r.right + cell->insets.left, r.left + width);
    r.bottom = std::min(r.bottom + cell->insets.top, r.top + height);
  }
  DocFrame* f = DocNewFrame(this, kDocFramePictureRequest, r, inLine, frame ? frame->sourceId : 0, false);
  // While a text-box story is converted the frame is a text box and holds no picture.
  if (f->kind != kFrameRect) return f;
  auto* pf = static_cast<DocPictureFrame*>(f);
  SetShapeName(pf, shape);
  DocPictureCrop crop = {kPictureCropFractions, 0, 0, 0, 0};
  for (int32_t i = 0; shape && shape->props && i < shape->propCount; i++) {
    const DocShapeProp& p = shape->props[i];
    // Property values are 16.16 fixed point: 0x4000 is a crop of 0.25.
    double fraction = Fixed16ToDouble(int32_t(p.value));
    switch (p.id) {
      case OfficeArt::kCropFromTop: crop.top = fraction; break;
      case OfficeArt::kCropFromBottom: crop.bottom = fraction; break;
      case OfficeArt::kCropFromLeft: crop.left = fraction; break;
      case OfficeArt::kCropFromRight: crop.right = fraction; break;
      case OfficeArt::kPictureContrast:
        pf->contrast = uint16_t(int32_t(fraction));
        pf->pictureFlags |= kPictureContrast;
        break;
      case OfficeArt::kPictureBrightness:
        // Negative brightness is kept as its 16-bit two's complement: -16384 gives -50, stored as
        // 65486.
        pf->brightness = uint16_t(int32_t(p.value) / kBrightnessDivisor);
        pf->pictureFlags |= kPictureBrightness;
        break;
      default: break;
    }
  }
  // Cuts that leave nothing are no cut.
  bool cut = crop.left > 0 || crop.right > 0 || crop.top > 0 || crop.bottom > 0;
  // Left 0.6 with right 0.4 leaves no width. A negative value on one side also drops the cuts of
  // the other sides, and the whole picture is used.
  if (crop.left + crop.right >= 1 || crop.top + crop.bottom >= 1 || crop.left < 0 || crop.right < 0 ||
      crop.top < 0 || crop.bottom < 0)
    cut = false;
  if (!engine || !stream) return f;
  int32_t width = r.right - r.left, height = r.bottom - r.top;
  // In line the picture follows at the stream's position: each read starts there.
  int32_t at = stream->Tell();
  // Reading moves the stream, so an in-line picture needs a seek back before each further attempt.
  // Otherwise nothing is sought and the attempt goes ahead.
  auto from = [&] { return !inLine || stream->Seek(uint32_t(at)); };
  // Where the data lies and what kind it is.
  DocReadPicture(pf, blip, stream, inLine, width, height, nullptr, false, nullptr);
  // A cut picture is kept as its cut bitmap, any other as its encoded data
  // (also when the cut one cannot be decoded): the page shows either.
  BufferTriple* picture = nullptr;
  if (cut && from()) {
    picture = DocReadPicture(nullptr, blip, stream, inLine, width, height, nullptr, true, &crop);
    // A result without a bitmap could not be cut. It is deleted and cleared so that the uncut read
    // below takes over.
    if (picture && !picture->bitmap) {
      BufferTripleDelete(picture);
      picture = nullptr;
    }
  }
  if (!picture && from()) picture = DocReadPicture(nullptr, blip, stream, inLine, width, height, nullptr, false, nullptr);
  if (!picture) return f;
  int32_t id = PictureStoreAdd(&engine->pictures, picture, kPictureDocBitmap, 1);
  // The store did not take the picture, so it is still owned here and must be deleted.
  if (id == 0) {
    BufferTripleDelete(picture);
    return f;
  }
  pf->pictureIndex = uint16_t(id);
  pf->pictureFlags |= kPictureHasPicture;
  pf->pictureKind = pf->sourceType;
  return f;
}

// Walks the data stream from the character's picture location: header, optional name, shape
// container, then a store entry with the picture behind it. The offset at is kept by hand, and
// each ReadAt seeks for itself, so the steps do not depend on where the stream was left.
DocFrame* DocConverter::AddInlinePicture() {
  CompoundStream* data = g_DocDataStream;
  if (!data || !g_DocCur.chp) return nullptr;
  int32_t location = g_DocCur.chp->pictureLocation;
  uint8_t head[kPicfSize];
  if (!ReadAt(data, location, head, kPicfSize)) return nullptr;
  PictureHeader ph;
  ReadHeader(head, &ph);
  int32_t at = location + kPicfSize;
  uint8_t rh[kRecordHeaderSize];
  if (!ReadAt(data, at, rh, kRecordHeaderSize)) return nullptr;
  DocRecordHeader h;
  DocRecordHeaderRead(&h, rh);
  EngineRect rect;
  RectSet(&rect, 0, 0, Scaled(ph.goalWidth, ph.scaleX), Scaled(ph.goalHeight, ph.scaleY));

  // A metafile has its version and the low half of its size where a record has its length. Version
  // 0x300 with a low half of 0x0123 reads as 0x01230300, far above the limit.
  if (h.length >= kMetafileLength) {
    // An old picture: a Windows metafile right after the header.
    uint8_t probe[kMetafileProbe];
    if (!ReadAt(data, at, probe, kMetafileProbe)) return nullptr;
    if (LoadLe16(probe + 2) != kMetafileHeaderWords || LoadLe16(probe + 4) != kMetafileVersion) return nullptr;
    // The stored length includes the 68-byte header: 10068 leaves 10000 bytes of metafile. The
    // next line checks this against the rest of the stream before anything is allocated.
    int64_t size = int64_t(ph.length) - kPicfSize;
    if (size <= 0 || size > int64_t(data->size) - at || !engine) return nullptr;
    auto* bytes = static_cast<uint8_t*>(MemAlloc(size_t(size)));
    if (!bytes) return nullptr;
    if (!ReadAt(data, at, bytes, int32_t(size))) {
      MemFree(bytes);
      return nullptr;
    }
    int32_t dy = SaturatingAdd(frame ? frame->rect.top : 0, estimatedY);
    RectSet(&rect, DocSectionLeft(), dy, SaturatingAdd(DocSectionLeft(), rect.right), SaturatingAdd(dy, rect.bottom));
    DocFrame* f = DocNewFrame(this, kDocFramePictureRequest, rect, true, frame ? frame->sourceId : 0, false);
    if (f->kind != kFrameRect) {
      // No picture object has taken the bytes yet, so they are freed before the text box frame is
      // returned.
      MemFree(bytes);
      return f;
    }
    BufferTriple* picture = BufferTripleNew();
    ByteBuffer buffer;
    buffer.Init();
    buffer.Attach(bytes, int32_t(size));
    picture->SetObject(&buffer);
    buffer.Destroy();
    auto* pf = static_cast<DocPictureFrame*>(f);
    int32_t id = PictureStoreAdd(&engine->pictures, picture, kPictureDocBitmap, 1);
    if (id == 0) {
      BufferTripleDelete(picture);
    } else {
      pf->pictureIndex = uint16_t(id);
      pf->pictureFlags |= kPictureHasPicture;
      pf->pictureKind = kPictureWmf;
    }
    return f;
  }

  if (h.version != kContainerVersion) {
    // The picture's name: a length byte and the name, then the container.
    uint8_t nameLength = 0;
    if (!ReadAt(data, at, &nameLength, 1)) return nullptr;
    // Skips the length byte and the name: a length of 5 moves on by 6 bytes. The record header is
    // then read again from there.
    at += 1 + nameLength;
    if (!ReadAt(data, at, rh, kRecordHeaderSize)) return nullptr;
    DocRecordHeaderRead(&h, rh);
  }
  at += kRecordHeaderSize;
  // The container must lie in the stream: its length is never a reason to
  // allocate more than the stream holds.
  if (h.version != kContainerVersion || int64_t(h.length) > int64_t(data->size) - at) return nullptr;
  // An empty container still asks for one byte, so a null result can only mean that the allocation
  // failed.
  auto* body = static_cast<uint8_t*>(MemAlloc(h.length ? h.length : 1));
  if (!body) return nullptr;
  if (!ReadAt(data, at, body, int32_t(h.length))) {
    MemFree(body);
    return nullptr;
  }
  DocShapeEntry* shape = DocShapeFromContainer(body, int32_t(h.length));
  // The bytes are released as soon as the shape is built, so the shape must not keep pointers into
  // them.
  MemFree(body);
  if (!shape) return nullptr;
  at += int32_t(h.length);

  DocFrame* f = nullptr;
  DocBlipEntry blip;
  uint8_t entry[kBlipEntrySize];
  // A missing or different record here is no failure: f stays null, and a shape with properties is
  // built from those alone.
  if (ReadAt(data, at, rh, kRecordHeaderSize)) {
    DocRecordHeaderRead(&h, rh);
    if (h.type == OfficeArt::kFbse && h.length >= uint32_t(kBlipEntrySize) &&
        ReadAt(data, at + kRecordHeaderSize, entry, kBlipEntrySize)) {
      DocBlipEntryRead(&blip, entry);
      // The picture itself follows the entry and its name.
      data->Seek(uint32_t(at + kRecordHeaderSize + kBlipEntrySize + blip.nameLength));
      // The in-line flag makes the reads begin at the position just sought.
      f = BuildPictureFrame(rect, shape, &blip, data, true, false, false);
    }
  }
  bool hasProps = shape->propCount > 0;
  if (!f && hasProps) {
    f = InlineShapeFrame(rect, shape);
  } else if (f && hasProps) {
    AutoShape* outline = AutoShapeFactory(shape->shapeType, f->rect.left, f->rect.top, f->rect.right,
                                          f->rect.bottom, 0, 0);
    if (outline) {
      ApplyShapeProperties(f, outline, shape, nullptr, outline);
      // The frame owns its outline, so the old one is deleted before the pointer is replaced.
      delete f->outline;
      f->outline = outline;
    }
  }
  if (f) {
    f->padLeft = f->padTop = f->padRight = 0;
    f->padBottom = kPictureBottomPad;
    f->linkId = shape->shapeId;
  }
  DocShapeDelete(shape);
  return f;
}

DocFrame* DocConverter::InlineShapeFrame(const EngineRect& anchor, DocShapeEntry* shape) {
  int32_t dx = DocSectionLeft(), dy = SaturatingAdd(frame ? frame->rect.top : 0, estimatedY);
  EngineRect r = OffsetBox(anchor, dx, dy);
  if (shape->shapeType == kShapeTypePictureFrame) {
    const DocBlipEntry* blip = StoreEntry(file, shape);
    if (!blip) return nullptr;
    // Takes the unmoved anchor, because BuildPictureFrame adds the page offset itself; passing r
    // would add it twice. The picture comes from the file's store, so the main stream is given and
    // the in-line flag is off.
    DocFrame* f = BuildPictureFrame(anchor, shape, const_cast<DocBlipEntry*>(blip), g_DocMainStream, false, false,
                                    false);
    if (f) SetPictureOutline(f, shape, 1);
    return f;
  }
  int32_t type = shape->shapeType;
  // All text box types are treated as one from here on, and the WordArt test and the outline use
  // the replaced type.
  if (DocIsTextBoxType(type)) type = kShapeTypeTextBox;
  bool wordArt = DocIsWordArtType(type);
  DocFrame* f = DocNewFrame(this, kFrameTextBox, r, true, frame ? frame->sourceId : 0, type == kShapeTypeTextBox);
  AutoShape* outline = NewOutline(type, r);
  EngineRect insets;
  RectSet(&insets, 0, 0, 0, 0);
  if (outline) {
    // Cleared before the properties are applied and read right after, so that a value left by an
    // earlier shape cannot make this frame vertical.
    shapeTextFlow = 0;
    ApplyShapeProperties(f, outline, shape, &insets, outline);
    f->vertical = uint8_t(shapeTextFlow ? 1 : 0);
    f->outline = outline;
  }
  // Without an outline the insets are still the zeros set above.
  AddTextBoxText(f, shape, wordArt, insets);
  return f;
}
