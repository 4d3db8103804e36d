// The .xlsx reader on arbitrary bytes, opened as an in-memory package with
// every listed sheet loaded, built into its page and drawn. The first byte
// chooses how the rest is read: even, as the whole package; odd, as one part
// (the second byte picks the worksheet, styles, shared strings or theme) of
// a fixed package around it, so the fuzzer works on the XML rather than on
// the zip container. Part choice 4 puts the rest into the sheet's drawing
// part, whose relationships name a picture and a chart part; choices 5 and
// up make it that chart part, behind a fixed drawing of one chart frame,
// and draw each chart into a 400 x 300 bitmap as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_page.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "support/fuzz_sheet_page.h"
#include "support/xlsx_builder.h"

namespace {

XlsxDocument* g_doc = nullptr;  // held past a raise, freed after the scope
ConvertRequest g_request;

const char* const kSheet =
    "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>2</v></c></row></sheetData>";
const char* const kStyles =
    "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts><fills count=\"1\"><fill><patternFill "
    "patternType=\"solid\"><fgColor theme=\"4\"/></patternFill></fill></fills><cellXfs count=\"2\"><xf/>"
    "<xf fillId=\"0\"/></cellXfs>";
const char* const kStrings = "<si><t>x</t></si>";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The smallest GIF: one white pixel.
const char kGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
    "\x02\x02\x44\x01\x00\x3b";

std::string Relationships(const std::string& entries) {
  return "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         entries + "</Relationships>";
}

// One chart frame over B2:H16 naming the chart rId2.
const char* const kChartDrawing =
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><xdr:twoCellAnchor><xdr:from><xdr:col>1"
    "</xdr:col><xdr:row>1</xdr:row></xdr:from><xdr:to><xdr:col>7</xdr:col><xdr:row>15</xdr:row></xdr:to>"
    "<xdr:graphicFrame><a:graphic><a:graphicData><c:chart r:id=\"rId2\"/></a:graphicData></a:graphic>"
    "</xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
const char* const kChart =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart><c:plotArea>"
    "<c:barChart><c:ser><c:order val=\"0\"/><c:val><c:numLit><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numLit>"
    "</c:val></c:ser></c:barChart></c:plotArea><c:legend/></c:chart></c:chartSpace>";
constexpr int32_t kChartWidth = 400, kChartHeight = 300;

// The sheet with one drawing part; the part's rId1 is a picture and rId2 a
// chart.
void DrawingPackage(XlsxBuilder* b, const std::string& part, const std::string& chart) {
  b->Sheet("S", std::string(kSheet) + "<drawing r:id=\"rId1\"/>").Styles(kStyles).Strings(kStrings);
  b->Item("xl/worksheets/_rels/sheet1.xml.rels",
          Relationships(std::string("<Relationship Id=\"rId1\" Type=\"") + kRelNs +
                        "drawing\" Target=\"../drawings/drawing1.xml\"/>"));
  b->Item("xl/drawings/drawing1.xml", part);
  b->Item("xl/drawings/_rels/drawing1.xml.rels",
          Relationships(std::string("<Relationship Id=\"rId1\" Type=\"") + kRelNs +
                        "image\" Target=\"../media/image1.gif\"/><Relationship Id=\"rId2\" Type=\"" + kRelNs +
                        "chart\" Target=\"../charts/chart1.xml\"/>"));
  b->Item("xl/media/image1.gif", std::string(kGif, sizeof kGif - 1));
  b->Item("xl/charts/chart1.xml", chart);
}

// Every chart of the loaded sheet drawn into a 400 x 300 bitmap.
void DrawCharts(XlsSheet* sheet) {
  static DibImage* dib = DibCreate(kChartWidth, kChartHeight, 16);
  if (!sheet || !dib) return;
  BitmapHolder holder;
  BitmapHolderInit(&holder);
  holder.dib = dib;
  Canvas canvas;
  canvas.SelectDib(&holder);
  for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
    auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
    if (o && o->ShapeType() == kSheetShapeChart) o->Draw(&canvas, 0, 0, kChartWidth, kChartHeight);
  }
  canvas.Dispose(0);
  holder.dib = nullptr;
}

std::vector<uint8_t> FixedPackage(const std::string& part, uint8_t which) {
  XlsxBuilder b;
  const std::string scheme[12] = {"FFFFFF", "000000", "EEECE1", "1F497D", "4F81BD", "C0504D",
                                  "9BBB59", "8064A2", "4BACC6", "F79646", "0000FF", "800080"};
  switch (which % 8) {
    case 0:
      b.Sheet("S", part).Styles(kStyles).Strings(kStrings);
      break;
    case 1:
      b.Sheet("S", kSheet).Styles(part).Strings(kStrings);
      break;
    case 2:
      b.Sheet("S", kSheet).Styles(kStyles).Strings(part);
      break;
    case 3:
      b.Sheet("S", kSheet).Sheet("T", part, "hidden").Styles(kStyles).Strings(kStrings);
      b.Theme(std::vector<std::string>(scheme, scheme + 12));
      break;
    case 4:
      DrawingPackage(&b, part, kChart);
      b.Theme(std::vector<std::string>(scheme, scheme + 12));
      break;
    default:
      DrawingPackage(&b, kChartDrawing, part);
      b.Theme(std::vector<std::string>(scheme, scheme + 12));
      break;
  }
  return b.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1)
    image = FixedPackage(std::string(reinterpret_cast<const char*>(data + 2), size - 2), data[1]);
  else
    image.assign(data + 1, data + size);
  g_doc = new XlsxDocument;
  XlsxDocumentInit(g_doc, 1);
  g_CurrentXlsDocument = g_doc;
  KelTryFrame frame;
  kel_try(frame) {
    if (g_doc->package.OpenMemory(image.data(), uint32_t(image.size())) && XlsxReadWorkbook(g_doc)) {
      for (int32_t n = 0; n < g_doc->entries.Count(); n++) {
        int32_t status = 1;
        if (XlsxLoadSheet(g_doc, n, &status)) {
          DrawCharts(g_doc->sheets.At(n));
          if (XlsBuildSheetPage(g_doc, n, &g_request) && g_request.page)
            FuzzDrawSheetPage(g_request.document, g_request.page);
        }
        delete g_request.page;
        g_request.page = nullptr;
        XlsDocFreeSheets(g_doc);
      }
    }
  }
  KelTryFailed(&frame);
  delete g_request.page;
  g_request.page = nullptr;
  delete g_request.document;
  g_request.document = nullptr;
  g_CurrentXlsDocument = nullptr;
  XlsxDocumentDestroy(g_doc);
  delete g_doc;
  g_doc = nullptr;
  g_EngineStatus = 1;
  return 0;
}
