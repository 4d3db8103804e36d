#pragma once
// The input panel (the handset's on-screen keyboard). Here it has no
// picture: raising and lowering it are recorded in the hook's log
// ("input panel up" / "input panel down") and kept as its state.
namespace plat {

enum class InputPanelAsk { kUp, kForceDown };
void SetInputPanel(InputPanelAsk ask);
bool InputPanelUp();

}  // namespace plat
