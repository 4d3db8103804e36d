// Indexed, Separation, DeviceN and Pattern spaces, and the parser that
// builds any space from a PDF object.
#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_function.h"
#include "pdf/render/pdf_object_read.h"
#include "runtime/memory/heap.h"

namespace {

// Spaces name spaces (base, alternate, underlying); a chain that leads back
// to itself through references would otherwise parse without end.
constexpr int32_t kMaxSpaceNesting = 16;
// Counts the array parses now open. ParseElement comes back through PdfColorSpaceParse, so an
// Indexed space over a Separation space over DeviceN uses three levels if each is written as an
// array.
int32_t g_SpaceNesting = 0;

constexpr double kOneOver255 = 1.0 / 255.0;

bool NameIs(const char* name, const char* a, const char* b = nullptr) {
  return std::strcmp(name, a) == 0 || (b && std::strcmp(name, b) == 0);
}

// Null means either an unknown name or a failed allocation. ParseArray treats both alike: it goes
// on to the other families, matches none and returns null.
PdfColorSpace* DeviceSpaceNamed(const char* name) {
  if (NameIs(name, "DeviceGray", "G")) return PdfNew<PdfDeviceGrayColorSpace>();
  if (NameIs(name, "DeviceRGB", "RGB")) return PdfNew<PdfDeviceRgbColorSpace>();
  if (NameIs(name, "DeviceCMYK", "CMYK")) return PdfNew<PdfDeviceCmykColorSpace>();
  return nullptr;
}

// The element is held in e until the nested parse has returned. A null result covers a wrong kind
// of object, a malformed space and nesting that is too deep, and the callers here give up on it.
PdfColorSpace* ParseElement(const PdfArray* array, int32_t i) {
  PdfHeldObject e;
  return PdfColorSpaceParse(e.Get(array, i));
}

PdfFunction* ParseFunctionElement(const PdfArray* array, int32_t i) {
  PdfHeldObject e;
  return PdfFunctionParse(e.Get(array, i));
}

// Runs the tint transform: components in, the alternate's colour out.
void TintToAlternate(const PdfFunction* f, const PdfColor* color, PdfColor* out) {
  // The input is copied first because clearing out would wipe it if both pointers named the same
  // colour. The clearing makes components that the function does not write read as 0.
  PdfColor in = *color;
  for (double& v : out->c) v = 0;
  f->Transform(in.c, out->c);
}

// The name points into family, which therefore has to stay in scope through the whole chain of
// tests. Device families return at once, so further elements of their array are not looked at.
PdfColorSpace* ParseArray(const PdfArray* array) {
  PdfHeldObject family;
  if (!PdfObjectIs(family.Get(array, 0), PdfObjectKind::Name)) return nullptr;
  const char* name = family.obj.name;
  if (PdfColorSpace* device = DeviceSpaceNamed(name)) return device;
  if (NameIs(name, "CalGray")) return PdfCalGrayColorSpace::Parse(array);
  if (NameIs(name, "CalRGB")) return PdfCalRgbColorSpace::Parse(array);
  if (NameIs(name, "Lab")) return PdfLabColorSpace::Parse(array);
  if (NameIs(name, "ICCBased")) return PdfIccBasedColorSpace::Parse(array);
  if (NameIs(name, "Indexed", "I")) return PdfIndexedColorSpace::Parse(array);
  if (NameIs(name, "Separation")) return PdfSeparationColorSpace::Parse(array);
  if (NameIs(name, "DeviceN")) return PdfDeviceNColorSpace::Parse(array);
  if (NameIs(name, "Pattern")) return PdfPatternColorSpace::Parse(array);
  return nullptr;
}

}  // namespace

// A bare name can give only a device space or a Pattern space without an underlying one; the other
// families need parameters and so an array. The caller owns the result and releases it with
// PdfColorSpaceFree.
PdfColorSpace* PdfColorSpaceParse(const PdfObject* object) {
  if (PdfObjectIs(object, PdfObjectKind::Name)) {
    if (NameIs(object->name, "Pattern")) return PdfNew<PdfPatternColorSpace>();
    return DeviceSpaceNamed(object->name);
  }
  // Sixteen arrays may be open inside one another; the seventeenth gives null. The spaces in this
  // file refuse a null inner space, so such a chain fails as a whole instead of being shortened.
  if (!PdfObjectIs(object, PdfObjectKind::Array) || g_SpaceNesting >= kMaxSpaceNesting) return nullptr;
  ++g_SpaceNesting;
  PdfColorSpace* s = ParseArray(object->array);
  // ParseArray has a single return point here, so the count falls back on failure as well. An
  // early return between the two steps would lower the limit for later parses.
  --g_SpaceNesting;
  return s;
}

