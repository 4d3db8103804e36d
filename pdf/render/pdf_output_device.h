#pragma once
// The receiver of everything the content interpreter does on a page. The
// base holds the page's default CTM and supplies empty defaults; the one
// concrete device writes page-model records (pdf_page_model_device.h).
#include <cstdint>

#include "pdf/core/pdf_object.h"

struct PdfGraphicsState;
struct PdfImageColorMap;
class PdfStream;
class PageModelDocument;
class PageModelPage;

class PdfOutputDevice {
 public:
  virtual void Destroy(int32_t flags);
  virtual int32_t IsUpsideDown() = 0;
  virtual int32_t UsesDrawChar() = 0;
  // Two yes/no questions of the interface that nothing asks.
  virtual int32_t UnaskedQuery1() = 0;
  virtual int32_t UnaskedQuery2() { return 1; }
  virtual void SetDefaultCtm(const double ctm[6]);
  virtual void StartPage(int32_t, PdfGraphicsState*) {}
  virtual void EndPage() {}
  virtual int32_t Flush() { return 0; }
  virtual void ContentDone() {}
  // Frees what the device can make again later (fonts not in use) when the
  // heap grows tight; 1 when it freed something.
  virtual int32_t ReleaseMemory() { return 0; }
  virtual void DeviceToUser(double dx, double dy, double* ux, double* uy) const;
  virtual void UserToDevice(double ux, double uy, int32_t* dx, int32_t* dy) const;
  virtual int32_t SaveState(PdfGraphicsState*) { return 0; }
  virtual int32_t RestoreState(PdfGraphicsState*) { return 0; }
  virtual void UpdateAll(PdfGraphicsState* state);
  virtual void UpdateFlatness(PdfGraphicsState*) {}
  virtual void UpdateFillOpacity(PdfGraphicsState*) {}
  virtual void UpdateStrokeOpacity(PdfGraphicsState*) {}
  virtual void UpdateFont(PdfGraphicsState*, int32_t) {}
  virtual void UpdateTextMatrix(PdfGraphicsState*) {}
  virtual void UpdateCharSpacing(PdfGraphicsState*) {}
  virtual void UpdateRenderMode(PdfGraphicsState*) {}
  virtual void UpdateRise(PdfGraphicsState*) {}
  virtual void UpdateWordSpacing(PdfGraphicsState*) {}
  virtual void UpdateHorizontalScaling(PdfGraphicsState*) {}
  virtual void UpdateTextPosition(PdfGraphicsState*) {}
  virtual void Stroke(PdfGraphicsState*) {}
  virtual void Fill(PdfGraphicsState*) {}
  virtual void EoFill(PdfGraphicsState*) {}
  virtual void Clip(PdfGraphicsState*) {}
  virtual void EoClip(PdfGraphicsState*) {}
  virtual void PatternFill(PdfGraphicsState*) {}
  // Text shown character by character (when UsesDrawChar): each string is
  // bracketed by BeginString and EndString; positions and advances are in
  // the text space mapped through the text matrix, not yet the CTM.
  // "ET": the text object ends (its clip, in modes 4-7, takes effect).
  virtual void EndTextObject(PdfGraphicsState*) {}
  virtual void BeginString(PdfGraphicsState*, const PdfString*) {}
  virtual void EndString(PdfGraphicsState*) {}
  virtual void DrawChar(PdfGraphicsState*, double, double, double, double, double, double, uint32_t,
                        const uint32_t*, int32_t) {}
  virtual void DrawString(PdfGraphicsState*, const PdfString*) {}
  // A Type 3 glyph about to run (code and its Unicode): 1 when the device
  // has it already and its procedure need not run. Nothing calls these:
  // glyph procedures always run (pdf_type3_glyph.h).
  virtual int32_t BeginType3Char(PdfGraphicsState*, uint32_t, const uint32_t*, int32_t) { return 0; }
  virtual void EndType3Char(PdfGraphicsState*) {}
  virtual void SetType3CharWidth(PdfGraphicsState*, double, double) {}
  virtual void SetType3CharBox(PdfGraphicsState*, double, double, double, double, double, double) {}
  // Pictures (1 when a record was written). reference is the XObject's
  // unresolved resource value (null for inline images); maskColours the
  // colour-key table or null. The defaults draw nothing but read an inline
  // image's bytes, so that the interpreter goes on right after them: binary
  // data holding "EI" is not taken for the image's end.
  virtual int32_t DrawImageMask(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream,
                                int32_t width, int32_t height, int32_t invert, int32_t inlineImage);
  virtual int32_t DrawImage(PdfGraphicsState* state, const PdfObject* reference, PdfStream* stream,
                            int32_t width, int32_t height, PdfImageColorMap* map, const int32_t* maskColours,
                            int32_t inlineImage);
  virtual void DrawPostScriptXObject(PdfStream*, PdfStream*) {}
  virtual PageModelDocument* GetTargetDocument() = 0;
  virtual PageModelPage* GetCurrentPage() = 0;
  virtual void SetCurrentPage(PageModelPage*) {}
  // The bytes compressed into a new engine-heap block (*length becomes its
  // size), or null; the default compresses nothing.
  virtual uint8_t* CompressBuffer(const uint8_t*, int32_t*) { return nullptr; }

  double defaultCtm[6] = {1, 0, 0, 1, 0, 0};
  double defaultInverse[6] = {1, 0, 0, 1, 0, 0};
};
