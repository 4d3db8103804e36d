#pragma once
// What the layout asks of notes whose reference left a line; answers as if
// nothing needed doing until the note layer replaces it
// (layout_standins.cpp).
#include <cstdint>

class DocEngine;
class DocFrame;
struct DocPage;

// Footnotes: taking one note's content off the page when its line no
// longer refers to it.
void DocEngineRemoveNoteContent(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t note);
