#pragma once
// The output device that writes page-model records: '@' save, restore,
// fill and clip records, '9' line records with shared line styles, and 'e'
// freeform shapes for tiling-pattern fills (pdf_device_paths.cpp).
#include <cstdint>

#include "pagemodel/records/basic_records.h"
#include "pdf/render/pdf_output_device.h"
#include "runtime/text/engine_string.h"

struct DibImage;
struct PdfXrefTable;
struct PdfSubpath;
struct PdfPath;
class PdfDeviceFont;
struct PdfRasterFontEngines;
struct PdfTextCollector;
class PdfFont;

constexpr int32_t kPdfDeviceInlinePoints = 256;
constexpr int32_t kPdfDeviceInlinePolygons = 16;

// What the page conversion hands the device and gets back.
struct PdfConversionResult {
  PageModelDocument* document;  // in: the caller's document or null; out: the target
  int32_t reserved;
  PageModelPage* page;          // out: the converted page
};

// Points and per-polygon counts of one flattened path; inline buffers
// first, the heap for larger paths.
struct PdfPolygonList {
  PathPoint* points;
  int32_t pointCount;
  int32_t pointCapacity;
  int32_t* counts;
  int32_t polygonCount;
  int32_t countCapacity;
  int32_t failed;  // the heap refused a block: the path is not written
};

class PdfPageModelDevice : public PdfOutputDevice {
 public:
  PdfPageModelDevice();
  void Destroy(int32_t flags) override;
  int32_t IsUpsideDown() override { return 1; }
  int32_t UsesDrawChar() override { return 1; }
  int32_t UnaskedQuery1() override { return 1; }
  int32_t UnaskedQuery2() override { return 1; }
  void StartPage(int32_t pageNumber, PdfGraphicsState* state) override;
  void EndPage() override;
  int32_t Flush() override;
  int32_t SaveState(PdfGraphicsState* state) override;
  int32_t RestoreState(PdfGraphicsState* state) override;
  void UpdateAll(PdfGraphicsState* state) override;
  void UpdateFlatness(PdfGraphicsState* state) override;
  void UpdateFont(PdfGraphicsState* state, int32_t flag) override;
  void Stroke(PdfGraphicsState* state) override;
  void Fill(PdfGraphicsState* state) override { WriteFill(state, 0); }
  void EoFill(PdfGraphicsState* state) override { WriteFill(state, 1); }
  void Clip(PdfGraphicsState* state) override { WriteClip(state, 0); }
  void EoClip(PdfGraphicsState* state) override { WriteClip(state, 1); }
  void PatternFill(PdfGraphicsState* state) override;
  void EndTextObject(PdfGraphicsState* state) override;
  void BeginString(PdfGraphicsState* state, const PdfString* text) override;
  void EndString(PdfGraphicsState* state) override;
  void DrawChar(PdfGraphicsState* state, double x, double y, double dx, double dy, double originX, double originY,
                uint32_t code, const uint32_t* unicode, int32_t unicodeCount) override;
  int32_t DrawImageMask(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream, int32_t width,
                        int32_t height, int32_t invert, int32_t inlineImage) override;
  int32_t DrawImage(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream, int32_t width,
                    int32_t height, PdfImageColorMap* map, const int32_t* maskColours,
                    int32_t inlineImage) override;
  PageModelDocument* GetTargetDocument() override;
  PageModelPage* GetCurrentPage() override { return currentPage; }
  void SetCurrentPage(PageModelPage* page) override { currentPage = page; }
  // zlib's one-call compression; null when the bytes do not shrink.
  uint8_t* CompressBuffer(const uint8_t* bytes, int32_t* length) override;

  // fileName: the document's path, where the device's own document is
  // written (SaveEmbedded); result->document is the caller's target (null
  // for a new one). 1 when ready.
  int32_t StartDocument(const char* fileName, int32_t ignored, int32_t separatePages, PdfConversionResult* result);
  int32_t SetupDocument();
  // Writes the embedded document to the file name; 1 when it was written.
  // Nothing is written over a file that is not a page file.
  int32_t SaveEmbedded();
  // Starts the raster font engines, or takes those the table kept.
  void AttachXref(PdfXrefTable* table);
  // Hands the engines to the attached table for its next page (see
  // pdf_kept_fonts.h); the device has none until it is attached again.
  void KeepFontsForNextPage();
  int32_t ReleaseMemory() override;
  int32_t IsReady() const { return ready; }

