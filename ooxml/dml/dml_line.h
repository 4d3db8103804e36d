#pragma once
// DrawingML lines: width, cap, compound, alignment, join, dashes, line ends
// and the line's fill; the theme's line list; the table-style border.
#include <cstdint>
#include <vector>

#include "ooxml/dml/dml_fill.h"

struct DmlLineEnd : EngineHeapObject {
  int32_t type = 0;    // arrow 1, diamond 2, oval 3, stealth 4, triangle 5, else 0
  int32_t length = 1;  // lg 0, med 1, else 2
  int32_t width = 1;
};

class DmlCustomDash : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  std::vector<int32_t> pairs;  // dash, space, ...
};

class DmlLine : public XmlElementHandler {
 public:
  explicit DmlLine(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlLine() override;

  uint8_t noFill = 0, bevel = 0, round = 0;
  DmlCustomDash* customDash = nullptr;
  DmlLineEnd* headEnd = nullptr;
  DmlLineEnd* tailEnd = nullptr;
  int32_t presetDash = 0;
  int32_t alignment = 0;
  int32_t cap = 0;
  int32_t compound = 0;
  int32_t width = -1;
  DmlFill* fill = nullptr;
};

DmlLine* DmlParseLine(void* owner, XmlHandlerContext* c);
int32_t DmlPresetDashFromName(const char* name);

class DmlLineList : public XmlElementHandler {
 public:
  explicit DmlLineList(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlList<DmlLine> lines;
};
