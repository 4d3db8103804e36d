// The drawing-object records of a sheet: OBJ turns the current Office Art
// shape (or, without Office Art data, the record's own object type) into a
// drawing object of the sheet, with groups and their children; TXO gives
// the last object its text and runs.
#include "charts/drawings/sheet_shape.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "runtime/memory/heap.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"

namespace {

constexpr int16_t kRecContinue = 0x003C;
constexpr int16_t kRecImData = 0x007F;
constexpr int16_t kRecDrawing = 0x00EC;

SheetDrawingObject* MakeByObjectType(int16_t objectType, XlsSheet* sheet) {
  SheetObjectMaker m = SheetInstalledObjectMaker();
  return m ? m(objectType, sheet) : SheetObjectCreate(objectType, sheet);
}

SheetDrawingObject* MakeByShapeType(int32_t shapeType) {
  SheetShapeMaker m = SheetInstalledShapeMaker();
  return m ? m(shapeType) : SheetShapeFactory(shapeType);
}

SheetDrawingObject* CurrentGroup(XlsReader* r) { return static_cast<SheetDrawingObject*>(r->currentGroup); }

// Groups go to the sheet's kept list and not to its drawing list, so a walk over the drawings
// meets the members but not the group object itself.
void Keep(XlsSheet* sheet, SheetDrawingObject* o) {
  if (o->ShapeType() == kSheetShapeGroup)
    sheet->keptObjects.Append(o);
  else
    XlsSheetAddDrawing(sheet, o);
}

// Makes the list when a sheet meets its first group. The memory comes raw from the engine heap, so
// Init stands in for a constructor; the result is null when the allocation fails.
TypedPtrList<xlsObj>* Groups(XlsSheet* sheet) {
  if (!sheet->groups) {
    sheet->groups = static_cast<TypedPtrList<xlsObj>*>(MemAlloc(sizeof(TypedPtrList<xlsObj>)));
    if (sheet->groups) sheet->groups->Init();
  }
  return sheet->groups;
}

// Step 4: the object reads itself and joins the sheet.
SheetDrawingObject* Finish(XlsReader* r, XlsSheet* sheet, SheetDrawingObject* o, int16_t objectType) {
  if (!o) return nullptr;
  if (!r->drawingPresent && objectType == kXlsObjectTextBox) o->hasText = 1;
  if (o->Read(r) < 0) {
    delete o;
    return nullptr;
  }
  // A picture without Office Art data has its image in the IMDATA record that must come next. That
  // record is consumed here, and its absence drops the picture.
  if (o->ShapeType() == kSheetShapePicture && !r->drawingPresent) {
    if (!r->ReadRecordChecked() || r->recordType != kRecImData) {
      r->drawingPresent = 0;
      delete o;
      return nullptr;
    }
    if (!o->ReadPicture(r)) {
      delete o;
      return nullptr;
    }
  }
  // Only an object whose reads have succeeded reaches the drawing or kept list; the failures above
  // delete it first.
  Keep(sheet, o);
  o->document = sheet->document;
  return o;
}

}  // namespace

// The group and child flags of the shape choose the path: a group alone opens a top group, a group
// that is also a child opens a nested one, a child alone joins the current group, and anything
// else closes it. The child case finishes by itself; the others end in Finish.
SheetDrawingObject* XlsReadObject(XlsReader* r, XlsSheet* sheet) {
  r->Skip(4);
  int16_t objectType = r->ReadInt16();
  XlsDrawingObject* shape = r->drawing;
  if (objectType == kXlsObjectChart || !r->drawingPresent || !shape)
    return Finish(r, sheet, MakeByObjectType(objectType, sheet), objectType);
  // Shapes with a connection kind (the notes of comments) are left out; a
  // freeform has one for its segments and is drawn.
  if (shape->deleted && !(shape->shapeType == kSheetShapeFreeform && shape->vertexCount > 0)) return nullptr;
  SheetDrawingObject* o = MakeByShapeType(shape->shapeType);
  if (!o) {
    r->currentGroup = nullptr;
    return nullptr;
  }
  SheetDrawingObject* current = CurrentGroup(r);
  if (shape->group && !shape->child) {
    if (TypedPtrList<xlsObj>* groups = Groups(sheet)) groups->Append(o);
    o->group = 1;
    r->currentGroup = o;
  } else if (shape->group) {
    o->group = 1;
    o->child = 1;
    if (current) {
      current->children.Append(o);
      // The byte count is parked in the outer group while the nested one is read, and comes back
      // when the nested group's last child has been taken.
      current->savedGroupCount = shape->savedGroupBytes;
      o->parent = current;
      r->currentGroup = o;
    }
  } else if (shape->child && current && sheet->groups) {
    if (objectType == kXlsObjectTextBox) o->hasText = 1;
    if (o->Read(r) < 0) {
      delete o;
      return nullptr;
    }
    Keep(sheet, o);
    o->child = 1;
    o->document = sheet->document;
    current->children.Append(o);
    // Bytes left in the group mean that more members follow, so it stays current.
    if (shape->groupBytesLeft > 0) return o;
    // The group is finished: its parent is the current group again.
    SheetDrawingObject* parent = current->parent;
    r->currentGroup = parent;
    shape->groupBytesLeft = parent ? parent->savedGroupCount : 0;
    return o;
  } else {
    r->currentGroup = nullptr;
  }
  return Finish(r, sheet, o, objectType);
}

