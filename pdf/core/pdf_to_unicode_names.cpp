/*
 * Maps names to codes in an open-addressed hash table that owns copies of the names. Add and
 * Lookup find their slot through the same linear probe, so both must see the same hash and table
 * size. Init has to run first, because the probe divides by the size.
 */
#include "pdf/core/pdf_to_unicode_names.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kFirstSize = 31;
constexpr uint32_t kHashFactor = 17;

uint32_t Hash(const char* name) {
  uint32_t h = 0;
  for (const char* p = name; *p; p++) h = h * kHashFactor + uint8_t(*p);
  return h;
}

PdfNameToCharCodeSlot* NewSlots(int32_t size) {
  auto* slots = static_cast<PdfNameToCharCodeSlot*>(MemAlloc(sizeof(PdfNameToCharCodeSlot) * size_t(size)));
  std::memset(static_cast<void*>(slots), 0, sizeof(PdfNameToCharCodeSlot) * size_t(size));
  return slots;
}

// The slot of the name, or the empty slot where it would go.
int32_t Probe(const PdfNameToCharCodeSlot* slots, int32_t size, const char* name) {
  // Walks on from the hash slot and wraps at the end. An absent name stops at an empty slot, which
  // Add makes sure exists.
  int32_t i = int32_t(Hash(name) % uint32_t(size));
  while (slots[i].name && std::strcmp(slots[i].name, name) != 0) i = i + 1 == size ? 0 : i + 1;
  return i;
}

}  // namespace

void PdfNameToCharCodeInit(PdfNameToCharCode* t) {
  t->size = kFirstSize;
  t->slots = NewSlots(t->size);
  t->count = 0;
}

void PdfNameToCharCodeDestroy(PdfNameToCharCode* t) {
  for (int32_t i = 0; i < t->size; i++) MemFree(t->slots[i].name);
  MemFree(t->slots);
  t->slots = nullptr;
  t->size = t->count = 0;
}

void PdfNameToCharCodeAdd(PdfNameToCharCode* t, const char* name, uint32_t code) {
  if (t->count >= t->size / 2) {
    // Sizes go 31, 63, 127: with 31 slots the sixteenth Add grows the table.
    int32_t size = 2 * t->size + 1;
    PdfNameToCharCodeSlot* slots = NewSlots(size);
    for (int32_t i = 0; i < t->size; i++)
      if (t->slots[i].name) slots[Probe(slots, size, t->slots[i].name)] = t->slots[i];
    // The name pointers now belong to the new slots, so just the old array is freed.
    MemFree(t->slots);
    t->slots = slots;
    t->size = size;
  }
  PdfNameToCharCodeSlot& s = t->slots[Probe(t->slots, t->size, name)];
  if (!s.name) s.name = MemStrDup(name);
  s.code = code;
  // Counted also when the name was there: the table grows a little early.
  t->count++;
}

uint32_t PdfNameToCharCodeLookup(const PdfNameToCharCode* t, const char* name) {
  const PdfNameToCharCodeSlot& s = t->slots[Probe(t->slots, t->size, name)];
  return s.name ? s.code : 0;
}
