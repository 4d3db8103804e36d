// The display order of fuzzed text blocks, as the page renderer and the
// search take it before drawing: the first byte sets the block's paragraph
// direction and whether runs carry search marks; then each byte is a
// character over a small alphabet (Arabic letters, lam and alef, harakat,
// the tatweel, joiners, Hebrew, brackets, digits of both kinds, Latin,
// spaces, the no-break space that ends a line), a new run, a language span
// over fuzzed character indexes, or a raw UTF-16 unit. The copy must hold
// no more characters than the block, none of them 0, and every run's marks
// must stay as many as its characters. Lines cut from the block's text, as
// the text layout wraps it, come in display order with each character's
// source: at most the line's characters, none of them 0 (but a 0 of the
// text), each source a character of the line and named once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <vector>

#include "engine/render/text_visual_order.h"
#include "pagemodel/records/text_block.h"
#include "runtime/text/engine_string.h"
#include "support/fuzz_bytes.h"

namespace {

constexpr size_t kMaxInput = 1 << 14;
constexpr uint32_t kMaxChars = 6000;
constexpr int32_t kLineStep = 37;  // where the lines cut from the text start

// Byte values below kNewRunByte pick a character; the rest are commands.
const uint16_t kAlphabet[] = {0x0627, 0x0644, 0x0628, 0x062A, 0x062F, 0x0631, 0x0648, 0x0647, 0x0629, 0x0621,
                              0x0622, 0x0623, 0x0625, 0x0649, 0x064A, 0x067E, 0x06A9, 0x06CC, 0x064B, 0x064E,
                              0x0651, 0x0652, 0x0670, 0x0640, 0x200C, 0x200D, 0x05D0, 0x05E9, '(', ')', '[',
                              '<', '1', '2', 0x0661, 0x06F2, '%', '.', ',', '-', 'a', 'W', ' ', ' ', 0x00A0,
                              '\t', 0x200F, 0x200E};
constexpr uint8_t kNewRunByte = 0xE0;   // 0xE0..0xEF: a new run of style (byte & 15)
constexpr uint8_t kSpanByte = 0xF0;     // 0xF0..0xF7: a span of language (byte & 7)
constexpr uint8_t kRawUnitByte = 0xF8;  // 0xF8..0xFF: the next two bytes as one unit
const uint16_t kLanguages[] = {kLangRtlRun, 0x0409, 0x040D, 0x0429, 1, 0x0412, 0x2001, 0};

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "text order fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  FuzzBytes in{data, size};
  const uint8_t flags = in.U8();
  const bool marked = flags & 2;
  TextBlockRecord block;
  block.rightToLeft = flags & 1;
  TextRun* run = nullptr;
  uint32_t chars = 0;
  while (in.More() && chars < kMaxChars) {
    const uint8_t b = in.U8();
    if (b >= kNewRunByte && b < kSpanByte) {
      run = TextBlockAddRun(&block);
      if (!run) break;
      run->styleIndex = uint16_t(b & 15);
      continue;
    }
    if (b >= kSpanByte && b < kRawUnitByte) {
      const uint16_t first = uint16_t(in.Take(2));
      const uint16_t last = uint16_t(in.Take(2));
      TextBlockAddCharRange(&block, kLanguages[b & 7], first, last);
      continue;
    }
    if (!run && !(run = TextBlockAddRun(&block))) break;
    const uint16_t unit = b >= kRawUnitByte ? uint16_t(in.Take(2)) : kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0])];
    run->chars.Append(unit);
    if (marked) run->marks.Append(uint8_t(b % 3));
    run->length = uint16_t(run->chars.Count());
    chars++;
  }
  const uint32_t before = TextBlockCharCount(&block);
  TextBlockRecord copy;
  TextBlockVisualOrder(&block, &copy);
  Check(TextBlockCharCount(&copy) <= before, "the copy gained characters");
  for (const TextRun* r : copy.runs) {
    Check(r->marks.Count() == r->chars.Count(), "a run's marks differ from its characters");
    Check(r->length == r->chars.Count(), "a run's length differs from its characters");
    for (uint32_t i = 0; i < r->chars.Count(); i++) Check(r->chars[i] != 0, "a character was left as 0");
  }
  EngineString text = TextBlockGetText(&block);
  const int32_t n = StrLength(&text);
  const int32_t length = 1 + (flags >> 2);
  for (int32_t first = 0; first < n; first += kLineStep) {
    const int32_t last = first + length - 1 < n ? first + length - 1 : n - 1;
    EngineString line;
    StrEmpty(&line);
    PmArray<uint32_t> from;
    TextVisualOrderRange(block.spans, &text, &line, first, last, nullptr, &from);
    const int32_t shown = StrLength(&line);
    Check(from.Count() == uint32_t(shown), "a line's sources differ from its characters");
    Check(shown <= last - first + 1, "a line gained characters");
    std::vector<bool> named(size_t(last - first + 1), false);
    for (int32_t i = 0; i < shown; i++) {
      const uint32_t source = from[uint32_t(i)];
      Check(source >= uint32_t(first) && source <= uint32_t(last), "a source outside the line");
      Check(StrCharAt(&line, uint32_t(i)) != 0 || StrCharAt(&text, source) == 0, "a line's character was left as 0");
      Check(!named[source - uint32_t(first)], "a source named twice");
      named[source - uint32_t(first)] = true;
    }
    StrRelease(&line);
  }
  StrRelease(&text);
  return 0;
}
