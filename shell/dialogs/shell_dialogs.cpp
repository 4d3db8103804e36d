#include "shell/dialogs/shell_dialogs.h"

#include "platform/window/messages.h"
#include "platform/window/window_driver.h"

// Stand-in: the file-open, go-to-page, properties and search dialogs are not
// built yet; each answers cancel at once, so their callers take the cancel
// path (cancelling the file-open dialog ends the program).
static int32_t AnswerCancel(const char* which) {
  plat::Log(std::string("dialog ") + which + " answers cancel");
  return plat::kAnswerCancel;
}

int32_t RunFileOpenDialog(plat::WindowId, FileOpenChoice*) { return AnswerCancel("file open"); }
int32_t RunSearchDialog(plat::WindowId, SearchChoice*) { return AnswerCancel("search"); }
int32_t RunGoToPageDialog(plat::WindowId, int32_t*) { return AnswerCancel("go to page"); }
int32_t RunPropertiesDialog(plat::WindowId, const std::string&) { return AnswerCancel("properties"); }
