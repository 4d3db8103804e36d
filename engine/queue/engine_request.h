#pragma once
// Requests: built on the poster's stack, copied into the queue, handled by the
// worker. Each starts with the common header; `length` is the number of bytes
// the queue copies.
#include <cstdint>

#include "engine/event/engine_event.h"

enum : uint16_t {
  kReqOpen = 0,
  kReqOpenNamed = 1,
  kReqResizeView = 2,
  kReqSetPage = 3,
  kReqPrefetch = 4,
  kReqZoom = 5,
  kReqScroll = 6,
  kReqRotate = 7,
  kReqScreenSize = 8,
  kReqLoadPages = 9,
  kReqAnimation = 10,
  kReqThumbnailOptions = 11,
  kReqInfo = 12,
  kReqSearch = 13,
  kReqTextView = 14,
  kReqViewLock = 15,
  kReqPrint = 16,
  kReqRedraw = 17,
  kReqTextSelect = 18,
  kReqThumbnailPan = 19,
  kReqLink = 20,
  kReqPlayCommand = 21,
  kReqPageChooser = 22,
  kReqRepeatZoom = 23,
  kRequestKindCount = 24,
};

constexpr int kRequestPathSize = 1024;
constexpr int kRequestInfoPathSize = 1026;
constexpr int kRequestSearchTextSize = 128;

struct EngineRequest {
  uint16_t kind;
  uint16_t length;
  uint16_t code;  // some kinds carry an operand here instead
  EngineCallback callback;
};

struct OpenRequest {  // kind 0
  EngineRequest head;
  char path[kRequestPathSize];
  int16_t openSourceMode;
  const void* memoryCopy;
  uint32_t memoryLength;
  uint32_t startPage;
  uint32_t startZoom;
  uint32_t startRotation;
  int32_t startScrollX;
  int32_t startScrollY;
};

struct OpenNamedRequest {  // kind 1
  EngineRequest head;
  char path[kRequestPathSize];
  char displayName[kEventDisplayNameSize];
};

struct SizeRequest {  // kind 2
  EngineRequest head;
  int32_t width;
  int32_t height;
};

struct SetPageRequest {  // kind 3
  EngineRequest head;
  uint32_t target;
  uint32_t turnKind;
  uint16_t cached;
  uint32_t turnOverride;
};

struct ZoomRequest {  // kind 5
  EngineRequest head;
  int16_t percent;
  int16_t fitMode;    // -1 none, 0 page, 1 width, 2 height
  int16_t operation;  // 0 layout toggle by code, 1 fit, 2 zoom to percent
  int32_t rect[4];
};

struct ScrollRequest {  // kind 6
  EngineRequest head;
  uint16_t mode;  // 1 keyed step, 2 delta
  uint16_t key;   // 11 up, 12 down, 308 left, 309 right
  uint16_t marker;
  int16_t dx;
  int16_t dy;
};

struct RotateRequest {  // kind 7
  EngineRequest head;
  uint32_t angle;
};

struct ScreenSizeRequest {  // kind 8
  EngineRequest head;
  int32_t width;
  int32_t height;
  uint16_t force;
  uint16_t tvOut;
};

struct LoadPagesRequest {  // kind 9
  EngineRequest head;
  uint32_t target;
};

struct AnimationRequest {  // kind 10
  EngineRequest head;
  uint32_t elapsed;
};

struct ThumbnailOptionsRequest {  // kind 11
  EngineRequest head;
  uint8_t redraw;
  uint8_t thumbnailAuto;
  uint16_t placement;
  uint16_t plainSwitch;
  uint16_t showMode;
  uint16_t marginX;
  uint16_t marginY;
};

struct InfoRequest {  // kind 12
  EngineRequest head;
  uint8_t onOff;  // event 34
  uint8_t mode;   // event 37
  char path[kRequestInfoPathSize];
};

struct SearchRequest {  // kind 13
  EngineRequest head;
  char text[kRequestSearchTextSize];
  uint16_t wholeWord;
  uint16_t matchCase;
  uint16_t direction;
};

struct TextViewRequest {  // kind 14
  EngineRequest head;
  uint16_t command;
};

struct PrintRequest {  // kind 16
  EngineRequest head;
  uint16_t quality;
  uint32_t firstPage;
  uint32_t lastPage;
  char path[kRequestPathSize];
};

struct PointRequest {  // kinds 18 and 20 (operand in the code field)
  EngineRequest head;
  uint32_t value;
  int32_t x;
  int32_t y;
};

struct PanRequest {  // kind 19
  EngineRequest head;
  int16_t x;
  int16_t y;
};

struct PlayCommandRequest {  // kind 21 (sub-command in the code field)
  EngineRequest head;
  int32_t operand[3];
};

struct RepeatZoomRequest {  // kind 23
  EngineRequest head;
  uint16_t mode;  // 1 repeat, 2 stop
  uint16_t percent;
};

// Fills the header of a request record of type T.
template <typename T>
inline void RequestHeaderInit(T* r, uint16_t kind, uint16_t code, EngineCallback cb) {
  r->head.kind = kind;
  r->head.length = static_cast<uint16_t>(sizeof(T));
  r->head.code = code;
  r->head.callback = cb;
}
inline void RequestHeaderInit(EngineRequest* r, uint16_t kind, uint16_t code, EngineCallback cb) {
  r->kind = kind;
  r->length = static_cast<uint16_t>(sizeof(EngineRequest));
  r->code = code;
  r->callback = cb;
}
