#pragma once
// List labels of numbered paragraphs: the label text of a numbering level
// as cells at the start of the paragraph's node, and the engine list that
// describes the level's indents and number kind.
#include <cstdint>

class DocNode;
class DocxBodyHandler;
class DocxNumLevel;
class DocxAbstractNum;

// The number of a level reference is cut to this many units, and a label
// never holds more than this many units in all.
constexpr int32_t kDocxMaxLabelUnits = 256;

// The label of level of definition for one more paragraph, without the
// closing space, into out (kDocxMaxLabelUnits units); advances the level's
// counter and restarts the deeper levels. Returns the units written;
// *bullet receives the bullet character (0 for numbered levels).
int32_t DocxBuildListLabel(DocxAbstractNum* definition, DocxNumLevel* level, uint16_t* out, uint16_t* bullet);

// Labels node (the paragraph's first node) as an item of numbering
// instance numId at level ilvl and gives it its engine list. Always 1; a
// paragraph whose instance or level does not exist is left as it is.
int DocxApplyNumbering(DocxBodyHandler* body, int32_t numId, int32_t ilvl, DocNode* node);
