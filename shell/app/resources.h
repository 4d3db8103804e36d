#pragma once
// The shell's resources: the string table, menus, the accelerator table, and
// the numbers of its commands, private messages and timers.
#include <cstdint>

#include "platform/types.h"
#include "platform/window/window.h"

// String table.
enum : int32_t {
  kStrTitle = 1,
  kStrSearch = 300,
  kStrNoMatches = 302,
  kStrSearchFinished = 303,
  kStrUnableToShow = 304,
  kStrUnsupportedVersion = 305,
  kStrOutOfMemory = 307,
  kStrEncrypted = 308,
  kStrUnsupportedType = 309,
  kStrDeleteConfirm = 316,
  kStrDeleteCaption = 317,
  kStrMemoryWarning = 318,
  kStrSearchText = 319,
  kStrPrevious = 320,
  kStrNext = 321,
  kStrPause = 322,
  kStrEnd = 323,
  kStrSlideShow = 332,
  kStrEndSlideShow = 333,
  kStrGoToPage = 335,
  kStrPages = 336,
  kStrTvOutViewer = 337,
  kStrTvOutRefusal = 338,
  kStrPlay = 339,
};
// The text of a string id; empty for an unknown id.
plat::Text LoadShellString(int32_t id);

// Menus.
enum : int32_t {
  kMenuDocument = 801,
  kMenuTapAndHold = 802,
  kMenuDialogOkCancel = 803,
  kMenuOpening = 804,
  kMenuDialogOk = 805,
  kMenuFileOpen = 806,
};

// Dialog templates.
enum : int32_t {
  kDialogProperties = 902,
  kDialogFileOpen = 903,
  kDialogSearch = 904,
  kDialogGoToPage = 905,
};

// Commands.
enum : int32_t {
  kCmdOk = 1,
  kCmdToolbarFirst = 32770,
  kCmdToolbarPrevious = 32771,
  kCmdToolbarNext = 32772,
  kCmdToolbarLast = 32773,
  kCmdRotate = 32773,
  kCmdNextPage = 32774,
  kCmdPrevPage = 32775,
  kCmdFirstPage = 32776,
  kCmdLastPage = 32777,
  kCmdBeam = 32779,
  kCmdSearch = 32781,
  kCmdDelete = 32782,
  kCmdProperties = 32783,
  kCmdFullScreen = 32784,
  kCmdFitWidth = 32785,
  kCmdDialogOk = 32786,
  kCmdFitPage = 32787,
  kCmdDialogCancel = 32788,
  kCmdQuit = 32789,
  kCmdCancelOpen = 32792,
  kCmdSlideShow = 32793,
  kCmdThumbnail = 32794,
  kCmdSendMail = 32795,
  kCmdGoToPage = 32796,
  kCmdToolbarClose = 32797,
};

// Private window messages.
enum : uint32_t {
  kMsgShowBox = plat::kMsgUser + 2,      // 1026, lParam: string id
  kMsgSetMenuBar = plat::kMsgUser + 3,   // 1027, lParam: menu id
  kMsgOpenDocument = plat::kMsgUser + 4, // 1028, lParam: path or 0
  kMsgShowPath = plat::kMsgUser + 5,     // 1029
  kMsgPageCounter = plat::kMsgUser + 6,  // 1030, wParam page, lParam count
  kMsgTvCable = plat::kMsgUser + 7,      // 1031
  kMsgSleepSetting = plat::kMsgUser + 8, // 1032
  // The box of a search's result, shown on the UI thread (lParam: string id):
  // the search reports from the engine's worker, which must not run a modal
  // loop of the UI thread's windows.
  kMsgSearchResultBox = plat::kMsgUser + 20,
};

// Timers of the view window.
enum : uint32_t {
  kTimerTick = 500,
  kTimerThumbnail = 600,
  kTimerNotice = 700,
  kTimerSlide = 800,
  kTimerControls = 900,
  kTimerAwake = 1000,
};
constexpr uint32_t kTickPeriodMs = 20;
constexpr uint32_t kThumbnailHideMs = 2000;
constexpr uint32_t kMemoryWarningMs = 3000;
constexpr uint32_t kControlsHideMs = 3000;

// Registers the menus with the platform (once per process).
void RegisterShellResources();
// Accelerator table 2: Ctrl+Q gives kCmdQuit.
const plat::AcceleratorTable& ShellAccelerators();
