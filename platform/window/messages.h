#pragma once
// Window messages, keys and the records some messages carry.
#include <cstdint>

#include "platform/types.h"

namespace plat {

enum : uint32_t {
  kMsgCreate = 0x0001,
  kMsgDestroy = 0x0002,
  kMsgActivate = 0x0006,
  kMsgSetFocus = 0x0007,
  kMsgPaint = 0x000F,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgEraseBackground = 0x0014,
  kMsgSettingChange = 0x001A,
  kMsgDrawItem = 0x002B,
  kMsgWindowPosChanged = 0x0047,
  kMsgCopyData = 0x004A,
  kMsgNotify = 0x004E,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,  // wParam: a UTF-16 unit typed
  kMsgInitDialog = 0x0110,
  kMsgCommand = 0x0111,
  kMsgTimer = 0x0113,
  kMsgInitMenuPopup = 0x0117,
  kMsgMouseMove = 0x0200,
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDblClk = 0x0203,
  kMsgHotKey = 0x0312,
  kMsgUser = 0x0400,
};

// Activation states (low word of kMsgActivate's wParam).
enum : uint32_t { kInactive = 0, kActive = 1 };

// Virtual keys of the keypad.
enum : int32_t {
  kKeyBack = 0x08,
  kKeyReturn = 0x0D,
  kKeyControl = 0x11,
  kKeyEscape = 0x1B,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyF1 = 0x70,  // left soft key
  kKeyF2 = 0x71,  // right soft key
  kKeyF4 = 0x73,  // the end key
};

// Message-box styles and answers.
enum : uint32_t {
  kBoxOk = 0x0,
  kBoxYesNo = 0x4,
  kBoxIconWarning = 0x30,
  kBoxIconInformation = 0x40,
};
enum : int32_t { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// Window styles.
enum : uint32_t {
  kStyleOwnerDraw = 0x0000000B,
  kStyleDisabled = 0x08000000,
  kStyleVisible = 0x10000000,
  kStyleChild = 0x40000000,
};

// Button item states of kMsgDrawItem.
enum : uint32_t { kItemSelected = 0x1, kItemGrayed = 0x2, kItemDisabled = 0x4 };

// Pointer positions travel packed in lParam: x in the low 16 bits, y above,
// both signed.
constexpr intptr_t PackPoint(int32_t x, int32_t y) {
  return intptr_t(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}
constexpr int32_t PointX(intptr_t l) { return int16_t(uint16_t(uint32_t(l) & 0xFFFF)); }
constexpr int32_t PointY(intptr_t l) { return int16_t(uint16_t((uint32_t(l) >> 16) & 0xFFFF)); }

struct Message {
  WindowId window = kNoWindow;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  bool control = false;  // the control key was held (keys only)
};

// lParam of kMsgCreate.
struct CreateInfo {
  void* param;
  Rect rect;  // position in the parent's client area (screen for top level)
  WindowId parent;
  const char16_t* name;
};

// lParam of kMsgWindowPosChanged.
struct WindowPos {
  int32_t x, y, cx, cy;
};

// lParam of kMsgCopyData.
struct CopyData {
  uintptr_t tag;
  uint32_t bytes;
  const void* data;
};

struct Dc;
// lParam of kMsgDrawItem.
struct DrawItem {
  int32_t controlId;
  uint32_t itemState;
  WindowId window;
  Dc* dc;
  Rect rect;
  int32_t itemId = -1;  // the row of a list; -1 for a button
};

// lParam of kMsgNotify.
struct NotifyInfo {
  WindowId from;
  int32_t controlId;
  int32_t code;
  int32_t item;  // the row concerned, -1 none
};
enum : int32_t { kNotifyClick = -2, kNotifyDoubleClick = -3, kNotifyReturn = -4, kNotifySetFocus = -7 };

}  // namespace plat
