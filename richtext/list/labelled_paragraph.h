#pragma once
// What a numbered or bulleted paragraph gets in the document tree from
// either word-processing reader: its label as cells at the start of its
// first node, its list level in the node's flags, and an engine list made
// for the label's format that describes the level (kept once: an equal
// list already in the table is used instead, DocListTable::Adopt).
#include <cstdint>

class DocEngine;
class DocNode;
struct CharFormat;
struct DocList;

// format as a list-label cell's format (kind 0, sub-kind 8), found among
// the engine's character formats or added.
uint16_t DocEngineListLabelFormat(DocEngine* engine, uint16_t format);

// Inserts the length label units at the start of node (after the anchor
// cells it begins with, when afterAnchors), in the list-label format of
// format. 0 when the node has no cells to insert into.
int DocNodeInsertListLabel(DocEngine* engine, DocNode* node, uint16_t format, const uint16_t* label, int32_t length,
                           bool afterAnchors);

// The node's list level (0-8) in its reader bits.
void DocNodeSetListLevel(DocNode* node, int32_t level);

// A new engine list, without levels, for labels in labelFormat: the
// readers' list kind and set-mask, the names of the engine fonts that
// labelFormat names, and labelFormat itself.
DocList* DocListForLabels(DocEngine* engine, const CharFormat& labelFormat);
