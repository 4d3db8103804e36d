#pragma once
// Where the calling thread keeps its innermost error scope: in its scheduler
// record, or (threads without one) in a thread-local slot.
struct KelTryFrame;
struct Scheduler;

KelTryFrame** KelScopeSlot(Scheduler* scheduler);
// The slot of a thread without a record; the scheduler moves its chain into
// the main record at set-up and back at shutdown.
KelTryFrame** KelLooseScopeSlot();
