// The compound-file reader on arbitrary bytes: the input opened as a
// container image, every stream read through its runs, by name and through
// the inflating stream kind.
#include <cstddef>
#include <cstdint>

#include "runtime/io/compound_file.h"
#include "runtime/io/inflate_stream.h"
#include "runtime/memory/kel_try.h"

namespace {

void ReadAll(CompoundFile* cf) {
  uint8_t buf[4096];
  for (int32_t i = 0; i < cf->StreamCount(); i++) {
    CompoundStream* s = cf->Stream(i);
    s->Seek(0);
    while (s->Read(buf, int32_t(sizeof buf)) > 0) {
    }
    s->Seek(uint32_t(s->size / 2));
    s->Tell();
    s->AtEnd();
    cf->OpenStream(s->name);
    InflateCompoundStream z;
    if (z.OpenWhole(s, 0, s->size)) {
      while (z.Read(buf, int32_t(sizeof buf)) > 0) {
      }
    }
    z.Dispose(0);
  }
  cf->RootStream();
}

CompoundFile g_container;  // global: a raise leaves no destructor to skip

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  KelTryFrame frame;
  g_container.Init();
  kel_try(frame) {
    g_container.OpenMemory(data, int32_t(size));
    if (g_container.TakeError() == 0) ReadAll(&g_container);
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only
  g_container.Destroy();
  return 0;
}
