// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

int DocConverter::ConvertFieldChar(int32_t, uint16_t, DocCellArray*) { return -1; }
void DocConverter::AddPageNumberField(int32_t) {}
