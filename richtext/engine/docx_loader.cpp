/*
 * Drives an installed reader over a docx package in steps. The first Step creates both handlers,
 * puts the body handler in binding[0], loads the supporting parts and then formats; later calls
 * only format further. With loadAll set, the parse is ended after one step. Load wraps Step and
 * condenses the engine's status code into the loader's own.
 */
#include "richtext/engine/docx_loader.h"

#include "ooxml/package/open_failure.h"
#include "ooxml/walks/part_walks.h"
#include "ooxml/xml/xml_handler.h"
#include "richtext/engine/doc_engine.h"

namespace {

constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusUnsupported = -3;
constexpr int32_t kStatusPartial = 16;
constexpr int32_t kStatusCapped = 32;

const DocxReaderHooks* g_DocxReader = nullptr;

}  // namespace

void DocxSetReader(const DocxReaderHooks* hooks) { g_DocxReader = hooks; }

DocxLoader::DocxLoader(DocEngine* e, OoxmlPackage* p) : engine(e), package(p) {}

DocxLoader::~DocxLoader() {
  // The body handler may still hold a suspended parse; its destructor ends it.
  delete bodyHandler;
  delete partHandler;
}

int DocxLoader::Step(const char*, int32_t, int32_t targetPage) {
  const DocxReaderHooks* reader = g_DocxReader;
  if (!reader) {
    if (engine) engine->statusCode = kStatusUnsupported;
    return 0;
  }
  int r;
  if (firstStep) {
    // Cleared before the checks below, so the set-up is tried once: after a package without a main
    // part, the next call finds no bodyHandler and returns 0.
    firstStep = 0;
    binding[0] = binding[1] = binding[2] = nullptr;
    if (!OoxmlHasMainPart(package)) {
      if (engine) engine->statusCode = kOoxmlOpenUnreadable;
      return 0;
    }
    partHandler = reader->newPartHandler(this);
    bodyHandler = reader->newBodyHandler(this);
    if (!partHandler || !bodyHandler) return 0;
    binding[0] = bodyHandler;
    r = reader->loadParts(this);
    // A document part that could not be parsed at all says why: larger than
    // the heap holds, or missing or damaged.
    if (!r && engine && engine->statusCode == kStatusOk) engine->statusCode = OoxmlPartFailureStatus(package);
    if (r) r = reader->step(this, targetPage);
  } else {
    r = bodyHandler ? reader->step(this, targetPage) : 0;
  }
  if (engine && engine->loadAll && !complete) {
    XmlEndParse(bodyHandler);
    complete = 1;
  }
  return r;
}

int DocxLoader::Load(DocEngine* e, int32_t target) {
  engine = e;
  int r = Step(nullptr, 0, target);
  int32_t s = engine->statusCode;
  // Just the codes 32 and 16 are carried over; -3, for example, is stored as 1, so a failed load
  // shows in the return value.
  status = (s == kStatusCapped || s == kStatusPartial) ? s : kStatusOk;
  return r;
}

int DocxLoader::HasMore() const { return !complete && engine && !engine->loadAll; }
