/*
 * Owns the single global set of property records, which a reset frees, allocates again zeroed and
 * then fills with defaults.
 */
#include "worddoc/props/current_props.h"

#include <cstring>

#include "runtime/memory/heap.h"

DocCurrentProps g_DocCur = {};

namespace {
template <typename T>
T* NewRecord() {
  auto* r = static_cast<T*>(MemAlloc(sizeof(T)));
  if (r) std::memset(static_cast<void*>(r), 0, sizeof(T));
  return r;
}
}  // namespace

void DocCurrentPropsRelease() {
  MemFree(g_DocCur.pap);
  MemFree(g_DocCur.chp);
  MemFree(g_DocCur.sep);
  MemFree(g_DocCur.tap);
  MemFree(g_DocCur.pic);
  MemFree(g_DocCur.stshi);
  // Nulling the pointers lets a second release, or a reset after one, run without freeing a record
  // twice.
  g_DocCur = {};
}

void DocCurrentPropsReset() {
  DocCurrentPropsRelease();
  g_DocCur.stshi = NewRecord<StshiRecord>();
  g_DocCur.pap = NewRecord<PapProps>();
  g_DocCur.chp = NewRecord<ChpProps>();
  g_DocCur.sep = NewRecord<SepProps>();
  g_DocCur.tap = NewRecord<TapProps>();
  g_DocCur.pic = NewRecord<PicProps>();
  // A failed allocation leaves its pointer null and is not reported, so only existing records get
  // defaults.
  if (g_DocCur.pap) PapPropsInit(g_DocCur.pap);
  if (g_DocCur.chp) ChpPropsInit(g_DocCur.chp);
  if (g_DocCur.sep) SepPropsInit(g_DocCur.sep);
  if (g_DocCur.tap) TapPropsInit(g_DocCur.tap);
  if (g_DocCur.pic) PicPropsInit(g_DocCur.pic);
}
