/*
 * Reads and writes the payloads of picture, box, path, note, link area and page value records.
 * Fields are read in the order in which they are written, so a change on one side must be matched
 * on the other and in the record's AddSize. Each Write keeps what BeginRecord returns and hands it
 * to EndRecord with the tag once the fields are out. Notes and page values go without the common
 * head that the others share.
 */
#include "pagemodel/records/basic_records.h"

// ---- '8', 'b', 0x60 ----

uint32_t ImageRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  ReadCommonHead(&r, this);
  r.I16(&imageIndex);
  r.I16(&linkIndex);
  r.U8(&mirrorX);
  r.U8(&mirrorY);
  r.Finish();
  return r.used();
}

uint32_t ImageRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteI16(s, imageIndex);
  StreamWriteI16(s, linkIndex);
  StreamWriteU8(s, mirrorX);
  StreamWriteU8(s, mirrorY);
  return EndRecord(s, p, Tag());
}

// Leaves out the two mirror bytes, which is why AddSize gives 20 here and 22 for ImageRecord.
// Reading is inherited.
uint32_t SharedPictureRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteI16(s, imageIndex);
  StreamWriteI16(s, linkIndex);
  return EndRecord(s, p, Tag());
}

uint32_t PagePictureRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  ReadCommonHead(&r, this);
  // The two extra values sit ahead of the index pair, so ImageRecord::Read cannot serve this
  // record.
  r.U16(&extra1);
  r.U16(&extra2);
  r.I16(&imageIndex);
  r.I16(&linkIndex);
  r.Finish();
  return r.used();
}

uint32_t PagePictureRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteU16(s, extra1);
  StreamWriteU16(s, extra2);
  StreamWriteI16(s, imageIndex);
  StreamWriteI16(s, linkIndex);
  return EndRecord(s, p, Tag());
}

int32_t ImageRecordNextFrame(ImageRecord* rec) {
  if (rec->firstFrame == -1 || rec->lastFrame == -1) return -1;
  int32_t next = rec->imageIndex + 1;
  // The range includes lastFrame: with frames 2 to 5, index 4 gives 5 and index 5 gives 2.
  if (next > rec->lastFrame) next = rec->firstFrame;
  rec->imageIndex = int16_t(next);
  return next;
}

ImageRecord* ImageRecordInit() { return new ImageRecord; }

// ---- '9' ----

uint32_t BoxRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  ReadCommonHead(&r, this);
  r.U16(&lineStyleIndex);
  r.U8(&kind);
  // The short form ends after kind. Its extent comes from the common head, while link, alpha and
  // category keep the values they had.
  if (length < 16) {
    extentX = width;
    extentY = height;
  } else {
    r.I16(&linkIndex);
    if (r.Group(8)) {
      r.I32(&extentX);
      r.I32(&extentY);
    }
    // Only a pair of zeros counts as absent; 0 and 500 are kept as they are.
    if (extentX == 0 && extentY == 0) {
      extentX = width;
      extentY = height;
    }
    r.U8(&fillAlpha);
    r.U8(&category);
  }
  r.Finish();
  return r.used();
}

// Writes the long form in every case, so a record read from the short one comes out with link,
// extent, alpha and category.
uint32_t BoxRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteU16(s, lineStyleIndex);
  StreamWriteU8(s, kind);
  StreamWriteI16(s, linkIndex);
  StreamWriteI32(s, extentX);
  StreamWriteI32(s, extentY);
  StreamWriteU8(s, fillAlpha);
  StreamWriteU8(s, category);
  return EndRecord(s, p, Tag());
}

BoxRecord* BoxRecordInit() { return new BoxRecord; }

// ---- '@' ----

uint32_t GraphicsRecord::PointTotal() const {
  // Cannot overflow for the counts that Read accepts: 65535 polygons of 65535 points make
  // 4294836225, which fits in 32 bits.
  uint32_t n = 0;
  for (uint16_t c : pointCounts) n += c;
  return n;
}

