/*
 * Keeps copied requests in a fixed table, packed from slot 0, so the first null slot ends the
 * queue and the scans stop there. QueueRequest copies into the first free slot, TakeRequest hands
 * slot 0 to the caller, and the removal calls close each gap at once by shifting the later
 * pointers down. A copy belongs to the table until it is taken or freed.
 */
#include "engine/queue/request_queue.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {
EngineRequest* g_Slots[kRequestQueueSlots];

// Drops the request in slot i and moves the later ones down over it.
void RemoveAt(int i) {
  RequestFree(g_Slots[i]);
  for (int j = i; j < kRequestQueueSlots - 1; ++j) g_Slots[j] = g_Slots[j + 1];
  g_Slots[kRequestQueueSlots - 1] = nullptr;
}
}  // namespace

int QueueRequest(const EngineRequest* request) {
  if (!g_Slots[0]) std::memset(g_Slots, 0, sizeof g_Slots);
  // Slots fill from the front, so a request in the last one means all 32 are taken.
  if (g_Slots[kRequestQueueSlots - 1]) return 0;
  uint16_t n = request->length;
  // A length below the struct size, 0 included, is raised to it, so the copy holds at least a
  // whole EngineRequest.
  if (n < sizeof(EngineRequest)) n = sizeof(EngineRequest);
  auto* copy = static_cast<EngineRequest*>(SysMemAlloc(n));
  // The system pool may be exhausted by large requests: refuse rather than
  // report a request as queued that nobody will ever handle.
  if (!copy) return 0;
  std::memcpy(copy, request, n);
  copy->length = n;
  int i = 0;
  while (g_Slots[i]) ++i;
  g_Slots[i] = copy;
  return 1;
}

EngineRequest* TakeRequest() {
  EngineRequest* r = g_Slots[0];
  for (int j = 0; j < kRequestQueueSlots - 1; ++j) g_Slots[j] = g_Slots[j + 1];
  g_Slots[kRequestQueueSlots - 1] = nullptr;
  return r;
}

void RequestFree(EngineRequest* request) { SysMemFree(request); }

void ClearQueue() {
  for (int i = 0; i < kRequestQueueSlots && g_Slots[i]; ++i) {
    RequestFree(g_Slots[i]);
    g_Slots[i] = nullptr;
  }
}

int HasQueuedKind(uint16_t kind) {
  for (int i = 0; i < kRequestQueueSlots && g_Slots[i]; ++i)
    if (g_Slots[i]->kind == kind) return 1;
  return 0;
}

int RemoveRequests(uint16_t first, uint16_t last) {
  int removed = 0;
  for (int i = 0; i < kRequestQueueSlots && g_Slots[i];) {
    uint16_t k = g_Slots[i]->kind;
    if (k >= first && k <= last) {
      // i stays put here, since RemoveAt has moved the next request into slot i.
      RemoveAt(i);
      removed = 1;
    } else {
      ++i;
    }
  }
  return removed;
}

int RemoveDuplicateKind(uint16_t kind) {
  int removed = 0;
  bool seen = false;
  for (int i = 0; i < kRequestQueueSlots && g_Slots[i];) {
    if (g_Slots[i]->kind == kind) {
      if (seen) {
        RemoveAt(i);
        removed = 1;
        continue;
      }
      seen = true;
    }
    ++i;
  }
  return removed;
}

int QueuedRequestCount() {
  int n = 0;
  while (n < kRequestQueueSlots && g_Slots[n]) ++n;
  return n;
}

const EngineRequest* QueuedRequestAt(int slot) {
  return slot >= 0 && slot < kRequestQueueSlots ? g_Slots[slot] : nullptr;
}
