#pragma once
// Opens a .doc image (from the writer or the corpus) as the loader does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "worddoc/file/doc_file.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

class OpenedDoc {
 public:
  explicit OpenedDoc(std::vector<uint8_t> bytes) : image_(std::move(bytes)) {
    cfb_.Init();
    cfb_.OpenMemory(image_.data(), int32_t(image_.size()));
    cfb_.TakeError();
    DocFileInit(&file_);
    file_.SetStorage(&cfb_);
    ok_ = file_.Open();
  }
  ~OpenedDoc() {
    DocFileDestroy(&file_);
    cfb_.Destroy();
  }
  OpenedDoc(const OpenedDoc&) = delete;
  OpenedDoc& operator=(const OpenedDoc&) = delete;

  bool ok() const { return ok_ != 0; }
  DocFile* file() { return &file_; }
  int32_t status() const { return file_.status; }

 private:
  std::vector<uint8_t> image_;
  CompoundFile cfb_{};
  DocFile file_{};
  int ok_ = 0;
};

// count characters from cp as a UTF-8-free ASCII/UTF-16 string.
std::u16string ReadCps(DocFile* file, int32_t cp, int32_t count);
std::vector<uint8_t> ReadCorpusFile(const std::string& name);
std::string CorpusDocDir();
