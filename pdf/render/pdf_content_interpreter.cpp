/*
 * Executes page content as a loop over parsed objects: operands collect until a command arrives,
 * which is then looked up, checked and dispatched. Clear and Init prepare the interpreter, Display
 * puts a parser over the content and Run drives it, and Destroy unwinds what is still open. A work
 * count kept in the interpreter decides when a page is cut short; reading then goes on, but only
 * operators marked to run when skipped still execute. Named resources are searched from the
 * innermost level outwards.
 */
#include "pdf/render/pdf_content_interpreter.h"

#include <cstring>

#include "pdf/core/pdf_lexer.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_operator_table.h"
#include "pdf/render/pdf_output_device.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_pattern.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kFirstStep = 3;
constexpr int32_t kStepCap = 50;
constexpr int32_t kTightCheckEvery = 500;
constexpr int32_t kPartialStatus = 16;

enum class ResourceKind { XObject, ColorSpace, Pattern, Shading, ExtGState };

const PdfObject* LevelEntry(const PdfResources* r, ResourceKind kind) {
  switch (kind) {
    case ResourceKind::XObject: return &r->xObject;
    case ResourceKind::ColorSpace: return &r->colorSpace;
    case ResourceKind::Pattern: return &r->pattern;
    case ResourceKind::Shading: return &r->shading;
    // ExtGState is reached through the default, so a new kind without a case of its own would
    // silently read the graphics-state dictionary.
    default: return &r->extGState;
  }
}

// The first non-Null value of name in the chain, innermost first.
bool Lookup(const PdfResources* level, ResourceKind kind, const char* name, PdfObject* out, bool resolve) {
  // A level without a dictionary of this kind, or with a Null value for the name, does not end the
  // search. On every path out is left initialised, Null when nothing was found, so callers can
  // test it without looking at the result.
  for (const PdfResources* r = level; r; r = r->enclosing) {
    const PdfObject* e = LevelEntry(r, kind);
    if (!PdfObjectIs(e, PdfObjectKind::Dictionary)) continue;
    if (resolve)
      PdfDictLookup(e->dict, name, out);
    else
      PdfDictLookupNF(e->dict, name, out);
    if (!PdfObjectIs(out, PdfObjectKind::Null)) return true;
    PdfObjectFree(out);
  }
  PdfObjectInitNull(out);
  return false;
}

// Writes out even without a dictionary, because PdfResourcesInit fills freshly allocated memory
// that PdfResourcesDestroy later frees entry by entry.
void ReadEntry(const PdfDictionary* dict, const char* key, PdfObject* out) {
  if (dict)
    PdfDictLookup(dict, key, out);
  else
    PdfObjectInitNull(out);
}

// The operators a shape glyph ("d1") ignores: it paints in the colour
// of the text that shows it.
bool SetsColour(PdfOp op) {
  switch (op) {
    case PdfOp::StrokeColorSpace:
    case PdfOp::StrokeGray:
    case PdfOp::StrokeCmyk:
    case PdfOp::StrokeRgb:
    case PdfOp::StrokeColor:
    case PdfOp::StrokeColorN:
    case PdfOp::FillColorSpace:
    case PdfOp::FillGray:
    case PdfOp::FillCmyk:
    case PdfOp::FillRgb:
    case PdfOp::FillColor:
    case PdfOp::FillColorN: return true;
    default: return false;
  }
}

// Only records the cut; the loop in Run does not stop. Run passes the flag to ExecOp as skip from
// the current object on. CheckWork tests the flag first, so the statuses are set once per page.
void CutShort(PdfContentInterpreter* in) {
  g_EngineResultStatus = kPartialStatus;
  g_EngineStatus = kPartialStatus;
  in->cut = 1;
}

