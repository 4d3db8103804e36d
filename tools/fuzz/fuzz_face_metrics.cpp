// A face file's horizontal metrics from arbitrary bytes: the bytes are
// written as a file, read as the first and the second face of a collection,
// and every code up to 0x2FF and a few wide ones measured at three sizes.
// Reading must refuse or succeed without reading outside the tables, and an
// advance in twips must stay within what 16-bit advances over the em allow.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "richtext/ops/face_metrics.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
constexpr int32_t kSizes[] = {1, 200, 0x7FFF};
constexpr uint32_t kWide[] = {0xAC00, 0x4E00, 0xFFFF, 0x10000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static const std::string path = "/tmp/fuzz_face_metrics_" + std::to_string(getpid()) + ".ttf";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (int32_t index : {0, 1}) {
    FaceMetrics m;
    if (!FaceMetricsLoad(path.c_str(), index, &m)) {
      if (m.cmap || m.hmtx) __builtin_trap();
      continue;
    }
    if (m.unitsPerEm < 16) __builtin_trap();
    auto check = [&](uint32_t code) {
      for (int32_t s : kSizes) {
        const int32_t w = FaceMetricsAdvanceTwips(&m, code, s);
        if (w < -1 || int64_t(w) > (int64_t(0xFFFF) * s) / m.unitsPerEm + 1) __builtin_trap();
      }
    };
    for (uint32_t code = 0; code < 0x300; code++) check(code);
    for (uint32_t code : kWide) check(code);
    FaceMetricsFree(&m);
  }
  return 0;
}
