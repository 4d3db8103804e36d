#pragma once
// Work whose running out of memory ends only itself. A small request that
// cannot be met raises out of memory into the thread's outermost scope (on
// the main thread: its base jump buffer), which ends the whole engine
// operation and closes the document. Work run here takes that raise
// instead: it ends, the engine's status words are put back, and the caller
// decides what becomes of what the work made so far.
//
// The raise abandons the frames in between without running destructors:
// everything the work allocates must stay reachable from the caller. Other
// errors (cancel, abort) go on to the enclosing scopes as they would have.

// Runs body(context): 1 when it ran to its end, 0 when memory ran out in it.
int RunContainingOutOfMemory(void (*body)(void* context), void* context);
