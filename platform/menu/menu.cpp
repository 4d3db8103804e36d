#include "platform/menu/menu.h"

#include <map>
#include <mutex>

#include "platform/gdi/device_context.h"
#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"

namespace plat {

struct MenuItem {
  int32_t command = 0;
  Text text;
  bool separator = false;
  bool grayed = false;
  MenuHandle popup;
};
struct Menu {
  std::vector<MenuItem> items;
};

namespace {

constexpr Colour kMenuBack = Rgb(240, 240, 240);
constexpr Colour kMenuText = Rgb(0, 0, 0);
constexpr Colour kMenuGrey = Rgb(150, 150, 150);
constexpr Colour kMenuHighlight = Rgb(180, 200, 240);
constexpr Colour kBarBack = Rgb(16, 32, 96);
constexpr Colour kBarText = Rgb(255, 255, 255);
constexpr int32_t kRowHeight = 22;
constexpr int32_t kMenuWidth = 170;
constexpr int32_t kTextInset = 6;
const Text kMenuBarClass = u"platform menu bar";

std::mutex g_mu;
// Never freed: a frame that lives in a static object destroys its bar at exit,
// which may come after this file's statics are gone.
std::map<int32_t, std::vector<MenuTemplateItem>>& g_resources = *new std::map<int32_t, std::vector<MenuTemplateItem>>;
std::map<WindowId, MenuHandle>& g_bars = *new std::map<WindowId, MenuHandle>;

// The items a user can pick, flattened with their popup path.
void Flatten(const MenuHandle& m, std::vector<const MenuItem*>* out) {
  for (const MenuItem& it : m->items) {
    if (it.popup) Flatten(it.popup, out);
    else out->push_back(&it);
  }
}

void SendInitPopups(const MenuHandle& m, WindowId owner) {
  SendMessage(owner, kMsgInitMenuPopup, reinterpret_cast<uintptr_t>(m.get()), 0);
  for (const MenuItem& it : m->items)
    if (it.popup) SendInitPopups(it.popup, owner);
}

std::string Describe(const std::vector<const MenuItem*>& items) {
  std::string s = "menu";
  for (const MenuItem* it : items) {
    if (it->separator) continue;
    s += " | " + std::to_string(it->command) + " " + Utf8FromText(it->text);
    if (it->grayed) s += " (grey)";
  }
  return s;
}

WindowId BarOf(WindowId topLevel) {
  std::lock_guard<std::mutex> l(g_mu);
  for (auto& [bar, menu] : g_bars)
    if (GetParent(bar) == kNoWindow && IsWindow(bar) && IsVisible(bar) &&
        GetUserData(bar) == intptr_t(topLevel))
      return bar;
  return kNoWindow;
}

// The bar's soft key: a command posts it to the owner, a popup opens.
void ActivateSoftKey(WindowId bar, int32_t index) {
  MenuHandle menu;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = g_bars.find(bar);
    if (it == g_bars.end() || !it->second || index >= int32_t(it->second->items.size())) return;
    menu = it->second;
  }
  WindowId owner = WindowId(GetUserData(bar));
  const MenuItem& item = menu->items[size_t(index)];
  Log("softkey " + std::to_string(index + 1) + " " + Utf8FromText(item.text));
  if (item.popup) {
    Rect r = GetWindowRect(bar);
    TrackPopupMenu(item.popup, index == 0 ? 0 : r.right, r.top, owner);
  } else if (!item.grayed && item.command) {
    PostMessage(owner, kMsgCommand, uintptr_t(item.command), 0);
  }
}

intptr_t MenuBarProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  switch (msg) {
    case kMsgPaint: {
      PaintInfo p = BeginPaint(w);
      Rect r = GetClientRect(w);
      FillRect(p.dc.get(), r, kBarBack);
      MenuHandle menu;
      {
        std::lock_guard<std::mutex> l(g_mu);
        menu = g_bars.count(w) ? g_bars[w] : nullptr;
      }
      SetTextColour(p.dc.get(), kBarText);
      SetTransparentText(p.dc.get(), true);
      for (int32_t i = 0; menu && i < 2 && i < int32_t(menu->items.size()); ++i) {
        Rect half{i == 0 ? 0 : r.right / 2, 0, i == 0 ? r.right / 2 : r.right, r.bottom};
        DrawText(p.dc.get(), menu->items[size_t(i)].text, half, kTextCenter | kTextVCenter | kTextSingleLine);
      }
      EndPaint(w, &p);
      return 1;
    }
    case kMsgLButtonUp: {
      int32_t x = PointX(lp);
      ActivateSoftKey(w, x < GetClientRect(w).right / 2 ? 0 : 1);
      return 1;
    }
    case kMsgDestroy: {
      std::lock_guard<std::mutex> l(g_mu);
      g_bars.erase(w);
      return 0;
    }
    default: return DefaultWindowProc(w, msg, wp, lp);
  }
}

