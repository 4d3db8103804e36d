#pragma once
// The file-open dialog: a browser of one folder at a time ("..", folders,
// documents of a supported type) whose OK on a document ends it with that
// document's path. Back goes through the folders visited; going back past
// the first cancels.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/image_list.h"
#include "shell/dialogs/file_dialog_list.h"
#include "shell/dialogs/file_types.h"
#include "shell/framework/shell_window.h"

class FileDialog : public ShellDialog {
 public:
  explicit FileDialog(plat::WindowId parent);
  ~FileDialog() override;
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // 1 with a document chosen (m_szResultPath its path), 2 cancelled.
  int32_t DoModal(const std::string& startFolder, const std::string& preselect);

  // What activating the selected row did.
  enum : int32_t { kEnteredParent = -1, kEnteredFolder = 0, kChoseFile = 1, kRefused = 2 };
  int32_t ActivateSelected();
  void GoBack();
  void FillList(const std::string& folder, bool selectFirst);

  int32_t m_nHeaderHeight;
  MenuBarWindow m_menuBar;
  int32_t m_nSelected = -1;
  plat::ImageListHandle m_imageList;
  int32_t m_nColumnWidth = 0;
  std::vector<FileTypeHandler> m_handlers;
  FileDialogList m_list;
  plat::WindowId m_hList = plat::kNoWindow;
  std::vector<std::string> m_history;
  plat::WindowProc m_prevListProc = nullptr;
  std::string m_szResultPath;
  std::string m_szResultName;

 private:
  void OnSize(int32_t width, int32_t height);
  void PaintHeader();
  void DrawRow(const plat::DrawItem* item);
  void Enter(const std::string& folder);
  static intptr_t ListProc(plat::WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);
};

constexpr int32_t kFileIconSide = 22;
