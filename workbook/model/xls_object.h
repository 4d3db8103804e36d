#pragma once
// The roots of the spreadsheet object model: xlsObj answers a kind test by
// class name; XlsDrawable adds a bounding rectangle and the rectangle
// operations that every chart part inherits; XlsFormulaFactory is the
// per-workbook maker of formula contexts and keeper of the external-sheet
// references.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/text/engine_string.h"
#include "runtime/containers/typed_ptr_list.h"

class XlsDocument;
class Formula;

class xlsObj : public EngineHeapObject {
 public:
  xlsObj() = default;
  xlsObj(const xlsObj&) = delete;
  xlsObj& operator=(const xlsObj&) = delete;
  virtual ~xlsObj() = default;
  // 1 when the name is this class's; the name is released.
  virtual int IsKindOf(EngineString name);
};

// 1 when the name equals the 8-bit class name; releases the name.
int XlsKindNameIs(EngineString* name, const char* className);

class XlsDrawable : public xlsObj {
 public:
  XlsDrawable() = default;
  XlsDrawable(int32_t l, int32_t t, int32_t w, int32_t h) : height(h), width(w), left(l), top(t) {}

  virtual void Union(const XlsDrawable& other);
  virtual int32_t Bottom() const { return top + height; }
  virtual uint8_t Contains(int32_t x, int32_t y) const;
  virtual void RectCopy(const XlsDrawable& other);
  virtual uint8_t RectEquals(const XlsDrawable& other) const;
  virtual void Inflate(int32_t dx, int32_t dy);
  virtual uint8_t Intersect(const XlsDrawable& other);
  virtual uint8_t Intersects(int32_t l, int32_t t, int32_t w, int32_t h) const;
  virtual uint8_t IntersectsRect(const XlsDrawable& other) const;
  virtual int32_t CentreX() const { return left + width / 2; }
  virtual int32_t CentreY() const { return top + height / 2; }
  virtual int32_t Right() const { return left + width; }
  virtual void SetRectFrom(const XlsDrawable& other);
  virtual void SetRect(int32_t l, int32_t t, int32_t w, int32_t h);
  virtual void SetPosition(int32_t l, int32_t t);
  virtual void SetSize(int32_t w, int32_t h);
  virtual void Offset(int32_t dx, int32_t dy);

  int32_t height = 0;
  int32_t width = 0;
  int32_t left = 0;
  int32_t top = 0;
};

// The list class of the chart engine: ordered slots of model objects, a
// slot may be empty. Every operation that drops or replaces an object
// deletes it; the destructor frees only the slots, so classes that own
// their items call RemoveAll in their own destructors.
class XlsObjList : public xlsObj {
 public:
  XlsObjList() { items.Init(); }
  ~XlsObjList() override;
  // Appends a slot holding the object; the new count - 1 (-1 when the
  // slots could not grow; the object stays the caller's then).
  virtual int32_t Add(xlsObj* o);
  // Deletes every object in list order, then empties the slots.
  virtual void RemoveAll();
  // Deletes the objects of slots first .. first + count - 1 (last first) and
  // nulls those slots; the slots remain.
  virtual void ClearRange(int32_t first, int32_t count);
  virtual void ClearSlot(int32_t index);
  // Deletes the slot's object and removes the slot.
  virtual void RemoveAt(int32_t index);
  virtual int32_t Find(const xlsObj* o) const;
  virtual xlsObj* Get(int32_t index) const { return items.At(index); }
  virtual int32_t Count() const { return items.Count(); }
  virtual bool IsEmpty() const { return Count() == 0; }
  // Deletes the slot's object and stores o; nothing outside the list.
  virtual void Set(int32_t index, xlsObj* o);
  // Shorter: deletes the dropped objects in increasing order; longer: null slots.
  virtual void Resize(int32_t n);

  void Append(xlsObj* o) { Add(o); }
  xlsObj* At(int32_t i) const { return Get(i); }

  TypedPtrList<xlsObj> items;
};

// One reference of a formula to sheets of a workbook.
struct XlsExternSheetEntry {
  int32_t book;  // 0: another workbook; else this workbook
  int16_t firstSheet;
  int16_t lastSheet;
  XlsDocument* document;  // the workbook referred to, or null
};

class XlsFormulaFactory : public EngineHeapObject {
 public:
  XlsFormulaFactory() = default;
  XlsFormulaFactory(const XlsFormulaFactory&) = delete;
  XlsFormulaFactory& operator=(const XlsFormulaFactory&) = delete;
  virtual ~XlsFormulaFactory();
  // A new formula context (version 2 for BIFF8, 1 for BIFF5); the caller owns it.
  virtual Formula* CreateFormula(XlsDocument* document, int16_t version);
  virtual void CreateContainers();

  TypedPtrList<void> pointers;
  XlsObjList* objects = nullptr;
  TypedPtrList<XlsExternSheetEntry> externSheets;
  bool containers = false;
};

// Appends an entry to the factory's list and returns it.
XlsExternSheetEntry* XlsAddExternSheet(XlsFormulaFactory* factory, XlsDocument* book, int16_t firstSheet,
                                       int16_t lastSheet);
// Entry n, or null when n (taken as unsigned) is not below the count.
XlsExternSheetEntry* XlsExternSheetListGet(XlsFormulaFactory* factory, int32_t n);
