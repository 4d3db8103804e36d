#include "shell/app/viewer_app.h"

#include "engine/event/engine_event.h"
#include "platform/dialog/message_box.h"
#include "platform/instance/single_instance.h"
#include "platform/registry/settings_store.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"
#include "shell/device/device_integration.h"
#include "shell/frame/main_frame.h"
#include "shell/notify/event_posting.h"

CViewerApp g_App;

CViewerApp::~CViewerApp() { Destroy(); }

void CViewerApp::Destroy() {
  // A frame taken down without its close (in the program's own process) has
  // left the engine running: it ends while the frame still takes its
  // notices, and the end joins the worker threads.
  if (frame && EngineRunning()) PostEndEvent(1);
  delete frame;
  frame = nullptr;
  g_MainFrame = nullptr;
}

int CViewerApp::Init(bool show) {
  RegisterShellResources();
  title = LoadShellString(kStrTitle);
  // Single instance: a later start hands its command line over and ends.
  if (plat::ClaimInstance(kWindowClassName) == plat::InstanceRole::kOtherRunning) {
    if (!commandLine.empty()) {
      plat::Text data = commandLine;
      data.push_back(u'\0');  // the terminator travels with the path
      uint32_t bytes = uint32_t(data.size() * sizeof(char16_t));
      if (!plat::HandOverToRunningInstance(kWindowClassName, kHandOverTag, data.data(), bytes))
        plat::Log("hand-over failed");
    }
    plat::BringRunningInstanceForward(kWindowClassName);
    plat::Log("handed over to the running instance");
    return 0;
  }
  // Only the first instance: a running one may own the TV-out output.
  RestoreUnfinishedTvOutSettings();
  if (commandLine.empty()) {
    if (plat::ReadSetting(kKeyTvOutDriver, kValueTvOnOff).value_or(0) == 0) {
      plat::MessageBox(plat::kNoWindow, LoadShellString(kStrTvOutRefusal), LoadShellString(kStrTvOutViewer),
                       plat::kBoxIconInformation);
      return 0;
    }
    title = LoadShellString(kStrTvOutViewer);
    m_bTvOutViewer = 1;
  }
  frame = new CMainFrame;
  g_MainFrame = frame;
  if (!CreateMainWindow(frame, kWindowClassName, title)) return 0;
  plat::ShowWindow(frame->hwnd, show);
  plat::SetForegroundWindow(frame->hwnd);
  plat::SetFocus(frame->hwnd);
  return 1;
}

int ViewerMain(const plat::Text& commandLine, bool show) {
  g_App.commandLine = commandLine;
  if (!g_App.Init(show)) {
    plat::ReleaseInstance();
    return 0;
  }
  plat::Log("start");
  plat::Message m;
  while (plat::GetMessage(&m)) {
    if (!plat::TranslateAccelerator(ShellAccelerators(), m)) plat::DispatchMessage(m);
  }
  plat::Log("end " + std::to_string(int32_t(m.wParam)));
  plat::ReleaseInstance();
  return int(m.wParam);
}
