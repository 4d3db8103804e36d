#pragma once
// Opening a document into the engine: the document kind from the file name,
// the source loaders that feed the tree page by page, and the one place
// where the .doc reader installs its loader.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

class DocEngine;

// Document kinds.
enum : int32_t {
  kDocKindNative = 0,
  kDocKindHtml = 1,   // also messages; no loader
  kDocKindSheet = 2,  // no loader
  kDocKindDoc = 3,
  kDocKindText = 4,
  kDocKindOther = 5,  // no loader
  kDocKindMht = 14,   // no loader
  // kDocKindDocx (15) is in doc_engine.h
};

// Content asked for by the open of a Word document.
constexpr int32_t kInitialPageTarget = 6;
// A page target that asks for everything.
constexpr int32_t kAllPages = 0x7FFFFFFF;

// A source that feeds the tree on demand (the .doc and .docx readers).
class DocSourceLoader : public EngineHeapObject {
 public:
  virtual ~DocSourceLoader() = default;
  // Content for the first target pages into the engine's tree; 1 on
  // success. status then holds the reader's status (1, or a status word
  // value that the engine takes over).
  virtual int Load(DocEngine* engine, int32_t target) = 0;
  // 1 while the source has content left.
  virtual int HasMore() const = 0;
  // 1 when pages laid out behind the text read so far keep their content:
  // nothing read later is put on them (page_release.h).
  virtual int KeepsLaidOutPages() const { return 1; }
  // 1 when the source has finished with page n: what it puts on a page
  // beside the text (headers and footers) is there. Only such pages may
  // leave the tree.
  virtual int PageFinished(int32_t) const { return 1; }
  int32_t status = 1;
};

// Makes the .doc loader for a path (UTF-8), or null.
using DocLoaderFactory = DocSourceLoader* (*)(DocEngine* engine, const char* path);
// The .doc reader's engine initialisation installs its loader here (the
// reader lies above this library); null takes it out.
void DocEngineSetDocLoaderFactory(DocLoaderFactory factory);

// The kind of a path: its text after the last '.', lower-cased (".txt" 4,
// ".doc" 3, ".docx" 15, ".twp" 0, ".htm"/".html"/".sms" or a path holding
// "http://" or "www." 1, ".mht"/".mhtml" 14, anything else 4).
int32_t DocKindFromFileName(const char* path);
