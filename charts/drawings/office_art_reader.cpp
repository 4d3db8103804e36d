/*
 * Reads Office Art records of an .xls drawing into the reader's one state object and turns that
 * state into pens, brushes, palette indexes and polygon points. SheetOfficeArtRead resets the
 * state and walks the records: shape and property records fill it, picture records go to the
 * document's picture list, and anchors go to the reader. The apply functions and
 * OfficeArtFreeformPoints use what the last walk left, so they must run before the next one resets
 * it.
 */
#include "charts/drawings/office_art_reader.h"

#include <cstring>

#include "charts/drawings/sheet_object_parts.h"
#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_geometry.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/model/xls_pen.h"
#include "workbook/input/xls_reader.h"

namespace {

// The 33 bytes that ReadBse skips at first, the byte with the name length and the 2 bytes after
// it.
constexpr int32_t kBseFixedBytes = 36;
constexpr int32_t kMetafileBlipHeader = 50;
constexpr int32_t kBitmapBlipHeader = 17;
constexpr int32_t kMaxComplexProperties = 512;
// Free-form points are scaled into 0..16384 of the geometry box.
constexpr int32_t kFreeformSpace = 16384;
constexpr int32_t kFreeformFramePoints = 2;

// Gives the number of bytes that precede the picture data for the listed instances; with another
// one ReadBse skips the picture.
bool IsPictureInstance(int32_t instance, int32_t* header) {
  switch (instance) {
    case OfficeArt::kBlipWmf:
    case OfficeArt::kBlipEmf: *header = kMetafileBlipHeader; return true;
    case OfficeArt::kBlipJpeg:
    case OfficeArt::kBlipPng:
    case OfficeArt::kBlipDib: *header = kBitmapBlipHeader; return true;
    default: return false;
  }
}

// Takes a place in the document's picture list even when the picture is absent or cannot be read.
// Shapes name pictures by their position counted from 1, so a dropped entry would shift the ones
// after it. What is consumed comes off *left for the caller's walk.
void ReadBse(XlsDrawingObject* st, int64_t length, int64_t* left) {
  XlsReader* r = st->reader;
  r->Skip(2 + 16 + 2 + 4 + 4 + 4 + 1);
  int32_t nameLength = r->ReadUInt8();
  r->Skip(2);
  r->Skip(nameLength);
  *left -= nameLength + kBseFixedBytes;
  XlsDocument* doc = r->document;
  // The index the appended entry will have; -1 when there is no document or the list cannot grow.
  int32_t slot = doc ? doc->pictures.Count() : -1;
  if (doc && !doc->pictures.Append(nullptr)) slot = -1;
  // The entry has no picture of its own, or too little is left for the 8-byte header of one; its
  // place stays null.
  if (length <= kBseFixedBytes || *left < 8) return;
  uint16_t verInst = r->ReadUInt16();
  uint16_t type = r->ReadUInt16();
  int64_t blipLength = r->ReadUInt32();
  *left -= 8;
  // The length is the file's word and is held to what remains: 5000 stated with 1200 left reads as
  // 1200.
  if (blipLength > *left) blipLength = *left > 0 ? *left : 0;
  *left -= blipLength;
  int32_t instance = verInst >> 4, header = 0;
  if (!OfficeArt::IsBlipRecord(type) || !IsPictureInstance(instance, &header) || blipLength <= header) {
    r->Skip(blipLength);
    return;
  }
  r->Skip(header);
  uint32_t got = 0;
  uint8_t* bytes = SheetReadPictureBytes(r, blipLength - header, &got);
  // A picture cut short is dropped whole, as its data would end too early.
  if (bytes && got < blipLength - header) {
    MemFree(bytes);
    bytes = nullptr;
  }
  if (!bytes) return;
  auto* blip = static_cast<XlsBlip*>(MemAlloc(sizeof(XlsBlip)));
  if (!blip || slot < 0) {
    MemFree(blip);
    MemFree(bytes);
    return;
  }
  // From here the entry holds the block of bytes, so it is not freed in this function.
  blip->instance = instance;
  blip->data = bytes;
  blip->length = got;
  doc->pictures.Set(slot, blip);
}

// Takes the shape type from the record's instance and sets the fill and line defaults. It has to
// run before the shape's ReadOpt, whose properties it would otherwise overwrite.
void ReadSp(XlsDrawingObject* st, int32_t instance) {
  XlsReader* r = st->reader;
  st->shapeType = instance;
  r->ReadUInt32();
  uint32_t flags = r->ReadUInt32();
  st->group = flags & 1;
  st->child = (flags >> 1) & 1;
  st->shapeFlags[6] = (flags >> 6) & 1;
  st->shapeFlags[7] = (flags >> 7) & 1;
  // Bit 6 alone gives 1, bits 6 and 7 together 2, bit 7 alone 3, neither 0.
  st->flip = uint8_t(st->shapeFlags[6] ? (st->shapeFlags[7] ? 2 : 1) : st->shapeFlags[7] ? 3 : 0);
  if (st->shapeType == 0) st->shapeType = st->group ? kSheetShapeGroup : kSheetShapeFreeform;
  bool picture = st->shapeType == kSheetShapePicture;
  // -1 stands for no fill and no line: a picture has them only when a property turns them on,
  // while other shapes begin solid.
  st->fillType = picture ? -1 : 0;
  st->lineDashing = picture ? -1 : 0;
  st->fillColour = st->fillBackColour = 0xFFFFFF;
  st->opacity = 255;
  st->fillBlip = st->fillAngle = st->fillFocus = 0;
  std::memset(st->fillTo, 0, sizeof st->fillTo);
  st->lineColourValue = 0;
  // The default width is 15 twips, at 635 EMU to the twip.
  st->lineWidthEmu = 9525;
  st->fillColourGiven = st->lineColourGiven = 0;
}

// An inch has 914400 EMU and 1440 twips, so 9525 gives 15.
int32_t EmuToTwips(int32_t v) { return MulDivRoundF(v, 1440, 914400); }
int32_t ShadowScale(int32_t v) { return MulDivRoundF(v, 1440, 575); }

// Called for complex properties too, whose value is a byte length; ids without a case are ignored.
// The shadow properties have a second switch, as they need the shadow object.
void ApplySimple(XlsDrawingObject* st, int32_t id, int32_t v) {
  SheetShadow* s = st->shadow;
  switch (id) {
    // Fixed point with 16 fraction bits, of which the whole part is kept: 0x5A0000 gives 90.
    case OfficeArt::kRotation: st->rotation = v >> 16; break;
    case OfficeArt::kGeoTextAlign: st->effectFlags[0] = uint8_t(v); break;
    case OfficeArt::kGeoTextSize: st->effectSize = v >> 16; break;
    case OfficeArt::kGeoTextBold: st->effectFlags[3] = (v & 0x20) ? 1 : 0; break;
    case OfficeArt::kGeoTextItalic: st->effectFlags[1] = (v & 0x10) ? 1 : 0; break;
    case OfficeArt::kGeoTextUnderline: st->effectFlags[2] = (v & 0x08) ? 1 : 0; break;
    case OfficeArt::kGeoTextBooleans:
      st->effectFlags[4] = v & 1;
      st->effectFlags[5] = (v & 0x7000) == 0x7000 ? 1 : 0;
      break;
    // Picture numbers count from 1, so 0 becomes -1, the same value ResetRecord sets for no
    // picture.
    case OfficeArt::kPictureBlip: st->pictureIndex = v - 1; break;
    case OfficeArt::kGeoLeft:
    case OfficeArt::kGeoTop:
    case OfficeArt::kGeoRight:
    // Relies on the four ids being consecutive, in the order in which box is indexed.
    case OfficeArt::kGeoBottom: st->box[id - OfficeArt::kGeoLeft] = v; break;
    case OfficeArt::kConnectionSites: st->deleted = 1; break;
    case OfficeArt::kFillType: st->fillType = v; break;
    case OfficeArt::kFillColor:
      st->fillColour = uint32_t(v);
      st->fillColourGiven = 1;
      // A colour of its own turns on the fill of a shape that had none, such as a picture.
      if (st->fillType == -1) st->fillType = 0;
      break;
    // 0x10000 is full opacity: 0x8000 gives 127 of 255. The product needs 64 bits, as v comes from
    // the file.
    case OfficeArt::kFillOpacity: st->opacity = uint8_t((int64_t(v) * 255) >> 16); break;
    case OfficeArt::kFillBackColor: st->fillBackColour = uint32_t(v); break;
    case OfficeArt::kFillBlip: st->fillBlip = v; break;
    case OfficeArt::kFillAngle: st->fillAngle = v; break;
    case OfficeArt::kFillFocus: st->fillFocus = v; break;
    case OfficeArt::kFillToLeft:
    case OfficeArt::kFillToTop:
    case OfficeArt::kFillToRight:
    case OfficeArt::kFillToBottom: st->fillTo[id - OfficeArt::kFillToLeft] = v; break;
    case OfficeArt::kFillBooleans:
      // Bit 20 says that bit 4 is given, and bit 4 that the shape is filled. So 0x100000 turns the
      // fill off, while 0 says nothing and leaves it.
      if ((v & (1 << 20)) && !(v & (1 << 4))) {
        st->fillBlip = 0;
        st->fillType = -1;
      }
      break;
    case OfficeArt::kLineColor:
      st->lineColourValue = uint32_t(v);
      st->lineColourGiven = 1;
      // A line colour turns the line on as solid, which also replaces a dashing read before it.
      st->lineDashing = 0;
      break;
    case OfficeArt::kLineWidth: st->lineWidthEmu = v; break;
    case OfficeArt::kLineDashing: st->lineDashing = v; break;
    case OfficeArt::kLineStartArrowhead: st->arrows.startKind = v; break;
    case OfficeArt::kLineEndArrowhead: st->arrows.endKind = v; break;
    case OfficeArt::kLineStartArrowWidth: st->arrowWidth[0] = v; break;
    case OfficeArt::kLineStartArrowLength: st->arrowLength[0] = v; break;
    case OfficeArt::kLineEndArrowWidth: st->arrowWidth[1] = v; break;
    case OfficeArt::kLineEndArrowLength: st->arrowLength[1] = v; break;
    case OfficeArt::kLineBooleans:
      // The same pairing as for the fill: bit 19 says that bit 3 is given, and a clear bit 3 then
      // removes the line.
      if ((v & (1 << 19)) && !(v & (1 << 3))) st->lineDashing = -1;
      break;
    default: break;
  }
  if (id >= OfficeArt::kAdjustValue1 && id <= OfficeArt::kAdjustValue10) {
    st->adjust[id - OfficeArt::kAdjustValue1] = v;
    // Tells an adjust value given as 0 from one that is absent.
    st->adjustSet[id - OfficeArt::kAdjustValue1] = 1;
  }
  if (!s) return;
  switch (id) {
    case OfficeArt::kShadowType: s->kind = v >= 0 && v <= 5 ? v : -1; break;
    case OfficeArt::kShadowColor:
      s->colour[0] = uint8_t(v), s->colour[1] = uint8_t(v >> 8), s->colour[2] = uint8_t(v >> 16);
      break;
    case OfficeArt::kShadowHighlight:
      s->highlight[0] = uint8_t(v), s->highlight[1] = uint8_t(v >> 8), s->highlight[2] = uint8_t(v >> 16);
      break;
    case OfficeArt::kShadowOpacity: s->opacity = int32_t((int64_t(v) * 255) >> 16); break;
    case OfficeArt::kShadowOffsetX: s->offsetX = EmuToTwips(v); break;
    case OfficeArt::kShadowOffsetY: s->offsetY = EmuToTwips(v); break;
    case OfficeArt::kShadowSecondOffsetX: s->secondOffsetX = EmuToTwips(v); break;
    case OfficeArt::kShadowSecondOffsetY: s->secondOffsetY = EmuToTwips(v); break;
    case OfficeArt::kShadowScaleXToX: s->scaleXToX = ShadowScale(v); break;
    case OfficeArt::kShadowScaleYToX: s->scaleYToX = ShadowScale(v); break;
    case OfficeArt::kShadowScaleXToY: s->scaleXToY = ShadowScale(v); break;
    case OfficeArt::kShadowScaleYToY: s->scaleYToY = ShadowScale(v); break;
    case OfficeArt::kShadowPerspectiveX: s->perspectiveX = ShadowScale(v); break;
    case OfficeArt::kShadowPerspectiveY: s->perspectiveY = ShadowScale(v); break;
    case OfficeArt::kShadowOriginX: s->originX = ShadowScale(v); break;
    case OfficeArt::kShadowOriginY: s->originY = ShadowScale(v); break;
    case OfficeArt::kShadowBooleans:
      // A clear bit 1 removes the shadow; a set one gives kind 0 when no valid type came before,
      // and otherwise keeps the kind.
      if (!(v & 2))
        s->kind = -1;
      else if (s->kind < 0)
        s->kind = 0;
      break;
    default: break;
  }
}

// A complex property's bytes in a block of the engine heap (MemFree it);
// bytes the records could not give read as 0.
uint8_t* ReadComplexBytes(XlsReader* r, int64_t length) {
  if (length <= 0) return nullptr;
  auto* bytes = length <= INT32_MAX ? static_cast<uint8_t*>(MemCalloc(size_t(length), 1)) : nullptr;
  if (!bytes) {
    // The bytes are skipped even when no block can hold them, so that the next property's data is
    // read from its right place.
    r->Skip(length);
    return nullptr;
  }
  r->ReadBytes(bytes, int32_t(length));
  return bytes;
}

// The free-form geometry (vertices and segment information, each with its
// length) as the free polygon's chain into the state: its points in the
// vertices' own units and one kind per segment.
void SetFreeform(XlsDrawingObject* st, const uint8_t* vertexBytes, int64_t vertexLength, const uint8_t* segmentBytes,
                 int64_t segmentLength, int32_t shapePath) {
  // The former geometry goes first, so when the new one cannot be built the state holds none
  // instead of the old shape's.
  MemFree(st->vertices);
  st->vertices = nullptr;
  st->vertexCount = 0;
  MemFree(st->segments);
  st->segments = nullptr;
  st->segmentCount = 0;
  st->hasSegments = 0;
  OfficeArtArray vertices, segments;
  if (!OfficeArtReadArray(vertexBytes, uint32_t(vertexLength), &vertices)) return;
  // Segment information is optional: without it the chain is built from the vertices and shapePath
  // alone.
  const bool haveSegments = OfficeArtReadArray(segmentBytes, uint32_t(segmentLength), &segments);
  OfficeArtChain chain;
  if (OfficeArtBuildChain(vertices, haveSegments ? &segments : nullptr, shapePath, &chain)) {
    // The state owns the chain's points and kinds from here on.
    st->vertices = chain.points;
    st->vertexCount = chain.pointCount;
    st->segments = chain.kinds;
    st->segmentCount = chain.kindCount;
    st->hasSegments = 1;
    // The pointers now belong to the state; left in the chain, they would be freed by
    // OfficeArtChainFree below.
    chain.points = chain.kinds = nullptr;
  }
  OfficeArtChainFree(&chain);
}

// UTF-16 text with its spaces collapsed; it ends at a zero character. The
// text replaces what out held.
void ReadString(XlsDrawingObject* st, int64_t length, EngineString* out) {
  XlsReader* r = st->reader;
  int64_t n = length > 0 ? (length - 1) / 2 + 1 : 0;
  // Counts whole characters only: 7 bytes give 3, and the odd byte is skipped at the end.
  if (n > length / 2) n = length / 2;
  EngineString s;
  StrWithCapacity(&s, uint32_t(n));
  bool ended = false, space = true;  // leading spaces are dropped
  for (int64_t i = 0; i < n; i++) {
    uint16_t c = r->ReadUInt16();
    if (c == 0) ended = true;
    // Reading goes on after the zero character so that the stream still moves past the whole
    // property.
    if (ended) continue;
    if (c == ' ' && space) continue;
    space = c == ' ';
    StrAppendChar(&s, c);
  }
  int32_t len = StrLength(&s);
  // Runs of spaces are already one space here, so removing a single one is enough: "a  b " ends as
  // "a b".
  if (len > 0 && StrCharAt(&s, uint32_t(len - 1)) == ' ') StrTruncate(&s, uint32_t(len - 1));
  StrAssign(out, &s);
  StrRelease(&s);
  r->Skip(length - 2 * n);
}

// The record holds count entries of 6 bytes, an id word and a value, followed by the data of the
// complex ones in the same order. The first loop therefore notes the complex ids and lengths, and
// the second reads their data. The whole record is consumed when it returns.
void ReadOpt(XlsDrawingObject* st, int32_t count, int64_t length) {
  XlsReader* r = st->reader;
  int32_t ids[kMaxComplexProperties];
  int64_t lengths[kMaxComplexProperties];
  int32_t complexCount = 0;
  int64_t left = length;
  int32_t shapePath = kOfficeArtPathLinesClosed;
  for (int32_t i = 0; i < count && left >= 6; i++) {
    uint16_t word = r->ReadUInt16();
    int32_t value = int32_t(r->ReadUInt32());
    left -= 6;
    int32_t id = word & OfficeArt::kPropertyIdMask;
    ApplySimple(st, id, value);
    if (id == OfficeArt::kShapePath) shapePath = value;
    // Data of complex properties beyond the arrays comes last in the record and is passed over by
    // the closing skip.
    if ((word & OfficeArt::kPropertyComplexFlag) && complexCount < kMaxComplexProperties) {
      ids[complexCount] = id;
      // Through uint32_t, so that a length with the top bit set stays positive and is then held to
      // what is left.
      lengths[complexCount++] = uint32_t(value);
    }
  }
  uint8_t* vertexBytes = nullptr;
  uint8_t* segmentBytes = nullptr;
  int64_t vertexLength = 0, segmentLength = 0;
  for (int32_t i = 0; i < complexCount && left > 0; i++) {
    int64_t n = lengths[i] < left ? lengths[i] : left;
    left -= n;
    switch (ids[i]) {
      case OfficeArt::kVertices:
        // When the property comes twice, the last one counts and the earlier block is freed.
        MemFree(vertexBytes);
        vertexBytes = ReadComplexBytes(r, n);
        vertexLength = n;
        break;
      case OfficeArt::kSegmentInfo:
        MemFree(segmentBytes);
        segmentBytes = ReadComplexBytes(r, n);
        segmentLength = n;
        break;
      case OfficeArt::kGeoTextUnicode: ReadString(st, n, &st->effectText); break;
      case OfficeArt::kPictureName: ReadString(st, n, &st->pictureName); break;
      default: r->Skip(n); break;
    }
  }
  if (left > 0) r->Skip(left);
  // Waits until the loop is done, because vertices and segment information may come in either
  // order and the chain needs both.
  if (vertexBytes) SetFreeform(st, vertexBytes, vertexLength, segmentBytes, segmentLength, shapePath);
  MemFree(vertexBytes);
  MemFree(segmentBytes);
}

// The state holds the texts of the shape before: they are released, not
// overwritten.
void ResetRecord(XlsDrawingObject* st) {
  StrRelease(&st->pictureName);
  StrEmpty(&st->pictureName);
  StrRelease(&st->effectText);
  StrEmpty(&st->effectText);
  st->pictureIndex = -1;
  MemFree(st->vertices);
  st->vertices = nullptr;
  st->vertexCount = 0;
  MemFree(st->segments);
  st->segments = nullptr;
  st->segmentCount = 0;
  st->hasSegments = 0;
  st->box[0] = st->box[1] = 0;
  // The geometry box is 0 to 21600 on both axes unless properties change it.
  st->box[2] = st->box[3] = 21600;
  st->shapeType = 0;
  st->rotation = 0;
  st->arrows.startKind = st->arrows.endKind = 0;
  // 1 is the middle of the size classes 0 to 2.
  st->arrowWidth[0] = st->arrowWidth[1] = st->arrowLength[0] = st->arrowLength[1] = 1;
  std::memset(st->adjust, 0, sizeof st->adjust);
  std::memset(st->adjustSet, 0, sizeof st->adjustSet);
  // The child anchor lives in the reader but belongs to one shape; a shape without its own must
  // not take over the last one's. The group byte counts are not reset here, as they run on from
  // shape to shape.
  st->reader->childAnchor = EngineRect{0, 0, 0, 0};
  st->group = st->child = st->deleted = 0;
  // The shadow object is made once and then reused with its defaults restored.
  if (!st->shadow) st->shadow = new SheetShadow;
  if (st->shadow) SheetShadowSetDefaults(st->shadow);
}

}  // namespace

