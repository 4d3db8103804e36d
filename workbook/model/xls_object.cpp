/*
 * Provides the rectangle arithmetic of drawables, a list that owns its objects, and the factory
 * that holds a workbook's formula objects and external sheet entries. Rectangles are kept as left,
 * top, width and height, with right and bottom edges exclusive. The list deletes an object when
 * its slot is cleared, replaced or removed, but its destructor does not, so RemoveAll has to come
 * first. The factory needs CreateContainers before anything is added to it.
 */
#include "workbook/model/xls_object.h"

#include <cstring>

#include "workbook/input/formula.h"

// Takes the name over: it is compared first and then released, so the caller must not use it
// again.
int XlsKindNameIs(EngineString* name, const char* className) {
  int equal = StrEqualsCString(name, className);
  StrRelease(name);
  return equal;
}

int xlsObj::IsKindOf(EngineString name) { return XlsKindNameIs(&name, "xlsObj"); }

void XlsDrawable::Union(const XlsDrawable& o) {
  // Both far edges are computed before left and top change, as they depend on them. Left 10, width
  // 20 joined with left 25, width 15 gives left 10, width 30.
  int32_t r = Right() > o.left + o.width ? Right() : o.left + o.width;
  int32_t b = Bottom() > o.top + o.height ? Bottom() : o.top + o.height;
  left = left < o.left ? left : o.left;
  top = top < o.top ? top : o.top;
  width = r - left;
  height = b - top;
}

// Left 10 with width 5 contains x from 10 to 14; an empty rectangle contains nothing.
uint8_t XlsDrawable::Contains(int32_t x, int32_t y) const {
  return x >= left && x - left < width && y >= top && y - top < height;
}

void XlsDrawable::RectCopy(const XlsDrawable& o) {
  left = o.left;
  top = o.top;
  width = o.width;
  height = o.height;
}

uint8_t XlsDrawable::RectEquals(const XlsDrawable& o) const {
  return left == o.left && top == o.top && width == o.width && height == o.height;
}

void XlsDrawable::Inflate(int32_t dx, int32_t dy) {
  left -= dx;
  width += 2 * dx;
  top -= dy;
  height += 2 * dy;
}

// Overwrites this rectangle even without an overlap: 0 to 10 against 15 to 20 leaves left 15 and
// width -5, and the result is 0.
uint8_t XlsDrawable::Intersect(const XlsDrawable& o) {
  int32_t l = left > o.left ? left : o.left;
  int32_t t = top > o.top ? top : o.top;
  int32_t r = Right() < o.Right() ? Right() : o.Right();
  int32_t b = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
  SetRect(l, t, r - l, b - t);
  return width >= 1 && height >= 1;
}

// The comparisons are strict, so rectangles that only share an edge do not intersect.
uint8_t XlsDrawable::Intersects(int32_t l, int32_t t, int32_t w, int32_t h) const {
  return l + w > left && t + h > top && l < left + width && t < top + height;
}

uint8_t XlsDrawable::IntersectsRect(const XlsDrawable& o) const { return Intersects(o.left, o.top, o.width, o.height); }

void XlsDrawable::SetRectFrom(const XlsDrawable& o) { SetRect(o.left, o.top, o.width, o.height); }

void XlsDrawable::SetRect(int32_t l, int32_t t, int32_t w, int32_t h) {
  left = l;
  top = t;
  width = w;
  height = h;
}

void XlsDrawable::SetPosition(int32_t l, int32_t t) {
  left = l;
  top = t;
}

void XlsDrawable::SetSize(int32_t w, int32_t h) {
  width = w;
  height = h;
}

void XlsDrawable::Offset(int32_t dx, int32_t dy) {
  left += dx;
  top += dy;
}

XlsObjList::~XlsObjList() { items.Free(); }

int32_t XlsObjList::Add(xlsObj* o) { return items.Append(o) ? items.Count() - 1 : -1; }

void XlsObjList::RemoveAll() {
  for (int32_t i = 0; i < items.Count(); i++) {
    xlsObj* o = items.At(i);
    // Emptied before the delete, so the list never holds a pointer to a deleted object.
    items.Set(i, nullptr);
    delete o;
  }
  items.Free();
}

void XlsObjList::ClearRange(int32_t first, int32_t count) {
  if (first < 0 || count <= 0 || first >= items.Count()) return;
  // Summed in 64 bits so that a huge count cannot overflow; with 8 items, first 5 and count
  // 2147483647 become 3 slots.
  if (int64_t(first) + count > items.Count()) count = items.Count() - first;
  for (int32_t i = first + count - 1; i >= first; i--) ClearSlot(i);
}

void XlsObjList::ClearSlot(int32_t index) {
  xlsObj* o = items.At(index);
  if (!o) return;
  items.Set(index, nullptr);
  delete o;
}

void XlsObjList::RemoveAt(int32_t index) {
  if (index < 0 || index >= items.Count()) return;
  xlsObj* o = items.At(index);
  items.RemoveAt(index);
  delete o;
}

int32_t XlsObjList::Find(const xlsObj* o) const {
  for (int32_t i = 0; i < items.Count(); i++)
    if (items.At(i) == o) return i;
  return -1;
}

// An index out of range is ignored and the object stays with the caller. Setting the same object
// again must not delete it.
void XlsObjList::Set(int32_t index, xlsObj* o) {
  if (index < 0 || index >= items.Count()) return;
  xlsObj* old = items.At(index);
  items.Set(index, o);
  if (old != o) delete old;
}

void XlsObjList::Resize(int32_t n) {
  if (n < 0) n = 0;
  if (n < items.Count()) {
    // Objects past the new end are deleted before the truncation drops their slots.
    for (int32_t i = n; i < items.Count(); i++) ClearSlot(i);
    items.Truncate(n);
  } else {
    items.Grow(n);
  }
}

XlsFormulaFactory::~XlsFormulaFactory() {
  if (objects) objects->RemoveAll();
  delete objects;
  pointers.Free();
  for (int32_t i = 0; i < externSheets.Count(); i++) MemFree(externSheets.At(i));
  externSheets.Free();
}

Formula* XlsFormulaFactory::CreateFormula(XlsDocument* document, int16_t version) {
  auto* f = new Formula;
  if (!f) return nullptr;
  FormulaInit(f, this, document, version);
  return f;
}

void XlsFormulaFactory::CreateContainers() {
  if (containers) return;
  pointers.Init();
  objects = new XlsObjList;
  externSheets.Init();
  containers = true;
}

XlsExternSheetEntry* XlsAddExternSheet(XlsFormulaFactory* factory, XlsDocument* book, int16_t firstSheet,
                                       int16_t lastSheet) {
  auto* e = static_cast<XlsExternSheetEntry*>(MemAlloc(sizeof(XlsExternSheetEntry)));
  if (e) {
    e->book = book ? 1 : 0;
    e->document = book;
    e->firstSheet = firstSheet;
    e->lastSheet = lastSheet;
  }
  // A failed allocation still takes a slot, which keeps the indexes of later entries right.
  factory->externSheets.Append(e);
  return e;
}

XlsExternSheetEntry* XlsExternSheetListGet(XlsFormulaFactory* factory, int32_t n) {
  // The unsigned comparison also turns away negative numbers: -1 becomes 4294967295.
  if (uint32_t(n) >= uint32_t(factory->externSheets.Count())) return nullptr;
  return factory->externSheets.At(n);
}
