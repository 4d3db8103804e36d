/*
 * Turns the document's tables and encoded pictures into tagged stream records and back. A reader
 * wraps its payload in a PayloadReader limited to the length given by the record header and
 * returns the bytes used, while a writer puts its fields between BeginRecord and EndRecord, which
 * takes the tag. Fields carry no names in the stream, so the order in a Read must match its Write,
 * and a changed field also changes the Size functions in the header. The caller has already
 * consumed the 4-byte record header, except for the page header and the blob list, which read
 * headers themselves.
 */
#include "pagemodel/document/doc_records.h"

#include <cstring>

// ---- 'Q' ----

ImageData::~ImageData() {
  if (owns && data) MemFree(data);
}

ImageData* ImageDataInit() { return new ImageData; }

// A borrowed block (owns 0) is only let go, not freed. Clearing the pointer and length lets the
// destructor or a second call run afterwards without freeing the block twice.
void ImageDataFree(ImageData* d) {
  if (d->owns && d->data) MemFree(d->data);
  d->data = nullptr;
  d->length = 0;
}

bool ImageData::SetData(const void* bytes, uint32_t n) {
  // The old block goes before the copy is made, so bytes must not point into it. owns changes only
  // after this call, which needs the old value to decide whether to free.
  ImageDataFree(this);
  owns = 1;
  if (n == 0) return true;
  data = static_cast<uint8_t*>(MemAlloc(n));
  if (!data) return false;
  std::memcpy(data, bytes, n);
  length = n;
  return true;
}

uint32_t ImageData::Read(EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  ImageDataFree(this);
  owns = 1;
  uint32_t n = 0;
  if (!r.U32(&n) || n == 0) {
    r.Finish();
    // An empty blob is just its 4-byte count; no transparent colour follows, and the member keeps
    // its earlier value.
    return r.used();
  }
  // The data must lie inside the payload before anything is allocated.
  if (!r.Has(n)) {
    r.Finish();
    return len;
  }
  uint8_t* b = static_cast<uint8_t*>(MemAlloc(n));
  if (!b) {
    // Stepping over the bytes keeps the transparent colour, which follows them, readable from its
    // own place.
    r.Skip(n);  // no memory for it: the blob stays empty
  } else {
    std::memset(b, 0, n);
    r.Bytes(b, n);
    data = b;
    length = n;
  }
  r.I32(&transparent);
  r.Finish();
  return r.used();
}

uint32_t ImageData::Write(EngineStream* s) const {
  uint32_t p = BeginRecord(s);
  // Three bytes of data give a payload of 4 + 3 + 4 = 11 and a record of 15, which is Size()'s 12
  // + length.
  uint32_t n = data ? length : 0;
  StreamWriteU32(s, n);
  if (n) {
    s->WriteBytes(data, n);
    StreamWriteI32(s, transparent);
  }
  return EndRecord(s, p, kTagBlob);
}

uint32_t ReadBlobList(EngineStream* s, PmArray<ImageData*>* list, uint32_t limit, uint32_t growStep) {
  uint32_t start = s->Tell();
  uint16_t count = 0;
  if (limit < 2) return 0;
  StreamReadU16(s, &count);
  // Starts at 2 for the count itself, and is 64 bits wide so that adding a huge record length
  // cannot wrap past the limit checks.
  uint64_t walked = 2;
  uint32_t used = list->Count();
  for (uint32_t i = 0; i < count; i++) {
    if (walked + 4 > limit) break;
    uint32_t at = s->Tell();
    uint8_t tag;
    uint32_t len;
    ReadRecordHeader(s, &tag, &len);  // the tag is not looked at
    // A record that crosses the limit ends the list. With limit 30 and two records of 15 bytes,
    // the first brings walked to 17, the second would need 32, so 17 is returned and the stream is
    // put back there.
    if (walked + 4 + len > limit) break;
    ImageData* d = new ImageData;
    d->Read(s, len);
    // Slots are added growStep at a time, so growStep must be at least 1. When growing fails the
    // blob is dropped, but the walk goes on to keep the stream position right.
    if (used == list->Count() && !list->Resize(used + growStep)) {
      delete d;
    } else {
      (*list)[used++] = d;
    }
    walked += 4 + len;
    // The next record is found from the header's length, not from what Read returned, so a payload
    // that was longer than expected does not shift the rest.
    s->SetPosition(at + 4 + len);
  }
  // Cuts off the unused slots of the last growth step; the write, size and free loops use every
  // entry as a valid pointer.
  list->Resize(used);
  s->SetPosition(start + uint32_t(walked));
  return uint32_t(walked);
}

uint32_t WriteBlobList(EngineStream* s, const PmArray<ImageData*>* list) {
  // The stored count has 16 bits, so entries past 65535 are left out. BlobListSize must keep the
  // same cap to agree with what is written.
  uint32_t n = list->Count() < 0xFFFF ? list->Count() : 0xFFFF;
  StreamWriteU16(s, uint16_t(n));
  uint32_t total = 2;
  for (uint32_t i = 0; i < n; i++) total += (*list)[i]->Write(s);
  return total;
}

