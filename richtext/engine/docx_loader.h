#pragma once
// The .docx source of the document engine: the WordprocessingML reader's
// part handler loads the auxiliary parts and a first pass over the main
// part, and its body handler formats the body step by step, suspending its
// parse between steps. The reader lies above this library and installs
// itself at one registration point (DocxSetReader) during engine
// initialisation; without it a .docx is reported unsupported.
#include <cstdint>

#include "richtext/engine/doc_engine_open.h"

class DocEngine;
class XmlElementHandler;
struct OoxmlPackage;
class DocxLoader;

// What the reader gives the loader: its two handlers, the load of the
// supporting parts (1 on success) and one formatting step (1 on success).
struct DocxReaderHooks {
  XmlElementHandler* (*newPartHandler)(DocxLoader* loader);
  XmlElementHandler* (*newBodyHandler)(DocxLoader* loader);
  int (*loadParts)(DocxLoader* loader);
  int (*step)(DocxLoader* loader, int32_t targetPage);
};

// Installs the reader (null takes it out); the hooks must outlive it.
void DocxSetReader(const DocxReaderHooks* hooks);

class DocxLoader : public DocSourceLoader {
 public:
  // package stays the engine's.
  DocxLoader(DocEngine* engine, OoxmlPackage* package);
  ~DocxLoader() override;
  DocxLoader(const DocxLoader&) = delete;
  DocxLoader& operator=(const DocxLoader&) = delete;

  // One step up to targetPage; path and openState are not read.
  int Step(const char* path, int32_t openState, int32_t targetPage);
  int Load(DocEngine* engine, int32_t target) override;
  int HasMore() const override;

  DocEngine* engine;
  OoxmlPackage* package;
  void* binding[3] = {nullptr, nullptr, nullptr};  // {current handler, 0, 0}, shared with the parser
  XmlElementHandler* partHandler = nullptr;  // owned
  XmlElementHandler* bodyHandler = nullptr;  // owned
  uint8_t firstStep = 1;
  uint8_t complete = 0;
};
