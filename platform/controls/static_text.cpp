/*
 * Paints the window's text on a single line, vertically centred, over a class background
 * registered as white. Painting is the one message handled here; the rest goes to the default
 * window procedure.
 */
#include "platform/controls/static_text.h"

#include "platform/window/window.h"

namespace plat {

namespace {

intptr_t StaticProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  if (msg != kMsgPaint) return DefaultWindowProc(w, msg, wp, lp);
  PaintInfo p = BeginPaint(w);
  SetTransparentText(p.dc.get(), true);
  SetTextColour(p.dc.get(), Rgb(0, 0, 0));
  DrawText(p.dc.get(), GetWindowText(w), GetClientRect(w), kTextVCenter | kTextSingleLine | kTextNoPrefix);
  EndPaint(w, &p);
  return 1;
}

}  // namespace

void RegisterStaticClass() { RegisterWindowClass(WindowClass{kStaticClass, StaticProc, Rgb(255, 255, 255), 0}); }

}  // namespace plat
