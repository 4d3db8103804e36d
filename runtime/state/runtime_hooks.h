#pragma once
// The runtime's one registration point for calling up. The runtime sits
// beneath every other library, so where it must run code of a higher layer
// it calls through these fields; each is null until its owner installs it,
// and a null field means "nothing above": the runtime then acts as if the
// higher layer were absent (no worker body, no engine state to reset, no
// print job, no UI font).
//
// Who installs what, and when:
// - the engine (WorkerLoopInstall, at the start of its initialisation event,
//   before SchedulerInit runs): workerBody, stateDefaults, printJobBuilding,
//   workerStopping;
// - the shell (at start-up, before the engine is initialised): uiFontFinder;
// - the owner of the CP949 tables (graphics/text, Cp949RegisterAcpCodec, which
//   the engine's initialisation calls): acpDecode, acpEncode.
// Tests install what they exercise and put back null afterwards.
#include <cstdint>

struct SchedThread;

struct RuntimeHooks {
  // The request loop run by every engine worker record (ThreadApp).
  void (*workerBody)(SchedThread* worker);
  // Resets the engine's own state words; SchedulerInit calls it through
  // EngineStateDefaults after the runtime's words.
  void (*stateDefaults)();
  // 1 while the print-to-images request builds and lays out its own engine
  // object (TnTerminate then returns instead of unwinding), else 0.
  uint8_t (*printJobBuilding)();
  // 1 while the engine's worker is being stopped (a cancelled search), so
  // that long drawing loops beneath the engine give up their work.
  uint8_t (*workerStopping)();
  // The UI font file's path, or null (UiFontFilePath).
  const char* (*uiFontFinder)();
  // The ANSI code page's double-byte table, one lookup each way (0 = no
  // mapping); without them only ASCII converts (runtime/text/code_pages.h).
  uint16_t (*acpDecode)(uint16_t code);  // CP949 code -> UTF-16 unit
  uint16_t (*acpEncode)(uint16_t unit);  // UTF-16 unit -> CP949 code
};

extern RuntimeHooks g_RuntimeHooks;