// Creates the state on first use and ties it to the reader; later calls return the same object.
XlsDrawingObject* OfficeArtState(XlsReader* r) {
  if (!r->drawing) {
    r->drawing = new XlsDrawingObject;
    if (r->drawing) r->drawing->Init(r);
  }
  return r->drawing;
}

// Walks the records as a flat sequence: a container is entered by going on to the record after its
// header, while a shape's inner records are consumed whole. left counts the bytes still to be
// walked and ends the loop.
void SheetOfficeArtRead(XlsDrawingObject* st) {
  if (!st || !st->reader) return;
  XlsReader* r = st->reader;
  ResetRecord(st);
  // A drawing longer than one record goes on in CONTINUE records; the
  // field reads run on into them.
  int64_t left = r->BytesLeft() + (r->biff8 ? r->ContinuedBytesAfter() : 0);
  while (left > 0 && !r->readFailed) {
    SchedulerYield(&g_Scheduler);
    if (left < 8) break;
    uint16_t verInst = r->ReadUInt16();
    uint16_t type = r->ReadUInt16();
    int64_t length = r->ReadUInt32();
    left -= 8;
    int32_t instance = verInst >> 4;
    switch (type) {
      // The container's own length replaces the count taken from the record.
      case OfficeArt::kDggContainer: left = length; break;
      case OfficeArt::kBStoreContainer:
      case OfficeArt::kDgContainer:
      case OfficeArt::kSolverContainer: break;
      // Keeps count of the group's remaining bytes. A group inside another first saves what the
      // outer one has left after it: 1000 left and an inner length of 300 save 692, the 8 being
      // the header.
      case OfficeArt::kSpgrContainer:
        // Lengths are the file's: the sums saturate, so a container longer
        // than any group ends the group instead of wrapping into a long one.
        if (st->groupBytesLeft != 0) st->savedGroupBytes = SaturateInt32(st->groupBytesLeft - length - 8);
        st->groupBytesLeft = int32_t(length);
        break;
      case OfficeArt::kSpContainer:
        // A shape inside a group takes its own length and header off the group's count.
        if (st->groupBytesLeft > 0) st->groupBytesLeft = SaturateInt32(st->groupBytesLeft - length - 8);
        break;
      case OfficeArt::kFbse: ReadBse(st, length, &left); break;
      default: {
        // A record that claims more than is left ends the walk.
        if (length > left) return;
        left -= length;
        if (type == OfficeArt::kFsp && length >= 8) {
          ReadSp(st, instance);
          // Passing over what the fixed fields do not cover keeps the stream at the next record's
          // header.
          r->Skip(length - 8);
        } else if (type == OfficeArt::kFopt) {
          ReadOpt(st, instance, length);
        } else if (type == OfficeArt::kChildAnchor && (length == 8 || length >= 16)) {
          EngineRect& a = r->childAnchor;
          // The rectangle comes as four 16-bit values in 8 bytes or as four 32-bit values in 16 or
          // more.
          if (length == 8) {
            a.left = r->ReadInt16(), a.top = r->ReadInt16(), a.right = r->ReadInt16(), a.bottom = r->ReadInt16();
          } else {
            a.left = int32_t(r->ReadUInt32()), a.top = int32_t(r->ReadUInt32());
            a.right = int32_t(r->ReadUInt32()), a.bottom = int32_t(r->ReadUInt32());
            r->Skip(length - 16);
          }
        } else if (type == OfficeArt::kClientAnchor && length >= 18) {
          r->Skip(2);
          r->anchorFirstColumn = r->ReadUInt16();
          r->anchorFirstColumnOffset = r->ReadInt16();
          r->anchorFirstRow = r->ReadUInt16();
          r->anchorFirstRowOffset = r->ReadInt16();
          r->anchorLastColumn = r->ReadUInt16();
          r->anchorLastColumnOffset = r->ReadInt16();
          r->anchorLastRow = r->ReadUInt16();
          r->anchorLastRowOffset = r->ReadInt16();
          r->Skip(length - 18);
        } else {
          // A record not used here that is also the last stays unread, with the stream at the
          // start of its contents.
          if (left <= 0) return;
          r->Skip(length);
        }
        break;
      }
    }
  }
}

