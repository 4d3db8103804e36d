#pragma once
// Numbering of footnote references in the text, and of the footnote text
// that carries each number (found by DocEngineFindNoteNode, footnote_areas.h).
#include <cstdint>

class DocEngine;
class DocNode;

// Numbers the footnote references from cell startIndex of from through to
// (inclusive, in reading order) with first, first + 1, ... (first 0: the
// first reference keeps its number), giving each note's text the same
// number; stops once the number passes the document's footnote count.
void DocEngineRenumberNoteRefs(DocEngine* engine, DocNode* from, DocNode* to, int32_t startIndex, int32_t first);
// From node on, the nodes of node's note take number: their note-number
// cells show it.
void DocEngineSetNoteNumber(DocEngine* engine, int32_t number, DocNode* node);
