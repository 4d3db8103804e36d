#pragma once
// A plain growable list of pointers; the pointed-to objects are not owned.
#include <cstdint>

struct PtrList {
  void** items;
  int32_t capacity;   // 8 at construction
  int32_t count;
  int32_t increment;  // > 0: grow by it; else double

  void Init();
  void Append(void* p);
  void Destroy();
  void* Get(int32_t i) const { return items[i]; }
};
