// The drawing group (Office Art) of the table stream: picture store entries
// and the shape records of each drawing.
#include "worddoc/draw/doc_drawing.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/formats/office_art_names.h"
#include "worddoc/file/doc_file.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

// Two bytes of id and flags, then a four-byte value.
constexpr int32_t kShapePropSize = 6;
constexpr int32_t kFspSize = 8;
// Group containers nest; deeper nesting than this is not a drawing.
constexpr int32_t kMaxGroupDepth = 64;

// The state of one walk over the records. Positions are offsets from bytes: the table stream for
// LoadDrawingGroup, the container's body for DocShapeFromContainer. Once sound is false,
// ForEachRecord stops at every level.
struct Walk {
  DocFile* file;
  const uint8_t* bytes;
  int32_t end;  // of the drawing data
  DocShapeEntry* group;  // the current group of a group container
  bool sound = true;
};

DocShapeEntry* NewShape() {
  auto* s = static_cast<DocShapeEntry*>(MemAlloc(sizeof(DocShapeEntry)));
  if (!s) return nullptr;
  std::memset(static_cast<void*>(s), 0, sizeof(DocShapeEntry));
  s->shapeType = -1;
  return s;
}

// Frees what the entry owns, but not the entry itself, which the caller or its list still has to
// free. Children are cleared through DocShapesClear, which comes back here for each child. The
// pointers are nulled so that a second call finds nothing to free.
void ShapeFree(DocShapeEntry* s) {
  MemFree(s->props);
  MemFree(s->complexData);
  if (s->children) {
    DocShapesClear(s->children);
    s->children->Destroy();
    MemFree(s->children);
  }
  s->props = nullptr;
  s->complexData = nullptr;
  s->children = nullptr;
}

bool Header(const Walk& w, int32_t p, int32_t limit, DocRecordHeader* h) {
  if (limit - p < kRecordHeaderSize) return false;
  DocRecordHeaderRead(h, w.bytes + p);
  // Compared with the bytes that remain instead of adding the length to p, which could overflow.
  // With 50 bytes left, an 8-byte header allows a length of at most 42. The int32_t casts of the
  // length elsewhere rely on this check.
  return h->length <= uint32_t(limit - p - kRecordHeaderSize);
}

void ReadProps(DocShapeEntry* s, const uint8_t* body, uint32_t length, uint16_t count) {
  if (count == 0) return;
  uint32_t fixed = uint32_t(count) * kShapePropSize;
  // The count comes from the record header and may claim more than the body holds. A count of 3
  // needs 18 bytes; in a body of 14 it is cut to 2, and the last 2 bytes are kept as complex data.
  if (fixed > length) count = uint16_t(length / kShapePropSize), fixed = uint32_t(count) * kShapePropSize;
  // A later property record replaces the earlier one, so the old arrays are freed first.
  MemFree(s->props);
  MemFree(s->complexData);
  s->complexData = nullptr;
  s->props = static_cast<DocShapeProp*>(MemAlloc(sizeof(DocShapeProp) * (count ? count : 1)));
  // Stays 0 until the entries are filled, so a failed allocation leaves no count without an array.
  s->propCount = 0;
  if (!s->props) return;
  for (uint16_t i = 0; i < count; i++) {
    const uint8_t* e = body + kShapePropSize * i;
    uint16_t w = LoadLe16(e);
    s->props[i] = {uint16_t(w & OfficeArt::kPropertyIdMask), uint8_t((w & OfficeArt::kPropertyBlipFlag) != 0),
                   uint8_t((w & OfficeArt::kPropertyComplexFlag) != 0), LoadLe32(e + 2)};
  }
  s->propCount = count;
  if (fixed < length) {
    uint32_t rest = length - fixed;
    auto* g = static_cast<DocGrpprl*>(MemAlloc(sizeof(DocGrpprl) + rest));
    // Without memory for the complex data the fixed entries remain usable, and
    // DocShapeComplexBytes answers null.
    if (g) {
      g->length = int32_t(rest);
      std::memcpy(g->bytes, body + fixed, rest);
      s->complexData = g;
    }
  }
}

// Takes over the shape in both cases: the list holds it, or it is freed here. After false the
// caller must not touch it again.
bool Append(OwningPtrArray* list, DocShapeEntry* s) {
  if (list->Append(s)) return true;
  ShapeFree(s);
  MemFree(s);
  return false;
}

