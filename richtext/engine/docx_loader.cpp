#include "richtext/engine/docx_loader.h"

#include "ooxml/walks/part_walks.h"
#include "ooxml/xml/xml_handler.h"
#include "richtext/engine/doc_engine.h"

namespace {

constexpr int32_t kStatusUnsupported = -3;

// Stand-in: the WordprocessingML reader is not part of this build; loading
// its auxiliary parts and first pass fails, and the document is reported
// unsupported.
int DocxLoadParts(DocxLoader* loader) {
  if (loader->engine) loader->engine->statusCode = kStatusUnsupported;
  return 0;
}

// Stand-in: the WordprocessingML reader is not part of this build; a
// formatting step converts nothing, and the document is reported
// unsupported.
int DocxStep(DocxLoader* loader) {
  if (loader->engine) loader->engine->statusCode = kStatusUnsupported;
  return 0;
}

}  // namespace

DocxLoader::DocxLoader(DocEngine* e, OoxmlPackage* p) : engine(e), package(p) {}

DocxLoader::~DocxLoader() = default;

int DocxLoader::Step(const char*, int32_t, int32_t) {
  int r;
  if (firstStep) {
    firstStep = 0;
    binding[0] = binding[1] = binding[2] = nullptr;
    OoxmlHasMainPart(package);
    binding[0] = bodyHandler;
    r = DocxLoadParts(this);
    if (r) r = DocxStep(this);
  } else {
    r = DocxStep(this);
  }
  if (engine && engine->loadAll && !complete) {
    XmlEndParse(static_cast<XmlElementHandler*>(bodyHandler));
    complete = 1;
  }
  return r;
}

int DocxLoader::Load(DocEngine* e, int32_t target) {
  engine = e;
  return Step(nullptr, 0, target);
}

int DocxLoader::HasMore() const { return !complete && engine && !engine->loadAll; }
