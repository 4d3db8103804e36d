#pragma once
// The application object: single-instance hand-over, the role decision
// (viewer with a document path, TV-out viewer with an empty command line),
// the frame window and the message loop.
#include <cstdint>

#include "platform/types.h"

inline const plat::Text kWindowClassName = u"Paperlantern";

class CMainFrame;

class CViewerApp {
 public:
  ~CViewerApp();
  // 1 when the frame window exists and shows; 0 when this process must end
  // at once (another instance took over, no TV-out cable, no window).
  int Init(bool show);
  void Destroy();

  plat::Text commandLine;
  int m_bTvOutViewer = 0;
  plat::Text title;
  CMainFrame* frame = nullptr;
};

extern CViewerApp g_App;

// The program's main: returns the quit message's code, or 0 when Init fails.
int ViewerMain(const plat::Text& commandLine, bool show);
