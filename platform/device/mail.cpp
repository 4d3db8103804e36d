/*
 * Checks a message record and records its class, attachment count and attachment path; the other
 * text fields are not read.
 */
#include "platform/device/mail.h"

#include "platform/device/device_calls.h"
#include "platform/device/program_start.h"

namespace plat {

namespace {

Text Field(const char16_t* s) { return s ? Text(s) : Text(); }

}  // namespace

int32_t MailComposeMessage(const MailRecord* r) {
  if (!r || r->size != kMailRecordSize || r->attachmentCount > 1 || (r->attachmentCount == 1 && !r->attachment)) {
    RecordDeviceCall("mail compose refused");
    return kMailBadRecord;
  }
  std::string line = "mail compose class " + Utf8FromText(Field(r->messageClass)) + " attachments " +
                     std::to_string(r->attachmentCount);
  // Bracketed and escaped like a program argument: the path a]b is recorded as [a\]b].
  if (r->attachmentCount) line += " " + RecordedArguments({Field(r->attachment)});
  RecordDeviceCall(line);
  return kMailComposed;
}

}  // namespace plat
