// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

DocConverter* DocConverterInit(DocEngine*) { return nullptr; }
void DocConverterDestroy(DocConverter* converter) { delete converter; }
int DocConverter::Step() { return 1; }
void DocConverter::WalkText() {}
void DocConverter::AddPage(DocPageListKind) {}
