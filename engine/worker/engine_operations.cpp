/*
 * Gives engine work a base error frame and builds three operations on it: a prefetch step, loading
 * more pages and drawing the current view. EngineOpOpen detaches the frame from the thread's scope
 * chain, EngineOpArmBase points the main thread's base jump at it, and EngineOpClose undoes both.
 * RunEngineOp closes the frame on the error path too, so the caller gets a plain failure value.
 */
#include "engine/worker/engine_operations.h"

#include <cstring>

#include "engine/convert/doc_cache.h"
#include "engine/event/engine_globals.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/source_kinds.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/memory/scope_slot.h"
#include "runtime/state/engine_state.h"

void EngineOpOpen(EngineOpFrame* op) {
  op->self = SchedulerThreadRecord(&g_Scheduler);
  op->onMain = op->self && op->self == g_Scheduler.main;
  op->savedBaseArmed = 0;
  KelTryOpen(&op->scope);
  op->savedChain = op->scope.outer;
  // With outer cut, no enclosing scope is reachable from this frame; savedChain keeps them until
  // EngineOpClose puts them back.
  op->scope.outer = nullptr;
}

void EngineOpArmBase(EngineOpFrame* op) {
  if (!op->onMain) return;
  // scope.jump is copied by value, so setjmp must have filled it before this call. The old buffer
  // and its armed flag are saved first, which lets operations nest on the main thread.
  std::memcpy(op->savedBase, op->self->baseJump, sizeof(jmp_buf));
  op->savedBaseArmed = op->self->baseJumpArmed;
  std::memcpy(op->self->baseJump, op->scope.jump, sizeof(jmp_buf));
  op->self->baseJumpArmed = 1;
}

void EngineOpClose(EngineOpFrame* op) {
  *KelScopeSlot(nullptr) = op->savedChain;
  if (op->onMain) {
    std::memcpy(op->self->baseJump, op->savedBase, sizeof(jmp_buf));
    op->self->baseJumpArmed = op->savedBaseArmed;
  }
}

int PrefetchStep() {
  if (!DocumentReady()) return 0;
  EngineObject* obj = GetEngineObject();
  return RunEngineOp([&] { return PrefetchNeighbourPages(obj); }, [] { return 0; });
}

uint32_t LoadPagesUpTo(uint32_t target) {
  if (!DocumentReady()) {
    g_EngineStatus = g_OpenResult = 32;
    g_Engine.pageLimit = 1;
    return 0;
  }
  EngineObject* obj = GetEngineObject();
  g_Engine.printState = kPrintIdle;
  g_EngineState = kFourthState;
  g_OpenPhase = kOpBegun;
  g_EngineStatus = g_OpenResult = 1;
  if ((obj->docClass & kDocClassMask) != kDocClassWord) {
    g_EngineStatus = g_OpenResult = -3;
    return 0;
  }
  g_OpenPhase = kOpUnderWay;
  int r = RunEngineOp(
      [&]() -> int {
        // At 1000 pages, or when memory is tight with pages still to load, loading is finished
        // instead of extended, and the caller gets 0 with status 32.
        if (g_ViewSettings.pageCount >= 1000 || (MemIsTight() && !DocIsFullyLoaded())) {
          DocFinishLoading(1);
          g_OpenPhase = kOpEnded;
          g_EngineStatus = g_OpenResult = 32;
          g_Engine.pageLimit = 1;
          return 0;
        }
        bool flowing = SourceLaidOutByCache(g_ViewSettings.sourceKind);
        int ok = flowing ? DocLoadMore(obj->document, int32_t(target)) : 0;
        g_OpenPhase = kOpEnded;
        if (!ok) {
          g_EngineStatus = g_OpenResult = 0;
          return 0;
        }
        int32_t count = DocumentPageCount(obj);
        // A negative count means it is not yet known: a target of 40 then returns 40 and pageCount
        // keeps its old value.
        if (count < 0) return static_cast<int>(target);
        g_ViewSettings.pageCount = static_cast<uint32_t>(count);
        return count;
      },
      [] {
        g_OpenPhase = kOpEnded;
        return 0;
      });
  return static_cast<uint32_t>(r);
}

uint16_t* RenderCurrentView(int32_t* width, int32_t* height) {
  if (!DocumentReady()) return nullptr;
  EngineObject* obj = GetEngineObject();
  // Written after setjmp and read after a possible longjmp, so without volatile its value could be
  // indeterminate. The guard is entered outside RunEngineOp so that an error still reaches
  // NoYieldGuardLeave.
  uint16_t* volatile pixels = nullptr;
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  RunEngineOp(
      [&] {
        pixels = GetFrame(obj, g_Engine.byteSwap, width, height);
        return 1;
      },
      [] { return 0; });
  NoYieldGuardLeave(&guard);
  return pixels;
}
