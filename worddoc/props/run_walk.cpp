/*
 * Turns each piece into a byte range of the main stream and cuts it at the ends of its character
 * runs. The file carries the state between the calls, so the piece index and the cached runs must
 * be set before properties are applied.
 */
#include "worddoc/props/run_walk.h"

#include <algorithm>

#include "worddoc/file/doc_file.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/text/piece_table.h"

int32_t DocWalkRuns(DocFile* f, DocRunVisitor visit, void* context) {
  int32_t runs = 0;
  bool missing = false;
  int32_t storyEnd = DocStoryStart(f, kStoryCount);
  for (int32_t i = 0; i < f->pieceCount && f->pieceStarts[i] < storyEnd; i++) {
    auto* piece = static_cast<DocPiece*>(f->pieces.Get(i));
    uint8_t wide = 0;
    int32_t fc = DocPieceStreamPosition(piece->fc, &wide);
    int32_t chars = std::min(f->pieceStarts[i + 1], storyEnd) - f->pieceStarts[i];
    int64_t to = int64_t(fc) + int64_t(chars > 0 ? chars : 0) * (wide ? 2 : 1);
    f->pieceIndex = i;
    while (fc < to) {
      // Each run ends past its start, so the walk always moves on.
      int32_t end = DocFindChpxRun(f, fc);
      if (end <= fc) {
        missing = true;
        break;
      }
      // The paragraph comes first because DocApplyChpx starts from the style that DocApplyPapx
      // leaves in currentStyle.
      if (DocFindParagraphRun(f, fc, i) > 0) DocApplyPapx(f);
      DocApplyChpx(f);
      runs++;
      if (visit) visit(context, fc, end, i);
      fc = end;
    }
  }
  return missing ? -1 : runs;
}
