#include "platform/system/input_panel.h"

#include <atomic>

#include "platform/window/window_driver.h"

namespace plat {

namespace {
std::atomic<bool> g_up{false};
}  // namespace

void SetInputPanel(InputPanelAsk ask) {
  g_up = ask == InputPanelAsk::kUp;
  Log(g_up ? "input panel up" : "input panel down");
}

bool InputPanelUp() { return g_up; }

}  // namespace plat
