#pragma once
// A sheet record reader over records held in memory: the first record is
// current, reads past its end go on into the next one (as CONTINUE records
// do) and fail at the end of the last.
#include <cstring>
#include <vector>

#include "workbook/model/xls_document.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/input/xls_reader.h"

using RecordBytes = std::vector<uint8_t>;

inline RecordBytes U16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
inline RecordBytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
inline RecordBytes operator+(RecordBytes a, const RecordBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// An Office Art record: version and instance, type, length, body.
inline RecordBytes Art(uint16_t version, uint16_t instance, uint16_t type, const RecordBytes& body) {
  return U16(uint32_t(version | instance << 4)) + U16(type) + U32(uint32_t(body.size())) + body;
}
inline RecordBytes Property(uint16_t id, uint32_t value) { return U16(id) + U32(value); }

class MemoryReader : public XlsReader {
 public:
  explicit MemoryReader(std::vector<RecordBytes> records, uint8_t isBiff8 = 1) : records_(std::move(records)) {
    strings.Init();
    runLists.Init();
    XlsDocumentInit(&doc_, 0);
    document = &doc_;
    biff8 = isBiff8;
    Load(0);
  }
  ~MemoryReader() override {
    if (drawing) drawing->Destroy();
    delete drawing;
    drawing = nullptr;
    record = nullptr;  // the records are the test's
    XlsDocumentDestroy(&doc_);
  }
  void ReadBytes(uint8_t* buffer, int32_t n) override {
    int32_t copied = 0;
    while (copied < n) {
      int32_t avail = recordLength - readOffset;
      if (avail <= 0) {
        if (current_ + 1 >= records_.size()) {
          readFailed = 1;
          std::memset(buffer + copied, 0, size_t(n - copied));
          return;
        }
        Load(current_ + 1);
        continue;
      }
      int32_t k = avail < n - copied ? avail : n - copied;
      std::memcpy(buffer + copied, record + readOffset, size_t(k));
      readOffset += k;
      copied += k;
    }
  }
  XlsDocument* Doc() { return &doc_; }

 private:
  void Load(size_t i) {
    current_ = i;
    record = records_[i].data();
    recordLength = int32_t(records_[i].size());
    readOffset = 0;
  }
  std::vector<RecordBytes> records_;
  size_t current_ = 0;
  XlsDocument doc_;
};