void DrawPopup(Surface* s, const std::vector<const MenuItem*>& items, int32_t x, int32_t y, size_t hi) {
  Dc dc;
  dc.target = std::shared_ptr<Surface>(s, [](Surface*) {});
  dc.clip = s->Bounds();
  int32_t h = int32_t(items.size()) * kRowHeight;
  int32_t left = std::min(x, s->width - kMenuWidth), top = std::min(y, s->height - h);
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  FillRect(&dc, MakeRect(left, top, kMenuWidth, h), kMenuBack);
  SetTransparentText(&dc, true);
  for (size_t i = 0; i < items.size(); ++i) {
    Rect row = MakeRect(left, top + int32_t(i) * kRowHeight, kMenuWidth, kRowHeight);
    if (i == hi) FillRect(&dc, row, kMenuHighlight);
    SetTextColour(&dc, items[i]->grayed ? kMenuGrey : kMenuText);
    row.left += kTextInset;
    DrawText(&dc, items[i]->text, row, kTextVCenter | kTextSingleLine);
  }
  SetPen(&dc, kPenSolid, 1, kMenuText);
  MoveTo(&dc, left, top);
  LineTo(&dc, left + kMenuWidth - 1, top);
  LineTo(&dc, left + kMenuWidth - 1, top + h - 1);
  LineTo(&dc, left, top + h - 1);
  LineTo(&dc, left, top);
}

}  // namespace

MenuHandle BuildMenu(const std::vector<MenuTemplateItem>& items) {
  auto m = std::make_shared<Menu>();
  for (const MenuTemplateItem& t : items) {
    MenuItem it;
    it.command = t.command;
    it.separator = t.text == nullptr;
    if (t.text) it.text = t.text;
    if (!t.popup.empty()) it.popup = BuildMenu(t.popup);
    m->items.push_back(std::move(it));
  }
  return m;
}

void RegisterMenuResource(int32_t id, std::vector<MenuTemplateItem> items) {
  std::lock_guard<std::mutex> l(g_mu);
  g_resources[id] = std::move(items);
}

MenuHandle LoadMenuResource(int32_t id) {
  std::vector<MenuTemplateItem> items;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = g_resources.find(id);
    if (it == g_resources.end()) return nullptr;
    items = it->second;
  }
  return BuildMenu(items);
}

int32_t MenuItemCount(const MenuHandle& m) { return m ? int32_t(m->items.size()) : 0; }

MenuHandle SubMenu(const MenuHandle& m, int32_t index) {
  if (!m || index < 0 || index >= int32_t(m->items.size())) return nullptr;
  return m->items[size_t(index)].popup;
}

bool SetMenuItemGrayed(const MenuHandle& m, int32_t command, bool grayed) {
  if (!m) return false;
  bool found = false;
  for (MenuItem& it : m->items) {
    if (!it.separator && !it.popup && it.command == command) {
      it.grayed = grayed;
      found = true;
    }
    if (it.popup) found = SetMenuItemGrayed(it.popup, command, grayed) || found;
  }
  return found;
}

bool MenuItemGrayed(const MenuHandle& m, int32_t command) {
  if (!m) return false;
  for (const MenuItem& it : m->items) {
    if (!it.popup && !it.separator && it.command == command) return it.grayed;
    if (it.popup && MenuItemGrayed(it.popup, command)) return true;
  }
  return false;
}

