// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

int32_t DocConverter::BuildPositionedParagraph(int32_t cp, DocNodeList*) { return cp + 1; }
void DocConverter::BuildTextBoxContent(DocFrame*, int32_t) {}
