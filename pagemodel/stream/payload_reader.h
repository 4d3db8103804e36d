#pragma once
// PayloadReader: reads the fields of one record payload of a known length.
// Fields are read in layout order, each only when the payload still holds
// all of its bytes; the first field that does not fit ends the reading, so a
// short payload leaves that field and all after it at their values at
// construction and nothing is ever taken from the record that follows.
#include <cstdint>

#include "pagemodel/stream/stream_io.h"

class PayloadReader {
 public:
  PayloadReader(EngineStream* s, uint32_t length) : s_(s), start_(s->Tell()), length_(length) {}

  EngineStream* stream() const { return s_; }
  uint32_t start() const { return start_; }
  uint32_t length() const { return length_; }
  uint32_t used() const { return used_; }
  uint32_t left() const { return length_ - used_; }
  bool Has(uint64_t n) const { return !ended_ && n <= uint64_t(length_ - used_); }

  // A group of fields read together: false, and the reading ends, when the
  // payload does not hold all n bytes.
  bool Group(uint64_t n) {
    if (Has(n)) return true;
    ended_ = true;
    return false;
  }

  bool U8(uint8_t* v) { return Take(1) && (StreamReadU8(s_, v), true); }
  bool U16(uint16_t* v) { return Take(2) && (StreamReadU16(s_, v), true); }
  bool U32(uint32_t* v) { return Take(4) && (StreamReadU32(s_, v), true); }
  bool I8(int8_t* v) { return U8(reinterpret_cast<uint8_t*>(v)); }
  bool I16(int16_t* v) { return U16(reinterpret_cast<uint16_t*>(v)); }
  bool I32(int32_t* v) { return U32(reinterpret_cast<uint32_t*>(v)); }
  // n units into a fixed array (no allocation).
  bool Units(uint16_t* target, uint32_t n) {
    if (!Take(uint64_t(n) * 2)) return false;
    if (n) s_->ReadUnits(target, n);
    return true;
  }
  // n units into a list sized to n; false (list empty) when they do not fit
  // or the list cannot be allocated.
  bool UnitList(PmArray<uint16_t>* list, uint32_t n) {
    list->Clear();
    if (!Has(uint64_t(n) * 2) || !list->Resize(n)) {
      ended_ = true;
      return false;
    }
    used_ += 2 * n;
    if (n) s_->ReadUnits(list->Data(), n);
    return true;
  }
  bool Text(EngineString* out, uint32_t n) {
    if (!Take(uint64_t(n) * 2)) return false;
    StreamReadText(s_, out, n);
    return true;
  }
  bool Bytes(void* target, uint32_t n) {
    if (!Take(n)) return false;
    if (n) s_->ReadBytes(target, n);
    return true;
  }
  // Steps over n bytes of the payload.
  bool Skip(uint32_t n) {
    if (!Take(n)) return false;
    s_->SetPosition(start_ + used_);
    return true;
  }
  // Leaves the stream at the payload's end.
  void Finish() { s_->SetPosition(start_ + length_); }

 private:
  bool Take(uint64_t n) {
    if (!Has(n)) {
      ended_ = true;
      return false;
    }
    used_ += uint32_t(n);
    return true;
  }

  EngineStream* s_;
  uint32_t start_;
  uint32_t length_;
  uint32_t used_ = 0;
  bool ended_ = false;
};

// The records nested in the rest of a payload: for each record whose header
// and payload both fit, visit(tag, length) runs with the stream at the
// record's payload; afterwards the stream stands at the record's end, however
// much the visit read. The walk stops at the first record that the payload's
// end cuts off (the stream past its header: end with PayloadReader::Finish).
template <class Visit>
void ForEachRecord(PayloadReader& r, Visit visit) {
  EngineStream* s = r.stream();
  while (r.Has(4)) {
    const uint32_t at = s->Tell();
    uint8_t tag;
    uint32_t len;
    ReadRecordHeader(s, &tag, &len);
    if (!r.Has(4 + uint64_t(len))) break;
    r.Skip(4);
    visit(tag, len);
    s->SetPosition(at + 4 + len);
    r.Skip(len);
  }
}

// The records of a list that holds length bytes from the stream's position:
// visit(tag, length) for each record with a payload, the stream at that
// payload and put at the record's end afterwards; records without a payload
// are stepped over. The walk stops at a record that runs past the list's end.
// Returns the bytes walked, headers of stepped-over and cut-off records
// included (so it can exceed length by a header's 4 bytes).
template <class Visit>
uint64_t ForEachListRecord(EngineStream* s, uint32_t length, Visit visit) {
  uint64_t count = 0;
  while (count < length) {
    const uint32_t at = s->Tell();
    uint8_t tag;
    uint32_t len;
    ReadRecordHeader(s, &tag, &len);
    count += 4;
    if (len == 0) continue;
    if (count > length || len > length - count) break;  // cut off by the list's end
    visit(tag, len);
    count += len;
    s->SetPosition(at + 4 + len);
  }
  return count;
}