int32_t OfficeArtColorToIndexAt(const XlsDrawingObject* st, uint32_t colour, int32_t def, int32_t depth);

namespace {

const XlsPalette* PaletteOf(const XlsDrawingObject* st) {
  XlsDocument* doc = st && st->reader ? st->reader->document : nullptr;
  return doc ? &doc->palette : nullptr;
}

// Office Art colours have red in the low byte, the palette's RGB has it in the high one: 0x0000FF
// becomes 0xFF0000. The flag byte is dropped.
uint32_t Swap(uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

}  // namespace

// The top byte tells how the colour is given: as plain RGB, as a palette index, or as a system
// colour that names another colour of the shape and may change it. depth counts the steps through
// system colours.
int32_t OfficeArtColorToIndexAt(const XlsDrawingObject* st, uint32_t colour, int32_t def, int32_t depth) {
  const XlsPalette* palette = PaletteOf(st);
  uint32_t flags = colour >> 24;
  if (flags == 0 || (!(flags & 0x03) && (flags & 0x04)))
    return palette ? palette->FindNearest(Swap(colour & 0xFFFFFF), 8) : 0;
  if (flags & 0x03) return 0;
  if (flags & 0x08) {
    int32_t n = int32_t(colour & 0xFFFFFF);
    // Indexes 8 to 63 are taken as they are: 0x0800000A gives 10, while 0x08000040 is 64 and gives
    // def.
    return n >= 8 && n <= 63 ? n : def;
  }
  if (!(flags & 0x10)) return 0;
  uint32_t base = 0;
  // The low byte picks the colour of the shape to start from. Two of the cases turn to the other
  // colour when their first choice was not given.
  switch (colour & 0xFF) {
    case 0xF0: base = st->fillColour; break;
    case 0xF1: base = st->lineColourGiven ? st->lineColourValue : st->fillColour; break;
    case 0xF2: base = st->lineColourValue; break;
    case 0xF5: base = st->fillBackColour; break;
    case 0xF7: base = st->fillColourGiven ? st->fillColour : st->lineColourValue; break;
    default: base = 0; break;
  }
  // A system colour naming another system colour resolves once; deeper
  // chains (which may lead back to themselves) give black.
  if ((base >> 24) & 0x10 && depth > 0) base = 0;
  // The base goes through the palette first, so the change below starts from the palette's colour
  // and not from the exact one in the file.
  int32_t index = OfficeArtColorToIndexAt(st, base, def, depth + 1);
  uint32_t rgb = palette ? palette->GetColour(index) : 0;
  // Mode 1 darkens and mode 2 brightens by p of 255. With p 128 a channel of 200 becomes 100 in
  // mode 1, and in mode 2 it becomes 300, which the clamp holds at 255.
  int32_t mode = (colour >> 8) & 0xF, p = (colour >> 16) & 0xFF;
  int32_t c[3] = {int32_t(rgb >> 16 & 0xFF), int32_t(rgb >> 8 & 0xFF), int32_t(rgb & 0xFF)};
  for (int32_t& v : c) {
    if (mode == 1)
      v = v * p / 255;
    else if (mode == 2)
      v = v + v * p / 255;
    v = v < 0 ? 0 : v > 255 ? 255 : v;
  }
  return palette ? palette->FindNearest(uint32_t(c[0] << 16 | c[1] << 8 | c[2]), 8) : 0;
}

int32_t OfficeArtColorToIndex(const XlsDrawingObject* st, uint32_t colour, int32_t def) {
  return OfficeArtColorToIndexAt(st, colour, def, 0);
}

void OfficeArtApplyLine(const XlsDrawingObject* st, XlsPen* pen) {
  if (!st || !pen) return;
  int16_t style = 1;
  // Dashing -1 means no line; a value without a case is drawn solid.
  switch (st->lineDashing) {
    case 1:
    case 6: style = 4; break;
    case 2: style = 2; break;
    case 3:
    case 8: style = 5; break;
    case 4: style = 9; break;
    case 5: style = 3; break;
    case 7: style = 6; break;
    case 9: style = 7; break;
    case 10: style = 8; break;
    case -1: style = kXlsPenNone; break;
    default: style = 1; break;
  }
  // Converts EMU to twips, rounding down: the default 9525 gives 15.
  pen->Set(style, OfficeArtColorToIndex(st, st->lineColourValue, 0), st->lineWidthEmu / 635, 0);
}

namespace {

// 8 row bytes of the preset patterns, bottom row first; entry i is kind i + 2.
constexpr uint8_t kPresetPatterns[59][8] = {
    {0xff, 0xff, 0xff, 0xf7, 0xff, 0xff, 0xff, 0x7f}, {0xff, 0xf7, 0xff, 0x7f, 0xff, 0xf7, 0xff, 0x7f},
    {0xff, 0xdd, 0xff, 0x77, 0xff, 0xdd, 0xff, 0x77}, {0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77},
    {0xee, 0x55, 0xbb, 0x55, 0xee, 0x55, 0xbb, 0x55}, {0xea, 0x55, 0xaa, 0x55, 0xae, 0x55, 0xaa, 0x55},
    {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88},
    {0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77}, {0xff, 0xff, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00},
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}, {0x7c, 0xf8, 0xf1, 0xe3, 0xc7, 0x8f, 0x1f, 0x3e},
    {0x3e, 0x1f, 0x8f, 0xc7, 0xe3, 0xf1, 0xf8, 0x7c}, {0x66, 0x99, 0x99, 0x66, 0x66, 0x99, 0x99, 0x66},
    {0x66, 0x00, 0x99, 0x00, 0x66, 0x00, 0x99, 0x00}, {0xff, 0xff, 0xff, 0x00, 0xff, 0xff, 0xff, 0x00},
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}, {0xee, 0xdd, 0xbb, 0x77, 0xee, 0xdd, 0xbb, 0x77},
    {0x77, 0xbb, 0xdd, 0xee, 0x77, 0xbb, 0xdd, 0xee}, {0x77, 0x77, 0x77, 0x00, 0x77, 0x77, 0x77, 0x00},
    {0xee, 0x55, 0xbb, 0x55, 0xee, 0x55, 0xbb, 0x55}, {0xff, 0xdd, 0xff, 0x77, 0xff, 0xdd, 0xff, 0x77},
    {0xff, 0xf7, 0xff, 0x7f, 0xff, 0xf7, 0xff, 0x7f}, {0xff, 0xff, 0xff, 0xf7, 0xff, 0xff, 0xff, 0x7f},
    {0xea, 0x55, 0xaa, 0x55, 0xae, 0x55, 0xaa, 0x55}, {0xaa, 0x44, 0xaa, 0x11, 0xaa, 0x44, 0xaa, 0x11},
    {0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88}, {0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x10},
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}, {0xf0, 0xf0, 0xf0, 0xf0, 0x0f, 0x0f, 0x0f, 0x0f},
    {0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x00}, {0xff, 0x7f, 0xff, 0x7f, 0xff, 0x7f, 0xff, 0x55},
    {0xf7, 0xf7, 0xf7, 0x00, 0x7f, 0x7f, 0x7f, 0x00}, {0x7e, 0xbd, 0xdb, 0xe7, 0xf7, 0xfb, 0xfd, 0xfe},
    {0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa}, {0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00},
    {0xf7, 0xf7, 0xf7, 0xf7, 0x7f, 0x7f, 0x7f, 0x7f}, {0xff, 0xff, 0xff, 0xf0, 0xff, 0xff, 0xff, 0x0f},
    {0x66, 0xcc, 0x99, 0x33, 0x66, 0xcc, 0x99, 0x33}, {0x66, 0x33, 0x99, 0xcc, 0x66, 0x33, 0x99, 0xcc},
    {0xff, 0xff, 0xee, 0xdd, 0xbb, 0x77, 0xff, 0xff}, {0xff, 0xff, 0x77, 0xbb, 0xdd, 0xee, 0xff, 0xff},
    {0xff, 0xef, 0xc7, 0x83, 0x01, 0x83, 0xc7, 0xef}, {0xfe, 0x7d, 0xbb, 0xd7, 0xef, 0xd7, 0xbb, 0x7d},
    {0xff, 0xdd, 0xff, 0xf7, 0xff, 0xdd, 0xff, 0x7f}, {0x72, 0xf3, 0x3f, 0x27, 0xe4, 0xfc, 0xcf, 0x4e},
    {0xfb, 0xdf, 0xfe, 0xef, 0xfd, 0xbf, 0xf7, 0x7f}, {0xe7, 0xdb, 0xbd, 0x7e, 0xe7, 0xdb, 0xbd, 0x7e},
    {0x7f, 0xfe, 0x7f, 0xff, 0xef, 0xf7, 0xef, 0xff}, {0x3f, 0xda, 0xe7, 0xff, 0x3f, 0xda, 0xe7, 0xff},
    {0xfe, 0xfe, 0xfd, 0xf3, 0xcf, 0xb7, 0x7b, 0xfc}, {0xae, 0xdd, 0xeb, 0x77, 0xba, 0xdd, 0xab, 0x77},
    {0x0f, 0x0f, 0x0f, 0x0f, 0xaa, 0x55, 0xaa, 0x55}, {0x07, 0x07, 0x67, 0x88, 0x70, 0x70, 0x76, 0x88},
    {}, {}, {}, {}, {},
};