  // Flattening (pdf_device_paths.cpp). fillMode 1 joins and closes.
  void BuildPolygons(PdfGraphicsState* state, int32_t fillMode, PdfPolygonList* list);
  void FlattenSubpath(PdfGraphicsState* state, const PdfSubpath* sub, PdfPolygonList* list);
  void FlattenCurve(PdfPolygonList* list, const float p[8]);
  void WriteLines(PdfGraphicsState* state, const PathPoint* points, int32_t count);
  void WriteFill(PdfGraphicsState* state, int32_t evenOdd);
  void WriteClip(PdfGraphicsState* state, int32_t evenOdd);
  void ReleasePolygons(PdfPolygonList* list);
  // The yield point of long drawing loops (intervals from 3, doubling to 50).
  void Yield();
  // Pictures (pdf_device_images.cpp): the 'e' record of a bitmap, which
  // the page then owns.
  bool PlacePicture(DibImage* dib, int32_t shapeType, int32_t left, int32_t top, int32_t width, int32_t height,
                    int32_t transparentWord);

  PdfXrefTable* xref = nullptr;
  int32_t flatness = 0;
  PathPoint pointBuffer[kPdfDeviceInlinePoints];
  int32_t countBuffer[kPdfDeviceInlinePolygons];
  int32_t fontChanged = 0;
  PdfFont* currentFont = nullptr;  // the state's font at the last UpdateFont
  // The outlines (user space) of the text object's glyphs shown in a clip
  // mode (4-7), or null; owned, made the clip at "ET".
  PdfPath* textClip = nullptr;
  PdfTextCollector* text = nullptr;  // owned
  PdfRasterFontEngines* rasterFonts = nullptr;  // owned; made or taken by AttachXref (pdf_char_draw.h)
  int32_t saveDepth = 0;
  PageModelDocument* embedded = nullptr;
  PageModelPage* currentPage = nullptr;
  EngineString fileName;
  int32_t pageCount = 0;
  // Flush writes the embedded document to the file name (nothing in the
  // engine asks for it). Without it, a device of embedded pages writes its
  // document when it is destroyed.
  int32_t saveRequested = 0;
  int32_t ready = 0;
  PageModelDocument* target = nullptr;
  int32_t separatePages = 0;
  double pageWidth = 0, pageHeight = 0;  // device pixels of the page being written
  int32_t yieldStep = 3;
  int32_t yieldCount = 0;
  // Joining of pictures cut into strips: the previous picture's top, the
  // top before it and its height, kept per page (reset by StartPage).
  int32_t stripTop = kNoStrip;
  int32_t stripTopBefore = kNoStrip;
  int32_t stripHeight = 0;
  static constexpr int32_t kNoStrip = -1000000000;
};

// Where DrawChar sends a character once the font is current: the text
// collector, or a glyph bitmap (pdf_char_draw_hook.cpp).
void PdfDeviceDrawCharHook(PdfPageModelDevice* device, PdfGraphicsState* state, double x, double y, double dx,
                           double dy, double originX, double originY, uint32_t code, const uint32_t* unicode,
                           int32_t unicodeCount);

// Adds the glyph's outline at device pixel (px, py) to the device's text
// clip (pdf_char_draw.cpp).
void PdfDeviceAddTextClip(PdfPageModelDevice* device, PdfGraphicsState* state, PdfDeviceFont* raster, double px,
                          double py, uint32_t code, const uint32_t* unicode);
// Forgets the text clip without making it.
void PdfDeviceDropTextClip(PdfPageModelDevice* device);

// The first and last page numbers of the PDF page conversion.
extern int32_t g_PdfFirstPage;
extern int32_t g_PdfLastPage;
