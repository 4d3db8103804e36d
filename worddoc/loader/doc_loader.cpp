#include "worddoc/loader/doc_loader.h"

#include <cstring>
#include <new>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_node.h"
#include "runtime/io/compound_file.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusPartial = 16;
constexpr int32_t kStatusCapped = 32;

// The whole file into a new heap block, or null (too large for the heap, or
// unreadable). *size gets the file's size, -1 when it could not be taken.
uint8_t* ReadWholeFile(const char* path, int32_t limit, int32_t* size) {
  *size = -1;
  EngineFile* f = path ? EngineFileOpen(path, "rb") : nullptr;
  if (!f) return nullptr;
  if (EngineFileSeek(f, 0, kSeekEnd) == 0) *size = EngineFileTell(f);
  uint8_t* bytes = nullptr;
  if (*size > 0 && *size < limit && EngineFileSeek(f, 0, kSeekSet) == 0) {
    bytes = static_cast<uint8_t*>(MemAlloc(size_t(*size)));
    if (bytes && EngineFileRead(f, bytes, *size) != *size) {
      MemFree(bytes);
      bytes = nullptr;
    }
  }
  EngineFileClose(f);
  return bytes;
}

}  // namespace

DocLoader::DocLoader(DocEngine* e, const char* p) : engine(e) {
  if (!p) return;
  size_t n = std::strlen(p);
  path = static_cast<char*>(MemAlloc(n + 1));
  if (path) std::memcpy(path, p, n + 1);
}

DocLoader::~DocLoader() {
  if (docFile) {
    DocFileDestroy(docFile);
    MemFree(docFile);
  }
  DocConverterDestroy(converter);
  if (storage) {
    storage->Destroy();
    MemFree(storage);
  }
  if (outsideCopy) MemOutsideBufferFree(outsideCopy);
  MemFree(fileCopy);
  MemFree(path);
}

void DocLoader::OpenStorage(const char* filePath) {
  void* block = MemAlloc(sizeof(CompoundFile));
  if (!block) return;
  storage = new (block) CompoundFile{};
  storage->Init();
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data) {
    // The open request's bytes are used as they are, whatever their size.
    storage->OpenMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size));
    source = DocLoaderSource::kMemoryImage;
    return;
  }
  // Small files are read whole, so that the container's many small reads
  // do not go to the file. No port here lends a buffer outside the heap, so
  // the outside copy stays empty and only files below 256 KB are copied.
  int32_t size = -1;
  fileCopy = ReadWholeFile(filePath, kDocWholeCopyLimit, &size);
  if (fileCopy) {
    storage->OpenMemory(fileCopy, size);
    source = DocLoaderSource::kHeapCopy;
    return;
  }
  EngineString name;
  StrFromCString(&name, filePath ? filePath : "");
  storage->OpenFile(name);
  source = DocLoaderSource::kPath;
}

int DocLoader::Step(const char* filePath, int32_t, int32_t targetPage) {
  g_DocEngine = engine;
  DocNode* startNode = nullptr;
  if (firstStep) {
    firstStep = 0;
    g_PartialDocument = 0;  // a new document is not cut short yet
    OpenStorage(filePath);
    if (docFile) {
      DocFileDestroy(docFile);
      MemFree(docFile);
    }
    docFile = static_cast<DocFile*>(MemAlloc(sizeof(DocFile)));
    if (!docFile || !storage) {
      engine->statusCode = g_EngineStatus = kDocStatusNoMemory;
      return 0;
    }
    DocFileInit(docFile);
    docFile->SetStorage(storage);
    if (!docFile->Open()) {
      engine->MarkParagraphs(nullptr);
      return 0;
    }
    converter = DocConverterInit(engine);
    if (!converter) {
      engine->statusCode = g_EngineStatus = kDocStatusNoMemory;
      return 0;
    }
    docFile->SetConverter(converter);
    converter->SetFile(docFile);
    if (docFile->listsDropped) engine->statusCode = g_EngineStatus = kStatusPartial;
  } else {
    DocNode* first = engine->FirstNode();
    startNode = first ? first->LastInFlow() : nullptr;
  }
  if (!converter) return 0;
  converter->targetPage = targetPage;
  int r = converter->Step();
  engine->MarkParagraphs(startNode);
  return r;
}

int DocLoader::Load(DocEngine* e, int32_t target) {
  engine = e;
  int r = Step(path, 0, target);
  int32_t s = engine->statusCode;
  status = (s == kStatusCapped || s == kStatusPartial) ? s : kStatusOk;
  return r;
}

int DocLoader::HasMore() const { return converter && !engine->loadAll; }

int DocLoader::PageFinished(int32_t n) const { return converter && converter->PageStoriesBuilt(n) ? 1 : 0; }

DocSourceLoader* DocLoaderCreate(DocEngine* engine, const char* path) { return new DocLoader(engine, path); }

void DocInstallLoader() { DocEngineSetDocLoaderFactory(DocLoaderCreate); }
