// txt-krx TEXT OUT.krx: opens a plain text in code page 949 (kind 4)
// through the converted-document cache as the viewer does, draws every
// laid-out page into the page model and writes the pages as OUT.krx. Prints
// "pages: N status: S"; exits 1 when the text cannot be opened or a page
// cannot be drawn or written. Byte sequences that are no CP949 character are
// counted and reported; a text whose non-ASCII sequences mostly fail (UTF-8,
// ISO-2022-KR) is not converted: exit 3, with a message saying why.
#include <cstdio>
#include <vector>

#include "engine/convert/doc_cache.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/plain_text_check.h"
#include "richtext/tree/doc_page.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"

namespace {

constexpr int32_t kHeapBytes = 256 << 20;
constexpr int kExitNotCp949 = 3;
constexpr long kLargestChecked = 64L << 20;

// The file's bytes (empty when it cannot be read or is larger than checked).
std::vector<uint8_t> ReadBytes(const char* path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size > 0 && size <= kLargestChecked && std::fseek(f, 0, SEEK_SET) == 0) {
      bytes.resize(size_t(size));
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
  }
  std::fclose(f);
  return bytes;
}

const char* Encoding(const PlainTextDecode& d) {
  if (d.utf8) return "; it reads as UTF-8";
  if (d.shifted) return "; it reads as ISO-2022-KR";
  return "";
}

int32_t LaidOutPages() {
  return g_DocCache && g_DocCache->engine ? g_DocCache->engine->pages->PageCount() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: txt-krx TEXT OUT.krx\n");
    return 2;
  }
  EngineHeapScope heap(kHeapBytes);
  Cp949RegisterAcpCodec();
  const std::vector<uint8_t> bytes = ReadBytes(argv[1]);
  const PlainTextDecode decode = PlainTextCheckCp949(bytes.data(), int32_t(bytes.size()));
  if (PlainTextMostlyUndecoded(decode)) {
    std::fprintf(stderr, "txt-krx: %s is not code page 949 text: %d of its %d non-ASCII byte sequences do not decode%s\n",
                 argv[1], decode.undecoded, decode.nonAscii, Encoding(decode));
    return kExitNotCp949;
  }
  if (decode.undecoded > 0)
    std::printf("undecoded: %d of %d byte sequences are no code page 949 character\n", decode.undecoded,
                decode.sequences);
  g_EngineStatus = 1;
  PageModelDocument* document = nullptr;
  int32_t drawn = 0;
  int failed = 0;
  int32_t status = 1;
  for (int32_t n = 1;; n++) {
    ConvertRequest request{};
    request.document = document;
    request.password = "";
    request.status = 1;
    if (!ConvertTextDocumentPage(argv[1], n, &request) || !request.page) {
      failed = n == 1;
      if (failed) status = request.status;
      break;
    }
    document = request.document;
    if (!document->pages.Append(request.page)) {
      delete request.page;
      failed = 1;
      break;
    }
    drawn++;
    // The rest of the text is laid out once the first page is there.
    if (n == 1) DocFinishLoading(1);
    if (n >= LaidOutPages()) break;
  }
  if (!failed && g_DocCache && g_DocCache->engine) status = g_DocCache->engine->statusCode;
  std::printf("pages: %d status: %d\n", drawn, status);
  if (document) {
    document->info.pageCount = uint16_t(drawn);
    if (!failed && DocSaveToFile(document, argv[2]) != 1) failed = 1;
  }
  DocCacheRelease();
  delete document;
  return failed ? 1 : 0;
}
