/*
 * Carries out one play-mode command on the engine object and reports the play state that results.
 * The command runs inside RunEngineOp, whose result is ignored, so the state notice goes out after
 * an error as well, and also when no document is ready. The state is read only after the command
 * has run, and counts as 0 without a text view.
 */
#include "engine/worker/play_command_request.h"

#include "engine/event/engine_globals.h"
#include "engine/queue/engine_request.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/line_player.h"
#include "engine/worker/engine_operations.h"

namespace {

constexpr uint32_t kPlayCommandCode = 39;

enum : uint16_t {
  kEnterOrToggle = 0,
  kToggle = 1,
  kLeave = 2,
  kFontLarger = 3,
  kFontSmaller = 4,
  kFaster = 5,
  kSlower = 6,
  kLineBack = 7,
  kLineForward = 8,
  kStartAtPoint = 9,
};

void Run(uint16_t command, const PlayCommandRequest* q, EngineObject* obj) {
  bool on = InPlayMode(obj) != 0;
  switch (command) {
    case kEnterOrToggle:
      // Enters play mode only if it is off. A nonzero operand 0 then toggles playback, whether or
      // not the mode was already on.
      if (!on && !TextViewEnter(obj)) return;
      if (q->operand[0]) TextViewPlayPause(obj);
      return;
    case kToggle: if (on) TextViewPlayPause(obj); return;
    case kLeave: TextViewExit(obj); return;
    case kFontLarger: TickerFontLarger(obj); return;
    case kFontSmaller: TickerFontSmaller(obj); return;
    case kFaster: TickerFaster(obj); return;
    case kSlower: TickerSlower(obj); return;
    case kLineBack: if (on) TextViewSkipLines(obj, -1); return;
    case kLineForward: if (on) TextViewSkipLines(obj, 1); return;
    case kStartAtPoint:
      if (!on) return;
      // Pausing first makes the later toggle a start. Playing with operand 0 set to 1: this call
      // pauses, the position moves, the next call plays again. With operand 0 at 0, or if the move
      // fails, playback stays paused.
      if (obj->textView->playState == kPlayPlaying) TextViewPlayPause(obj);
      if (TextViewStartAt(obj, q->operand[1], q->operand[2]) && q->operand[0]) TextViewPlayPause(obj);
      return;
    default: return;
  }
}

}  // namespace

int32_t ReportedPlayState(int32_t playState) {
  switch (playState) {
    case kPlayPaused: return 2;
    case kPlayPlaying: return 1;
    case kPlayFinished: return -1;
    default: return 0;
  }
}

void HandlePlayCommandRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<PlayCommandRequest*>(r);
  EngineObject* obj = GetEngineObject();
  if (DocumentReady()) RunEngineOp(
        [&] {
          Run(r->code, q, obj);
          return 1;
        },
        [] { return 0; });
  int32_t state = obj && obj->textView ? obj->textView->playState : 0;
  SendNoticeInt(r->callback, kPlayCommandCode, kNoticePlayState, ReportedPlayState(state));
  // Leaving also reports the request as done; the other commands end with the state notice.
  if (r->code == kLeave && obj) NotifyRequestDone(r, obj);
}
