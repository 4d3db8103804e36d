#pragma once
// The clear-text part of an embedded Type 1 program: its "/FontName" and
// its encoding (StandardEncoding or an explicit 256-entry array). The
// eexec-encrypted part is not read.
#include "pdf/render/pdf_fontprog_file.h"

class PdfType1FontFile : public PdfFontFile {
 public:
  void Destroy(int32_t flags) override;
  const char* GetName() override { return name; }
  char** GetEncoding() override { return names; }

  char* name = nullptr;
  char* names[kPdfEncodingSize] = {};
};

void PdfType1FontFileInit(PdfType1FontFile* file, const uint8_t* bytes, int32_t length);
