/*
 * Decodes a mesh shading's bit-packed vertex stream and fills its triangles one by one through the
 * output device. The entry point at the end checks the bit widths and the row length, resets the
 * stream, and hands one BitReader and one MeshPainter to the walker for the shading type. The
 * walkers decide which vertices form a triangle; the painter decodes vertices, averages colours
 * and counts triangles over the whole mesh. A failed read or a spent triangle budget ends the
 * walk, and what was painted by then stays.
 */
#include "pdf/render/pdf_interpreter_mesh.h"

#include "pdf/core/pdf_object.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_output_device.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_pattern.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

namespace {

constexpr int32_t kMaxBits = 32;
// Triangles painted between two yields to the scheduler, so that a long mesh does not hold up
// other tasks.
constexpr int32_t kYieldEvery = 64;
// Lattice rows longer than this are not read (two rows are held).
constexpr int32_t kMaxLatticeRow = 4096;

// c holds the colour components or, when the shading has functions, the function input alone in
// c[0].
struct Vertex {
  double x, y;
  double c[kPdfMaxColorComponents];
};

// Bits from the most significant end of each byte; fails at the end of
// the data.
class BitReader {
 public:
  explicit BitReader(PdfStream* s) : stream_(s) {}
  bool Read(int32_t bits, uint32_t* out) {
    // A byte is added while fewer than bits (at most 32) are held, so no more than 39 bits are
    // valid at once and the 64-bit buffer cannot lose any. Used bits stay above them and are
    // masked off.
    while (count_ < bits) {
      const int32_t b = stream_->ReadByte();
      if (b < 0) return false;
      buffer_ = buffer_ << 8 | uint64_t(b);
      count_ += 8;
    }
    count_ -= bits;
    *out = uint32_t((buffer_ >> count_) & ((uint64_t(1) << bits) - 1));
    return true;
  }
  // Each vertex starts on a byte.
  void Align() { count_ -= count_ % 8; }

 private:
  PdfStream* stream_;
  uint64_t buffer_ = 0;
  int32_t count_ = 0;
};

bool ValidBits(int32_t bits, bool coordinate) {
  switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 12:
    case 16: return true;
    case 24:
    case 32: return coordinate;
    default: return false;
  }
}

// Maps 0 to low and the largest raw value to high: 8 bits, raw 51, range -1 to 1 gives -1 + 51 * 2
// / 255 = -0.6. The shift is done in 64 bits because bits may be 32.
double Decoded(uint32_t raw, int32_t bits, double low, double high) {
  const double top = double((uint64_t(1) << bits) - 1);
  return low + double(raw) * (high - low) / top;
}

class MeshPainter {
 public:
  MeshPainter(PdfContentInterpreter* in, const PdfShading* s)
      : in_(in), s_(s), components_(s->functionCount > 0 ? 1 : s->colorSpace->ComponentCount()) {}

  bool ReadVertex(BitReader* r, Vertex* v) {
    uint32_t x, y;
    if (!r->Read(s_->bitsPerCoordinate, &x) || !r->Read(s_->bitsPerCoordinate, &y)) return false;
    v->x = Decoded(x, s_->bitsPerCoordinate, s_->decode[0], s_->decode[1]);
    v->y = Decoded(y, s_->bitsPerCoordinate, s_->decode[2], s_->decode[3]);
    for (int32_t i = 0; i < components_; ++i) {
      uint32_t c;
      if (!r->Read(s_->bitsPerComponent, &c)) return false;
      v->c[i] = Decoded(c, s_->bitsPerComponent, s_->decode[4 + 2 * i], s_->decode[5 + 2 * i]);
    }
    r->Align();
    return true;
  }

