// The lenient UTF-8 decoder of the XML readers: continuation bytes are not
// checked and overlong forms pass, but no byte past the given length (or the
// NUL) is ever read.
#include "runtime/text/code_pages.h"

namespace {
struct Sink {
  uint16_t* out;  // null: count only
  int32_t capacity;
  int32_t used = 0;
  // False when the output is full.
  bool Put(uint16_t unit) {
    if (out) {
      if (used >= capacity) return false;
      out[used] = unit;
    }
    ++used;
    return true;
  }
};

int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead <= 0xDF) return 2;
  if (lead <= 0xEF) return 3;
  if (lead <= 0xF7) return 4;
  return 0;
}
}  // namespace

int32_t Utf8DecodeUtf16(const uint8_t* bytes, int32_t length, uint16_t* output,
                        int32_t capacity) {
  if (!bytes || length == 0 || length < -1) return 0;
  if (capacity != 0 && (!output || capacity < 0)) return 0;
  Sink sink{capacity == 0 ? nullptr : output, capacity};
  const bool nulTerminated = length == -1;
  int64_t i = 0;
  for (;;) {
    if (!nulTerminated && i >= length) break;
    uint8_t a = bytes[i];
    if (nulTerminated && a == 0) {
      if (!sink.Put(0)) return 0;
      break;
    }
    int len = SequenceLength(a);
    if (len == 0) return 0;
    if (!nulTerminated && i + len > length) {  // cut short by the end
      if (!sink.Put(0)) return 0;
      break;
    }
    uint8_t c[3] = {0, 0, 0};
    bool hitNul = false;
    for (int k = 1; k < len; ++k) {
      c[k - 1] = bytes[i + k];
      if (nulTerminated && c[k - 1] == 0) {
        hitNul = true;
        break;
      }
    }
    if (hitNul) {  // a NUL inside a sequence ends the text
      if (!sink.Put(0)) return 0;
      break;
    }
    i += len;
    bool ok = true;
    switch (len) {
      case 1:
        ok = sink.Put(a);
        break;
      case 2:
        ok = sink.Put(uint16_t(((a * 64) & 0x7FF) | (c[0] & 0x3F)));
        break;
      case 3:
        ok = sink.Put(uint16_t(((a & 0x0F) << 12) | ((c[0] & 0x3F) << 6) | (c[1] & 0x3F)));
        break;
      default: {
        uint32_t cp = (uint32_t(a & 0x07) << 18) | (uint32_t(c[0] & 0x3F) << 12) |
                      (uint32_t(c[1] & 0x3F) << 6) | (c[2] & 0x3F);
        ok = sink.Put(uint16_t(0xD800 | ((cp - 0x10000) >> 10))) &&
             sink.Put(uint16_t(0xDC00 | ((cp - 0x10000) & 0x3FF)));
        break;
      }
    }
    if (!ok) return 0;
  }
  return sink.used;
}