// A shape container's records from p to limit; the shape read goes to list
// (a child to the current group's children). *last receives it.
void ShapeContainer(Walk& w, int32_t p, int32_t limit, OwningPtrArray* list, DocShapeEntry** last) {
  DocShapeEntry* shape = nullptr;
  DocRecordHeader h;
  while (p < limit) {
    if (!Header(w, p, limit, &h)) {
      w.sound = false;
      return;
    }
    const uint8_t* body = w.bytes + p + kRecordHeaderSize;
    switch (h.type) {
      case OfficeArt::kFsp:
        // The first shape record makes the shape and later ones are skipped. Properties and
        // anchors that stand before it are skipped too, as there is no shape to hold them.
        if (h.length >= kFspSize && !shape) {
          shape = NewShape();
          if (!shape) break;
          DocShapeFlagsRead(shape, body);
          shape->shapeType = h.instance;
          // A child goes to the open group's children. Without such a group, or when its child
          // list could not be allocated, it goes to the given list.
          OwningPtrArray* to = shape->child && w.group && w.group->children ? w.group->children : list;
          // DocShapeFromContainer passes no list; the shape then belongs to whoever receives
          // *last.
          if (to) {
            if (!Append(to, shape)) shape = nullptr;
          }
          *last = shape;
        }
        break;
      case OfficeArt::kFopt:
        if (shape) ReadProps(shape, body, h.length, h.instance);
        break;
      case OfficeArt::kChildAnchor:
        if (shape && shape->child && h.length >= 16) {
          shape->childAnchor = {int32_t(LoadLe32(body)), int32_t(LoadLe32(body + 4)), int32_t(LoadLe32(body + 8)),
                                int32_t(LoadLe32(body + 12))};
        }
        break;
      default: break;
    }
    p += kRecordHeaderSize + int32_t(h.length);
  }
  if (p != limit) w.sound = false;
}

// Walks the records from p to limit while the walk is sound; visit(h, at,
// body, next) handles the record at at and answers where the walk goes on
// (next, or body to enter a container). A header that does not fit makes the
// walk unsound.
template <typename Visit>
void ForEachRecord(Walk& w, int32_t p, int32_t limit, Visit visit) {
  DocRecordHeader h;
  while (p < limit && w.sound) {
    if (!Header(w, p, limit, &h)) {
      w.sound = false;
      return;
    }
    int32_t body = p + kRecordHeaderSize;
    p = visit(h, p, body, body + int32_t(h.length));
  }
}

void GroupContainer(Walk& w, int32_t p, int32_t limit, OwningPtrArray* list, int32_t depth) {
  // DrawingContainer starts at depth 0, so depth 64 is still read and 65 ends the walk. This
  // bounds the recursion however the data nests.
  if (depth > kMaxGroupDepth) {
    w.sound = false;
    return;
  }
  DocShapeEntry* saved = w.group;
  ForEachRecord(w, p, limit, [&](const DocRecordHeader& h, int32_t at, int32_t body, int32_t next) {
    if (h.type == OfficeArt::kSpgrContainer) {
      OwningPtrArray* into = w.group && w.group->children ? w.group->children : list;
      GroupContainer(w, body, next, into, depth + 1);
    } else if (h.type == OfficeArt::kSpContainer) {
      DocShapeEntry* shape = nullptr;
      ShapeContainer(w, body, next, list, &shape);
      // The group's own shape comes first in its container and opens the group: child shapes after
      // it land in its children. The patriarch opens none, so the shapes directly under it stay in
      // the given list.
      if (shape && shape->group && !shape->patriarch && !shape->children) {
        shape->children = static_cast<OwningPtrArray*>(MemAlloc(sizeof(OwningPtrArray)));
        if (shape->children) {
          // Built in place in MemAlloc memory, which is why ShapeFree calls Destroy and MemFree
          // rather than delete.
          new (shape->children) OwningPtrArray();
          shape->children->Init();
        }
        w.group = shape;
      }
    } else if (h.type == OfficeArt::kFsp) {
      DocShapeEntry* shape = nullptr;
      // Starts at the record's header, not its body, so that ShapeContainer reads this bare shape
      // record as if a container held it.
      ShapeContainer(w, at, next, w.file ? &w.file->shapes : list, &shape);
    }
    return next;
  });
  // Closes the group, so shapes after this container join the outer group again.
  w.group = saved;
}