// ---- Indexed

void PdfIndexedColorSpace::Destroy(int32_t flags) {
  // Copy and Parse also call Destroy on half-built objects, so either member may still be null
  // here. Clearing the pointers keeps a second call from freeing them twice.
  PdfColorSpaceFree(base);
  MemFree(lookup);
  base = nullptr;
  lookup = nullptr;
  PdfColorSpace::Destroy(flags);
}

PdfColorSpace* PdfIndexedColorSpace::Copy() const {
  // One byte per base component for each entry from 0 to highIndex: an RGB base with highIndex 3
  // takes 3 * 4 = 12 bytes. The allocation is one byte longer, but only these bytes are copied.
  size_t size = size_t(base->ComponentCount()) * size_t(highIndex + 1);
  auto* s = PdfNew<PdfIndexedColorSpace>();
  if (!s) return nullptr;
  s->highIndex = highIndex;
  s->base = base->Copy();
  s->lookup = static_cast<uint8_t*>(MemAlloc(size + 1));
  // Testing both results together lets one Destroy release whichever of the two succeeded.
  if (!s->base || !s->lookup) {
    s->Destroy(1);
    return nullptr;
  }
  std::memcpy(s->lookup, lookup, size);
  return s;
}

PdfColorSpace* PdfIndexedColorSpace::Parse(const PdfArray* array) {
  // The four elements are the family name, the base space, the highest index and the lookup table.
  if (PdfArrayLength(array) != 4) return nullptr;
  PdfColorSpace* base = ParseElement(array, 1);
  if (!base) return nullptr;
  PdfHeldObject high;
  // The bound on the highest index also bounds the table size computed from it. No object owns
  // base yet, so the failing paths down to the assignment have to free it themselves.
  if (!PdfObjectIs(high.Get(array, 2), PdfObjectKind::Integer) || high.obj.integer < 0 ||
      high.obj.integer > kPdfIndexedMaxHigh) {
    PdfColorSpaceFree(base);
    return nullptr;
  }
  auto* s = PdfNew<PdfIndexedColorSpace>();
  if (!s) {
    PdfColorSpaceFree(base);
    return nullptr;
  }
  // From here s owns base, and Destroy alone cleans up.
  s->base = base;
  s->highIndex = high.obj.integer;
  int32_t size = base->ComponentCount() * (s->highIndex + 1);
  s->lookup = static_cast<uint8_t*>(MemAlloc(size_t(size) + 1));
  if (!s->lookup) {
    s->Destroy(1);
    return nullptr;
  }
  PdfHeldObject table;
  table.Get(array, 3);
  bool ok = false;
  if (PdfObjectIs(&table.obj, PdfObjectKind::Stream)) {
    PdfStream* str = table.obj.stream;
    str->Reset();
    ok = true;
    // The stream must supply all size bytes: a negative ReadByte ends the loop and refuses the
    // space, while surplus bytes stay unread. Close follows in both cases.
    for (int32_t i = 0; i < size && ok; ++i) {
      int32_t c = str->ReadByte();
      if (c < 0)
        ok = false;
      else
        s->lookup[i] = uint8_t(c);
    }
    str->Close();
  } else if (PdfObjectIs(&table.obj, PdfObjectKind::String) && table.obj.string->length >= size) {
    // A string longer than the table is accepted and its tail ignored; a shorter one never gets
    // here and leaves ok false.
    std::memcpy(s->lookup, table.obj.string->buffer, size_t(size));
    ok = true;
  }
  if (!ok) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

// Rounds the index, picks its row of n bytes and scales each byte to the base's range. With n = 3,
// an index of 2.4 reads bytes 6 to 8. A byte of 255 becomes 100 for a component with minimum -100
// and range 200, since ranges holds the span and not the maximum.
void PdfIndexedColorSpace::MapColorToBase(const PdfColor* color, PdfColor* out) const {
  int32_t n = base->ComponentCount();
  double minimums[kPdfMaxColorComponents] = {}, ranges[kPdfMaxColorComponents] = {};
  base->GetDefaultRanges(minimums, ranges, highIndex);
  // An index outside the table takes the nearest entry.
  double v = color->c[0] + 0.5;
  // The comparison is made on the double, before the cast, because converting a value too large
  // for int32_t is undefined. NaN fails both tests and gives entry 0.
  int32_t index = v >= highIndex ? highIndex : (v > 0 ? int32_t(v) : 0);
  for (double& c : out->c) c = 0;
  for (int32_t i = 0; i < n && i < kPdfMaxColorComponents; ++i)
    out->c[i] = lookup[index * n + i] * kOneOver255 * ranges[i] + minimums[i];
}

// Each getter of this class first maps the index to a base colour in a local, then lets the base
// do the conversion, so the caller's colour is left unchanged.
void PdfIndexedColorSpace::GetGray(const PdfColor* c, double* gray) const {
  PdfColor b;
  MapColorToBase(c, &b);
  base->GetGray(&b, gray);
}
void PdfIndexedColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  PdfColor b;
  MapColorToBase(c, &b);
  base->GetRgb(&b, rgb);
}
void PdfIndexedColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  PdfColor b;
  MapColorToBase(c, &b);
  base->GetCmyk(&b, cmyk);
}
void PdfIndexedColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  PdfColor b;
  MapColorToBase(c, &b);
  base->GetRgbBytes(&b, rgb);
}
// The component is a table index, not a fraction, so its range grows with the sample depth: with
// highestSample 15, a full-scale sample decodes to index 15.
void PdfIndexedColorSpace::GetDefaultRanges(double* minimums, double* ranges, int32_t highestSample) const {
  minimums[0] = 0;
  ranges[0] = highestSample;
}

