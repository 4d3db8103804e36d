#include "richtext/layout/layout_standins.h"

// Stand-in: a note whose reference left its line stays in its area until
// the line that now refers to it places it.
void DocEngineRemoveNoteContent(DocEngine*, DocPage*, DocFrame*, int32_t) {}
