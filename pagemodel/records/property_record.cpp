/*
 * Serialises the typed properties that hang off a drawing shape. PropertyRecordFactory turns a
 * record's tag into an object holding its defaults, Read then fills that object from a payload
 * bounded by a PayloadReader, and Write puts the same fields back between BeginRecord and
 * EndRecord, which receives the tag. The format has no field names, so Read and Write of a class
 * must go through the fields in the same order, and AddSize in the header must count the same
 * bytes plus 4 of framing. The classes with a counted list clear it before reading, and report the
 * whole length as used when the list does not fit.
 */
#include "pagemodel/records/property_record.h"

PropertyRecord::~PropertyRecord() = default;

namespace {

// The default has to survive a round trip at the width that Width() gives the type. The 2- and
// 4-byte types can hold -1 because they are read back signed, while a byte is read back unsigned,
// so kPropByte10 starts at 255 instead.
int32_t DefaultValue(uint32_t t) {
  switch (t) {
    case kPropFillColour:
    case kPropBackColour:
    case kPropPattern:
    case kPropValue13:
    case kPropValue14:
    case kPropValue21:
      return -1;
    case kPropByte10:
      return 255;
    case kPropByte11:
    case kPropByte12:
    case kPropLineWidth:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

PropertyValue::PropertyValue(uint32_t t) : PropertyRecord(t), value(DefaultValue(t)) {}

// Read, Write and AddSize all take the stored size from here, so moving a type to another width
// changes the file format and the size sum together. Types without a case, such as kPropRotation
// and kPropLineWidth, take 2 bytes.
uint32_t PropertyValue::Width() const {
  switch (type) {
    case kPropFillColour:
    case kPropBackColour:
    case kPropValue13:
    case kPropValue14:
      return 4;
    case kPropByte10:
    case kPropByte11:
    case kPropByte12:
      return 1;
    default:
      return 2;
  }
}

uint32_t PropertyValue::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  switch (Width()) {
    case 1: {
      uint8_t v;
      // A temporary is used so that a failed read leaves the default in place. Bytes are widened
      // without a sign: a stored 0xFF becomes 255.
      if (r.U8(&v)) value = v;
      break;
    }
    case 2: {
      int16_t v;
      // Going through int16_t extends the sign, so a stored 0xFFFF becomes -1. A value set to
      // 40000 would come back as -25536, which limits 2-byte types to -32768 to 32767.
      if (r.I16(&v)) value = v;
      break;
    }
    default:
      r.I32(&value);
      break;
  }
  r.Finish();
  return r.used();
}

uint32_t PropertyValue::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  switch (Width()) {
    case 1: StreamWriteU8(s, uint8_t(value)); break;
    case 2: StreamWriteU16(s, uint16_t(value)); break;
    default: StreamWriteI32(s, value); break;
  }
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyStyleBlock::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U32(&colour);
  r.I16(&index);
  r.I16(&kind);
  r.U32(&size);
  r.I32(&transparentColour);
  for (int32_t& v : crop) r.I32(&v);
  for (uint16_t& w : effects) r.U16(&w);
  r.I32(&pictureParameter);
  for (uint8_t& b : pictureModes) r.U8(&b);
  r.U8(&target);
  r.U8(&pictureFlag);
  r.Finish();  // the 8 reserved pictureModes are not read
  return r.used();
}

uint32_t PropertyStyleBlock::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU32(s, colour);
  StreamWriteI16(s, index);
  StreamWriteI16(s, kind);
  StreamWriteU32(s, size);
  StreamWriteI32(s, transparentColour);
  for (int32_t v : crop) StreamWriteI32(s, v);
  for (uint16_t w : effects) StreamWriteU16(s, w);
  StreamWriteI32(s, pictureParameter);
  for (uint8_t b : pictureModes) StreamWriteU8(s, b);
  StreamWriteU8(s, target);
  StreamWriteU8(s, pictureFlag);
  // The named fields take 50 bytes. These zeros bring the payload to 58, which with 4 bytes of
  // framing is the 62 that AddSize reports.
  for (int i = 0; i < 8; i++) StreamWriteU8(s, 0);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyGradient::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U8(&kind);
  r.U8(&variant);
  r.Finish();
  return r.used();
}

uint32_t PropertyGradient::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, kind);
  StreamWriteU8(s, variant);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyShadow::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U8(&kind);
  r.U8(&shadowType);
  // Fourteen values take 56 bytes; with the two bytes before them, the weight and the opacity, the
  // payload comes to 61.
  for (int32_t& v : values) r.I32(&v);
  r.U16(&weight);
  r.U8(&opacity);  // only a full 61-byte payload carries it
  r.Finish();
  return r.used();
}

uint32_t PropertyShadow::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, kind);
  StreamWriteU8(s, shadowType);
  for (int32_t v : values) StreamWriteI32(s, v);
  StreamWriteU16(s, weight);
  StreamWriteU8(s, opacity);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyAdjust::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U8(&index);
  r.I32(&value);
  r.Finish();
  return r.used();
}

uint32_t PropertyAdjust::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, index);
  StreamWriteI32(s, value);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyArrow::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U8(&kind);
  r.U8(&size);
  r.Finish();
  return r.used();
}

uint32_t PropertyArrow::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, kind);
  StreamWriteU8(s, size);
  // The tag comes from start, not from type, so changing start after construction changes which
  // end the arrow is written as.
  return EndRecord(s, p, start ? uint8_t(kPropArrowStart) : uint8_t(kPropArrowEnd));
}

