#pragma once
// Removing a range of 32-bit items from a DynArray.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

// Removes count 32-bit items at index, moving the rest down and shortening
// the array; nothing happens when index is not below the item count.
void DynArrayRemoveRange(DynArray* array, int32_t index, int32_t count);