// Before each object read: at a check point (the page's work has reached
// the next multiple of a step that doubles from 3 to 50) the progress
// steps, the budget is looked at, and once for every 500 of work the heap.
void CheckWork(PdfContentInterpreter* in) {
  if (in->work < in->nextCheck) {
    SchedulerYield(&g_Scheduler);
    return;
  }
  // The step doubles before the next point is worked out. If work rises by one at a time, the
  // checks fall at 3, 6, 12, 24, 48 and 50, then at every further 50.
  in->checkStep = in->checkStep * 2 > kStepCap ? kStepCap : in->checkStep * 2;
  in->nextCheck = (in->work / in->checkStep + 1) * in->checkStep;
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
  if (!in->cut && in->work > in->budget) CutShort(in);
  if (!in->cut && in->work >= in->nextTightCheck) {
    // Rounds up to the next multiple, so a jump over several of them costs one check: work of 1203
    // sets the next one at 1500.
    in->nextTightCheck = (in->work / kTightCheckEvery + 1) * kTightCheckEvery;
    // Fonts kept from earlier pages, or drawn earlier on this one, give
    // way before the page is cut.
    if (MemIsTight() && !(in->device->ReleaseMemory() && !MemIsTight())) CutShort(in);
  }
}

}  // namespace

int32_t g_PdfPageBudget = kPdfPageBudget;

void PdfResourcesInit(PdfResources* r, PdfXrefTable* xref, const PdfDictionary* dict, PdfResources* enclosing) {
  r->fonts = nullptr;
  PdfObject fonts;
  ReadEntry(dict, "Font", &fonts);
  // The font dictionary is built while the fonts object still holds its source, which is released
  // afterwards. If Font is absent or of another kind, the level's fonts stay null.
  if (PdfObjectIs(&fonts, PdfObjectKind::Dictionary)) {
    r->fonts = static_cast<PdfFontDict*>(MemAlloc(sizeof(PdfFontDict)));
    PdfFontDictInit(r->fonts, xref, fonts.dict);
  }
  PdfObjectFree(&fonts);
  ReadEntry(dict, "XObject", &r->xObject);
  ReadEntry(dict, "ColorSpace", &r->colorSpace);
  ReadEntry(dict, "Pattern", &r->pattern);
  ReadEntry(dict, "Shading", &r->shading);
  ReadEntry(dict, "ExtGState", &r->extGState);
  r->enclosing = enclosing;
}

void PdfResourcesDestroy(PdfResources* r) {
  if (r->fonts) {
    PdfFontDictDestroy(r->fonts);
    MemFree(r->fonts);
    r->fonts = nullptr;
  }
  PdfObjectFree(&r->xObject);
  PdfObjectFree(&r->colorSpace);
  PdfObjectFree(&r->pattern);
  PdfObjectFree(&r->shading);
  PdfObjectFree(&r->extGState);
}

int PdfResourcesLookupXObject(const PdfResources* level, const char* name, PdfObject* out) {
  return Lookup(level, ResourceKind::XObject, name, out, true) ? 1 : 0;
}
int PdfResourcesLookupXObjectNF(const PdfResources* level, const char* name, PdfObject* out) {
  return Lookup(level, ResourceKind::XObject, name, out, false) ? 1 : 0;
}
PdfObject* PdfResourcesLookupColorSpace(const PdfResources* level, const char* name, PdfObject* out) {
  Lookup(level, ResourceKind::ColorSpace, name, out, true);
  return out;
}
// The looked-up object is only needed during the parse and is freed here. Null stands for a
// missing name as well as for whatever makes the parse return null.
PdfPattern* PdfResourcesLookupPattern(const PdfResources* level, const char* name) {
  PdfObject obj;
  if (!Lookup(level, ResourceKind::Pattern, name, &obj, true)) return nullptr;
  PdfPattern* p = PdfPatternParse(&obj);
  PdfObjectFree(&obj);
  return p;
}
PdfShading* PdfResourcesLookupShading(const PdfResources* level, const char* name) {
  PdfObject obj;
  if (!Lookup(level, ResourceKind::Shading, name, &obj, true)) return nullptr;
  PdfShading* s = PdfShadingParse(&obj);
  PdfObjectFree(&obj);
  return s;
}
int PdfResourcesLookupGState(const PdfResources* level, const char* name, PdfObject* out) {
  return Lookup(level, ResourceKind::ExtGState, name, out, true) ? 1 : 0;
}

