// Error scopes: raising, ending and passing errors on along a thread's chain.
#include "runtime/memory/kel_try.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/memory/scheduler.h"
#include "runtime/memory/scope_slot.h"
#include "runtime/port/port.h"

namespace {
thread_local KelTryFrame* t_looseInnermost = nullptr;

[[noreturn]] void AbortOutsideScope() {
  static const char kMessage[] = "throw outside of kel_try scope -- calling abort\n";
  DebugTrace(kMessage);
  // The trace is silent; an end of the program deserves a word on stderr.
  std::fputs(kMessage, stderr);
  std::fflush(stderr);
  std::exit(-1);
}

KelTryFrame* Outermost(KelTryFrame* f) {
  while (f->outer) f = f->outer;
  return f;
}

[[noreturn]] void Deliver(KelTryFrame* f, int32_t code) {
  if (!f->thrown) {  // the first code delivered to a scope wins
    f->thrown = 1;
    f->code = code;
  }
  longjmp(f->jump, 1);
}
}  // namespace

KelTryFrame** KelLooseScopeSlot() { return &t_looseInnermost; }

KelTryFrame** KelScopeSlot(Scheduler* scheduler) {
  SchedThread* self = SchedulerThreadRecord(scheduler ? scheduler : &g_Scheduler);
  return self ? &self->innermost : &t_looseInnermost;
}

KelTryFrame* KelInnermostScope() { return *KelScopeSlot(nullptr); }

void KelTryOpen(KelTryFrame* frame) {
  KelTryFrame** slot = KelScopeSlot(nullptr);
  frame->scheduler = &g_Scheduler;
  frame->thrown = 0;
  frame->outer = *slot;
  frame->code = 0;
  *slot = frame;
}

void KelTryEnd(KelTryFrame* frame) {
  KelTryFrame** slot = KelScopeSlot(frame->scheduler);
  if (frame->outer && frame->code == kErrOutOfMemory) {
    // Out of memory always reaches the outermost scope, even when an inner
    // handler ends normally.
    KelTryFrame* in = *slot ? *slot : frame;
    in->thrown = 0;
    if (in->outer) in = in->outer;
    *slot = in;
    Deliver(in, kErrOutOfMemory);
  }
  *slot = frame->outer;
  if (frame->outer) {
    frame->outer->thrown = frame->thrown;
    frame->outer->code = frame->code;
  }
}

void KelTryLeave(KelTryFrame* frame) { *KelScopeSlot(frame->scheduler) = frame->outer; }

void KelTryFinish(KelTryFrame* frame) {
  *KelScopeSlot(frame->scheduler) = frame;
  if (frame->thrown) KelRethrow(frame->scheduler, 0);
  KelTryEnd(frame);
}

int KelTryFailed(KelTryFrame* frame) {
  const int failed = frame->thrown ? 1 : 0;
  *KelScopeSlot(frame->scheduler) = frame;
  KelTryEnd(frame);
  return failed;
}

void ThrowError(Scheduler* scheduler, int32_t code) {
  KelTryFrame** slot = KelScopeSlot(scheduler);
  KelTryFrame* f = *slot;
  if (!f) AbortOutsideScope();
  if ((code == kErrOutOfMemory || code == kErrAbort) && f->outer) {
    f = Outermost(f);
    *slot = f;
  }
  Deliver(f, code);
}

void KelRethrow(Scheduler* scheduler, int32_t code) {
  KelTryFrame** slot = KelScopeSlot(scheduler);
  KelTryFrame* in = *slot;
  // A rethrow needs an enclosing scope to land in.
  if (!in || !in->outer) AbortOutsideScope();
  in->thrown = 0;
  int32_t own = in->code;
  in = in->outer;
  *slot = in;
  Deliver(in, code ? code : own);
}
