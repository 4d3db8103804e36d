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
  virtual void SetType3CharWidth(PdfGraphicsState*, double, double) {}
  virtual void SetType3CharBox(PdfGraphicsState*, double, double, double, double, double, double) {}
  // Pictures (1 when a record was written). reference is the XObject's
  // unresolved resource value (null for inline images); maskColours the
  // colour-key table or null.
  virtual int32_t DrawImageMask(PdfGraphicsState*, const PdfObject*, PdfStream*, int32_t, int32_t, int32_t,
                                int32_t) {
    return 0;
  }
  virtual int32_t DrawImage(PdfGraphicsState*, const PdfObject*, PdfStream*, int32_t, int32_t,
                            PdfImageColorMap*, const int32_t*, int32_t) {
    return 0;
  }
  virtual void DrawPostScriptXObject(PdfStream*, PdfStream*) {}
  virtual PageModelDocument* GetTargetDocument() = 0;
  virtual PageModelPage* GetCurrentPage() = 0;
  virtual void SetCurrentPage(PageModelPage*) {}

  double defaultCtm[6] = {1, 0, 0, 1, 0, 0};
  double defaultInverse[6] = {1, 0, 0, 1, 0, 0};
};
