// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

DocFrame* DocConverter::AddDrawnObject(int32_t) { return nullptr; }
DocFrame* DocConverter::ConvertShapeRecord(DocShapeAnchor*, DocShapeEntry*, bool) { return nullptr; }
DocFrame* DocConverter::ConvertShapeGroup(DocShapeAnchor*, DocShapeEntry*, bool) { return nullptr; }
DocFrame* DocConverter::ConvertLineShape(DocShapeAnchor*, DocShapeEntry*, bool) { return nullptr; }
DocFrame* DocConverter::ConvertFreeform(DocShapeAnchor*, DocShapeEntry*, bool) { return nullptr; }
DocFrame* DocConverter::ConvertAutoShape(DocShapeAnchor*, DocShapeEntry*, bool) { return nullptr; }
int DocConverter::ApplyShapeProperties(DocFrame*, DrawElement*, DocShapeEntry*, EngineRect*, AutoShape*) { return 0; }
int DocConverter::AddTextBoxText(DocFrame*, DocShapeEntry*, bool, const EngineRect&) { return 0; }
DocFrame* DocConverter::AddPageShape(DocShapeEntry*, int32_t, int32_t) { return nullptr; }