uint32_t PropertyPoints::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  points.Clear();
  uint16_t n = 0;
  r.U8(&flag);
  if (r.U16(&n) && n > 0) {
    // The payload must hold all the points before memory is reserved, so a large count in a short
    // record allocates nothing. Three points need 24 bytes here. On failure the trailing value is
    // left unread and the full length is returned.
    if (!r.Has(uint64_t(n) * 8) || !points.Resize(n)) {
      r.Finish();
      return length;
    }
    for (PathPoint& pt : points) {
      r.I32(&pt.x);
      r.I32(&pt.y);
    }
  }
  r.U32(&value);
  r.Finish();
  return r.used();
}

uint32_t PropertyPoints::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, flag);
  // Count() stops at 65535 because the stored count has 16 bits. With 70000 points a plain cast
  // would store 4464, no longer matching the points that follow; the clamp writes the first 65535
  // with a count that agrees.
  uint32_t n = Count();
  StreamWriteU16(s, uint16_t(n));
  for (uint32_t i = 0; i < n; i++) {
    StreamWriteI32(s, points[i].x);
    StreamWriteI32(s, points[i].y);
  }
  StreamWriteU32(s, value);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyText::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  text.Clear();
  r.U16(&align);
  // The name is a fixed field of 32 units, 64 bytes whatever the name's length, and Write must put
  // out all 32 to keep the later fields in place.
  r.Units(fontName, 32);
  r.U16(&fontSize);
  for (uint8_t& b : style) r.U8(&b);
  r.U32(&colour);
  uint16_t n = 0;
  // Only a count that was read but whose characters cannot be taken ends the read early. If the
  // count itself is absent, the test short-circuits and the read goes on to the last byte.
  if (r.U16(&n) && !r.UnitList(&text, n)) {
    r.Finish();
    return length;
  }
  r.U8(&attribute);
  r.Finish();
  return r.used();
}

uint32_t PropertyText::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU16(s, align);
  s->WriteUnits(fontName, 32);
  StreamWriteU16(s, fontSize);
  for (uint8_t b : style) StreamWriteU8(s, b);
  StreamWriteU32(s, colour);
  uint32_t n = Units();
  StreamWriteU16(s, uint16_t(n));
  StreamWriteUnitList(s, &text, n);
  StreamWriteU8(s, attribute);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyValueList::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  values.Clear();
  uint16_t n = 0;
  if (r.U16(&n) && n > 0) {
    // Each value takes 4 bytes, so a count of 5 needs 20 left in the payload. When they are not
    // there, no value is read.
    if (!r.Has(uint64_t(n) * 4) || !values.Resize(n)) {
      r.Finish();
      return length;
    }
    for (uint32_t& v : values) r.U32(&v);
  }
  r.Finish();
  return r.used();
}

uint32_t PropertyValueList::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  uint32_t n = Count();
  StreamWriteU16(s, uint16_t(n));
  for (uint32_t i = 0; i < n; i++) StreamWriteU32(s, values[i]);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyBullet::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  r.U8(&style);
  r.U32(&colour);
  r.U16(&character);
  r.Finish();
  return r.used();
}

uint32_t PropertyBullet::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, style);
  StreamWriteU32(s, colour);
  StreamWriteU16(s, character);
  return EndRecord(s, p, uint8_t(type));
}

uint32_t PropertyGradientStops::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  stops.Clear();
  r.U8(&geometry);
  r.U8(&scaled);
  r.I32(&angle);
  for (int32_t& f : focus) r.I32(&f);
  uint16_t n = 0;
  if (r.U16(&n) && n > 0) {
    // The geometry, angle and focus are already set at this point, so a stop list that does not
    // fit costs only the stops.
    if (!r.Has(uint64_t(n) * 8) || !stops.Resize(n)) {
      r.Finish();
      return length;
    }
    for (GradientStopEntry& e : stops) {
      r.I32(&e.position);
      r.U32(&e.colour);
    }
  }
  r.Finish();
  return r.used();
}

uint32_t PropertyGradientStops::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  StreamWriteU8(s, geometry);
  StreamWriteU8(s, scaled);
  // The cast keeps the bit pattern, so a negative angle or focus inset comes back unchanged
  // through I32 in Read.
  StreamWriteU32(s, uint32_t(angle));
  for (int32_t f : focus) StreamWriteU32(s, uint32_t(f));
  const uint32_t n = Count();
  StreamWriteU16(s, uint16_t(n));
  for (uint32_t i = 0; i < n; i++) {
    StreamWriteU32(s, uint32_t(stops[i].position));
    StreamWriteU32(s, stops[i].colour);
  }
  return EndRecord(s, p, uint8_t(type));
}

// The caller owns the result. Arrows need the type passed in because two tags share one class.
PropertyRecord* PropertyRecordFactory(uint32_t type) {
  switch (type) {
    case kPropStyleBlock: return new PropertyStyleBlock;
    case kPropGradient: return new PropertyGradient;
    case kPropShadow: return new PropertyShadow;
    case kPropAdjust: return new PropertyAdjust;
    case kPropArrowStart:
    case kPropArrowEnd: return new PropertyArrow(type);
    case kPropPoints: return new PropertyPoints;
    case kPropText: return new PropertyText;
    case kPropValueList: return new PropertyValueList;
    case kPropBullet: return new PropertyBullet;
    case kPropGradientStops: return new PropertyGradientStops;
    default:
      // The tags below 23 without a case of their own are the plain numbers, 0-4, 9-15 and 21.
      // From 24 up the result is null, so a tag added above 23 needs its own case.
      return type < kPropGradientStops ? new PropertyValue(type) : nullptr;
  }
}
