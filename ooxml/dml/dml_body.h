/*
 * Declares the XML handlers that gather a text body. A paragraph holds its list of runs, one
 * optional field and separate property objects for itself and for its end. Runs and fields also
 * take part in EndElement, while body properties and paragraphs declare only StartElement here.
 * Members keep the defaults given below until parsing changes them.
 */
#pragma once
// DrawingML text bodies: body properties, paragraphs, runs, line breaks and
// text fields.
#include <cstdint>
#include <string>

#include "ooxml/dml/dml_geometry.h"
#include "ooxml/dml/dml_text.h"

class DmlBodyProps : public XmlElementHandler {
 public:
  explicit DmlBodyProps(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;

  int32_t anchor = 0;
  // Starts at 255, unlike the zero flags around it, so a plain test for non-zero also accepts the
  // untouched default.
  uint8_t anchorCentre = 255;
  // At 1440 twips to the inch, 144 is 0.1 inch and 72 is 0.05 inch.
  int32_t insets[4] = {144, 72, 144, 72};  // left, top, right, bottom twips
  uint8_t compatLineSpacing = 0, forceAA = 0, fromWordArt = 0;
  int32_t columns = 1, rotation = 0;
  uint8_t rtlColumns = 0;
  int32_t columnSpacing = 0;
  uint8_t spaceFirstLast = 0, upright = 0;
  int32_t vert = 0, horzOverflow = 2, vertOverflow = 0;
  uint8_t wrap = 1;
  // The default of -1 keeps an untouched value distinct from 0.
  int32_t autofit = -1;
  int32_t warp = 0;
  DmlList<DmlGeomGuide> adjustGuides;
};

DmlBodyProps* DmlParseBodyProps(void* owner, XmlHandlerContext* c);
int32_t DmlTextWarpFromName(const char* name);  // 0 when not in the table

class DmlParagraph;

class DmlRun : public XmlElementHandler {
 public:
  DmlRun(DmlParagraph* paragraph, uint8_t isBreak);
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // Frees only the run's own properties; paragraph is a back pointer that the run does not own.
  ~DmlRun() override { delete props; }
  DmlParagraph* paragraph;
  DmlRunProps* props = nullptr;
  std::u16string text;
  uint8_t isBreak;
};

class DmlTextField : public XmlElementHandler {
 public:
  explicit DmlTextField(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  ~DmlTextField() override;
  int16_t position = 0;
  std::string id, type;
  DmlParagraphProps* paraProps = nullptr;
  DmlRunProps* props = nullptr;
  std::u16string text;
};

class DmlParagraph : public XmlElementHandler {
 public:
  explicit DmlParagraph(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlParagraph() override;
  DmlRunProps* endProps = nullptr;
  DmlParagraphProps* props = nullptr;
  DmlTextField* field = nullptr;
  DmlList<DmlRun> runs;
};

// Appends UTF-8 text decoded to UTF-16 (nothing when it does not decode).
void DmlAppendUtf8(std::u16string* out, const char* text);
