#pragma once
// The first page of a generated .doc, converted under a heap of its own with
// the .doc loader and the shape factory installed, and its shape records'
// boxes and text records listed for the drawn-shape tests. The page and its
// document live as long as this object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/convert/doc_cache.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/shape_record.h"
#include "runtime/state/engine_state.h"
#include "shapes/core/shape_factory.h"
#include "support/engine_heap_scope.h"
#include "worddoc/loader/doc_loader.h"

struct PlacedShape {
  int16_t type;
  EngineRect box;  // twips on the page
};

class ConvertedFirstPage {
 public:
  explicit ConvertedFirstPage(const std::string& path) {
    Cp949RegisterAcpCodec();
    DocInstallLoader();
    ShapesInstallFactory();
    request.password = "";
    request.status = 1;
    g_EngineStatus = 1;
    converted = ConvertTextDocumentPage(path.c_str(), 1, &request) && request.page != nullptr;
    if (!converted) return;
    for (PageRecord* rec : request.page->records) {
      if (!rec) continue;
      if (rec->Tag() == kTagShape) {
        auto* s = static_cast<ShapeRecord*>(rec);
        EngineRect b;
        RectSet(&b, s->x, s->y, s->x + s->fullWidth, s->y + s->height);
        shapes.push_back({s->shapeType, b});
      } else if (rec->Tag() == kTagTextLine || rec->Tag() == kTagTextBlock) {
        texts.push_back(rec);
      }
    }
  }
  ~ConvertedFirstPage() {
    delete request.page;
    DocCacheRelease();
    delete request.document;
  }
  ConvertedFirstPage(const ConvertedFirstPage&) = delete;
  ConvertedFirstPage& operator=(const ConvertedFirstPage&) = delete;

 private:
  EngineHeapScope heap_{64 << 20};  // first in, last out

 public:
  ConvertRequest request{};
  bool converted = false;
  std::vector<PlacedShape> shapes;
  std::vector<const PageRecord*> texts;
};
