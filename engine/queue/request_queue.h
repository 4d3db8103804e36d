#pragma once
// The 32-slot first-in, first-out request queue between the dispatcher and the
// worker. Occupied slots are always 0..n-1 in arrival order. Only the thread
// holding the scheduler's run lock touches it, so it has no lock of its own.
#include <cstdint>

#include "engine/queue/engine_request.h"

constexpr int kRequestQueueSlots = 32;

// 1 when queued; 0 when the queue is full or the copy cannot be had (a request
// the queue cannot hold is never reported as queued).
int QueueRequest(const EngineRequest* request);
// The oldest request, now the caller's (release with RequestFree), or null.
EngineRequest* TakeRequest();
void RequestFree(EngineRequest* request);
void ClearQueue();
int HasQueuedKind(uint16_t kind);
// Drops every request whose kind lies in [first, last]; 1 when any was dropped.
int RemoveRequests(uint16_t first, uint16_t last);
// Drops every request of the kind after the first one; 1 when any was dropped.
int RemoveDuplicateKind(uint16_t kind);
int QueuedRequestCount();
// The request in a slot (0 = oldest), or null; the queue keeps it.
const EngineRequest* QueuedRequestAt(int slot);