// Has to run before Init, which does not set parser, formDepth, glyphDepth or glyphUncoloured and
// so relies on the zeros written here.
void PdfContentInterpreterClear(PdfContentInterpreter* in) { std::memset(static_cast<void*>(in), 0, sizeof(*in)); }

int PdfContentInterpreterInit(PdfContentInterpreter* in, PdfXrefTable* xref, PdfOutputDevice* device,
                              int32_t pageNumber, const PdfDictionary* resources, double dpi,
                              const double pageBox[4], int32_t cropClip, const double cropBox[4],
                              int32_t rotation, int32_t word1, int32_t word2) {
  in->xref = xref;
  in->textStyleChanged = 0;
  in->pendingClip = kPdfClipNone;
  in->resources = static_cast<PdfResources*>(MemAlloc(sizeof(PdfResources)));
  PdfResourcesInit(in->resources, xref, resources, nullptr);
  in->device = device;
  in->state = PdfGraphicsStateNew();
  PdfGraphicsStateInit(in->state, dpi, pageBox, rotation, device->IsUpsideDown());
  in->callerWords[0] = word1;
  in->callerWords[1] = word2;
  in->work = 0;
  // The budget is taken once here, so a later change of the global does not affect a page already
  // under way.
  in->budget = g_PdfPageBudget;
  in->checkStep = kFirstStep;
  in->nextCheck = kFirstStep;
  in->nextTightCheck = kTightCheckEvery;
  in->cut = 0;
  in->saveDepth = 0;
  in->droppedSaves = 0;
  in->formBase = nullptr;
  // Taken before any content runs, so that changes the page makes to its matrix do not move this
  // base.
  for (int32_t i = 0; i < 6; ++i) in->baseCtm[i] = in->state->ctm[i];
  device->StartPage(pageNumber, in->state);
  device->SetDefaultCtm(in->state->ctm);
  device->UpdateAll(in->state);
  // The crop rectangle is drawn into the current path, closed and used as a clip. Emptying the
  // path afterwards keeps it out of the first path of the page.
  if (cropClip) {
    PdfPath* p = in->state->path;
    PdfPathMoveTo(p, cropBox[0], cropBox[1]);
    PdfPathLineTo(p, cropBox[2], cropBox[1]);
    PdfPathLineTo(p, cropBox[2], cropBox[3]);
    PdfPathLineTo(p, cropBox[0], cropBox[3]);
    PdfInterpreterClosePath(in);
    device->Clip(in->state);
    PdfGraphicsStateClearPath(in->state);
  }
  return 1;
}

int PdfContentInterpreterDisplay(PdfContentInterpreter* in, const PdfObject* contents, int32_t topLevel) {
  // All parts are checked before any is run: one element that is not a stream refuses the whole
  // content with 0. An empty array passes.
  if (PdfObjectIs(contents, PdfObjectKind::Array)) {
    int32_t n = PdfArrayLength(contents->array);
    for (int32_t i = 0; i < n; ++i) {
      PdfObject e;
      PdfArrayGet(contents->array, i, &e);
      bool stream = PdfObjectIs(&e, PdfObjectKind::Stream);
      PdfObjectFree(&e);
      if (!stream) return 0;
    }
  } else if (!PdfObjectIs(contents, PdfObjectKind::Stream)) {
    return 0;
  }
  auto* lexer = static_cast<PdfLexer*>(MemNew(sizeof(PdfLexer)));
  PdfLexerInit(lexer, in->xref, contents);
  auto* parser = static_cast<PdfParser*>(MemNew(sizeof(PdfParser)));
  PdfParserInit(parser, in->xref, lexer);
  // Display can be entered again while an outer Run is still reading, so the outer parser is put
  // aside and restored afterwards. Otherwise the outer loop would continue on a destroyed parser.
  PdfParser* outer = in->parser;
  in->parser = parser;
  int result = PdfContentInterpreterRun(in, topLevel);
  PdfParserDestroy(parser);
  MemFree(parser);
  in->parser = outer;
  return result;
}