  // False once the mesh has painted all it may.
  bool Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (++triangles_ > kPdfMaxMeshTriangles) return false;
    PdfColor colour = {};
    // The functions run once, on the mean input, not on each corner.
    if (s_->functionCount > 0) {
      PdfShadingGetColor(s_, (a.c[0] + b.c[0] + c.c[0]) / 3, &colour);
    } else {
      for (int32_t i = 0; i < components_; ++i) colour.c[i] = (a.c[i] + b.c[i] + c.c[i]) / 3;
    }
    PdfGraphicsState* st = in_->state;
    st->fillColor = colour;
    PdfPath* path = st->path;
    PdfPathMoveTo(path, a.x, a.y);
    PdfPathLineTo(path, b.x, b.y);
    PdfPathLineTo(path, c.x, c.y);
    PdfPathClose(path);
    in_->device->Fill(st);
    PdfGraphicsStateClearPath(st);
    if (triangles_ % kYieldEvery == 0) SchedulerYield(&g_Scheduler);
    return true;
  }

 private:
  PdfContentInterpreter* in_;
  const PdfShading* s_;
  int32_t components_;
  int32_t triangles_ = 0;
};

void FreeForm(MeshPainter* paint, BitReader* r, int32_t flagBits) {
  Vertex a = {}, b = {}, c = {};
  int32_t have = 0;  // vertices of the current triangle read so far
  for (;;) {
    uint32_t flag;
    Vertex v = {};
    if (!r->Read(flagBits, &flag) || !paint->ReadVertex(r, &v)) return;
    if (have < 3 || flag == 0) {
      // A new triangle (flag 0): its first vertex, then two more whose
      // flags are not looked at.
      if (have == 3) have = 0;
      (have == 0 ? a : have == 1 ? b : c) = v;
      if (++have < 3) continue;
    } else if (flag == 1) {
      // After a triangle A B C, a new vertex D gives B C D for flag 1 and A C D for flag 2.
      a = b;
      b = c;
      c = v;
    } else if (flag == 2) {
      b = c;
      c = v;
    } else {
      return;  // a flag the mesh cannot have: the rest is not trusted
    }
    if (!paint->Triangle(a, b, c)) return;
  }
}

// Holds two rows in one block, so freeing above frees both. A row cut short by the end of the data
// paints nothing; a full one after the first gives 2 * (perRow - 1) triangles.
void Lattice(MeshPainter* paint, BitReader* r, int32_t perRow) {
  Vertex* above = static_cast<Vertex*>(MemAlloc(sizeof(Vertex) * size_t(perRow) * 2));
  if (!above) return;
  Vertex* below = above + perRow;
  bool first = true;
  for (;;) {
    for (int32_t i = 0; i < perRow; ++i)
      if (!paint->ReadVertex(r, &below[i])) {
        MemFree(above);
        return;
      }
    if (!first) {
      for (int32_t i = 0; i + 1 < perRow; ++i)
        if (!paint->Triangle(above[i], above[i + 1], below[i]) ||
            !paint->Triangle(above[i + 1], below[i + 1], below[i])) {
          MemFree(above);
          return;
        }
    }
    first = false;
    for (int32_t i = 0; i < perRow; ++i) above[i] = below[i];
  }
}

}  // namespace

void PdfInterpreterMeshShadingFill(PdfContentInterpreter* in, const PdfShading* s) {
  if (!s || !s->colorSpace || s->mesh.kind != PdfObjectKind::Stream) return;
  const bool freeForm = s->shadingType == kPdfShadingFreeForm;
  if (!ValidBits(s->bitsPerCoordinate, true) || !ValidBits(s->bitsPerComponent, false) ||
      s->bitsPerCoordinate > kMaxBits)
    return;
  if (freeForm ? (s->bitsPerFlag != 2 && s->bitsPerFlag != 4 && s->bitsPerFlag != 8)
               : (s->verticesPerRow < 2 || s->verticesPerRow > kMaxLatticeRow))
    return;
  PdfStream* stream = s->mesh.stream;
  // Both walkers return here however they end, so the Close below always matches this Reset.
  stream->Reset();
  BitReader reader(stream);
  MeshPainter paint(in, s);
  if (freeForm)
    FreeForm(&paint, &reader, s->bitsPerFlag);
  else
    Lattice(&paint, &reader, s->verticesPerRow);
  stream->Close();
}
