// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

void DocConverter::BuildHeadersFooters() {}
void DocConverter::ConvertHeaderStory(uint32_t, DocTextCursor*, int32_t, int32_t) {}
int DocConverter::AddAnnotationMark(int32_t, DocCellArray*) { return 1; }
void DocConverter::AddAnnotation() {}