// The bitmap header and two colours of an 8 by 8 one-bit pattern.
constexpr uint8_t kPatternHeader[48] = {40, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 32, 0, 0, 0,
                                        0x89, 0x0B, 0, 0, 0x89, 0x0B, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                                        0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
// 48 bytes of header and colours, then 8 rows of 4 bytes.
constexpr uint32_t kPatternBlipBytes = 80;

// New colours of fills without a blip join the palette, up to a limit.
int32_t AppendColour(XlsDocument* doc, uint32_t rgb) {
  XlsPalette& p = doc->palette;
  // Appended colours start at entry 64. An exact match is reused, so many shapes of one colour add
  // a single entry.
  for (int32_t i = 64; i < p.count; i++)
    if (p.GetColour(i) == rgb) return i;
  // At the limit the nearest existing colour has to do.
  if (p.count >= 64 + kOfficeArtMaxAppendedColours) return p.FindNearest(rgb, 8);
  return p.Append(rgb);
}

}  // namespace

int32_t PresetPatternIndex(const uint8_t rows[8]) {
  // Some patterns stand in the table twice and the first match wins: the row pair 0xdd, 0x77 is at
  // 3 and 8 and gives 3, which is brush kind 5.
  for (int32_t i = 0; i < 59; i++)
    if (std::memcmp(rows, kPresetPatterns[i], 8) == 0) return i;
  return -1;
}

