/*
 * Each function builds its dialog on the stack, runs it modally and copies the results out of the
 * dialog's fields only on kAnswerOk, so after any other answer the caller's values stand as they
 * were.
 */
#include "shell/dialogs/shell_dialogs.h"

#include "shell/dialogs/file_dialog.h"
#include "shell/dialogs/go_to_page_dialog.h"
#include "shell/dialogs/properties_dialog.h"
#include "shell/dialogs/search_dialog.h"

int32_t RunFileOpenDialog(plat::WindowId parent, FileOpenChoice* choice) {
  FileDialog d(parent);
  int32_t r = d.DoModal(choice->startFolder, choice->preselected);
  if (r == plat::kAnswerOk) choice->chosen = d.m_szResultPath;
  return r;
}

// DoModal can also return -1, when the dialog's template is not found; the choice is then
// unchanged, just as after cancel.
int32_t RunSearchDialog(plat::WindowId parent, SearchChoice* choice) {
  CSearchDialog d(parent, choice->text, choice->searchUp, choice->matchCase, choice->wholeWord);
  int32_t r = d.DoModal();
  if (r == plat::kAnswerOk) {
    choice->text = d.m_strText;
    choice->searchUp = d.m_nDirection;
    choice->matchCase = d.m_bMatchCase;
    choice->wholeWord = d.m_bWholeWord;
  }
  return r;
}

int32_t RunGoToPageDialog(plat::WindowId parent, int32_t* page) {
  CGoToPageDialog d(parent);
  int32_t r = d.DoModal();
  if (r == plat::kAnswerOk) *page = d.m_nPage;
  return r;
}

int32_t RunPropertiesDialog(plat::WindowId parent, const std::string& path) {
  CPropertiesDialog d(parent, path);
  return d.DoModal();
}
