#pragma once
// Device integration of the frame: TV-out output, the registry values it
// watches, mail and beam.
#include <cstdint>

class CMainFrame;

// Registry keys and values the frame reads and writes.
inline const char kKeyTvOutDriver[] = "HKLM\\Drivers\\BuiltIn\\ISE2200";
inline const char kValueTvOnOff[] = "TVOnOffCheck";
inline const char kValueFileApp[] = "FileAppCheck";
inline const char kKeyKeypad[] = "HKLM\\System\\State\\Orvanta\\Keypad";
inline const char kValueSleepToTvOut[] = "SleepToTvOutViewer";
inline const char kKeyMouse[] = "HKLM\\System\\State\\Orvanta\\Mouse";
inline const char kValueActionMethod[] = "ActionMethod";

void ApplyTvOut(CMainFrame* frame, int on);
void WatchRegistry(CMainFrame* frame, int on);
void CloseRegistryWatches(CMainFrame* frame);
void OnTvCableChange(CMainFrame* frame);
void OnChangeSleepReg(CMainFrame* frame);
void OnBeam(CMainFrame* frame);
void OnSendMail(CMainFrame* frame);
