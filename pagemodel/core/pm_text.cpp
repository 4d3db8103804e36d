/*
 * Forwards unit access and assignment to the engine string functions.
 */
#include "pagemodel/core/pm_text.h"

const uint16_t* PmStrUnits(const EngineString* s) { return StrData(s); }

void PmStrAssignUnits(EngineString* s, const uint16_t* units, uint32_t n) { StrAssignUnits(s, units, n); }
