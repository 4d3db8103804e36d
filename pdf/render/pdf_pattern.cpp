/*
 * Turns pattern and shading dictionaries into objects and evaluates a shading's colour functions.
 * A shading pattern keeps its shading as an unparsed object, which PdfShadingParse can later turn
 * into a PdfShading with its colour space, functions and geometry or mesh layout. The parsers
 * return null for input they refuse. Objects are released through Destroy, where bit 0 of the
 * flags also frees the object's own memory, so each override releases its members before that
 * step.
 */
#include "pdf/render/pdf_pattern.h"

#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_function.h"
#include "pdf/render/pdf_object_read.h"
#include "runtime/memory/heap.h"

void PdfPattern::Destroy(int32_t flags) {
  if (flags & 1) MemFree(this);
}

void PdfPatternFree(PdfPattern* pattern) {
  if (pattern) pattern->Destroy(1);
}

PdfTilingPattern::PdfTilingPattern() {
  patternType = kPdfTilingPatternType;
  // The object fields are made null here so that Destroy and PdfObjectCopy find them initialised,
  // even when parsing fills in neither.
  PdfObjectInitNull(&resources);
  PdfObjectInitNull(&content);
}

void PdfTilingPattern::Destroy(int32_t flags) {
  PdfObjectFree(&resources);
  PdfObjectFree(&content);
  PdfPattern::Destroy(flags);
}

// The copy is a separate object that the caller must release with PdfPatternFree. patternType is
// not copied because the constructor has set it.
PdfPattern* PdfTilingPattern::Copy() const {
  auto* p = PdfNew<PdfTilingPattern>();
  if (!p) return nullptr;
  p->paintType = paintType;
  p->tilingType = tilingType;
  for (int32_t i = 0; i < 4; ++i) p->box[i] = box[i];
  for (int32_t i = 0; i < 6; ++i) p->matrix[i] = matrix[i];
  p->xStep = xStep;
  p->yStep = yStep;
  PdfObjectCopy(&resources, &p->resources);
  PdfObjectCopy(&content, &p->content);
  return p;
}

PdfShadingPattern::PdfShadingPattern() {
  patternType = kPdfShadingPatternType;
  PdfObjectInitNull(&shading);
}

void PdfShadingPattern::Destroy(int32_t flags) {
  PdfObjectFree(&shading);
  PdfPattern::Destroy(flags);
}

PdfPattern* PdfShadingPattern::Copy() const {
  auto* p = PdfNew<PdfShadingPattern>();
  if (!p) return nullptr;
  for (int32_t i = 0; i < 6; ++i) p->matrix[i] = matrix[i];
  PdfObjectCopy(&shading, &p->shading);
  return p;
}

PdfPattern* PdfPatternParse(const PdfObject* object) {
  // A stream is read through its own dictionary. Any other kind of object leaves dict null and is
  // refused below.
  const PdfDictionary* dict = PdfObjectIs(object, PdfObjectKind::Stream) ? PdfObjectStreamDict(object)
                              : PdfObjectIs(object, PdfObjectKind::Dictionary) ? object->dict
                                                                                : nullptr;
  int32_t type;
  if (!dict || !PdfDictInteger(dict, "PatternType", &type)) return nullptr;
  if (type == kPdfShadingPatternType) {
    PdfHeldObject e;
    PdfObject* shading = e.Lookup(dict, "Shading");
    // The shading must be a dictionary or a stream, but its contents are not checked here. A
    // pattern can therefore parse well and its shading still be refused by PdfShadingParse.
    if (!PdfObjectIs(shading, PdfObjectKind::Dictionary) && !PdfObjectIs(shading, PdfObjectKind::Stream)) return nullptr;
    auto* p = PdfNew<PdfShadingPattern>();
    if (!p) return nullptr;
    PdfDictNumbersExactly(dict, "Matrix", 6, p->matrix);
    PdfObjectCopy(shading, &p->shading);
    return p;
  }
  // A tiling pattern must be a stream, since the stream itself is kept as the tile's content.
  if (type != kPdfTilingPatternType || !PdfObjectIs(object, PdfObjectKind::Stream)) return nullptr;
  auto* p = PdfNew<PdfTilingPattern>();
  if (!p) return nullptr;
  // The results of these reads are ignored, so a missing or malformed entry does not refuse the
  // pattern.
  PdfDictInteger(dict, "PaintType", &p->paintType);
  PdfDictInteger(dict, "TilingType", &p->tilingType);
  PdfDictNumbersExactly(dict, "BBox", 4, p->box);
  PdfDictNumber(dict, "XStep", &p->xStep);
  PdfDictNumber(dict, "YStep", &p->yStep);
  PdfHeldObject res;
  if (PdfObjectIs(res.Lookup(dict, "Resources"), PdfObjectKind::Dictionary)) PdfObjectCopy(&res.obj, &p->resources);
  PdfDictNumbersExactly(dict, "Matrix", 6, p->matrix);
  PdfObjectCopy(object, &p->content);
  return p;
}

