// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

int DocConverter::ConvertRun(int32_t, int32_t, DocNodeList*, const uint16_t*) { return 1; }
int DocConverter::ConvertChar(int32_t, uint16_t, DocCell*, DocCellArray*) { return -1; }
int DocConverter::MarkNoteReference(int32_t, DocCell*) { return 0; }
void DocConverter::SetCellKind(DocCell*, uint8_t, uint8_t) {}
void DocConverter::EndParagraph(DocCell*, DocNodeList*, DocNode*, int32_t) {}
void DocConverter::SectionBreakInPage(PageSetup*) {}