int PdfContentInterpreterRun(PdfContentInterpreter* in, int32_t topLevel) {
  PdfObject operands[kPdfMaxOperands];
  int32_t count = 0;
  in->drawingWeight = 0;
  // The page's own content is read once, so only its drawing operators
  // count; a form's content runs again for every "Do" that reaches it, and
  // forms reach one another, so there every object read counts.
  PdfObject obj;
  PdfParserGetObject(in->parser, &obj);
  while (!PdfObjectIs(&obj, PdfObjectKind::EndOfInput)) {
    CheckWork(in);
    if (PdfObjectIs(&obj, PdfObjectKind::Command)) {
      // The cut flag is read after CheckWork, so a cut made just now already applies to this
      // command.
      int32_t counted = PdfContentInterpreterExecOp(in, &obj, operands, count, in->cut);
      PdfObjectFree(&obj);
      // The operands belong to this loop and are freed after each command, including unknown and
      // rejected ones, so none leak into the next command.
      for (int32_t i = 0; i < count; ++i) PdfObjectFree(&operands[i]);
      count = 0;
      in->work += topLevel ? counted : 1;
    } else {
      // Once the array is full, further operands are dropped and the earlier ones kept; count
      // stays at the maximum.
      if (count == kPdfMaxOperands)
        PdfObjectFree(&obj);
      else
        operands[count++] = obj;
      in->work += topLevel ? 0 : 1;
    }
    PdfParserGetObject(in->parser, &obj);
  }
  PdfObjectFree(&obj);
  // Operands that no command followed are still owned here when the input ends.
  for (int32_t i = 0; i < count; ++i) PdfObjectFree(&operands[i]);
  if (topLevel && in->drawingWeight > 0) in->device->ContentDone();
  return 1;
}

int32_t PdfContentInterpreterExecOp(PdfContentInterpreter* in, const PdfObject* command, PdfObject* operands,
                                    int32_t count, int32_t skip) {
  int32_t index = 0;
  if (PdfOperatorFind(command->command, &index) != 0) return 0;
  const PdfOperatorEntry& row = kPdfOperatorTable[index];
  // A negative table count means up to that many operands: -4 accepts 0 to 4, while 4 accepts
  // exactly 4. A mismatch ignores the operator and counts no work for it on the page itself.
  if (row.operandCount >= 0 ? count != row.operandCount : count > -row.operandCount) return 0;
  for (int32_t i = 0; i < count; ++i)
    if (!PdfOperatorCheckArg(&operands[i], row.kinds[i])) return 0;
  // The skip and glyph tests come last, so they apply only to operators whose operands have
  // already been accepted.
  if (skip && !kPdfOperatorRunsWhenSkipped[index]) return 0;
  if (in->glyphUncoloured && SetsColour(PdfOp(row.handler))) return 0;
  return PdfInterpreterDispatch(in, row.handler, operands, count, skip);
}

void PdfContentInterpreterDestroy(PdfContentInterpreter* in) {
  // Saves left open are undone one by one, with the device told of each, so its own state follows
  // back to the outermost one before Flush.
  while (in->state && in->state->saved) {
    in->state = PdfGraphicsStateRestore(in->state);
    in->device->RestoreState(in->state);
  }
  in->device->Flush();
  for (PdfResources* r = in->resources; r;) {
    // The link is read before its level is freed. Every level still in the chain is released, not
    // only the page's own.
    PdfResources* next = r->enclosing;
    PdfResourcesDestroy(r);
    MemFree(r);
    r = next;
  }
  in->resources = nullptr;
  PdfGraphicsStateFree(in->state);
  in->state = nullptr;
}
