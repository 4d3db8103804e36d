/*
 * Reads, writes and owns drawing shapes and groups of them, each stored as fixed fields followed
 * by nested child records. A shape's children are property records made by PropertyRecordFactory,
 * and a group's children are whole shapes, so deleting a group releases the entire tree. A
 * separate drawing object is made on demand through an installed hook and cached in the shape
 * record, which deletes it. Reading into a record that is already filled first frees its old
 * children.
 */
#include "pagemodel/records/shape_record.h"

namespace {

ShapeFactoryHook g_shapeHook = nullptr;

// The list holds owning pointers, so clearing it alone would leak the records. Clearing after the
// deletes leaves no stale pointer for a later Read or the destructor.
void FreeProperties(ShapeRecord* r) {
  for (PropertyRecord* p : r->properties) delete p;
  r->properties.Clear();
}

void FreeMembers(ShapeGroupRecord* g) {
  for (ShapeRecord* m : g->members) delete m;
  g->members.Clear();
}

}  // namespace

PageShapeObject::~PageShapeObject() = default;

void ShapeFactorySetHook(ShapeFactoryHook hook) { g_shapeHook = hook; }
ShapeFactoryHook ShapeFactoryGetHook() { return g_shapeHook; }

PageShapeObject* ShapeFactory(ShapeRecord* record) {
  if (!record) return nullptr;
  // The object is built once and kept even when it is not complete; callers then get null and the
  // hook is not run again. If the hook itself returned null, the next call tries again.
  if (!record->shape && g_shapeHook) record->shape = g_shapeHook(record);
  return record->shape && record->shape->complete ? record->shape : nullptr;
}

// ---- 'e' ----

ShapeRecord::~ShapeRecord() {
  FreeProperties(this);
  delete shape;
}

uint32_t ShapeRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  FreeProperties(this);
  r.I16(&shapeType);
  r.I32(&x);
  r.I32(&y);
  r.I32(&fullWidth);
  r.I32(&fullHeight);
  r.U8(&category);
  r.U8(&fromXml);
  // The base fields keep only the low 16 bits: a fullWidth of 70000 gives a width of 4464.
  width = uint16_t(fullWidth);
  height = uint16_t(fullHeight);
  uint32_t used = 0;
  ForEachRecord(r, [&](uint8_t type, uint32_t len) {
    PropertyRecord* prop = PropertyRecordFactory(type);
    if (!prop) return;
    // The array grows ten slots at a time, so used, not Count(), tells how many are filled.
    // Thirteen properties leave 20 slots until the trim after the loop.
    if (used == properties.Count() && !properties.Resize(used + 10)) {
      delete prop;
      return;
    }
    properties[used++] = prop;
    prop->Read(s, len);
    // The drawing object is told only after Read, when the property holds its loaded values.
    if (shape) shape->SetProperty(prop);
  });
  // Drops the unfilled slots. Write, AddSize and FreeProperties walk the whole array and use every
  // pointer in it.
  properties.Resize(used);
  r.Finish();
  return r.used();
}

uint32_t ShapeRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteI16(s, shapeType);
  StreamWriteI32(s, x);
  StreamWriteI32(s, y);
  StreamWriteI32(s, fullWidth);
  StreamWriteI32(s, fullHeight);
  StreamWriteU8(s, category);
  StreamWriteU8(s, fromXml);
  // The properties go out before EndRecord, which places them inside the shape's own payload,
  // where Read looks for them.
  for (PropertyRecord* prop : properties) prop->Write(s);
  return EndRecord(s, p, kTagShape);
}

void ShapeRecord::AddSize(uint32_t* total) const {
  *total += 24;
  // The 24 added first are 20 bytes of fixed fields and 4 of framing. A shape with one gradient
  // property of 6 therefore adds 30.
  for (const PropertyRecord* prop : properties) prop->AddSize(total);
}

ShapeRecord* ShapeRecordInit() { return new ShapeRecord; }

PropertyRecord* ShapeAddProperty(ShapeRecord* shape, uint32_t type) {
  PropertyRecord* prop = PropertyRecordFactory(type);
  // The shape owns the property once it is appended. Null can also mean that the list could not
  // grow, not just an unknown type.
  if (prop && !shape->properties.Append(prop)) {
    delete prop;
    return nullptr;
  }
  return prop;
}

void ShapeRecordSetSize(ShapeRecord* shape, int32_t w, int32_t h) {
  shape->fullWidth = w;
  shape->fullHeight = h;
  shape->width = uint16_t(w);
  shape->height = uint16_t(h);
}

// ---- 'f' ----

ShapeGroupRecord::~ShapeGroupRecord() { FreeMembers(this); }

uint32_t ShapeGroupRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  FreeMembers(this);
  r.I32(&fullWidth);
  r.I32(&fullHeight);
  r.U16(&kept1);
  r.U16(&kept2);
  width = uint16_t(fullWidth);
  height = uint16_t(fullHeight);
  uint32_t used = 0;
  // Every member is a shape record, whatever its tag.
  ForEachRecord(r, [&](uint8_t, uint32_t len) {
    ShapeRecord* m = new ShapeRecord;
    // Same scheme as the property list, but growing by 20 and trimmed to used after the loop.
    if (used == members.Count() && !members.Resize(used + 20)) {
      delete m;
      return;
    }
    members[used++] = m;
    m->Read(s, len);
  });
  members.Resize(used);
  r.Finish();
  return r.used();
}

uint32_t ShapeGroupRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteI32(s, fullWidth);
  StreamWriteI32(s, fullHeight);
  StreamWriteU16(s, kept1);
  StreamWriteU16(s, kept2);
  for (ShapeRecord* m : members) m->Write(s);
  return EndRecord(s, p, kTagShapeGroup);
}

void ShapeGroupRecord::AddSize(uint32_t* total) const {
  *total += 16;
  for (const ShapeRecord* m : members) m->AddSize(total);
}

ShapeGroupRecord* ShapeGroupRecordInit() { return new ShapeGroupRecord; }

uint32_t ShapeGroupMemberCount(const ShapeGroupRecord* group) { return group->members.Count(); }