uint32_t GraphicsRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  ReadCommonHead(&r, this);
  r.U16(&lineStyleIndex);
  r.U8(&kind);
  r.U8(&evenOdd);
  uint16_t c = 0;
  // Emptied first, so a record that is read again keeps no old path when the count is 0.
  pointCounts.Clear();
  points.Clear();
  if (r.U16(&c) && c > 0) {
    // Both arrays must fit in what is left of the payload before either is
    // allocated: the point total comes from counts in the file.
    bool ok = r.Has(uint64_t(c) * 2) && pointCounts.Resize(c);
    if (ok) {
      for (uint32_t i = 0; i < c; i++) r.U16(&pointCounts[i]);
      // Held in 64 bits so that n * 8 cannot wrap in the check below. Counts of 4 and 3 give 7
      // points, or 56 bytes.
      uint64_t n = PointTotal();
      ok = r.Has(n * 8) && points.Resize(uint32_t(n));
      if (ok) {
        for (uint32_t i = 0; i < n; i++) {
          r.I32(&points[i].x);
          r.I32(&points[i].y);
        }
      }
    }
    if (!ok) {
      // A path that does not fit its payload is kept empty.
      pointCounts.Clear();
      points.Clear();
      r.Finish();
      // Reports the whole payload as consumed; fillAlpha keeps the value it had.
      return length;
    }
  }
  r.U8(&fillAlpha);
  r.Finish();
  return r.used();
}

uint32_t GraphicsRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteU16(s, lineStyleIndex);
  StreamWriteU8(s, kind);
  StreamWriteU8(s, evenOdd);
  uint32_t c = pointCounts.Count() < 0xFFFF ? pointCounts.Count() : 0xFFFF;
  StreamWriteU16(s, uint16_t(c));
  uint32_t n = 0;
  for (uint32_t i = 0; i < c; i++) {
    StreamWriteU16(s, pointCounts[i]);
    // Sums only the counts written, so polygons beyond the first 65535 are dropped together with
    // their points.
    n += pointCounts[i];
  }
  // Exactly as many points as the counts announce.
  for (uint32_t i = 0; i < n; i++) {
    PathPoint pt = i < points.Count() ? points[i] : PathPoint{0, 0};
    StreamWriteI32(s, pt.x);
    StreamWriteI32(s, pt.y);
  }
  StreamWriteU8(s, fillAlpha);
  return EndRecord(s, p, Tag());
}

void GraphicsRecord::AddSize(uint32_t* total) const {
  // Repeats the cap used in Write, or the size would differ from what is written. Counts of 4 and
  // 3 give 23 + 4 + 56 = 83.
  uint32_t c = pointCounts.Count() < 0xFFFF ? pointCounts.Count() : 0xFFFF;
  uint32_t n = 0;
  for (uint32_t i = 0; i < c; i++) n += pointCounts[i];
  *total += 23 + 2 * c + 8 * n;
}

// ---- 'N' ----

uint32_t TextNoteRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.I32(&x);
  r.I32(&y);
  uint16_t n = 0;
  text.Clear();
  if (r.U16(&n)) r.UnitList(&text, n);
  r.Finish();
  return r.used();
}

uint32_t TextNoteRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteI32(s, x);
  StreamWriteI32(s, y);
  // The capped count goes to both the length field and the list, so the two agree and text beyond
  // 65535 units is cut off.
  uint32_t n = Units();
  StreamWriteU16(s, uint16_t(n));
  StreamWriteUnitList(s, &text, n);
  return EndRecord(s, p, Tag());
}

// ---- 'O' ----

uint32_t LinkAreaRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  ReadCommonHead(&r, this);
  r.I16(&linkIndex);
  r.Finish();
  return r.used();
}

uint32_t LinkAreaRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteI16(s, linkIndex);
  return EndRecord(s, p, Tag());
}

// ---- 'i' ----

uint32_t PageValueRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U32(&value);
  r.Finish();
  return r.used();
}

uint32_t PageValueRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  // These 4 bytes are the whole payload; AddSize counts 4 more for the record around it.
  StreamWriteU32(s, value);
  return EndRecord(s, p, Tag());
}
