#pragma once
// w:style of the styles part, and w:docDefaults read the same way.
#include <cstdint>

#include "docx/props/docx_para_props.h"
#include "docx/props/docx_run_props.h"
#include "docx/props/docx_table_props.h"
#include "ooxml/core/oox_text.h"
#include "ooxml/xml/xml_handler.h"

class DocxPartHandler;

class DocxStyleRecord : public XmlElementHandler {
 public:
  explicit DocxStyleRecord(DocxPartHandler* parts = nullptr) : partHandler(parts) {}
  ~DocxStyleRecord() override;
  // Reads the child, then looks for a based-on style that came earlier.
  int StartElement(XmlHandlerContext* c) override;
  void InheritFrom(const DocxStyleRecord* base);
  OoxText styleId;
  OoxText basedOn;
  int32_t rsid = 0;
  OoxText type;
  OoxText name;
  uint8_t semiHidden = 0;
  uint8_t basePending = 0;  // from w:basedOn until the base is found
  DocxRunProps* runProps = nullptr;    // owned, or null
  DocxParaProps* paraProps = nullptr;  // owned, or null
  DocxCellMarginSet cellMargins;       // a table style's w:tblPr/w:tblCellMar
  DocxPartHandler* partHandler = nullptr;
};
