// Autoshapes from arbitrary bytes: for each shape a code (signed 32-bit),
// bounds (four signed 32-bit), ten adjust values with their flags and two
// flip bytes. The shape is made, rebuilt for new bounds, flipped, cloned
// and asked for its text area in both bounds; paths and boxes are read.
#include <cstdint>

#include "autoshapes/auto_shape.h"
#include "support/fuzz_bytes.h"

namespace {

constexpr int kMaxShapes = 16;

int32_t S32(FuzzBytes& in) { return int32_t(in.Take(4)); }

// Folds the code mostly onto the types and alias codes the factory knows.
int32_t Code(FuzzBytes& in) {
  const int32_t raw = S32(in);
  switch (in.U8() % 4) {
    case 0: return raw;
    case 1: return kFirstAliasCode + int32_t(uint32_t(raw) % 130);
    default: return int32_t(uint32_t(raw) % 200) - 1;
  }
}

void Touch(const AutoShape* s) {
  volatile int32_t sink = s->textRect.left ^ s->pathBox.right;
  for (int32_t p = 0; p < s->PathCount(); ++p)
    for (int32_t i = 0; i < s->Path(p)->Count(); ++i) sink = sink + int32_t(s->Path(p)->segments[i].command);
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  for (int k = 0; k < kMaxShapes && in.More(); ++k) {
    const int32_t code = Code(in);
    const int32_t l = S32(in), t = S32(in), r = S32(in), b = S32(in);
    AutoShape* s = AutoShapeFactory(code, l, t, r, b, in.U8() & 1, in.U8() & 1);
    if (!s) continue;
    for (int i = 0; i < kAutoShapeAdjusts; ++i) {
      s->adjust[i] = S32(in);
      s->adjustSet[i] = in.U8() & 1;
    }
    const int32_t l2 = S32(in), t2 = S32(in), r2 = S32(in), b2 = S32(in);
    s->RebuildIfAdjusted(l2, t2, r2, b2);
    const uint8_t flips = in.U8();
    if (flips & 1) s->FlipV();
    if (flips & 2) s->FlipH();
    (void)s->MapTextRect(0, 0, int32_t(uint32_t(r2) - uint32_t(l2)), int32_t(uint32_t(b2) - uint32_t(t2)));
    (void)s->MapTextRect(l, t, r, b);
    (void)s->ExtraRecord();
    Touch(s);
    if (AutoShape* copy = s->Clone(l2, t2, r2, b2)) {
      (void)copy->MapTextRect(l2, t2, r2, b2);
      Touch(copy);
      delete copy;
    }
    delete s;
  }
  return 0;
}
