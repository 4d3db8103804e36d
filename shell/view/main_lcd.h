#pragma once
// The document view window "mainlcd": the back buffer of the engine's frames,
// its composition with the drag offset, selection, notice box and controls,
// taps and drags as engine events, the shell's timers and the file-open
// sequence.
#include <cstdint>
#include <string>

#include "platform/gdi/device_context.h"
#include "shell/controls/view_controls.h"
#include "shell/framework/shell_window.h"
#include "shell/view/back_buffer.h"

class CMainLCD : public ShellWindow {
 public:
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void OnCreate(const plat::CreateInfo* info) override;
  void TrackPopup(int32_t x, int32_t y, int32_t menuId) override { TrackContextMenu(x, y, menuId); }
  intptr_t EraseAnswer() override { return 1; }

  void SetFrame(const uint16_t* pixels, int32_t width, int32_t height);
  void ShowNotice(const plat::Text& text, uint32_t ms);
  void HideNotice();
  void DrawAllObject(plat::Dc* dc, const plat::Rect& paint);
  void OpenDocumentDialog(const plat::Text* path);
  void TrackContextMenu(int32_t x, int32_t y, int32_t menuId);
  plat::Text GetFileName() const;
  const BackBuffer& Buffer() const { return backBuffer; }

  // Members the frame and the notification callback read and write.
  plat::Colour bandColour = plat::Rgb(220, 220, 220);
  uint32_t slideInterval = 5000;
  CViewControls controls;
  int32_t pressX = -1, pressY = -1;
  plat::Text noticeText;
  int noticeVisible = 0;
  BackBuffer backBuffer;
  int32_t m_width = 0, m_height = 0;
  int dragging = 0;
  plat::Rect selection;
  int thumbnailEnabled = 1;
  int slideWrapped = 0;
  int memoryWarningShown = 0;
  int documentShown = 0;
  int32_t returnZoom = 0;
  plat::Text documentPath;
  std::string openedPath;  // the path as the open event carried it (UTF-8)
  int rectangleZoom = 0;
  int32_t searchStatus = 2;
  plat::Text searchText;
  int searchUp = 0, matchCase = 0, wholeWord = 0;
  int thumbnailPan = 0;
  int32_t dragX = 0, dragY = 0;
  plat::Text pageCounterText;
  plat::DcHandle m_hTVOutDC;  // the second display's context while the TV-out output is on

 private:
  void AllocBackBuffer();
  void OnPaint();
  intptr_t OnCommand(int32_t id);
  void OnTimer(uint32_t id);
  void OnMouseMove(int32_t x, int32_t y);
  void OnLButtonDown(int32_t x, int32_t y);
  void OnLButtonUp(int32_t x, int32_t y);
  void OnLButtonDblClk();
  void OnMessageBox(int32_t stringId);
  void OnSetMenuBar(int32_t menuId);
  void OnPageCounter(int32_t page, int32_t count);
  void SlideShowStep();
  void DrawBackBuffer(plat::Dc* dc, const plat::Rect& paint);
  void DrawSelection(plat::Dc* dc, const plat::Rect& paint);
  void DrawNotice(plat::Dc* dc);
  void DrawTvPageCounter(plat::Dc* dc);
  void DrawOnSecondDisplay(plat::Dc* dc);
  plat::Rect ThumbnailRect() const;

  plat::Bitmap composeBitmap_;
};

// The notice box's rectangle and line tops for a client size and line count.
struct NoticeLayout {
  plat::Rect box;
  int32_t firstLineTop;
};
NoticeLayout LayoutNotice(int32_t width, int32_t height, int32_t lines, int32_t lineHeight);
