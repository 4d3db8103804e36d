#pragma once
// Threads, locks, the per-thread wake-up and a thread-local slot: the port's
// part of the scheduler. The records are opaque storage of fixed size, so the
// scheduler embeds them without naming the system's types.
#include <cstdint>

struct PortThread {
  alignas(8) unsigned char opaque[8];
};
struct PortLock {
  alignas(8) unsigned char opaque[64];
};
// A condition waited on under a PortLock: waiters leave the lock while they
// sleep and hold it again when they wake.
struct PortCondition {
  alignas(8) unsigned char opaque[64];
};
// A wake-up that keeps one resume that comes before the wait; resumes do not
// add up (a second early resume is the same as one).
struct PortWake {
  alignas(8) unsigned char opaque[128];
};
struct PortThreadSlot {
  alignas(8) unsigned char opaque[8];
};

// Starts routine(arg) on a new thread; 1 on success, 0 when none can be had.
int PortThreadStart(PortThread* thread, void* (*routine)(void*), void* arg);
// Waits for the thread to end.
void PortThreadJoin(PortThread* thread);
// Lets the thread run on unwaited.
void PortThreadDetach(PortThread* thread);
// Gives up the processor (sleep 0 ms).
void PortThreadYield();

void PortLockInit(PortLock* lock);
void PortLockDestroy(PortLock* lock);
void PortLockEnter(PortLock* lock);
void PortLockLeave(PortLock* lock);

void PortConditionInit(PortCondition* condition);
void PortConditionDestroy(PortCondition* condition);
// Leaves the lock, sleeps until woken (or spuriously), enters the lock again.
void PortConditionWait(PortCondition* condition, PortLock* lock);
void PortConditionWakeAll(PortCondition* condition);

void PortWakeInit(PortWake* wake);
void PortWakeDestroy(PortWake* wake);
void PortWakeResume(PortWake* wake);
// Returns once a resume is pending, and consumes it.
void PortWakeSuspend(PortWake* wake);
// 1 while a resume is pending, else 0.
int PortWakePending(PortWake* wake);

// 1 on success, 0 when no slot can be had.
int PortThreadSlotCreate(PortThreadSlot* slot);
void PortThreadSlotDelete(PortThreadSlot* slot);
void* PortThreadSlotGet(const PortThreadSlot* slot);
// 1 on success, 0 on failure.
int PortThreadSlotSet(PortThreadSlot* slot, void* value);
