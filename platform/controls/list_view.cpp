#include "platform/controls/list_view.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/system/metrics.h"
#include "platform/window/window.h"

namespace plat {

namespace {

constexpr int32_t kRowPadding = 2;
constexpr int32_t kIconGap = 2;
constexpr Colour kBack = Rgb(255, 255, 255);
constexpr Colour kTrack = Rgb(220, 220, 220);
constexpr Colour kThumb = Rgb(120, 120, 120);

struct Row {
  Text text;
  int32_t image;
};

struct ListState {
  std::vector<Row> rows;
  ImageListHandle images;
  bool hasColumn = false;
  Text columnTitle;
  int32_t columnWidth = 0;
  int32_t mark = -1;  // the selected and focused row
  int32_t top = 0;
  bool pressed = false;
};

std::recursive_mutex g_mu;
std::map<WindowId, ListState> g_lists;
using Lock = std::lock_guard<std::recursive_mutex>;

ListState* StateOf(WindowId w) {
  auto it = g_lists.find(w);
  return it == g_lists.end() ? nullptr : &it->second;
}

int32_t RowHeightOf(const ListState& s) {
  int32_t image = s.images ? s.images->height : 0;
  return std::max(image, FontLineHeight(SystemFont().get())) + 2 * kRowPadding;
}

int32_t PerPage(WindowId w, const ListState& s) { return GetClientRect(w).Height() / RowHeightOf(s); }

int32_t MaxTop(WindowId w, const ListState& s) {
  return std::max<int32_t>(0, int32_t(s.rows.size()) - std::max(1, PerPage(w, s)));
}

bool Scrolls(WindowId w, const ListState& s) { return int32_t(s.rows.size()) > PerPage(w, s); }

void Notify(WindowId w, int32_t code, int32_t item) {
  NotifyInfo n{w, GetControlId(w), code, item};
  SendMessage(GetParent(w), kMsgNotify, uintptr_t(n.controlId), reinterpret_cast<intptr_t>(&n));
}

void Paint(WindowId w) {
  PaintInfo p = BeginPaint(w);
  Rect c = GetClientRect(w);
  int32_t rowH, top, count, mark;
  bool scrolls;
  {
    Lock l(g_mu);
    ListState* s = StateOf(w);
    if (!s) {
      EndPaint(w, &p);
      return;
    }
    rowH = RowHeightOf(*s);
    top = s->top;
    count = s->hasColumn ? int32_t(s->rows.size()) : 0;  // no column, no rows shown
    mark = s->mark;
    scrolls = Scrolls(w, *s);
  }
  FillRect(p.dc.get(), c, kBack);
  int32_t bar = scrolls ? ListViewScrollBarWidth() : 0;
  for (int32_t i = top; i < count; ++i) {
    Rect r = ListViewItemRect(w, i, ItemPart::kBounds);
    if (r.top >= c.bottom) break;
    if (Intersect(r, p.rect).Empty()) continue;
    DrawItem item{GetControlId(w), i == mark ? kItemSelected : 0u, w, p.dc.get(), r, i};
    SendMessage(GetParent(w), kMsgDrawItem, uintptr_t(item.controlId), reinterpret_cast<intptr_t>(&item));
  }
  if (scrolls) {
    Rect track{c.right - bar, c.top, c.right, c.bottom};
    FillRect(p.dc.get(), track, kTrack);
    int32_t per = std::max(1, c.Height() / rowH);
    int32_t h = std::max<int32_t>(bar, int32_t(int64_t(c.Height()) * per / std::max(1, count)));
    int32_t y = count > per ? int32_t(int64_t(c.Height() - h) * top / (count - per)) : 0;
    FillRect(p.dc.get(), Rect{track.left + 1, y, track.right - 1, std::min(c.bottom, y + h)}, kThumb);
  }
  EndPaint(w, &p);
}

void SelectRow(WindowId w, int32_t index) {
  {
    Lock l(g_mu);
    ListState* s = StateOf(w);
    if (!s) return;
    if (index < -1 || index >= int32_t(s->rows.size())) return;
    s->mark = index;
  }
  InvalidateRect(w, nullptr, false);
}

int32_t RowAt(WindowId w, int32_t y) {
  Lock l(g_mu);
  ListState* s = StateOf(w);
  if (!s || y < 0) return -1;
  int32_t i = s->top + y / RowHeightOf(*s);
  return i < int32_t(s->rows.size()) ? i : -1;
}

// A tap in the scroll bar pages up or down.
bool ScrollTap(WindowId w, int32_t x, int32_t y) {
  Lock l(g_mu);
  ListState* s = StateOf(w);
  Rect c = GetClientRect(w);
  if (!s || !Scrolls(w, *s) || x < c.right - ListViewScrollBarWidth()) return false;
  int32_t per = std::max(1, PerPage(w, *s));
  int32_t count = int32_t(s->rows.size());
  int32_t thumbMid = count > per ? c.Height() * s->top / (count - per) : 0;
  s->top = std::clamp(s->top + (y < thumbMid ? -per : per), 0, MaxTop(w, *s));
  InvalidateRect(w, nullptr, false);
  return true;
}

void Step(WindowId w, int32_t delta) {
  int32_t next;
  {
    Lock l(g_mu);
    ListState* s = StateOf(w);
    if (!s || s->rows.empty()) return;
    next = std::clamp(s->mark + delta, 0, int32_t(s->rows.size()) - 1);
  }
  SelectRow(w, next);
  ListViewEnsureVisible(w, next);
}

intptr_t ListProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  switch (msg) {
    case kMsgCreate: {
      Lock l(g_mu);
      g_lists[w] = ListState{};
      return 0;
    }
    case kMsgDestroy: {
      Lock l(g_mu);
      g_lists.erase(w);
      return 0;
    }
    case kMsgPaint: Paint(w); return 1;
    case kMsgEraseBackground: return 1;
    case kMsgLButtonDown:
    case kMsgLButtonDblClk: {
      SetFocus(w);
      int32_t x = PointX(lp), y = PointY(lp);
      if (msg == kMsgLButtonDown && ScrollTap(w, x, y)) return 1;
      int32_t row = RowAt(w, y);
      if (row >= 0) SelectRow(w, row);
      Notify(w, msg == kMsgLButtonDown ? kNotifyClick : kNotifyDoubleClick, row);
      return 1;
    }
    case kMsgKeyDown:
      switch (int32_t(wp)) {
        case kKeyDown: Step(w, 1); return 1;
        case kKeyUp: Step(w, -1); return 1;
        case kKeyReturn: Notify(w, kNotifyReturn, ListViewSelectionMark(w)); return 1;
      }
      break;
    case kMsgKeyUp:
      switch (int32_t(wp)) {
        case kKeyDown:
        case kKeyUp:
        case kKeyReturn: return 1;
      }
      break;
    default: break;
  }
  // Keys the list does not use go to its parent (the dialog's Back key).
  if (msg == kMsgKeyDown || msg == kMsgKeyUp) return SendMessage(GetParent(w), msg, wp, lp);
  return DefaultWindowProc(w, msg, wp, lp);
}

}  // namespace

