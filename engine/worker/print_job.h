#pragma once
// The print request: the document rendered page by page at a print size and
// resolution, with the screen size and DPI put back afterwards.
#include <cstdint>

#include "engine/queue/engine_request.h"

// The print resolution and page size in pixels for a quality (0 screen,
// 1 72 dpi, 2 300 dpi, 3 600 dpi, other: A4 at the current DPI); quality 0
// leaves the values as they are.
void PrintPageSize(uint16_t quality, int32_t* dpi, int32_t* width, int32_t* height);

// Handler of request kind 16.
void HandlePrintRequest(EngineRequest* request);
