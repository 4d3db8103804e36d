#pragma once
// The areas of a page's floating frames that text flows around, records
// one after the other in a DynArray that the page owns.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

class DocFrame;

struct WrapArea {
  int32_t frameId;
  int32_t left, top, right, bottom;  // the frame's rectangle grown by its padding
  uint8_t wrapMode;                  // frame flag bits 4-5
  uint8_t wrapSide;                  // frame flag bits 6-7
  uint8_t wrapBehind;                // 1 when a frame flag bit 8 or 9 is set
  uint8_t spare;
};

int32_t WrapAreaCount(const DynArray* list);
WrapArea* WrapAreaAt(const DynArray* list, int32_t index);
// The index of the record with that id, or -1.
int32_t WrapAreaFind(const DynArray* list, int32_t frameId);
// 1, or 0 when the list could not grow.
int WrapAreaAppend(DynArray* list, const WrapArea* record);
// Builds the frame's record and replaces the one with its id, or appends it.
void WrapAreaUpdate(DynArray* list, const DocFrame* frame);
