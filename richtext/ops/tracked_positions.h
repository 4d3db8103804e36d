#pragma once
// The positions of an engine that must stay on the same characters while
// cells move between nodes: the cursor's two, the selection's two and the
// marked position.
#include <cstdint>

class DocEngine;
class DocNode;

// Cells [from, end) of node now stand in to from toIndex on.
void TrackedPositionsMove(DocEngine* engine, DocNode* node, int32_t from, int32_t end, DocNode* to,
                          int32_t toIndex);
// n cells were put in front of index in node: later positions shift.
void TrackedPositionsShift(DocEngine* engine, DocNode* node, int32_t index, int32_t n);
// Cells [from, from + n) of node are gone: later positions shift back,
// positions inside go to from.
void TrackedPositionsRemove(DocEngine* engine, DocNode* node, int32_t from, int32_t n);
// A node is going: positions on it are cleared.
void TrackedPositionsForget(DocEngine* engine, const DocNode* node);
