// Compound-file reader: opens the input as a container image, reads every
// stream through its runs and through the inflating stream kind.
#include <cstddef>
#include <cstdint>

#include "runtime/io/compound_file.h"
#include "runtime/io/inflate_stream.h"
#include "runtime/memory/kel_try.h"
#include "support/engine_heap_scope.h"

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
    InflateCompoundStream z;
    if (z.OpenWhole(s, 0, s->size)) {
      while (z.Read(buf, int32_t(sizeof buf)) > 0) {
      }
    }
    z.Dispose(0);
  }
  cf->OpenStream("WordDocument");
  cf->RootStream();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EngineHeapScope heap;
  if (size > (1u << 24)) return 0;
  static CompoundFile cf;  // static: a raise skips no destructor
  KelTryFrame frame;
  kel_try(frame) {
    cf.Init();
    cf.OpenMemory(data, int32_t(size));
    if (cf.TakeError() == 0) ReadAll(&cf);
    KelTryEnd(&frame);
  }
  kel_catch(frame) { KelTryEnd(&frame); }
  cf.Destroy();
  return 0;
}
