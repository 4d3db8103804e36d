#pragma once
// Error scopes: setjmp/longjmp frames chained per engine thread.
//
// A scope that handles its error:
//   KelTryFrame f;
//   kel_try(f) {
//     ...body...
//     KelTryEnd(&f);
//   } kel_catch(f) {
//     ...handler (f.code holds the error)...
//     KelTryEnd(&f);            // or KelRethrow(...)
//   }
//
// A scope whose clean-up runs on both ways out, written once:
//   KelTryFrame f;
//   kel_try(f) {
//     ...body...
//   }
//   kel_always(f) {
//     ...clean-up (f.thrown says whether an error ended the body)...
//   }
//   KelTryFinish(&f);           // a caught error goes on to the enclosing scope
//   // or: if (KelTryFailed(&f)) return failure;   // the error ends here
// The clean-up runs outside the scope: an error raised in it goes to the
// enclosing one. A scope with nothing to clean up leaves kel_always out:
//   kel_try(f) { ...body... }
//   KelTryFailed(&f);            // errors of the body end here
//
// A raise abandons the frames in between without running destructors, so code
// inside a scope must not own objects with non-trivial destructors, and locals
// changed in the body and read in the handler must be volatile.
#include <csetjmp>
#include <cstdint>

struct Scheduler;

// Error codes.
enum : int32_t {
  kErrQuietCancel = 0,
  kErrOutOfMemory = 1,
  kErrCancel = 2,
  kErrAbort = 3,
};

struct KelTryFrame {
  Scheduler* scheduler;
  jmp_buf jump;
  uint8_t thrown;
  KelTryFrame* outer;
  int32_t code;
};

// Step one of opening a scope: links the frame in as the thread's innermost.
void KelTryOpen(KelTryFrame* frame);
// Ends the innermost scope; a scope ending with code 1 inside another passes
// it on (does not return then).
void KelTryEnd(KelTryFrame* frame);
// The calling thread's innermost scope, or null.
KelTryFrame* KelInnermostScope();
// Raises code in the calling thread: codes 0 and 2 land in the innermost
// scope, 1 and 3 in the outermost. With no scope open the program ends.
[[noreturn]] void ThrowError(Scheduler* scheduler, int32_t code);
// From a handler: passes the error on to the enclosing scope (code 0: the
// scope's own code).
[[noreturn]] void KelRethrow(Scheduler* scheduler, int32_t code);
// The fatal out-of-memory exit; returns only while a print job runs.
void TnTerminate();

// After the body of an always-scope: leaves the chain (the clean-up runs in
// the enclosing scope).
void KelTryLeave(KelTryFrame* frame);
// After the clean-up: an error that ended the body goes on to the enclosing
// scope (does not return then); otherwise the scope ends as KelTryEnd ends it.
void KelTryFinish(KelTryFrame* frame);
// After the clean-up: ends the scope and says whether an error ended the body
// (1) or not (0). Out of memory inside another scope still goes on to it.
int KelTryFailed(KelTryFrame* frame);

#define kel_try(frame)       \
  KelTryOpen(&(frame));      \
  if (setjmp((frame).jump) == 0)
#define kel_catch(frame) else if (((frame).thrown = 1) != 0)
#define kel_always(frame) if ((KelTryLeave(&(frame)), true))