// ---- Separation

void PdfSeparationColorSpace::Destroy(int32_t flags) {
  // Parse and Copy may arrive here with some of the three members still null.
  PdfStringFree(name);
  PdfColorSpaceFree(alternate);
  PdfFunctionFree(function);
  name = nullptr;
  alternate = nullptr;
  function = nullptr;
  PdfColorSpace::Destroy(flags);
}

PdfColorSpace* PdfSeparationColorSpace::Copy() const {
  auto* s = PdfNew<PdfSeparationColorSpace>();
  if (!s) return nullptr;
  // The copy shares nothing it would later free: all three parts are duplicated, and if one fails
  // the others go with Destroy.
  s->name = PdfStringDuplicate(name);
  s->alternate = alternate->Copy();
  s->function = function->Copy();
  if (!s->name || !s->alternate || !s->function) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

PdfColorSpace* PdfSeparationColorSpace::Parse(const PdfArray* array) {
  if (PdfArrayLength(array) != 4) return nullptr;
  PdfHeldObject colorant;
  if (!PdfObjectIs(colorant.Get(array, 1), PdfObjectKind::Name)) return nullptr;
  auto* s = PdfNew<PdfSeparationColorSpace>();
  if (!s) return nullptr;
  s->name = PdfStringNewCString(colorant.obj.name);
  s->alternate = ParseElement(array, 2);
  // The function is parsed only once the alternate exists; the test below then catches a failure
  // of any of the three parts.
  if (s->alternate) s->function = ParseFunctionElement(array, 3);
  if (!s->name || !s->alternate || !s->function) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

// The colorant's name takes no part in the conversion; the tint function alone decides the colour.
void PdfSeparationColorSpace::MapToAlternate(const PdfColor* color, PdfColor* out) const {
  TintToAlternate(function, color, out);
}
void PdfSeparationColorSpace::GetGray(const PdfColor* c, double* gray) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetGray(&a, gray);
}
void PdfSeparationColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetRgb(&a, rgb);
}
void PdfSeparationColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetCmyk(&a, cmyk);
}
void PdfSeparationColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetRgbBytes(&a, rgb);
}

// ---- DeviceN

void PdfDeviceNColorSpace::Destroy(int32_t flags) {
  // Goes over the whole names array and not just componentCount entries, so a partly filled object
  // is released in full.
  for (PdfString*& n : names) {
    PdfStringFree(n);
    n = nullptr;
  }
  PdfColorSpaceFree(alternate);
  PdfFunctionFree(function);
  alternate = nullptr;
  function = nullptr;
  PdfColorSpace::Destroy(flags);
}

