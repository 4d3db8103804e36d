#pragma once
// A stroke's dash pattern laid along its flattened polyline: the dashes
// become pieces of solid line, the pattern running on across the corners
// of the polyline from the phase where it starts.
#include <cstdint>

#include "pagemodel/records/basic_records.h"

// Most dash pieces one polyline may give; a pattern that would give more
// (a tiny period along a long path) is stroked solid.
constexpr int64_t kPdfMaxDashPieces = 200000;

using PdfDashEmit = void (*)(void* context, PathPoint from, PathPoint to);

// Hands each dash (on entries; lengths and phase in the polyline's units,
// an odd-length pattern repeating as if written twice) to emit, a dash
// across a corner as one piece per side. A dash of no length is handed on
// as a piece of one unit along the line when dots is set (round and square
// caps paint it), else dropped. Returns false, emitting nothing, when the
// pattern does not dash: no entries, an entry below zero or not a number,
// all of them zero, or more than kPdfMaxDashPieces pieces.
bool PdfDashSplit(const PathPoint* points, int32_t count, const double* dash, int32_t entries, double phase,
                  bool dots, PdfDashEmit emit, void* context);
