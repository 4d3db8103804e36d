#pragma once
// The path builders of the preset types. A builder gets the shape's bounds
// (the factory's at construction, the frame's on a rebuild), appends the
// outline of a path-box type and sets the text rectangle; a builder that
// sets none leaves the previous one.
#include <cstdint>

class AutoShape;

using PathBuilder = void (*)(AutoShape* shape, int32_t left, int32_t top, int32_t right, int32_t bottom);

// The builder of a type with a class of its own, else null.
PathBuilder AutoShapeBuilderOf(int32_t type);

// Families, for the table.
PathBuilder BasicBuilderOf(int32_t type);          // 1-15, 109-135
PathBuilder SolidBuilderOf(int32_t type);          // 16-23
PathBuilder CalloutBuilderOf(int32_t type);        // 41-52, 178-181
PathBuilder SymbolBuilderOf(int32_t type);         // 176-188 but the callouts
PathBuilder BlockBuilderOf(int32_t type);          // 53-60, 64-76
PathBuilder WedgeBuilderOf(int32_t type);          // 61-63
PathBuilder ArrowCalloutBuilderOf(int32_t type);   // 77-84
PathBuilder BracketBuilderOf(int32_t type);        // 85-98, 101
PathBuilder CircularCloudBuilderOf(int32_t type);  // 99, 106
PathBuilder CurvedBuilderOf(int32_t type);         // 102-105, 107, 108