void RegisterListViewClass() { RegisterWindowClass(WindowClass{kListViewClass, ListProc, kBack, kClassDoubleClicks}); }

void ListViewSetImageList(WindowId list, ImageListHandle images) {
  Lock l(g_mu);
  if (ListState* s = StateOf(list)) s->images = std::move(images);
}

ImageListHandle ListViewImageList(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? s->images : nullptr;
}

void ListViewInsertColumn(WindowId list, const Text& title, int32_t width) {
  Lock l(g_mu);
  if (ListState* s = StateOf(list)) {
    s->hasColumn = true;
    s->columnTitle = title;
    s->columnWidth = width;
  }
}

bool ListViewHasColumn(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s && s->hasColumn;
}

void ListViewSetColumnWidth(WindowId list, int32_t width) {
  {
    Lock l(g_mu);
    ListState* s = StateOf(list);
    if (!s || !s->hasColumn) return;
    s->columnWidth = width;
  }
  InvalidateRect(list, nullptr, false);
}

int32_t ListViewColumnWidth(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? s->columnWidth : 0;
}

void ListViewDeleteAllItems(WindowId list) {
  {
    Lock l(g_mu);
    ListState* s = StateOf(list);
    if (!s) return;
    s->rows.clear();
    s->mark = -1;
    s->top = 0;
  }
  InvalidateRect(list, nullptr, false);
}

int32_t ListViewInsertItem(WindowId list, int32_t index, const Text& text, int32_t image) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  if (!s) return -1;
  size_t at = std::min(size_t(std::max(0, index)), s->rows.size());
  s->rows.insert(s->rows.begin() + ptrdiff_t(at), Row{text, image});
  if (s->mark >= int32_t(at)) ++s->mark;
  InvalidateRect(list, nullptr, false);
  return int32_t(at);
}

int32_t ListViewItemCount(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? int32_t(s->rows.size()) : 0;
}

Text ListViewItemText(WindowId list, int32_t index) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  if (!s || index < 0 || index >= int32_t(s->rows.size())) return Text();
  return s->rows[size_t(index)].text;
}

int32_t ListViewItemImage(WindowId list, int32_t index) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  if (!s || index < 0 || index >= int32_t(s->rows.size())) return -1;
  return s->rows[size_t(index)].image;
}

int32_t ListViewCountPerPage(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? PerPage(list, *s) : 0;
}

int32_t ListViewRowHeight(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? RowHeightOf(*s) : 0;
}

int32_t ListViewTopIndex(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? s->top : 0;
}

void ListViewSelect(WindowId list, int32_t index) { SelectRow(list, index); }

int32_t ListViewSelectionMark(WindowId list) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  return s ? s->mark : -1;
}

void ListViewEnsureVisible(WindowId list, int32_t index) {
  {
    Lock l(g_mu);
    ListState* s = StateOf(list);
    if (!s || index < 0 || index >= int32_t(s->rows.size())) return;
    int32_t per = std::max(1, PerPage(list, *s));
    if (index < s->top) s->top = index;
    else if (index >= s->top + per) s->top = index - per + 1;
    s->top = std::clamp(s->top, 0, MaxTop(list, *s));
  }
  InvalidateRect(list, nullptr, false);
}

Rect ListViewItemRect(WindowId list, int32_t index, ItemPart part) {
  Lock l(g_mu);
  ListState* s = StateOf(list);
  if (!s || index < 0 || index >= int32_t(s->rows.size())) return Rect{};
  int32_t h = RowHeightOf(*s);
  int32_t y = (index - s->top) * h;
  Rect c = GetClientRect(list);
  Rect bounds{0, y, std::max(c.Width(), s->columnWidth), y + h};
  int32_t side = s->images ? s->images->width : 0;
  Rect icon{kIconGap, y + (h - side) / 2, kIconGap + side, y + (h - side) / 2 + side};
  switch (part) {
    case ItemPart::kBounds: return bounds;
    case ItemPart::kIcon: return icon;
    case ItemPart::kLabel: return Rect{icon.right + kIconGap, y, std::max(icon.right + kIconGap, s->columnWidth), y + h};
  }
  return bounds;
}

int32_t ListViewScrollBarWidth() { return GetSystemMetric(kMetricVScrollWidth); }

}  // namespace plat
