#pragma once
// One .xlsx worksheet in the sheet model: the sheet with its package, and
// the handlers that read its part: sheet-level elements (dimension, default
// sizes, columns, rows, merged ranges) and the cells of the current row.
#include <cstdint>

#include "ooxml/xml/xml_handler.h"
#include "workbook/model/xls_sheet.h"

struct OoxmlPackage;
class XlsxDocument;

// State B of the sheet handler's frames.
enum : uint32_t {
  kXlsxSheetTop = 0,
  kXlsxSheetColumns = 8,
  kXlsxSheetData = 9,
  kXlsxSheetMerged = 11,
};
// State A inside a "c" element.
constexpr uint32_t kXlsxInCell = 10;

class XlsxSheet : public XlsSheet {
 public:
  ~XlsxSheet() override;
  OoxmlPackage* package = nullptr;
  class XlsxSheetHandler* handler = nullptr;  // owned
  int32_t status = 1;                         // 16 when cut short
};

void XlsxSheetInit(XlsxSheet* sheet, XlsxDocument* document, OoxmlPackage* package);
// The drawing objects of the anchors the sheet's drawing parts gave.
void XlsxSheetBuildDrawings(XlsxSheetHandler* handler);

// The cells of the current row.
class XlsxCellHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  XlsxSheet* sheet = nullptr;
  XlsRowList* row = nullptr;
  Cell* cell = nullptr;
  int32_t nextColumn = 0;
  int16_t kind = 0;  // the value kind of the current cell ("t")
  uint8_t valueSeen = 0;
};

class XlsxSheetHandler : public XmlElementHandler {
 public:
  ~XlsxSheetHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  XlsxSheet* sheet = nullptr;
  XlsxCellHandler cells;
  class XlsxDrawingHandler* drawings = nullptr;  // owned, made by the first drawing part
  int32_t nextRow = 0;
  int32_t budget = 0;  // rows kept so far may go up to this
  uint8_t stopped = 0;
  uint8_t formatSeen = 0;

 private:
  void SectionElement(XmlHandlerContext* c);
  void Row(XmlHandlerContext* c);
  bool Keep(int32_t row);
};
