#pragma once
// Runs one page's content against an output device: operand collection,
// operator lookup and checks, the counted-operator budget chosen from the
// engine heap's size, and the handlers of the graphics-state, path,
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
};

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

// The counted-operator budget for an engine heap of heapSize bytes.
int32_t PdfOperatorBudget(int64_t heapSize);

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
void PdfInterpreterEndPath(PdfContentInterpreter* in);

// Text (pdf_text_ops.cpp): the text object, state, positioning and
// showing operators; returns the counted flag.
int32_t PdfInterpreterTextOp(PdfContentInterpreter* in, int32_t handler, PdfObject* args, int32_t count);
void PdfInterpreterShowText(PdfContentInterpreter* in, const PdfString* text);
