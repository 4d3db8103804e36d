#pragma once
// Notes of device settings the TV-out output changed, kept in the settings
// store until they are put back, so that a run that ends without turning the
// output off (killed, crashed, power lost) is mended at the next start.
#include <cstdint>

// The values the settings get back: the navigation mode and the motion
// sensor's automatic orientation (0: nothing to put back).
void NoteActionMethodToRestore(uint32_t value);
void NoteAutoOrientationToRestore(uint32_t value);
