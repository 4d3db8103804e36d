#pragma once
// The play-mode command request (kind 21): the line player's sub-commands.
#include <cstdint>

struct EngineRequest;

void HandlePlayCommandRequest(EngineRequest* r);
// The play state as the shell is told it: 2 paused, 1 playing, -1 finished,
// 0 otherwise.
int32_t ReportedPlayState(int32_t playState);
