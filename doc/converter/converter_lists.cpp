// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

int DocConverter::BuildListParagraph(DocNodeList*) { return 0; }
void DocConverter::AddListCounters() {}
