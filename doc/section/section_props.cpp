// Section property lists (SEPX) of the section descriptors.
#include "doc/file/doc_file.h"
#include "doc/section/doc_sections.h"

int DocLoadSectionProps(DocFile* file, const uint8_t* descriptors) {
  (void)file;
  (void)descriptors;
  return 1;
}
