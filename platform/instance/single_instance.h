#pragma once
// One running instance per window class. The first start listens on a Unix
// socket in the per-user temporary folder (mode 0700, so only this user can
// reach it); a later start finds it there and hands over data, which arrives
// at the first instance as kMsgCopyData to the class's top-level window.
#include <cstdint>

#include "platform/types.h"

namespace plat {

// Hand-overs larger than this are refused by both sides.
constexpr uint32_t kMaxHandOverBytes = 65536;

enum class InstanceRole { kFirst, kOtherRunning, kAlone };
// kFirst: this process listens; kOtherRunning: another instance answers;
// kAlone: no channel can be had (the program then runs on its own).
InstanceRole ClaimInstance(const Text& className);

// From a later start: hands data to the running instance; false when it
// cannot be reached or the data is too large.
bool HandOverToRunningInstance(const Text& className, uintptr_t tag, const void* data, uint32_t bytes);
// From a later start: asks the running instance to come to the front.
bool BringRunningInstanceForward(const Text& className);

// In the first instance: delivers what later starts sent (never blocks).
void PollInstanceChannel();
// Stops listening and removes the socket.
void ReleaseInstance();

}  // namespace plat
