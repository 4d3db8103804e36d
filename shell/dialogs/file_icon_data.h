#pragma once
// The file-type icons 101-110 as PNG data built into the program.
#include "platform/gdi/icon.h"

// Registers them with the platform's icon resources.
void RegisterFileIcons();