PdfShading::PdfShading() { PdfObjectInitNull(&mesh); }

void PdfShading::Destroy(int32_t flags) {
  // Walks all eight slots, not just functionCount of them; unused slots are null from the member
  // initialiser. Clearing the pointers keeps a second Destroy without the free bit from releasing
  // them twice.
  for (PdfFunction*& f : functions) {
    PdfFunctionFree(f);
    f = nullptr;
  }
  PdfColorSpaceFree(colorSpace);
  colorSpace = nullptr;
  PdfObjectFree(&mesh);
  if (flags & 1) MemFree(this);
}

void PdfShadingFree(PdfShading* shading) {
  if (shading) shading->Destroy(1);
}

namespace {

bool ParseFunctions(PdfShading* s, const PdfDictionary* dict);

// coordCount is 4 for axial and 6 for radial shadings. The array must have exactly that length and
// hold only numbers. A failure may leave the shading partly filled, and PdfShadingParse then
// destroys it.
bool ParseAxialOrRadial(PdfShading* s, const PdfDictionary* dict, int32_t coordCount) {
  PdfHeldObject e;
  if (!PdfObjectIs(e.Lookup(dict, "Coords"), PdfObjectKind::Array) || PdfArrayLength(e.obj.array) != coordCount)
    return false;
  for (int32_t i = 0; i < coordCount; ++i)
    if (!PdfArrayNumberAt(e.obj.array, i, &s->coords[i])) return false;
  // Domain is optional: its result is not tested, and t runs from 0 to 1 by default.
  double domain[2] = {0, 1};
  PdfDictNumbersExactly(dict, "Domain", 2, domain);
  s->t0 = domain[0];
  s->t1 = domain[1];
  if (!ParseFunctions(s, dict)) return false;
  // Each end is extended only if its own entry is a boolean; otherwise its flag stays 0. A missing
  // Extend is no error.
  if (PdfObjectIs(e.Lookup(dict, "Extend"), PdfObjectKind::Array) && PdfArrayLength(e.obj.array) == 2) {
    PdfHeldObject a;
    if (PdfObjectIs(a.Get(e.obj.array, 0), PdfObjectKind::Boolean)) s->extendStart = a.obj.boolean;
    if (PdfObjectIs(a.Get(e.obj.array, 1), PdfObjectKind::Boolean)) s->extendEnd = a.obj.boolean;
  }
  return true;
}

// The shading's "Function": one, or an array of at most 8 (each one
// output after the other).
bool ParseFunctions(PdfShading* s, const PdfDictionary* dict) {
  PdfHeldObject e;
  if (PdfObjectIs(e.Lookup(dict, "Function"), PdfObjectKind::Array)) {
    int32_t n = PdfArrayLength(e.obj.array);
    // The shading holds 8 functions: a longer list is refused.
    if (n < 1 || n > kPdfShadingMaxFunctions) return false;
    for (int32_t i = 0; i < n; ++i) {
      PdfHeldObject f;
      // The function goes straight into the shading's slot, so when a later one fails, Destroy
      // frees those already parsed.
      s->functions[i] = PdfFunctionParse(f.Get(e.obj.array, i));
      if (!s->functions[i]) return false;
      s->functionCount = i + 1;
    }
  } else {
    s->functions[0] = PdfFunctionParse(&e.obj);
    if (!s->functions[0]) return false;
    s->functionCount = 1;
  }
  return true;
}

// Triangle meshes: the stream and how its vertices are packed. Without a
// function each vertex carries the space's components, with one a single
// parameter.
bool ParseMesh(PdfShading* s, const PdfObject* object, const PdfDictionary* dict, int32_t components) {
  PdfHeldObject e;
  if (PdfObjectIs(e.Lookup(dict, "Function"), PdfObjectKind::Dictionary) ||
      PdfObjectIs(&e.obj, PdfObjectKind::Stream) || PdfObjectIs(&e.obj, PdfObjectKind::Array)) {
    if (!ParseFunctions(s, dict)) return false;
    // The functions turn one parameter into a colour, so each vertex carries a single value.
    // Decode then needs 6 numbers; three components without a function need 10.
    components = 1;
  }
  if (!PdfDictInteger(dict, "BitsPerCoordinate", &s->bitsPerCoordinate) ||
      !PdfDictInteger(dict, "BitsPerComponent", &s->bitsPerComponent))
    return false;
  if (s->shadingType == kPdfShadingFreeForm && !PdfDictInteger(dict, "BitsPerFlag", &s->bitsPerFlag)) return false;
  if (s->shadingType == kPdfShadingLattice && !PdfDictInteger(dict, "VerticesPerRow", &s->verticesPerRow))
    return false;
  // The component count is checked before Decode is read, because decode has room for only
  // kPdfMaxColorComponents pairs after the x and y ranges.
  if (components < 1 || components > kPdfMaxColorComponents ||
      !PdfDictNumbersExactly(dict, "Decode", 4 + 2 * components, s->decode))
    return false;
  PdfObjectCopy(object, &s->mesh);
  return true;
}

}  // namespace

