#include "richtext/engine/docx_loader.h"

#include "richtext/engine/doc_engine.h"

namespace {

// Stand-in: the package layer is not part of this build; no package names a
// main document part.
int OoxmlHasMainPart(OoxmlPackage*) { return 0; }

// Stand-in: the WordprocessingML reader is not part of this build; loading
// its auxiliary parts and first pass fails, and there is nothing to format.
int DocxLoadParts(DocxLoader*) { return 0; }

// Stand-in: the WordprocessingML reader is not part of this build; a
// formatting step converts nothing.
int DocxStep(DocxLoader*) { return 0; }

// Stand-in: the element-handler stack is not part of this build; there is
// no suspended parse to end.
void XmlEndParse(void*) {}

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
    XmlEndParse(bodyHandler);
    complete = 1;
  }
  return r;
}

int DocxLoader::Load(DocEngine* e, int32_t target) {
  engine = e;
  return Step(nullptr, 0, target);
}

int DocxLoader::HasMore() const { return !complete && engine && !engine->loadAll; }
