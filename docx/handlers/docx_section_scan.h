#pragma once
// The first pass over the document part finds the sections before page 1
// can be laid out, so on a long part it would parse every byte first. Most
// documents hold a single section, written as the body's last child: the
// scan inflates the part without parsing it and, when its bytes show one
// w:sectPr, no footnote reference, and that section closing the body, gives
// the first pass a short document of the part's head and that section,
// which the first pass reads as it would the whole part; a part without
// any section or footnote reference needs no pass at all.
#include <cstdint>

struct OoxmlPackage;

// Main parts shorter than this are parsed whole: their first pass is short.
constexpr uint32_t kDocxSectionScanFrom = 1u << 20;

// What the scan found. decided: the scan stands for the whole pass; with
// no excerpt the part holds no section and no footnote reference, so the
// pass would keep nothing; else the excerpt (the part's bytes up to the end
// of the w:body start tag, the body's w:sectPr, the closing tags) is on the
// engine heap, owned by the caller.
struct DocxSectionScan {
  bool decided = false;
  uint8_t* excerpt = nullptr;
  uint32_t length = 0;
};

// False (and nothing decided) when the part is below the scan's size, its
// bytes do not fit the pattern, or its data breaks: then the whole part is
// parsed.
bool DocxScanSections(OoxmlPackage* package, DocxSectionScan* out);