PdfShading* PdfShadingParse(const PdfObject* object) {
  const bool stream = PdfObjectIs(object, PdfObjectKind::Stream);
  const PdfDictionary* dict = stream ? PdfObjectStreamDict(object)
                              : PdfObjectIs(object, PdfObjectKind::Dictionary) ? object->dict
                                                                                : nullptr;
  int32_t type;
  if (!dict || !PdfDictInteger(dict, "ShadingType", &type)) return nullptr;
  const bool mesh = type == kPdfShadingFreeForm || type == kPdfShadingLattice;
  // Meshes need a stream to hold their vertices; axial and radial shadings may be a dictionary or
  // a stream.
  if (type != kPdfShadingAxial && type != kPdfShadingRadial && !(mesh && stream)) return nullptr;
  PdfHeldObject e;
  PdfColorSpace* space = PdfColorSpaceParse(e.Lookup(dict, "ColorSpace"));
  if (!space) return nullptr;
  // Meshes also get a PdfRadialShading. The two subclasses add no members, so code must tell the
  // kinds apart by shadingType, not by class.
  PdfShading* s = type == kPdfShadingAxial ? static_cast<PdfShading*>(PdfNew<PdfAxialShading>())
                                           : static_cast<PdfShading*>(PdfNew<PdfRadialShading>());
  if (!s) {
    PdfColorSpaceFree(space);
    return nullptr;
  }
  s->shadingType = type;
  // From here the shading owns the colour space and Destroy frees it; before this point it has to
  // be freed by hand.
  s->colorSpace = space;
  int32_t n = space->ComponentCount();
  // A background whose length differs from the space's component count is ignored, not treated as
  // an error.
  if (PdfObjectIs(e.Lookup(dict, "Background"), PdfObjectKind::Array) && PdfArrayLength(e.obj.array) == n) {
    for (int32_t i = 0; i < n && i < kPdfMaxColorComponents; ++i) PdfArrayNumberAt(e.obj.array, i, &s->background.c[i]);
    s->hasBackground = 1;
  }
  if (PdfDictNumbersExactly(dict, "BBox", 4, s->box)) s->hasBox = 1;
  if (mesh ? !ParseMesh(s, object, dict, n) : !ParseAxialOrRadial(s, dict, type == kPdfShadingAxial ? 4 : 6)) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

// Three functions of one output each fill components 0, 1 and 2, as does one function of three
// outputs. Where ranges overlap the later function wins. Without functions, as in a mesh with
// direct colours, the result is all zeros.
void PdfShadingGetColor(const PdfShading* s, double t, PdfColor* out) {
  for (double& c : out->c) c = 0;
  double in[kPdfFunctionMaxValues] = {t};
  for (int32_t i = 0; i < s->functionCount; ++i) {
    // Cleared for each function, since a Transform may return without writing, as the PostScript
    // one does when it gets no stack.
    double values[kPdfFunctionMaxValues] = {};
    s->functions[i]->Transform(in, values);
    // Outputs that would run past the colour's 8 components are dropped.
    for (int32_t j = 0; j < s->functions[i]->outputCount && i + j < kPdfMaxColorComponents; ++j)
      out->c[i + j] = values[j];
  }
}