// A fill that names a picture becomes a preset pattern or a solid brush; otherwise the fill type
// decides. swap exchanges the two colours of a matched pattern.
void OfficeArtApplyFill(const XlsDrawingObject* st, XlsBrush* brush, int32_t swap) {
  if (!st || !brush) return;
  XlsDocument* doc = st->reader ? st->reader->document : nullptr;
  int32_t n = doc ? doc->pictures.Count() : 0, b = st->fillBlip;
  auto index = [&](uint32_t c, int32_t def) { return OfficeArtColorToIndex(st, c, def); };
  // Picture numbers count from 1. The range check also covers a missing document, where n is 0, so
  // the other branch can use doc.
  if (b == 0 || b > n || b < 0) {
    // Plain colours join the palette before the lookups of fore and back, so these already find
    // them there, up to the limit.
    if (doc && !(st->fillColour >> 24)) brush->SetForeColour(AppendColour(doc, Swap(st->fillColour)));
    if (doc && !(st->fillBackColour >> 24)) brush->SetBackColour(AppendColour(doc, Swap(st->fillBackColour)));
  } else {
    const auto* blip = static_cast<const XlsBlip*>(doc->pictures.At(b - 1));
    int32_t match = -1;
    if (blip && blip->length == kPatternBlipBytes && std::memcmp(blip->data, kPatternHeader, 48) == 0) {
      uint8_t rows[8];
      // Bitmap rows are padded to 4 bytes, so the 8 pixels of row k are in the byte at 48 + 4 * k.
      for (int32_t k = 0; k < 8; k++) rows[k] = blip->data[48 + 4 * k];
      match = PresetPatternIndex(rows);
    }
    // Without swap the brush's foreground is the shape's back colour. A picture that is no known
    // pattern falls back to a solid brush.
    if (match >= 0 && !swap)
      brush->Set(match + 2, index(st->fillBackColour, 1), index(st->fillColour, 0), 0);
    else if (match >= 0)
      brush->Set(match + 2, index(st->fillColour, 0), index(st->fillBackColour, 1), 0);
    else
      brush->Set(kXlsBrushSolid, index(st->fillColour, 1), index(st->fillBackColour, 0), 0);
    return;
  }
  int32_t fore = index(st->fillColour, 1), back = index(st->fillBackColour, 0);
  switch (st->fillType) {
    case 0: brush->Set(kXlsBrushSolid, fore, back, 0); break;
    case -1: brush->Set(kXlsBrushNone, fore, back, 0); break;
    case 5: {
      // 0x8000 is one half in 16-bit fixed point. These four positions of the rectangle have a
      // kind; for another one only the gradient style is set.
      const int32_t* t = st->fillTo;
      int32_t kind = -1, variant = 0;
      if (!t[0] && !t[1] && !t[2] && !t[3]) kind = 70, variant = 1;
      else if (t[0] == 0x8000 && !t[1] && t[2] == 0x8000 && !t[3]) kind = 72, variant = 2;
      else if (!t[0] && t[1] == 0x8000 && !t[2] && t[3] == 0x8000) kind = 73, variant = 3;
      else if (t[0] == 0x8000 && t[1] == 0x8000 && t[2] == 0x8000 && t[3] == 0x8000) kind = 71, variant = 4;
      if (kind >= 0) {
        brush->Set(kind, fore, back, 0);
        brush->gradientVariant = variant;
      }
      brush->gradientStyle = 5;
      break;
    }
    case 6:
      brush->SetKind(74);
      brush->gradientStyle = 6;
      // Focus 0 and 100 are the same gradient with its colours exchanged. Another focus sets the
      // kind and style but leaves the colours and variant.
      if (st->fillFocus == 0) {
        brush->Set(74, fore, back, 0);
        brush->gradientVariant = 2;
      } else if (st->fillFocus == 100) {
        brush->Set(74, index(st->fillBackColour, 1), index(st->fillColour, 0), 0);
        brush->gradientVariant = 1;
      }
      break;
    case 7: {
      int32_t focus = st->fillFocus, variant = 0;
      bool inverted = false;
      int32_t base = 62;
      // Focus 0 and 100 use the kinds from 62 on, 50 and -50 those from 66 on, and -50 exchanges
      // the colours. A focus not listed leaves the brush as it was.
      if (focus == 0) variant = 2;
      else if (focus == 50) variant = 4, base = 66;
      else if (focus == 100) variant = 1;
      else if (focus == -50) variant = 3, base = 66, inverted = true;
      else break;
      int32_t kind = -1, style = 0;
      // Angles are degrees with 16 fraction bits: -0x5A0000 is -90. With focus 50 it gives kind
      // 67, style 2 and variant 4. An angle not listed still sets the colours and variant.
      switch (st->fillAngle) {
        case 0: kind = base, style = 1; break;
        case -0x2D0000: kind = base + 3, style = 4; break;
        case -0x5A0000: kind = base + 1, style = 2; break;
        case -0x870000: kind = base + 2, style = 3; break;
        default: break;
      }
      if (inverted) {
        brush->SetForeColour(index(st->fillBackColour, 1));
        brush->SetBackColour(index(st->fillColour, 0));
      } else {
        brush->SetForeColour(fore);
        brush->SetBackColour(back);
      }
      if (kind >= 0) {
        brush->SetKind(kind);
        brush->gradientStyle = style;
      }
      brush->gradientVariant = variant;
      break;
    }
    default: break;
  }
}