void DrawingContainer(Walk& w, int32_t p, int32_t limit) {
  ForEachRecord(w, p, limit, [&](const DocRecordHeader& h, int32_t, int32_t body, int32_t next) {
    if (h.type == OfficeArt::kSpgrContainer) {
      // A group left open by an earlier container must not collect the shapes of this one.
      w.group = nullptr;
      GroupContainer(w, body, next, &w.file->shapes, 0);
    } else if (h.type == OfficeArt::kSpContainer) {
      DocShapeEntry* shape = nullptr;
      ShapeContainer(w, body, next, &w.file->shapes, &shape);
    }
    return next;
  });
}

void GroupStore(Walk& w, int32_t p, int32_t limit) {
  ForEachRecord(w, p, limit, [&](const DocRecordHeader& h, int32_t, int32_t body, int32_t next) {
    if (h.type == OfficeArt::kBStoreContainer) return body;  // entered: its entries follow
    // DocBlipEntryRead does not check its input, so a shorter entry is skipped here.
    if (h.type == OfficeArt::kFbse && h.length >= kBlipEntrySize) {
      auto* e = static_cast<DocBlipEntry*>(MemAlloc(sizeof(DocBlipEntry)));
      if (e) {
        DocBlipEntryRead(e, w.bytes + body);
        if (!w.file->blips.Append(e)) MemFree(e);
      }
    }
    return next;
  });
}

}  // namespace

void DocShapesClear(OwningPtrArray* shapes) {
  // What the entries own goes first; after Clear the entries can no longer be reached.
  for (int32_t i = 0; i < shapes->Size(); i++)
    if (auto* s = static_cast<DocShapeEntry*>(shapes->Get(i))) ShapeFree(s);
  shapes->Clear();
}

DocShapeEntry* DocShapeFromContainer(const uint8_t* body, int32_t length) {
  if (!body || length <= 0) return nullptr;
  Walk w{nullptr, body, length, nullptr};
  DocShapeEntry* shape = nullptr;
  ShapeContainer(w, 0, length, nullptr, &shape);
  // A shape read from damaged records is discarded whole, so the caller gets a complete shape or
  // null. Null also means that the container held no shape record.
  if (shape && !w.sound) {
    DocShapeDelete(shape);
    return nullptr;
  }
  return shape;
}

void DocShapeDelete(DocShapeEntry* shape) {
  if (!shape) return;
  ShapeFree(shape);
  MemFree(shape);
}

// Finds the bytes of a complex property by adding up the sizes of the complex ones before it. With
// sizes 10 and 20 but 25 bytes stored, the second starts at 10 and its length is cut to 15. The
// result points into the shape's data and lives no longer than that; on null, *length is left
// untouched.
const uint8_t* DocShapeComplexBytes(const DocShapeEntry* s, uint16_t id, int32_t* length) {
  if (!s || !s->props || !s->complexData) return nullptr;
  // Complex data follows the fixed entries in the order of their properties.
  int64_t offset = 0;
  int64_t size = s->complexData->length;
  for (int32_t i = 0; i < s->propCount && offset <= size; i++) {
    const DocShapeProp& p = s->props[i];
    if (!p.complex) continue;
    if (p.id == id) {
      if (offset >= size) return nullptr;
      int64_t n = std::min<int64_t>(p.value, size - offset);
      if (length) *length = int32_t(n);
      return s->complexData->bytes + offset;
    }
    offset += p.value;
  }
  return nullptr;
}

// Gives the first entry with the id. The pointer goes stale when the shape is freed or its
// properties are read again.
const DocShapeProp* DocShapeFindProp(const DocShapeEntry* s, uint16_t id) {
  if (!s || !s->props) return nullptr;
  for (int32_t i = 0; i < s->propCount; i++)
    if (s->props[i].id == id) return &s->props[i];
  return nullptr;
}

