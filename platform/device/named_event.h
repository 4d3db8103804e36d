#pragma once
// Named events, through which the program signals the handset's other
// programs. Here nobody waits on them: creating and setting are recorded and
// the event's state kept.
#include <cstdint>
#include <string>

namespace plat {

using EventHandle = uint32_t;
constexpr EventHandle kNoEvent = 0;

// Creates the event, or opens it when one of the name exists.
EventHandle CreateNamedEvent(const std::string& name, bool manualReset, bool initiallySet);
bool SetNamedEvent(EventHandle event);
void CloseNamedEvent(EventHandle event);

// The event exists and is set.
bool NamedEventIsSet(const std::string& name);
bool NamedEventExists(const std::string& name);

}  // namespace plat
