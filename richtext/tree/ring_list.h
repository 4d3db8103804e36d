#pragma once
// The ring with a sentinel that node lists and frame lists share. Self (the
// list) has a public sentinel item; T (node or frame) has owner, next and
// prev. An item outside any list links to itself and has no owner; an item
// already in a list is refused by every insert, and Self::Linkable may
// refuse more.
#include <cstdint>

template <class T, class Self>
class RingList {
 public:
  T* First() const { return Next(Sentinel()); }
  T* Last() const { return Prev(Sentinel()); }
  T* Next(const T* item) const {
    if (!item || item->owner != self()) return nullptr;
    return item->next == Sentinel() ? nullptr : item->next;
  }
  T* Prev(const T* item) const {
    if (!item || item->owner != self()) return nullptr;
    return item->prev == Sentinel() ? nullptr : item->prev;
  }
  bool IsEmpty() const { return Sentinel()->next == Sentinel(); }

  int Append(T* item) {
    if (!self()->Linkable(item)) return 0;
    LinkBetween(item, Sentinel()->prev, Sentinel());
    return 1;
  }
  int Prepend(T* item) {
    if (!self()->Linkable(item)) return 0;
    LinkBetween(item, Sentinel(), Sentinel()->next);
    return 1;
  }
  // Without at: at the front.
  int InsertBefore(T* at, T* item) {
    if (!at) return Prepend(item);
    if (at->owner != self() || !self()->Linkable(item)) return 0;
    LinkBetween(item, at->prev, at);
    return 1;
  }
  // Without at: at the end.
  int InsertAfter(T* at, T* item) {
    if (!at) return Append(item);
    if (at->owner != self() || !self()->Linkable(item)) return 0;
    LinkBetween(item, at, at->next);
    return 1;
  }
  // Joins the neighbours; the item links to itself and has no owner.
  void Unlink(T* item) {
    if (!item || item->owner != self() || item == Sentinel()) return;
    item->prev->next = item->next;
    item->next->prev = item->prev;
    item->next = item;
    item->prev = item;
    item->owner = nullptr;
  }

 protected:
  // Every item of from, in order, after before (an item of this list or its sentinel).
  void SpliceAfter(T* before, Self* from) {
    if (!from || from == self() || from->IsEmpty()) return;
    T* first = from->sentinel.next;
    T* last = from->sentinel.prev;
    for (T* n = first;; n = n->next) {
      n->owner = self();
      if (n == last) break;
    }
    from->sentinel.next = &from->sentinel;
    from->sentinel.prev = &from->sentinel;
    T* after = before->next;
    before->next = first;
    first->prev = before;
    last->next = after;
    after->prev = last;
  }
  void LinkBetween(T* item, T* before, T* after) {
    item->prev = before;
    item->next = after;
    before->next = item;
    after->prev = item;
    item->owner = self();
  }
  T* Sentinel() const { return &self()->sentinel; }

 private:
  Self* self() const { return static_cast<Self*>(const_cast<RingList*>(this)); }
};
