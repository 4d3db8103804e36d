#pragma once
// The drawing data of a .doc (Office Art records): the picture store's
// entries and the shapes of every drawing, and the sub-records the
// converter reads itself (shape anchors, picture headers).
#include <cstdint>

#include "runtime/containers/owning_ptr_array.h"

struct DocGrpprl;

constexpr int32_t kRecordHeaderSize = 8;

struct DocRecordHeader {
  uint16_t version;
  uint16_t instance;
  uint16_t type;
  uint32_t length;
};

struct DocBlipEntry {
  uint8_t winType, macType;
  uint8_t uid[16];
  uint16_t tag;
  uint32_t size;
  uint32_t refCount;
  uint32_t offset;  // in the main stream
  uint8_t usage;
  uint8_t nameLength;
};

struct DocShapeProp {
  uint16_t id;
  uint8_t isBlipId;
  uint8_t complex;
  uint32_t value;
};

struct DocChildAnchor {
  int32_t left, top, right, bottom;
};

struct DocShapeEntry {
  int32_t shapeId;
  uint8_t group, child, flipH, flipV, patriarch, deleted, ole, hasMaster, connector, hasAnchor, background, hasType;
  int32_t shapeType;  // -1 until its FSP is read
  DocChildAnchor childAnchor;
  DocShapeProp* props;
  int32_t propCount;
  DocGrpprl* complexData;
  OwningPtrArray* children;  // group shapes only
};

struct DocShapeAnchor {
  int32_t shapeId, left, top, right, bottom;
  uint8_t header;
  uint8_t relationX, relationY;
  uint8_t wrap, wrapSide;
  uint8_t simple, belowText, locked;
  int32_t textBoxCount;
};

constexpr int32_t kShapeAnchorSize = 26;
constexpr int32_t kBlipEntrySize = 36;

void DocRecordHeaderRead(DocRecordHeader* h, const uint8_t* bytes);
void DocShapeAnchorRead(DocShapeAnchor* a, const uint8_t* bytes);  // 26 bytes
void DocBlipEntryRead(DocBlipEntry* e, const uint8_t* bytes);      // 36 bytes
void DocShapeFlagsRead(DocShapeEntry* s, const uint8_t* bytes);    // the 8-byte FSP

// Frees every shape (and its children) of the list and empties it.
void DocShapesClear(OwningPtrArray* shapes);

// The shape of one shape container (its body bytes), as the drawing walk
// reads it; null when the records hold none or are not sound. Free it with
// DocShapeDelete.
DocShapeEntry* DocShapeFromContainer(const uint8_t* body, int32_t length);
void DocShapeDelete(DocShapeEntry* shape);

// The data of complex property id: its bytes inside the shape's complex
// data and their count, cut to the data there is; null when the shape has
// no such property or its data lies past the end.
const uint8_t* DocShapeComplexBytes(const DocShapeEntry* shape, uint16_t id, int32_t* length);
// The first property id of the shape, or null.
const DocShapeProp* DocShapeFindProp(const DocShapeEntry* shape, uint16_t id);
