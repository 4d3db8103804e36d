#pragma once
// The .docx source of the document engine: the WordprocessingML reader's
// part handler loads the auxiliary parts and a first pass over the main
// part, and its body handler formats the body step by step, suspending its
// parse between steps.
#include <cstdint>

#include "richtext/engine/doc_engine_open.h"

class DocEngine;
struct OoxmlPackage;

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
  void* partHandler = nullptr;  // owned
  void* bodyHandler = nullptr;  // owned
  uint8_t firstStep = 1;
  uint8_t complete = 0;
};