void DocRecordHeaderRead(DocRecordHeader* h, const uint8_t* b) {
  uint16_t w = LoadLe16(b);
  // The low 4 bits are the version and the upper 12 the instance: 0x0053 gives version 3 and
  // instance 5.
  h->version = w & 0xF;
  h->instance = w >> 4;
  h->type = LoadLe16(b + 2);
  h->length = LoadLe32(b + 4);
}

// Reads 26 bytes, which the caller must make sure of.
void DocShapeAnchorRead(DocShapeAnchor* a, const uint8_t* b) {
  a->shapeId = int32_t(LoadLe32(b));
  a->left = int32_t(LoadLe32(b + 4));
  a->top = int32_t(LoadLe32(b + 8));
  a->right = int32_t(LoadLe32(b + 12));
  a->bottom = int32_t(LoadLe32(b + 16));
  uint16_t f = LoadLe16(b + 20);
  // The flag word is unpacked from the lowest bit up: 0x0062 gives header 0, relationX 1,
  // relationY 0 and wrap 3.
  a->header = f & 1;
  a->relationX = (f >> 1) & 3;
  a->relationY = (f >> 3) & 3;
  a->wrap = (f >> 5) & 0xF;
  a->wrapSide = (f >> 9) & 0xF;
  a->simple = (f >> 13) & 1;
  a->belowText = (f >> 14) & 1;
  a->locked = (f >> 15) & 1;
  a->textBoxCount = int32_t(LoadLe32(b + 22));
}

void DocBlipEntryRead(DocBlipEntry* e, const uint8_t* b) {
  e->winType = b[0];
  e->macType = b[1];
  std::memcpy(e->uid, b + 2, 16);
  e->tag = LoadLe16(b + 18);
  e->size = LoadLe32(b + 20);
  e->refCount = LoadLe32(b + 24);
  e->offset = LoadLe32(b + 28);
  e->usage = b[32];
  e->nameLength = b[33];
}

// Reads 8 bytes, the id and the flag bits. The shape type is not among them; ShapeContainer takes
// it from the record header's instance.
void DocShapeFlagsRead(DocShapeEntry* s, const uint8_t* b) {
  s->shapeId = int32_t(LoadLe32(b));
  uint32_t f = LoadLe32(b + 4);
  s->group = f & 1;
  s->child = (f >> 1) & 1;
  s->patriarch = (f >> 2) & 1;
  s->deleted = (f >> 3) & 1;
  s->ole = (f >> 4) & 1;
  s->hasMaster = (f >> 5) & 1;
  s->flipH = (f >> 6) & 1;
  s->flipV = (f >> 7) & 1;
  s->connector = (f >> 8) & 1;
  s->hasAnchor = (f >> 9) & 1;
  s->background = (f >> 10) & 1;
  s->hasType = (f >> 11) & 1;
}

int DocFile::LoadDrawingGroup() {
  int32_t fc = FibLong(kFibDrawingGroup);
  int32_t lcb = FibLong(kFibDrawingGroup + 4);
  if (lcb <= 0) return 1;
  if (!TableRange(fc, lcb)) return 0;
  // The offsets count from the start of the table stream, so the end is fc + lcb, not lcb.
  Walk w{this, table, fc + lcb, nullptr};
  int32_t p = fc;
  int32_t end = fc + lcb;
  DocRecordHeader h;
  while (p < end && w.sound) {
    // Leaves sound as it is, so trailing bytes do not count as failure, unlike a bad header inside
    // a container.
    if (!Header(w, p, end, &h)) break;  // trailing bytes that are no record end the walk
    int32_t body = p + kRecordHeaderSize;
    int32_t next = body + int32_t(h.length);
    switch (h.type) {
      case OfficeArt::kDggContainer:
        GroupStore(w, body, next);
        // One byte stands between a container and the next drawing; without the extra step the
        // next header would be read one byte early.
        p = next + 1;  // the drawing label of the next drawing
        break;
      case OfficeArt::kDgContainer:
        DrawingContainer(w, body, next);
        p = next + 1;
        break;
      case OfficeArt::kDrawingSelection: p = next; break;
      // An unknown record is entered, not skipped, so containers inside it are still found. The
      // step past its header keeps the loop moving.
      default: p = body; break;
    }
  }
  // Shapes and pictures read before the walk became unsound stay in the file's lists even when the
  // answer is 0.
  return w.sound ? 1 : 0;
}
