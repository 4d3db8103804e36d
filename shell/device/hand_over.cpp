// Handing the document to other programs: the mail composer and the beam
// program.
#include "platform/device/mail.h"
#include "platform/device/program_start.h"
#include "platform/window/window_driver.h"
#include "shell/device/device_integration.h"
#include "shell/frame/main_frame.h"

namespace {

constexpr uint32_t kBeamCreationFlags = 0x10;
const char16_t kMailMessageClass[] = u"IPM.Note";

// The file the engine opened: the shown path has '\' turned into '/', which
// on this system may name another file.
plat::Text OpenedFile(CMainFrame* frame) { return plat::TextFromUtf8(frame->view.openedPath); }

}  // namespace

void OnSendMail(CMainFrame* frame) {
  plat::Text path = OpenedFile(frame);
  if (path.empty()) return plat::Log("mail: no document");
  plat::MailRecord r;
  r.size = plat::kMailRecordSize;
  r.attachment = path.c_str();
  r.attachmentCount = 1;
  r.messageClass = kMailMessageClass;
  plat::MailComposeMessage(&r);
}

void OnBeam(CMainFrame* frame) {
  plat::Text path = OpenedFile(frame);
  if (path.empty()) return plat::Log("beam: no document");
  // One argument whatever the path holds: spaces, quotes and the like would
  // split or end a command line.
  plat::ProgramHandles h;
  if (!plat::StartProgram(kProgramBeam, {path}, kBeamCreationFlags, &h)) return plat::Log("beam did not start");
  plat::CloseProgramHandle(h.thread);
  plat::CloseProgramHandle(h.process);
}
