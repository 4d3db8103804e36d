/*
 * Keeps records of floating frames' padded rectangles and wrap settings in a byte array.
 * WrapAreaUpdate builds a record from the frame, looks for its id and overwrites the match in
 * place or appends a new one, so repeated updates do not pile up. WrapAreaAppend itself does not
 * look for duplicates.
 */
#include "richtext/arrange/wrap_areas.h"

#include <cstring>

#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_frame.h"

namespace {

constexpr uint32_t kWrapModeShift = 4;
constexpr uint32_t kWrapSideShift = 6;
constexpr uint32_t kTwoBits = 0x3;

}  // namespace

int32_t WrapAreaCount(const DynArray* list) { return list ? list->Count<WrapArea>() : 0; }

// Indexes start at 0. A null list counts as empty, so it gives null here too.
WrapArea* WrapAreaAt(const DynArray* list, int32_t index) {
  if (index < 0 || index >= WrapAreaCount(list)) return nullptr;
  return &list->Item<WrapArea>(index);
}

int32_t WrapAreaFind(const DynArray* list, int32_t frameId) {
  for (int32_t i = 0; i < WrapAreaCount(list); i++)
    if (list->Item<WrapArea>(i).frameId == frameId) return i;
  return -1;
}

int WrapAreaAppend(DynArray* list, const WrapArea* record) {
  if (!list || !record) return 0;
  const int32_t used = list->Size();
  if (!list->Resize(used + int32_t(sizeof(WrapArea)))) return 0;
  // The address is asked for after the resize, since growing may move the storage; used is a byte
  // offset, not a record number.
  std::memcpy(list->At(used), record, sizeof(WrapArea));
  return 1;
}

void WrapAreaUpdate(DynArray* list, const DocFrame* frame) {
  if (!list || !frame) return;
  WrapArea area;
  area.frameId = frame->id;
  area.left = WrapSub(frame->rect.left, frame->padLeft);
  area.top = WrapSub(frame->rect.top, frame->padTop);
  area.right = WrapAdd(frame->rect.right, frame->padRight);
  area.bottom = WrapAdd(frame->rect.bottom, frame->padBottom);
  // Flags 0x90 give mode 1 (bits 4-5) and side 2 (bits 6-7).
  area.wrapMode = uint8_t((frame->flags >> kWrapModeShift) & kTwoBits);
  area.wrapSide = uint8_t((frame->flags >> kWrapSideShift) & kTwoBits);
  area.wrapBehind = (frame->flags & kFrameAnchoredMask) ? 1 : 0;
  // The record is copied as raw bytes, so this byte is set too and does not carry a random value
  // into the list.
  area.spare = 0;
  const int32_t at = WrapAreaFind(list, area.frameId);
  if (at >= 0) {
    list->MakeUnique();
    std::memcpy(list->At(at * int32_t(sizeof(WrapArea))), &area, sizeof area);
  } else {
    WrapAreaAppend(list, &area);
  }
}