// Walks up to four records: the TXO itself, a CONTINUE with the characters, a CONTINUE with the
// runs, and the record after them, which the caller gets as pending because it has already been
// read.
int32_t XlsReadTxo(XlsReader* r, SheetDrawingObject* last, int16_t* pendingType) {
  uint16_t options = r->ReadUInt16();
  int16_t rotation = r->ReadInt16();
  r->Skip(6);
  uint16_t characters = r->ReadUInt16();
  uint16_t runBytes = r->ReadUInt16();
  if (!r->ReadRecordChecked()) return 0;
  if (r->recordType != kRecContinue || characters == 0) {
    *pendingType = r->recordType;
    return 1;
  }
  int32_t length = r->recordLength;
  uint8_t option = r->ReadUInt8();
  if (option > 1 || length < 1) {
    *pendingType = 0;  // abandoned: the loop reads on
    return 2;
  }
  // The count comes from the record's length without the option byte: 11 bytes give 10 characters
  // of one byte, or 5 of two.
  int32_t n = option ? (length - 1) / 2 : length - 1;
  EngineString text;
  StrWithCapacity(&text, uint32_t(n > 0 ? n : 0));
  for (int32_t i = 0; i < n; i++) StrAppendChar(&text, option ? r->ReadUInt16() : r->ReadUInt8());
  if (!r->ReadRecordChecked()) {
    StrRelease(&text);
    return 0;
  }
  if (r->recordType != kRecContinue) {
    StrRelease(&text);
    *pendingType = r->recordType;
    return 1;
  }
  int32_t runCount = runBytes / 8;
  // A run takes 8 bytes in the record, and the count is held to what the record really has: 24
  // announced run bytes in a 16-byte record give 2 runs, not 3.
  if (runCount > r->recordLength / 8) runCount = r->recordLength / 8;
  auto* runs = runCount > 0 ? new XlsRunBuffer : nullptr;
  if (runs) {
    runs->data = static_cast<uint8_t*>(MemAlloc(size_t(runCount) * 4));
    if (runs->data) {
      for (int32_t i = 0; i < runCount; i++) {
        uint16_t position = r->ReadUInt16(), font = r->ReadUInt16();
        r->Skip(4);
        uint8_t* e = runs->data + 4 * i;
        // In memory a run is four bytes, font before position and low byte first: position 260
        // with font 5 becomes 5, 0, 4, 1.
        e[0] = uint8_t(font);
        e[1] = uint8_t(font >> 8);
        e[2] = uint8_t(position);
        e[3] = uint8_t(position >> 8);
      }
      runs->count = runCount;
    }
  }
  if (last) {
    last->hasText = 1;
    StrAssign(&last->text, &text);
    delete last->runs;
    last->runs = runs;
    // The object holds the runs now, so the null makes the delete below do nothing; without an
    // object that delete frees them.
    runs = nullptr;
    last->textRotation = rotation;
    last->SetTextAlign(uint8_t(options));
  }
  delete runs;
  StrRelease(&text);
  if (!r->ReadRecordChecked()) return 0;
  // Office Art data after the text belongs to the next shape.
  *pendingType = r->recordType == kRecContinue ? kRecDrawing : r->recordType;
  return 1;
}
