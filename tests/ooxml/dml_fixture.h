#pragma once
// Parsing a DrawingML snippet from a string through the handler stack.
#include <cstring>
#include <functional>
#include <string>

#include "ooxml/xml/xml_handler.h"
#include "runtime/memory/heap.h"

// Hands the root element to a callback that builds the object of interest
// (the callback sets the context's handler as a parent handler would).
class DmlCatch : public XmlElementHandler {
 public:
  explicit DmlCatch(std::function<void(XmlHandlerContext*)> f) : f_(std::move(f)) {}
  int StartElement(XmlHandlerContext* c) override {
    if (!done_) {
      done_ = true;
      f_(c);
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }

 private:
  std::function<void(XmlHandlerContext*)> f_;
  bool done_ = false;
};

inline int DmlParseString(const std::string& xml, XmlElementHandler* root, uint32_t stateB = 0,
                          const char* partName = "part.xml") {
  auto* data = static_cast<uint8_t*>(MemAlloc(xml.size() + 1));
  std::memcpy(data, xml.data(), xml.size());
  XmlParseOutcome o{};
  XmlParseBlock(data, uint32_t(xml.size()), partName, XmlParseRoot{root, 0, stateB}, 0, &o);
  return o.finished;
}

#define DML_NS "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
