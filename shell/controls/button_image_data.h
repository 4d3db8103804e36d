#pragma once
// The controls' button images as PNG files built into the program, by
// resource id (600-655; there is no 611).
#include <cstddef>
#include <cstdint>

struct ButtonImageData {
  int32_t id;
  const uint8_t* png;
  size_t size;
};
// Null for an id without an image.
const ButtonImageData* FindButtonImageData(int32_t id);
