#pragma once
// zlib allocation functions over the engine heap (zalloc/zfree of z_stream).
#include <zlib.h>

voidpf ZlibHeapAlloc(voidpf opaque, uInt items, uInt size);
void ZlibHeapFree(voidpf opaque, voidpf address);
