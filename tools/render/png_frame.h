#pragma once
// A frame of 5-6-5 pixels (red in the low bits) written as an 8-bit RGB PNG
// file.
#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, int32_t width, int32_t height, const std::vector<uint16_t>& pixels);
