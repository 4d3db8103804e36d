// Stand-in: placeholder bodies until this part of the conversion is built;
// each answers as if the document held nothing of its kind.
#include "doc/converter/doc_converter.h"

DocFrame* DocConverter::AddInlinePicture() { return nullptr; }
DocFrame* DocConverter::BuildPictureFrame(const EngineRect&, DocShapeEntry*, DocBlipEntry*, CompoundStream*, bool, bool, bool) {
  return nullptr;
}
