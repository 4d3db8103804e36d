// The page-file reader on arbitrary bytes: the whole file as a tool reads
// it, each numbered page as the viewer reads it, and a check that whatever
// was read writes out and reads back to the same bytes.
#include <cstring>

#include "pagemodel/file/page_file.h"

namespace {

// The bytes SaveDocument writes for the document.
MemStream* Save(PageModelDocument* doc) {
  MemStream* out = new MemStream(nullptr, 0);
  SaveDocument(doc, out);
  return out;
}

PageModelDocument* Load(const uint8_t* data, uint32_t size) {
  MemStream* in = new MemStream(nullptr, size);
  if (size) std::memcpy(in->block, data, size);
  PageFile* pf = PageFileOpenStream(in);
  PageModelDocument* doc = new PageModelDocument;
  PageFileLoadDocument(pf, doc);
  delete pf;
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;

  // The viewer's road: document entry, then pages one at a time.
  {
    MemStream* in = new MemStream(nullptr, uint32_t(size));
    if (size) std::memcpy(in->block, data, size);
    PageFile* pf = PageFileOpenStream(in);
    PageModelDocument doc;
    uint32_t len = 0;
    if (uint8_t* content = PageFileReadDocument(pf, &len)) {
      MemStream ms(content, len);
      ReadDocumentHeader(&doc, &ms, len);
      MemFree(content);
    }
    for (uint32_t n = 1; n <= 4; n++) {
      uint8_t* body = PageFileReadPage(pf, n, &len);
      if (!body) break;
      DocPageListResize(&doc, 0);
      MemStream ms(body, len);
      DocReadPage(&doc, &ms, len);
      delete DocFirstPage(&doc);
      DocPageListResize(&doc, 0);
      MemFree(body);
    }
    delete pf;
  }

  PageModelDocument* first = Load(data, uint32_t(size));
  MemStream* once = Save(first);
  PageModelDocument* second = Load(once->block, once->highWater);
  MemStream* twice = Save(second);
  if (once->highWater != twice->highWater || std::memcmp(once->block, twice->block, once->highWater) != 0)
    __builtin_trap();
  delete first;
  delete second;
  delete once;
  delete twice;
  return 0;
}
