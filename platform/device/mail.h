#pragma once
// The handset's mail composer, handed a message record. Nothing is sent
// here: the record is checked and recorded.
#include <cstdint>

namespace plat {

// The record's size as the handset's composer checks it: eleven 32-bit
// words. Here its text fields are native pointers, so the record is larger;
// the size field keeps the handset's figure.
constexpr uint32_t kMailRecordSize = 44;

struct MailRecord {
  uint32_t size = 0;  // kMailRecordSize
  uint32_t options = 0;
  const char16_t* to = nullptr;
  const char16_t* cc = nullptr;
  const char16_t* bcc = nullptr;
  const char16_t* subject = nullptr;
  const char16_t* body = nullptr;
  const char16_t* attachment = nullptr;  // the path of the file to attach
  uint32_t attachmentCount = 0;
  const char16_t* account = nullptr;
  const char16_t* messageClass = nullptr;
};

enum : int32_t { kMailComposed = 0, kMailBadRecord = -1 };

// kMailBadRecord for a record of another size, an attachment count other
// than 0 or 1, or a count without a path.
int32_t MailComposeMessage(const MailRecord* record);

}  // namespace plat
