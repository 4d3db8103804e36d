#include "platform/controls/edit_control.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/system/metrics.h"
#include "platform/window/window.h"

namespace plat {

namespace {

constexpr Colour kFrame = Rgb(0, 0, 0);
constexpr Colour kBack = Rgb(255, 255, 255);
constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kSelectedInk = Rgb(255, 255, 255);
constexpr int32_t kMargin = 3;
constexpr int32_t kCaretInset = 3;

std::mutex g_mu;
std::set<WindowId> g_allSelected;

bool AllSelected(WindowId w) {
  std::lock_guard<std::mutex> l(g_mu);
  return g_allSelected.count(w) != 0;
}

void SetAllSelected(WindowId w, bool on) {
  std::lock_guard<std::mutex> l(g_mu);
  if (on) g_allSelected.insert(w);
  else g_allSelected.erase(w);
}

void Paint(WindowId w) {
  PaintInfo p = BeginPaint(w);
  Dc* dc = p.dc.get();
  Rect c = GetClientRect(w);
  FillRect(dc, c, kBack);
  FrameRect(dc, c, kFrame);

  Text text = GetWindowText(w);
  Rect inner{c.left + kMargin, c.top, c.right - kMargin, c.bottom};
  const Font* font = dc->state.font ? dc->state.font.get() : SystemFont().get();
  int32_t width = TextWidth(font, text);
  // A text wider than the box shows its end, where typing goes on.
  int32_t left = width > inner.Width() ? inner.right - width : inner.left;
  bool selected = AllSelected(w) && !text.empty();
  dc->clip = Intersect(dc->clip, Offset(inner, dc->originX, dc->originY));
  if (selected)
    FillRect(dc, Rect{left, c.top + kCaretInset, std::min(left + width, inner.right), c.bottom - kCaretInset},
             GetSystemColour(kColourHighlight));
  SetTransparentText(dc, true);
  SetTextColour(dc, selected ? kSelectedInk : kInk);
  DrawText(dc, text, Rect{left, c.top, left + std::max(width, inner.Width()) + 1, c.bottom},
           kTextVCenter | kTextSingleLine | kTextNoPrefix);
  if (GetFocus() == w && !selected) {
    int32_t x = std::min(left + width, inner.right - 1);
    SetPen(dc, kPenSolid, 1, kInk);
    MoveTo(dc, x, c.top + kCaretInset);
    LineTo(dc, x, c.bottom - kCaretInset);
  }
  EndPaint(w, &p);
}

void Type(WindowId w, char16_t ch) {
  bool replace = AllSelected(w);
  Text text = replace ? Text() : GetWindowText(w);
  if (ch == u'\b') {
    if (!text.empty()) text.pop_back();
  } else {
    if (ch < u' ') return;
    if ((GetWindowStyle(w) & kEditNumber) && (ch < u'0' || ch > u'9')) {
      // A number field refuses anything else, as the handset's does.
      MessageBeep();
      return;
    }
    if (text.size() >= kEditTextMax) return;
    text.push_back(ch);
  }
  SetAllSelected(w, false);
  SetWindowText(w, text);
}

intptr_t EditProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  switch (msg) {
    case kMsgDestroy: SetAllSelected(w, false); return 0;
    case kMsgPaint: Paint(w); return 1;
    case kMsgEraseBackground: return 1;
    case kMsgChar: Type(w, char16_t(wp)); return 1;
    case kMsgKeyDown:
      if (int32_t(wp) == kKeyReturn) {
        // Enter in a dialog's field is the dialog's OK.
        PostMessage(GetParent(w), kMsgCommand, uintptr_t(kAnswerOk), 0);
        return 1;
      }
      if (int32_t(wp) != kKeyBack) return 0;
      Type(w, u'\b');
      return 1;
    case kMsgKeyUp: return int32_t(wp) == kKeyBack || int32_t(wp) == kKeyReturn ? 1 : 0;
    case kMsgLButtonDown:
      SetFocus(w);
      InvalidateRect(w, nullptr, false);
      return 1;
    default: return DefaultWindowProc(w, msg, wp, lp);
  }
}

}  // namespace

void RegisterEditClass() { RegisterWindowClass(WindowClass{kEditClass, EditProc, kBack, 0}); }

void EditSelectAll(WindowId edit) {
  SetAllSelected(edit, true);
  InvalidateRect(edit, nullptr, false);
}

bool EditAllSelected(WindowId edit) { return AllSelected(edit); }

}  // namespace plat
