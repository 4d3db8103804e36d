#pragma once
// The byte source that every JBIG2 decoder reads: the segment headers and the
// data of one segment at a time.
//
// While a segment's data is read the input is limited to the segment's data
// length, so that a procedure that reads too far (a miscoded region, an
// arithmetic decoder without an end marker) sees the end of the data instead
// of the next segment's header; the reader then skips what the procedure left.
// Reads past the end are counted: once a procedure has read well past its
// data (kJbig2StarvedReads, or the arithmetic decoder's kJbig2DecisionsPastEnd)
// the input is starved and the procedures stop at their next row, symbol or
// instance, so a count of billions over a few bytes costs bounded work.
#include <cstdint>

constexpr int32_t kJbig2StarvedReads = 64;
constexpr int32_t kJbig2MaxUnread = 8;
static_assert((kJbig2MaxUnread & (kJbig2MaxUnread - 1)) == 0, "the byte history is a ring");

class Jbig2Input {
 public:
  Jbig2Input() = default;
  virtual ~Jbig2Input() = default;
  Jbig2Input(const Jbig2Input&) = delete;
  Jbig2Input& operator=(const Jbig2Input&) = delete;

  // 0-255, or -1 at the end of the data (or of the segment's data).
  int ReadByte() {
    if (limited_ && remaining_ == 0) return ReadPastEnd();
    int b = unread_ > 0 ? pending_[--unread_] : Fetch();
    if (b < 0) return ReadPastEnd();
    if (limited_) --remaining_;
    ++position_;
    history_[historyNext_++ & (kJbig2MaxUnread - 1)] = uint8_t(b);
    if (historyCount_ < kJbig2MaxUnread) ++historyCount_;
    return b;
  }
  // Big-endian fields; false at the end of the data.
  bool ReadU8(uint32_t* value);
  bool ReadU16(uint32_t* value);
  bool ReadU32(uint32_t* value);
  bool ReadS8(int32_t* value);
  bool ReadS32(int32_t* value);

  // Confines reading to the next length bytes, and clears the starved count.
  void Limit(uint32_t length) {
    limited_ = true;
    remaining_ = length;
    pastEnd_ = 0;
  }
  // Reading without a limit (segment headers, segments of unknown length).
  void Unlimit() {
    limited_ = false;
    pastEnd_ = 0;
  }
  bool Limited() const { return limited_; }
  uint32_t Remaining() const { return remaining_; }
  // Drops the rest of the limited data; false when the data ended first.
  bool SkipRest();

  // Gives back a byte that was read and not used (at most kJbig2MaxUnread
  // pending); the next ReadByte returns it.
  void Unread(uint8_t b) {
    if (unread_ >= kJbig2MaxUnread) return;
    pending_[unread_++] = b;
    if (limited_) ++remaining_;
    --position_;
    if (historyCount_ > 0) {
      --historyCount_;
      --historyNext_;
    }
  }
  // Bytes handed out so far.
  uint64_t Position() const { return position_; }
  // Moves to an earlier or later position: forward by reading, back by at
  // most the last few bytes read. False when the position cannot be reached.
  bool MoveTo(uint64_t target);

  // One read past the end that did not come through ReadByte (the arithmetic
  // decoder standing on a marker).
  void NoteReadPastEnd() {
    if (pastEnd_ <= kJbig2StarvedReads) ++pastEnd_;
  }
  bool PastEnd() const { return pastEnd_ > 0; }
  // Declares the input starved (the arithmetic decoder ran on too long past
  // the end); Limit and Unlimit clear it.
  void MarkStarved() { pastEnd_ = kJbig2StarvedReads + 1; }
  bool Starved() const { return pastEnd_ > kJbig2StarvedReads; }

 protected:
  // The next byte of the underlying data, or -1.
  virtual int Fetch() = 0;

 private:
  int ReadPastEnd() {
    NoteReadPastEnd();
    return -1;
  }

  uint8_t pending_[kJbig2MaxUnread] = {};
  int32_t unread_ = 0;
  uint64_t position_ = 0;
  uint8_t history_[kJbig2MaxUnread] = {};
  uint32_t historyNext_ = 0;
  int32_t historyCount_ = 0;
  bool limited_ = false;
  uint32_t remaining_ = 0;
  int32_t pastEnd_ = 0;
};

// Input over a block of memory (not owned).
class Jbig2MemoryInput : public Jbig2Input {
 public:
  Jbig2MemoryInput(const uint8_t* data, uint32_t length) : data_(data), end_(data + length) {}

 protected:
  int Fetch() override { return data_ < end_ ? *data_++ : -1; }

 private:
  const uint8_t* data_;
  const uint8_t* end_;
};
