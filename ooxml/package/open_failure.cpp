/*
 * Turns a failed open, or a failed part parse, into the engine's status number. The open status
 * comes from opening the package's source again, this time as a compound file, and looking for the
 * stream that marks an encrypted document. The part status needs no second look, since the package
 * has already recorded the reason in lastPartFailure.
 */
#include "ooxml/package/open_failure.h"

#include <new>

#include "ooxml/package/package.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"

namespace {
constexpr char kEncryptedPackageStream[] = "EncryptedPackage";
}  // namespace

bool OoxmlIsEncryptedPackage(const char* path, const uint8_t* data, uint32_t length) {
  if (!data && !path) return false;
  void* block = MemAlloc(sizeof(CompoundFile));
  if (!block) return false;
  auto* file = new (block) CompoundFile{};
  file->Init();
  if (data) {
    // The length is passed as a signed number, so 3,000,000,000 bytes go in as 2,147,483,647.
    file->OpenMemory(data, length > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(length));
  } else {
    EngineString name;
    StrFromCString(&name, path);
    file->OpenFile(name);  // takes the text
  }
  const bool encrypted = !file->error && file->OpenStream(kEncryptedPackageStream) != nullptr;
  file->Destroy();
  MemFree(file);
  return encrypted;
}

int32_t OoxmlOpenFailureStatus(const OoxmlPackage* package) {
  if (!package) return kOoxmlOpenUnreadable;
  // The memory block is asked about first because fileName is empty after OpenMemory; with neither
  // source the answer is unreadable.
  const bool encrypted = package->MemoryImage()
                             ? OoxmlIsEncryptedPackage(nullptr, package->MemoryImage(), package->MemoryLength())
                             : package->fileName.Size() != 0 && OoxmlIsEncryptedPackage(package->fileName.Data(), nullptr, 0);
  return encrypted ? kOoxmlOpenEncrypted : kOoxmlOpenUnreadable;
}

int32_t OoxmlPartFailureStatus(const OoxmlPackage* package) {
  return package && package->lastPartFailure == OoxmlPartFailure::kTooLarge ? kOoxmlPartOutOfMemory
                                                                            : kOoxmlOpenUnreadable;
}