PdfColorSpace* PdfDeviceNColorSpace::Copy() const {
  auto* s = PdfNew<PdfDeviceNColorSpace>();
  if (!s) return nullptr;
  s->componentCount = componentCount;
  bool ok = true;
  for (int32_t i = 0; i < componentCount; ++i) {
    s->names[i] = PdfStringDuplicate(names[i]);
    // A failed name does not leave the loop; the failure is remembered and handled once, together
    // with those of the alternate and the function.
    if (!s->names[i]) ok = false;
  }
  s->alternate = alternate->Copy();
  s->function = function->Copy();
  if (!ok || !s->alternate || !s->function) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

PdfColorSpace* PdfDeviceNColorSpace::Parse(const PdfArray* array) {
  int32_t len = PdfArrayLength(array);
  // A fifth element is allowed, but it is not read.
  if (len != 4 && len != 5) return nullptr;
  PdfHeldObject list;
  if (!PdfObjectIs(list.Get(array, 1), PdfObjectKind::Array)) return nullptr;
  int32_t n = PdfArrayLength(list.obj.array);
  // A colour holds at most 8 components: more colorants are refused.
  if (n < 1 || n > kPdfMaxColorComponents) return nullptr;
  auto* s = PdfNew<PdfDeviceNColorSpace>();
  if (!s) return nullptr;
  for (int32_t i = 0; i < n; ++i) {
    PdfHeldObject e;
    // Every colorant has to be a name; one other object refuses the whole space. The list stays
    // held in the outer scope while its elements are read.
    if (!PdfObjectIs(e.Get(list.obj.array, i), PdfObjectKind::Name)) {
      s->Destroy(1);
      return nullptr;
    }
    s->names[i] = PdfStringNewCString(e.obj.name);
    s->componentCount = i + 1;
  }
  s->alternate = ParseElement(array, 2);
  if (s->alternate) s->function = ParseFunctionElement(array, 3);
  if (!s->alternate || !s->function) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

void PdfDeviceNColorSpace::MapToAlternate(const PdfColor* color, PdfColor* out) const {
  TintToAlternate(function, color, out);
}
void PdfDeviceNColorSpace::GetGray(const PdfColor* c, double* gray) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetGray(&a, gray);
}
void PdfDeviceNColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetRgb(&a, rgb);
}
void PdfDeviceNColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetCmyk(&a, cmyk);
}
void PdfDeviceNColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  PdfColor a;
  MapToAlternate(c, &a);
  alternate->GetRgbBytes(&a, rgb);
}

// ---- Pattern

void PdfPatternColorSpace::Destroy(int32_t flags) {
  PdfColorSpaceFree(under);
  under = nullptr;
  PdfColorSpace::Destroy(flags);
}

PdfColorSpace* PdfPatternColorSpace::Copy() const {
  auto* s = PdfNew<PdfPatternColorSpace>();
  // Without an underlying space the new object is already complete. The same return passes on null
  // when the allocation failed.
  if (!s || !under) return s;
  s->under = under->Copy();
  if (!s->under) {
    s->Destroy(1);
    return nullptr;
  }
  return s;
}

PdfColorSpace* PdfPatternColorSpace::Parse(const PdfArray* array) {
  int32_t len = PdfArrayLength(array);
  if (len != 1 && len != 2) return nullptr;
  PdfColorSpace* under = nullptr;
  // An underlying space that is present but cannot be parsed is an error, whereas a missing one is
  // valid and leaves under null.
  if (len == 2) {
    under = ParseElement(array, 1);
    if (!under) return nullptr;
  }
  auto* s = PdfNew<PdfPatternColorSpace>();
  if (!s) {
    PdfColorSpaceFree(under);
    return nullptr;
  }
  s->under = under;
  return s;
}

// A pattern has no single colour of its own, so the getters ignore their input and answer black,
// which in CMYK is full K with no other ink.
void PdfPatternColorSpace::GetGray(const PdfColor*, double* gray) const { *gray = 0; }
void PdfPatternColorSpace::GetRgb(const PdfColor*, PdfRgb* rgb) const { *rgb = {0, 0, 0}; }
void PdfPatternColorSpace::GetCmyk(const PdfColor*, PdfCmyk* cmyk) const { *cmyk = {0, 0, 0, 1}; }
void PdfPatternColorSpace::GetRgbBytes(const PdfColor*, PdfRgbBytes* rgb) const { *rgb = {0, 0, 0}; }
