// CP949 decoding (and encoding back) of arbitrary bytes, through the tables
// and through the port's ANSI code page conversion.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/graphics_hooks.h"
#include "graphics/text/cp949.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/text/code_pages.h"
#include "runtime/text/engine_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  static bool registered = (Cp949RegisterAcpCodec(), true);
  (void)registered;
  // The first byte chooses whether a view is open (the tables answer) or not
  // (the port answers).
  g_GraphicsHooks.viewOpen = (data[0] & 1) ? +[] { return uint8_t(1); } : nullptr;
  const uint8_t* bytes = data + 1;
  int32_t n = int32_t(size - 1);

  std::vector<uint16_t> units(size_t(n) + 1);
  int32_t written = Cp949ToUnicodeBuffer(bytes, n, units.data(), n);
  if (written > n) __builtin_trap();
  if (n > 0 && Cp949ToUnicodeBuffer(bytes, n, units.data(), 0) != 0) __builtin_trap();

  KelTryFrame frame;
  kel_try(frame) {
    EngineString text{};
    Cp949ToUnicodeString(&text, bytes, n);
    if (StrLength(&text) != written) __builtin_trap();
    int32_t count = 0;
    if (char* back = UnicodeToCp949String(&text, &count)) {
      if (count < 1 || size_t(count) > 2 * size_t(written) + 1) __builtin_trap();
      MemFree(back);
    }
    StrRelease(&text);
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only

  std::vector<char> z(bytes, bytes + n);
  z.push_back(0);
  std::vector<uint16_t> wide(size_t(n) + 1);
  int32_t got = AcpToWide(z.data(), n + 1, wide.data());
  if (got > 0) {
    wide[size_t(got)] = 0;
    char* narrow = nullptr;
    PortWideToNarrow(&narrow, wide.data(), kCodePageAnsi);
    PortNarrowBufferFree(&narrow);
  }
  g_GraphicsHooks.viewOpen = nullptr;
  return 0;
}
