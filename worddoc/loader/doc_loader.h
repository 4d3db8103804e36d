#pragma once
// The .doc source of the document engine: opens the compound file (over the
// open request's memory image, a whole-file copy, or by path), reads the
// Word file and converts it step by step as the engine asks for pages.
#include <cstdint>

#include "richtext/engine/doc_engine_open.h"

class DocConverter;
class DocEngine;
struct CompoundFile;
struct DocFile;

// Files below this size are read into the engine heap whole.
constexpr int32_t kDocWholeCopyLimit = 0x40000;
// Files below this size go into a buffer lent outside the heap, when the
// port lends one.
constexpr int32_t kDocOutsideCopyLimit = 0x200000;

// How the container was opened (for tests and the dump tool).
enum class DocLoaderSource : uint8_t { kNone, kMemoryImage, kOutsideCopy, kHeapCopy, kPath };

class DocLoader : public DocSourceLoader {
 public:
  DocLoader(DocEngine* engine, const char* path);
  ~DocLoader() override;
  DocLoader(const DocLoader&) = delete;
  DocLoader& operator=(const DocLoader&) = delete;

  // One step up to targetPage (kAllPages: to the end): non-zero on success.
  // openState is the engine's value for the open; it is not read.
  int Step(const char* filePath, int32_t openState, int32_t targetPage);

  int Load(DocEngine* engine, int32_t target) override;
  int HasMore() const override;
  // The page's headers and footers are the converter's for it.
  int PageFinished(int32_t n) const override;

  DocEngine* engine;
  char* path = nullptr;            // UTF-8, owned
  DocFile* docFile = nullptr;      // owned
  DocConverter* converter = nullptr;  // owned
  CompoundFile* storage = nullptr;    // owned
  uint8_t firstStep = 1;
  uint8_t* fileCopy = nullptr;     // the whole file in the engine heap, owned
  uint8_t* outsideCopy = nullptr;  // the whole file outside the heap, owned
  DocLoaderSource source = DocLoaderSource::kNone;

 private:
  void OpenStorage(const char* filePath);
};

// The loader for a path (the engine's factory); null without memory.
DocSourceLoader* DocLoaderCreate(DocEngine* engine, const char* path);
// Installs the .doc loader at the engine's registration point.
void DocInstallLoader();
