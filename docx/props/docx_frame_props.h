#pragma once
// w:framePr: the frame or drop cap of a paragraph.
#include <cstdint>

#include "ooxml/xml/xml_handler.h"

// w:framePr: a text frame or drop cap of a paragraph.
struct DocxFrameProps {
  void ReadAttributes(const XmlHandlerContext* c);
  uint8_t anchorLock = 0;
  int32_t lines = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t vertSpace = 0;
  int32_t horzSpace = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t horzAnchor = -1;  // 0 margin, 1 page, 2 text
  int32_t vertAnchor = -1;
  char dropCap[10] = {};
  char wrap[10] = {};
  char xAlign[10] = {};
  char yAlign[10] = {};
  char heightRule[10] = {};
};
bool DocxFramePropsEqual(const DocxFrameProps* a, const DocxFrameProps* b);
