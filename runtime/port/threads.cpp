// Threads, locks and wake-ups over POSIX threads.
#include "runtime/port/threads.h"

#include <pthread.h>
#include <sched.h>

#include <new>

namespace {

// The mutex guards pending, which holds the resume itself; the condition only wakes a sleeper to
// look at it.
struct Wake {
  pthread_mutex_t mutex;
  pthread_cond_t cv;
  bool pending;
};

// The header's fixed sizes are checked at build time: a system type that outgrew its storage would
// otherwise overwrite the scheduler fields beside it.
static_assert(sizeof(pthread_t) <= sizeof(PortThread::opaque));
static_assert(sizeof(pthread_mutex_t) <= sizeof(PortLock::opaque));
static_assert(sizeof(pthread_cond_t) <= sizeof(PortCondition::opaque));
static_assert(sizeof(Wake) <= sizeof(PortWake::opaque));
static_assert(sizeof(pthread_key_t) <= sizeof(PortThreadSlot::opaque));

pthread_t* Thread(PortThread* t) { return reinterpret_cast<pthread_t*>(t->opaque); }
pthread_mutex_t* Mutex(PortLock* l) { return reinterpret_cast<pthread_mutex_t*>(l->opaque); }
pthread_cond_t* Cond(PortCondition* c) { return reinterpret_cast<pthread_cond_t*>(c->opaque); }
Wake* WakeOf(PortWake* w) { return reinterpret_cast<Wake*>(w->opaque); }
pthread_key_t* Key(PortThreadSlot* s) { return reinterpret_cast<pthread_key_t*>(s->opaque); }
const pthread_key_t* Key(const PortThreadSlot* s) {
  return reinterpret_cast<const pthread_key_t*>(s->opaque);
}

}  // namespace

int PortThreadStart(PortThread* thread, void* (*routine)(void*), void* arg) {
  // Placement new starts the handle's lifetime inside the opaque bytes. Default attributes make
  // the thread joinable, so each started thread needs one join or one detach to give back its
  // resources.
  return pthread_create(new (thread->opaque) pthread_t{}, nullptr, routine, arg) == 0 ? 1 : 0;
}

void PortThreadJoin(PortThread* thread) { pthread_join(*Thread(thread), nullptr); }
void PortThreadDetach(PortThread* thread) { pthread_detach(*Thread(thread)); }
void PortThreadYield() { sched_yield(); }

// Default attributes give a lock that does not nest: a thread that holds it must not enter it
// again.
void PortLockInit(PortLock* lock) { pthread_mutex_init(new (lock->opaque) pthread_mutex_t, nullptr); }
void PortLockDestroy(PortLock* lock) { pthread_mutex_destroy(Mutex(lock)); }
void PortLockEnter(PortLock* lock) { pthread_mutex_lock(Mutex(lock)); }
void PortLockLeave(PortLock* lock) { pthread_mutex_unlock(Mutex(lock)); }

void PortConditionInit(PortCondition* condition) {
  pthread_cond_init(new (condition->opaque) pthread_cond_t, nullptr);
}
void PortConditionDestroy(PortCondition* condition) { pthread_cond_destroy(Cond(condition)); }
void PortConditionWait(PortCondition* condition, PortLock* lock) {
  // The caller must hold the lock and test its own condition again after the return, since a
  // wake-up may be spurious.
  pthread_cond_wait(Cond(condition), Mutex(lock));
}
void PortConditionWakeAll(PortCondition* condition) { pthread_cond_broadcast(Cond(condition)); }

void PortWakeInit(PortWake* wake) {
  Wake* w = new (wake->opaque) Wake;
  pthread_mutex_init(&w->mutex, nullptr);
  pthread_cond_init(&w->cv, nullptr);
  w->pending = false;
}

void PortWakeDestroy(PortWake* wake) {
  Wake* w = WakeOf(wake);
  pthread_cond_destroy(&w->cv);
  pthread_mutex_destroy(&w->mutex);
}

void PortWakeResume(PortWake* wake) {
  Wake* w = WakeOf(wake);
  pthread_mutex_lock(&w->mutex);
  // Set under the mutex, so it cannot fall between a suspender's test of pending and its sleep,
  // where the signal would be lost.
  w->pending = true;
  pthread_cond_signal(&w->cv);
  pthread_mutex_unlock(&w->mutex);
}

void PortWakeSuspend(PortWake* wake) {
  Wake* w = WakeOf(wake);
  // The wait gives up the mutex while asleep, which lets a resume in; the loop sends spurious
  // wake-ups back to sleep. With pending already set there is no sleep at all.
  pthread_mutex_lock(&w->mutex);
  while (!w->pending) pthread_cond_wait(&w->cv, &w->mutex);
  // Two resumes before this point leave one flag, so the next suspend sleeps until a new resume.
  w->pending = false;
  pthread_mutex_unlock(&w->mutex);
}

// Reads the flag without consuming it; the answer may be out of date once the mutex is released.
int PortWakePending(PortWake* wake) {
  Wake* w = WakeOf(wake);
  pthread_mutex_lock(&w->mutex);
  int pending = w->pending ? 1 : 0;
  pthread_mutex_unlock(&w->mutex);
  return pending;
}

int PortThreadSlotCreate(PortThreadSlot* slot) {
  // With no destructor given, a thread's value is not freed when the thread ends; whoever set it
  // keeps ownership. A new slot reads null on every thread.
  return pthread_key_create(new (slot->opaque) pthread_key_t{}, nullptr) == 0 ? 1 : 0;
}
void PortThreadSlotDelete(PortThreadSlot* slot) { pthread_key_delete(*Key(slot)); }
void* PortThreadSlotGet(const PortThreadSlot* slot) { return pthread_getspecific(*Key(slot)); }
int PortThreadSlotSet(PortThreadSlot* slot, void* value) {
  return pthread_setspecific(*Key(slot), value) == 0 ? 1 : 0;
}