uint32_t BlobListSize(const PmArray<ImageData*>* list) {
  uint32_t n = list->Count() < 0xFFFF ? list->Count() : 0xFFFF;
  uint32_t total = 2;
  for (uint32_t i = 0; i < n; i++) total += (*list)[i]->Size();
  return total;
}

void FreeBlobList(PmArray<ImageData*>* list) {
  for (ImageData* d : *list) delete d;
  list->Clear();
}

// ---- '2' ----

uint32_t DocInfoRecord::Units() const {
  // Capped to fit the 16-bit count. Size() uses the same number: "KSC-5601" has 8 units, giving 13
  // + 16 = 29 bytes.
  uint32_t n = PmStrLength(&encoding);
  return n < 0xFFFF ? n : 0xFFFF;
}

uint32_t DocInfoRecord::Read(EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  r.U8(&sourceKind);
  r.U16(&pageCount);
  r.U16(&dpi);
  r.U16(&value);
  uint16_t n = 0;
  if (r.U16(&n) && n > 0) r.Text(&encoding, n);
  r.Finish();
  return r.used();
}

uint32_t DocInfoRecord::Write(EngineStream* s) const {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, sourceKind);
  StreamWriteU16(s, pageCount);
  StreamWriteU16(s, dpi);
  StreamWriteU16(s, value);
  uint32_t n = Units();
  StreamWriteU16(s, uint16_t(n));
  StreamWriteText(s, &encoding, n);
  return EndRecord(s, p, kTagDocInfo);
}

// ---- '3' ----

void TextStyleRecordInit(TextStyleRecord* style) {
  std::memset(style, 0, sizeof(*style));
  style->scale = 100;
}

uint32_t TextStyleRead(TextStyleRecord* t, EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  // The name always takes 32 units, or 64 bytes, whatever its length. Fields marked as not stored
  // are left alone, so they need TextStyleRecordInit or values from the caller beforehand.
  r.Units(t->fontName, 32);
  r.U16(&t->size);
  r.U8(&t->bold);
  r.U8(&t->italic);
  r.U8(&t->underline);
  r.U8(&t->strike);
  r.U32(&t->colour);
  r.Finish();
  return r.used();
}

uint32_t TextStyleWrite(const TextStyleRecord* t, EngineStream* s) {
  uint32_t p = BeginRecord(s);
  s->WriteUnits(t->fontName, 32);
  StreamWriteU16(s, t->size);
  StreamWriteU8(s, t->bold);
  StreamWriteU8(s, t->italic);
  StreamWriteU8(s, t->underline);
  StreamWriteU8(s, t->strike);
  StreamWriteU32(s, t->colour);
  return EndRecord(s, p, kTagTextStyle);
}

// ---- '4' ----

uint32_t LineStyleRead(LineStyleRecord* l, EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  r.U16(&l->width);
  r.U8(&l->capKind);
  r.U32(&l->lineColour);
  r.U32(&l->fillColour);
  r.U16(&l->edgeMask);
  r.U8(&l->dashStyle);
  r.Finish();
  return r.used();
}

uint32_t LineStyleWrite(const LineStyleRecord* l, EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU16(s, l->width);
  StreamWriteU8(s, l->capKind);
  StreamWriteU32(s, l->lineColour);
  StreamWriteU32(s, l->fillColour);
  StreamWriteU16(s, l->edgeMask);
  StreamWriteU8(s, l->dashStyle);
  return EndRecord(s, p, kTagLineStyle);
}

// ---- '5' ----

void CellFormatInitDefault(CellFormatRecord* f) {
  std::memset(f, 0, sizeof(*f));
  f->fillColour = 0xFFFFFF;
  for (uint32_t& c : f->borderColours) c = 0xFFFFFF;
  f->diagonalColour = 0xFFFFFF;
}

void CellFormatCopy(CellFormatRecord* target, const CellFormatRecord* source) { *target = *source; }

uint32_t CellFormatRead(CellFormatRecord* f, EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  r.U8(&f->align1);
  r.U8(&f->align2);
  r.U16(&f->fillPattern);
  r.U16(&f->numberFormat);
  r.U8(&f->formatByte1);
  r.U8(&f->formatByte2);
  r.U32(&f->fillColour);
  // The stored order is not the struct's order: spare comes before the borders here, and
  // diagonalStyle before diagonalFlags below. The struct therefore cannot be read or written as
  // one block.
  r.U8(&f->spare);
  for (uint8_t& b : f->borderStyles) r.U8(&b);
  for (uint32_t& c : f->borderColours) r.U32(&c);
  r.U32(&f->fillBackground);
  // The later groups are read whole or not at all.
  if (r.Group(6)) {
    r.U8(&f->diagonalStyle);
    r.U8(&f->diagonalFlags);
    r.U32(&f->diagonalColour);
    if (r.Group(3)) {
      r.U16(&f->value16);
      r.U8(&f->value8);
    }
  }
  r.Finish();
  return r.used();
}

