#pragma once
// Device integration of the frame: the TV-out output on the second display,
// the registry values it reads, watches and writes, the zoom icon utility,
// and the two commands that hand the document to other programs (mail and
// beam).
#include <cstdint>

class CMainFrame;

// Registry keys and values.
inline const char kKeyTvOutDriver[] = "HKLM\\Drivers\\BuiltIn\\ISE2200";
inline const char kValueTvOnOff[] = "TVOnOffCheck";   // non-zero: the cable is connected
inline const char kValueFileApp[] = "FileAppCheck";   // 1: this program owns the TV-out output
inline const char kKeyKeypad[] = "HKLM\\System\\State\\Orvanta\\Keypad";
inline const char kValueSleepToTvOut[] = "SleepToTvOutViewer";  // 1: the keypad asks the TV-out role to end
inline const char kKeyMouse[] = "HKLM\\System\\State\\Orvanta\\Mouse";
inline const char kValueActionMethod[] = "ActionMethod";  // navigation mode
inline const char kKeyMotionSensor[] = "HKCU\\ControlPanel\\MotionSensor";
inline const char kValueAutoOrientation[] = "AutoOrientation";
inline const char kValueForcedOrientation[] = "ForcedOrientation";
inline const char kKeyRotation[] = "HKLM\\System\\GDI\\Rotation";
inline const char kValueAngle[] = "Angle";
inline const char kKeyLargeDisplay[] = "HKCU\\ControlPanel\\LargeDisplay";
inline const char kValueUseZoomIcon[] = "UseZoomIcon";
inline const char kKeyZoomer[] = "HKLM\\Software\\Fendale\\Zoomer";
inline const char kValueMagnifierLaunch[] = "MagnifierLaunch";

// Navigation modes of "ActionMethod": only the first is switched, to the
// second, while the TV-out output is on.
constexpr uint32_t kActionMethodDefault = 3001, kActionMethodFourWay = 4001;

// Named events and programs of the handset.
inline const char kEventTvOutViewerFinished[] = "EVT_TvOutViewer_Finished";
inline const char kEventZoomIconQuit[] = "__ICONMAGNIFIER_QUIT_EVENT__";
inline const char kProgramZoomIcon[] = "/Windows/ZoomIcon.exe";
inline const char kProgramBeam[] = "/Windows/Beam.exe";

// Turns the TV-out output on or off as the registry says (see the .cpp).
// false when the second display could not be had and the frame was closed.
bool ApplyTvOut(CMainFrame* frame, int on);
// Switches the second display on (the handset's display off) or off again.
// Turning on fails (false) when the second display's context cannot be
// made; everything it changed is then undone.
bool SetDisplayState(CMainFrame* frame, int on, int cableGone);
// The TV-out state told to the engine with a screen size: 1 while this
// program draws the TV picture (the TV-out driver stopped mirroring the
// handset for it), else 0.
uint16_t TvOutEngineState();
// Registers (1) or closes (0) the notifications of the cable and keypad
// values; closing also answers a keypad request to end.
void WatchRegistry(CMainFrame* frame, int on);
void OnTvCableChange(CMainFrame* frame);
void OnChangeSleepReg(CMainFrame* frame);
void SetZoomIcon(CMainFrame* frame, int tvOn);
void OnBeam(CMainFrame* frame);
void OnSendMail(CMainFrame* frame);

// Puts back the navigation mode and orientation settings that a TV-out run
// changed and did not restore (it ended without turning the output off).
// Called at start-up, before the frame reads them.
void RestoreUnfinishedTvOutSettings();
