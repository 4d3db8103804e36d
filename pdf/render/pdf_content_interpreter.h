#pragma once
// Runs one page's content against an output device: operand collection,
// operator lookup and checks, the page's work budget, and the handlers of the graphics-state, path,
// painting and colour operators (pdf_interpreter_ops.cpp).
#include <cstdint>

#include "pdf/core/pdf_object.h"

struct PdfXrefTable;
struct PdfParser;
struct PdfGraphicsState;
class PdfOutputDevice;
struct PdfFontDict;
class PdfPattern;
class PdfShading;

struct PdfResources {
  PdfFontDict* fonts;  // the level's "Font" resources, or null
  PdfObject xObject, colorSpace, pattern, shading, extGState;
  PdfResources* enclosing;
};

struct PdfContentInterpreter {
  PdfXrefTable* xref;
  PdfOutputDevice* device;
  PdfResources* resources;
  int32_t drawingWeight;
  PdfGraphicsState* state;
  int32_t textStyleChanged;
  int32_t pendingClip;  // 0 none, 1 nonzero, 2 even-odd
  PdfParser* parser;
  int32_t callerWords[2];
  int32_t formDepth;  // forms being run inside one another
  // The page's work, shared by its content and every form it runs: the
  // total so far, the budget, the next check point and its step, the next
  // heap check, and whether the page has been cut short.
  int64_t work;
  int64_t budget;
  int64_t nextCheck;
  int32_t checkStep;
  int64_t nextTightCheck;
  int32_t cut;
  // Saves ("q") open now, and those left out beyond the deepest nesting in
  // the content now running: the restores that match them pop nothing.
  int32_t saveDepth;
  int32_t droppedSaves;
  // The state the running form started from: its restores stop there, and
  // its saves left open are closed when it ends. Null on the page itself.
  PdfGraphicsState* formBase;
  // Type 3 glyph procedures running now (glyphs do not draw Type 3 glyphs
  // of their own), and whether the innermost one declared itself a shape
  // ("d1"): its colour operators are ignored, it paints in the text's colour.
  int32_t glyphDepth;
  int32_t glyphUncoloured;
  // The matrix the running content started from (the page's, or the
  // running form's after its own matrix): the space of its patterns.
  double baseCtm[6];
};

// Real content nests its saves a few dozen deep.
constexpr int32_t kPdfMaxSaveDepth = 256;

enum : int32_t { kPdfClipNone = 0, kPdfClipNonZero = 1, kPdfClipEvenOdd = 2 };

void PdfContentInterpreterClear(PdfContentInterpreter* in);
int PdfContentInterpreterInit(PdfContentInterpreter* in, PdfXrefTable* xref, PdfOutputDevice* device,
                              int32_t pageNumber, const PdfDictionary* resources, double dpi,
                              const double pageBox[4], int32_t cropClip, const double cropBox[4],
                              int32_t rotation, int32_t word1, int32_t word2);
int PdfContentInterpreterDisplay(PdfContentInterpreter* in, const PdfObject* contents, int32_t topLevel);
int PdfContentInterpreterRun(PdfContentInterpreter* in, int32_t topLevel);
int32_t PdfContentInterpreterExecOp(PdfContentInterpreter* in, const PdfObject* command, PdfObject* operands,
                                    int32_t count, int32_t skip);
void PdfContentInterpreterDestroy(PdfContentInterpreter* in);

// The work a page may take before it is finished with its text only: its
// own drawing operators (see kPdfOperatorCounted) and every object read
// in the forms it runs. Real pages stay far below it (the largest corpus
// page counts 16,000); it bounds forms that call one another many times.
// The engine heap's own pressure check cuts a page that would not fit.
constexpr int32_t kPdfPageBudget = 4194304;
// The budget of pages displayed from now on; tests lower it.
extern int32_t g_PdfPageBudget;

void PdfResourcesInit(PdfResources* level, PdfXrefTable* xref, const PdfDictionary* dict, PdfResources* enclosing);
void PdfResourcesDestroy(PdfResources* level);
int PdfResourcesLookupXObject(const PdfResources* level, const char* name, PdfObject* out);
int PdfResourcesLookupXObjectNF(const PdfResources* level, const char* name, PdfObject* out);
// Null when absent.
PdfObject* PdfResourcesLookupColorSpace(const PdfResources* level, const char* name, PdfObject* out);
PdfPattern* PdfResourcesLookupPattern(const PdfResources* level, const char* name);
PdfShading* PdfResourcesLookupShading(const PdfResources* level, const char* name);
int PdfResourcesLookupGState(const PdfResources* level, const char* name, PdfObject* out);

// Handlers (pdf_interpreter_ops.cpp): one per table row; returns the
// counted flag.
int32_t PdfInterpreterDispatch(PdfContentInterpreter* in, int32_t handler, PdfObject* args, int32_t count,
                               int32_t skip);
void PdfInterpreterClosePath(PdfContentInterpreter* in);
// Clips to the rectangle x1 y1 x2 y2 of user space; the path is emptied.
void PdfInterpreterClipToBox(PdfContentInterpreter* in, const double box[4]);
void PdfInterpreterEndPath(PdfContentInterpreter* in);

// Text (pdf_text_ops.cpp): the text object, state, positioning and
// showing operators; returns the counted flag.
int32_t PdfInterpreterTextOp(PdfContentInterpreter* in, int32_t handler, PdfObject* args, int32_t count);
void PdfInterpreterShowText(PdfContentInterpreter* in, const PdfString* text);