uint32_t CellFormatWrite(const CellFormatRecord* f, EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, f->align1);
  StreamWriteU8(s, f->align2);
  StreamWriteU16(s, f->fillPattern);
  StreamWriteU16(s, f->numberFormat);
  StreamWriteU8(s, f->formatByte1);
  StreamWriteU8(s, f->formatByte2);
  StreamWriteU32(s, f->fillColour);
  StreamWriteU8(s, f->spare);
  for (uint8_t b : f->borderStyles) StreamWriteU8(s, b);
  for (uint32_t c : f->borderColours) StreamWriteU32(s, c);
  StreamWriteU32(s, f->fillBackground);
  StreamWriteU8(s, f->diagonalStyle);
  StreamWriteU8(s, f->diagonalFlags);
  StreamWriteU32(s, f->diagonalColour);
  StreamWriteU16(s, f->value16);
  StreamWriteU8(s, f->value8);
  return EndRecord(s, p, kTagCellFormat);
}

// ---- 'M' ----

StringRecord::StringRecord() { PmStrInit(&text); }
StringRecord::~StringRecord() { PmStrDrop(&text); }
StringRecord* StringRecordInit() { return new StringRecord; }

bool StringRecordHasText(const StringRecord* record, const uint16_t* units, uint32_t length) {
  // Comparing lengths first keeps the loop inside both texts; two empty texts match without a unit
  // being read.
  if (PmStrLength(&record->text) != length) return false;
  const uint16_t* u = PmStrUnits(&record->text);
  uint32_t k = 0;
  while (k < length && u[k] == units[k]) k++;
  return k == length;
}

uint32_t StringRecord::Units() const {
  uint32_t n = PmStrLength(&text);
  return n < 0xFFFF ? n : 0xFFFF;
}

uint32_t StringRecord::Read(EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  uint16_t n = 0;
  r.U8(&kind);
  if (r.U16(&n)) {
    if (!r.Text(&text, n)) {
      r.Finish();
      return len;
    }
    length = n;
  }
  r.U16(&value);
  r.Finish();
  return r.used();
}

uint32_t StringRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  // Refreshed from the text so that a text changed since reading is stored with its own count, at
  // most 65535 units.
  length = uint16_t(Units());
  StreamWriteU8(s, kind);
  StreamWriteU16(s, length);
  StreamWriteText(s, &text, length);
  StreamWriteU16(s, value);
  return EndRecord(s, p, kTagString);
}

// ---- '_' ----

uint32_t GlyphBitmapRecord::Read(EngineStream* s, uint32_t len) {
  PayloadReader r(s, len);
  uint16_t n = 0;
  // Cleared first, so a record without usable bits does not keep those of an earlier read.
  bits.Clear();
  r.U16(&width);
  r.U16(&height);
  // The count is checked against the payload before the array is sized. A 12 by 12 glyph has
  // 2-byte rows, so n is 24 and the whole record 34 bytes.
  if (r.U16(&n) && n > 0 && r.Has(n) && bits.Resize(n)) r.Bytes(bits.Data(), n);
  r.Finish();
  return r.used();
}

uint32_t GlyphBitmapRecord::Write(EngineStream* s) const {
  uint32_t p = BeginRecord(s);
  uint32_t n = Bytes();
  StreamWriteU16(s, width);
  StreamWriteU16(s, height);
  StreamWriteU16(s, uint16_t(n));
  if (n) s->WriteBytes(bits.Data(), n);
  return EndRecord(s, p, kTagGlyphBitmap);
}

// ---- '6' ----

uint32_t PageHeaderRecord::Read(EngineStream* s) {
  uint8_t tag;
  uint32_t len;
  ReadRecordHeader(s, &tag, &len);
  // An empty payload leaves the fields as they were, which in a new record are the defaults; only
  // the 4 header bytes are counted.
  if (len == 0) return 4;
  PayloadReader r(s, len);
  r.U32(&width);
  r.U32(&height);
  r.U8(&masterMask);
  r.U32(&background);
  r.I32(&masterId);
  r.Finish();
  return 4 + len;
}

uint32_t PageHeaderRecord::Write(EngineStream* s) const {
  // The fields take 17 bytes, and with the 4-byte header make the 21 that AddSize counts.
  uint32_t p = BeginRecord(s);
  StreamWriteU32(s, width);
  StreamWriteU32(s, height);
  StreamWriteU8(s, masterMask);
  StreamWriteU32(s, background);
  StreamWriteI32(s, masterId);
  return EndRecord(s, p, kTagPageHeader);
}
