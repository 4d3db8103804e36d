#pragma once
// What the converter front ends share: the progress counters that the
// progress screen shows while the first page is made, and the ending of a
// successful conversion.
#include <cstdint>

// The counters run to a total of 100.
void FrontEndProgressStart();
// The done counter one step on, never past the total.
void FrontEndProgressStep();
// The done counter raised to at least total - remaining.
void FrontEndProgressReach(int32_t remaining);
// Hands the turn on between stages so that the progress screen is redrawn.
void FrontEndYield();
// After a successful conversion: a status word other than 1 and 32 becomes
// 16 (the page was made, not all of it).
void FrontEndSucceeded();
// After a failed one: a status word still at 1 becomes 0.
void FrontEndFailed();