int32_t TrackPopupMenu(const MenuHandle& popup, int32_t x, int32_t y, WindowId owner) {
  if (!popup) return 0;
  SendInitPopups(popup, owner);
  std::vector<const MenuItem*> items;
  Flatten(popup, &items);
  Log(Describe(items));
  std::vector<const MenuItem*> rows;
  for (const MenuItem* it : items)
    if (!it->separator) rows.push_back(it);
  size_t hi = 0;
  bool done = false;
  int32_t picked = 0;
  auto pick = [&](int32_t command) {
    if (command == 0) {
      done = true;
      return;
    }
    for (const MenuItem* it : rows) {
      if (it->command != command) continue;
      if (it->grayed) {
        Log("menu pick " + std::to_string(command) + " refused: grey");
        return;
      }
      picked = command;
      done = true;
      return;
    }
    Log("menu pick " + std::to_string(command) + " refused: no such item");
  };
  int32_t left = x, top = y;
  int32_t overlay = PushOverlay([&](Surface* s) { DrawPopup(s, rows, left, top, hi); });
  // The release of the press that opened it is not a pick.
  bool pressed = false;
  int32_t input = PushModalInput([&](uint32_t msg, int32_t a, int32_t b) {
    if (msg == kMsgKeyDown) {
      if (a == kKeyEscape || a == kKeyBack) pick(0);
      if (a == kKeyDown && hi + 1 < rows.size()) ++hi;
      if (a == kKeyUp && hi > 0) --hi;
      if (a == kKeyReturn && !rows.empty()) pick(rows[hi]->command);
      InvalidateAll();
    } else if (msg == kMsgLButtonDown) {
      pressed = true;
    } else if (msg == kMsgLButtonUp && pressed) {
      int32_t row = (b - std::min(top, GetSystemMetric(kMetricScreenHeight) - int32_t(rows.size()) * kRowHeight)) / kRowHeight;
      if (row >= 0 && row < int32_t(rows.size())) pick(rows[size_t(row)]->command);
      else pick(0);
    }
    return true;
  });
  RunModalLoop([&] {
    if (done) return true;
    if (auto a = TakeAnswer(AnswerKind::kMenu)) pick(*a);
    else if (InputEnded()) pick(0);
    return done;
  });
  PopModalInput(input);
  PopOverlay(overlay);
  InvalidateAll();
  Log(picked ? "menu picked " + std::to_string(picked) : std::string("menu cancelled"));
  if (picked) PostMessage(owner, kMsgCommand, uintptr_t(picked), 0);
  return picked;
}

WindowId CreateMenuBar(WindowId parent, const MenuHandle& menu) {
  if (!IsWindow(parent)) return kNoWindow;
  RegisterWindowClass(WindowClass{kMenuBarClass, MenuBarProc, kBarBack, 0});  // once; later calls are refused
  SetSoftKeyHandler([](WindowId top, int32_t key, bool down) {
    WindowId bar = BarOf(top);
    if (!bar) return false;
    if (down) ActivateSoftKey(bar, key == kKeyF1 ? 0 : 1);
    return true;
  });
  int32_t h = GetSystemMetric(kMetricMenuBarHeight);
  int32_t sw = GetSystemMetric(kMetricScreenWidth), sh = GetSystemMetric(kMetricScreenHeight);
  WindowId bar = CreateWindowOf(kMenuBarClass, u"", kStyleVisible, 0, sh - h, sw, h, kNoWindow, 0, nullptr);
  if (!bar) return kNoWindow;
  SetUserData(bar, intptr_t(parent));
  SetOwnerWindow(bar, parent);
  {
    std::lock_guard<std::mutex> l(g_mu);
    g_bars[bar] = menu;
  }
  InvalidateRect(bar, nullptr, true);
  return bar;
}

MenuHandle MenuBarButtonMenu(WindowId bar, int32_t index) {
  std::lock_guard<std::mutex> l(g_mu);
  auto it = g_bars.find(bar);
  if (it == g_bars.end() || !it->second) return nullptr;
  return SubMenu(it->second, index);
}

}  // namespace plat