// Returns a new block of x, y pairs that the caller frees with MemFree, or null with a count of 0
// when there is no geometry or no memory.
int32_t* OfficeArtFreeformPoints(const XlsDrawingObject* st, int32_t* count) {
  *count = 0;
  if (!st || !st->vertices || st->vertexCount <= 0) return nullptr;
  // Left, top, width and height. The box edges come from the file, so the differences saturate
  // instead of overflowing.
  const int32_t geometry[4] = {st->box[0], st->box[1], SaturatingSub(st->box[2], st->box[0]),
                               SaturatingSub(st->box[3], st->box[1])};
  const bool framed = st->segmentCount > 0;
  // With segments, two more points for the frame follow the vertices, and they are included in the
  // count.
  const int32_t n = st->vertexCount + (framed ? kFreeformFramePoints : 0);
  auto* out = static_cast<int32_t*>(MemAlloc(size_t(n) * 2 * sizeof(int32_t)));
  if (!out) return nullptr;
  // The points are scaled in the copy, so the state's vertices keep their own units and the call
  // can be repeated.
  std::memcpy(out, st->vertices, size_t(st->vertexCount) * 2 * sizeof(int32_t));
  // An axis of the geometry box without extent keeps the points unscaled.
  OfficeArtMapPoints(out, st->vertexCount, geometry, kFreeformSpace, kFreeformSpace);
  if (framed)
    OfficeArtFramePoints(out, st->vertexCount, geometry[2] ? kFreeformSpace : 0, geometry[3] ? kFreeformSpace : 0,
                         out + 2 * st->vertexCount);
  *count = n;
  return out;
}
