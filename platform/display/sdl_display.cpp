// The SDL2 display: presents the composed screen in a window and, when it is
// the input, turns mouse and keyboard events into stylus and keypad input.
//   mouse: the stylus (a press held still for kHoldMs is tap-and-hold)
//   arrows, Enter, Backspace, Escape: the keypad; F1, F2: the soft keys;
//   F4 or End: the end key; F8: turns the screen; closing the window closes
//   the program.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/device/display_devices.h"
#include "platform/display/display.h"
#include "platform/instance/single_instance.h"
#include "platform/system/metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"

namespace plat {

namespace {

constexpr uint32_t kHoldMs = 600;
constexpr int32_t kHoldSlop = 4;
constexpr uint32_t kMaxWaitMs = 20;

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
int g_textureW = 0, g_textureH = 0;
DisplayKind g_kind = DisplayKind::kHeadless;
// The second display's window, made when the program first opens it.
SDL_Window* g_tvWindow = nullptr;
SDL_Renderer* g_tvRenderer = nullptr;
SDL_Texture* g_tvTexture = nullptr;

// A display whose power is off shows black.
void Show(SDL_Renderer* r, SDL_Texture* t, const Surface& s, bool powered) {
  if (powered) SDL_UpdateTexture(t, nullptr, s.pixels.data(), s.width * int(sizeof(Colour)));
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (powered) SDL_RenderCopy(r, t, nullptr, nullptr);
  SDL_RenderPresent(r);
}

void PresentSecondDisplay() {
  if (!g_tvWindow) {
    if (!SecondDisplayOpen()) return;
    g_tvWindow = SDL_CreateWindow("Paperlantern second display", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kSecondDisplayWidth, kSecondDisplayHeight, 0);
    g_tvRenderer = g_tvWindow ? SDL_CreateRenderer(g_tvWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    g_tvTexture = g_tvRenderer ? SDL_CreateTexture(g_tvRenderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                                                   kSecondDisplayWidth, kSecondDisplayHeight)
                               : nullptr;
    Log(g_tvTexture ? "display second window" : "display second window refused");
  }
  if (!g_tvTexture) return;
  Show(g_tvRenderer, g_tvTexture, SecondDisplayPicture(), SecondDisplayPowered() && SecondDisplayOpen());
}

void Present(const Surface& s) {
  if (!g_renderer) return;
  if (!g_texture || g_textureW != s.width || g_textureH != s.height) {
    if (g_texture) SDL_DestroyTexture(g_texture);
    g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
    g_textureW = s.width;
    g_textureH = s.height;
    SDL_SetWindowSize(g_window, s.width, s.height);
  }
  if (!g_texture) return;
  Show(g_renderer, g_texture, s, HandsetDisplayPowered());
  PresentSecondDisplay();
  SDL_PumpEvents();
}

int32_t KeyOf(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_RETURN: return kKeyReturn;
    case SDLK_BACKSPACE: return kKeyBack;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_F1: return kKeyF1;
    case SDLK_F2: return kKeyF2;
    case SDLK_F4:
    case SDLK_END: return kKeyF4;
  }
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) return int32_t('A' + (k.sym - SDLK_a));
  return 0;
}

// Holding the stylus still: wait for it to move or lift.
bool HoldFromMouse(WindowId, int32_t, int32_t) {
  int x0, y0;
  SDL_GetMouseState(&x0, &y0);
  uint32_t start = SDL_GetTicks();
  while (SDL_GetTicks() - start < kHoldMs) {
    SDL_PumpEvents();
    int x, y;
    uint32_t buttons = SDL_GetMouseState(&x, &y);
    if (!(buttons & SDL_BUTTON_LMASK) || std::abs(x - x0) > kHoldSlop || std::abs(y - y0) > kHoldSlop) return false;
    SDL_Delay(5);
  }
  return true;
}

// The stylus is on the handset's screen; the TV has none.
bool OnHandset(uint32_t windowId) { return !g_tvWindow || windowId != SDL_GetWindowID(g_tvWindow); }

bool WaitForInput(uint64_t nextDue) {
  PollInstanceChannel();
  uint64_t now = NowMs();
  uint32_t wait = nextDue <= now ? 0 : uint32_t(std::min<uint64_t>(nextDue - now, kMaxWaitMs));
  SDL_Event e;
  if (!SDL_WaitEventTimeout(&e, int(wait))) return true;
  do {
    switch (e.type) {
      case SDL_QUIT: RequestClose(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && OnHandset(e.button.windowID)) InjectPointer(kMsgLButtonDown, e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && OnHandset(e.button.windowID)) InjectPointer(kMsgLButtonUp, e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        if ((e.motion.state & SDL_BUTTON_LMASK) && OnHandset(e.motion.windowID)) InjectPointer(kMsgMouseMove, e.motion.x, e.motion.y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.keysym.sym == SDLK_F8) {
          if (e.type == SDL_KEYDOWN) TurnScreen();
          break;
        }
        int32_t key = KeyOf(e.key.keysym);
        if (key) InjectKey(e.type == SDL_KEYDOWN, key, (e.key.keysym.mod & KMOD_CTRL) != 0);
        break;
      }
      case SDL_TEXTINPUT:
        for (char16_t c : TextFromUtf8(e.text.text)) InjectChar(c);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) InvalidateAll();
        // With the second display's window open SDL only quits once both
        // are closed: the handset's window closes the program by itself.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && g_window && e.window.windowID == SDL_GetWindowID(g_window))
          RequestClose();
        break;
    }
  } while (SDL_PollEvent(&e));
  return true;
}

