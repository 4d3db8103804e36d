// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

int32_t DocConverter::BuildTable(int32_t, int32_t paragraphEnd, int32_t, DocTableRecord*) { return paragraphEnd; }
DocFrame* DocConverter::FinishTable(DocNodeList*, DocNode*, DocTableRecord*) { return nullptr; }
DocFrame* DocConverter::BuildTableFrame(DocObjectList*) { return nullptr; }
int DocConverter::FillTableCells(DocTable*, DocObjectList*) { return 0; }
int32_t DocConverter::CellContentHeight(DocObjectList*, int32_t, int32_t) { return 0; }
DocNode* DocConverter::AnchorNode(DocFrame*, bool) { return nullptr; }
