#pragma once
// The MD5 message digest (RFC 1321), for the standard security handler.
#include <cstdint>

constexpr int kMd5DigestSize = 16;

void Md5Digest(const void* bytes, int32_t length, uint8_t digest[kMd5DigestSize]);