// Without a window no input comes: the program runs its timers and ends
// when none is left.
bool WaitHeadless(uint64_t nextDue) {
  PollInstanceChannel();
  if (nextDue == UINT64_MAX) return false;
  uint64_t now = NowMs();
  uint64_t wait = nextDue <= now ? 0 : std::min<uint64_t>(nextDue - now, kMaxWaitMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  return true;
}

}  // namespace

DisplayKind OpenDisplay(bool headless, bool interactive) {
  g_kind = DisplayKind::kHeadless;
  // SDL falls back to its offscreen driver by itself; only a display that is
  // there, or a driver asked for by name, makes a window.
  bool present = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  if (!headless && present && SDL_Init(SDL_INIT_VIDEO) == 0) {
    g_window = SDL_CreateWindow("Paperlantern", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                GetSystemMetric(kMetricScreenWidth), GetSystemMetric(kMetricScreenHeight), 0);
    g_renderer = g_window ? SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (g_renderer) {
      g_kind = DisplayKind::kSdl;
      SetPresenter(Present);
    } else {
      CloseDisplay();
    }
  }
  if (interactive) {
    if (g_kind == DisplayKind::kSdl) {
      SetWaitSource(WaitForInput);
      SetHoldRecognizer(HoldFromMouse);
    } else {
      SetWaitSource(WaitHeadless);
    }
  }
  return g_kind;
}

void CloseDisplay() {
  if (g_tvTexture) SDL_DestroyTexture(g_tvTexture);
  if (g_tvRenderer) SDL_DestroyRenderer(g_tvRenderer);
  if (g_tvWindow) SDL_DestroyWindow(g_tvWindow);
  g_tvTexture = nullptr;
  g_tvRenderer = nullptr;
  g_tvWindow = nullptr;
  if (g_texture) SDL_DestroyTexture(g_texture);
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  if (g_window) SDL_DestroyWindow(g_window);
  g_texture = nullptr;
  g_renderer = nullptr;
  g_window = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
  g_kind = DisplayKind::kHeadless;
}

std::string DisplayDescription() {
  if (g_kind != DisplayKind::kSdl) return "headless";
  const char* d = SDL_GetCurrentVideoDriver();
  return std::string("sdl ") + (d ? d : "?");
}

}  // namespace plat
