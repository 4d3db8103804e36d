#pragma once
// Shared helpers of the DrawingML handlers: attribute lookup by local name,
// owned pointer lists with a bound on their length, and the boolean forms.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ooxml/xml/xml_handler.h"
#include "runtime/base/characters.h"

// Lists read from a file never grow beyond this many entries; further
// entries are dropped (a part cannot make the reader allocate without end).
constexpr int32_t kDmlListCap = 65536;

// The attribute whose local name is name, or null.
const char* DmlAttr(const XmlHandlerContext* c, const char* name);
// Decimal value of an attribute, fallback when absent.
int32_t DmlAttrInt(const XmlHandlerContext* c, const char* name, int32_t fallback = 0);
// "1", "true" and "on" are 1; "0", "false", "off" 0; a number its value;
// fallback when absent.
int32_t DmlAttrBool(const XmlHandlerContext* c, const char* name, int32_t fallback = 0);
// The element's local name.
inline const char* DmlName(const XmlHandlerContext* c) { return XmlLocalName(c->element.name); }
inline bool DmlIs(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Owned list: deletes its items with itself; Add drops items beyond the cap.
template <class T>
class DmlList {
 public:
  DmlList() = default;
  DmlList(const DmlList&) = delete;
  DmlList& operator=(const DmlList&) = delete;
  ~DmlList() { Clear(); }
  // Takes ownership; false (and the item deleted) beyond the cap.
  bool Add(T* item) {
    if (!item) return false;
    if (int32_t(items.size()) >= kDmlListCap) {
      delete item;
      return false;
    }
    items.push_back(item);
    return true;
  }
  void Clear() {
    for (T* t : items) delete t;
    items.clear();
  }
  int32_t Count() const { return int32_t(items.size()); }
  T* operator[](int32_t i) const { return i >= 0 && i < Count() ? items[size_t(i)] : nullptr; }
  T* Last() const { return items.empty() ? nullptr : items.back(); }
  std::vector<T*> items;
};

// A replaceable owned pointer.
template <class T>
inline void DmlReplace(T*& slot, T* value) {
  if (slot != value) delete slot;
  slot = value;
}
