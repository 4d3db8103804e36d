// PAPX and CHPX application and piece modifiers.
#include "worddoc/props/run_props.h"

#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/sprm.h"
#include "worddoc/style/doc_styles.h"
#include "richtext/engine/doc_engine.h"
#include "runtime/base/little_endian.h"

namespace {


// Character operations, restarting from the named style after a
// character-style operation.
struct ChpRunSink : SprmSink {
  DocFile* file;
  int32_t Apply(uint16_t code, SprmOperand op) override {
    ChpProps* chp = g_DocCur.chp;
    int32_t n = ApplyChpSprm(chp, code, op);
    if (code == kSprmCharStyle) {
      uint16_t istd = chp->styleIndex;
      if (DocStyleEntry* style = DocStyleByIstd(file, istd)) *chp = style->chp;
      chp->styleIndex = istd;
    }
    return n;
  }
};

constexpr int32_t kShortPrmFlag = 1;

}  // namespace

void ApplyPiecePrm(DocFile* file) { ApplyPiecePrmOf(file, file->pieceIndex); }

void ApplyPiecePrmOf(DocFile* file, int32_t pieceIndex) {
  if (pieceIndex < 0 || pieceIndex >= file->pieceCount) return;
  auto* piece = static_cast<DocPiece*>(file->pieces.Get(pieceIndex));
  uint16_t prm = piece->prm;
  if (prm == 0) return;
  if (!(prm & kShortPrmFlag)) {
    ApplyShortPrm((prm >> 1) & 0x7F, uint8_t(prm >> 8));
    return;
  }
  int32_t index = prm >> 1;
  if (index >= file->grpprls.Size()) return;
  auto* g = static_cast<DocGrpprl*>(file->grpprls.Get(index));
  CurrentRecordsSink sink;
  WalkSprms(g->bytes, g->length, kAllSprmGroups, &sink);
}

int32_t DocApplyPapx(DocFile* file) {
  if (!g_DocCur.pap || !g_DocCur.tap) return -1;
  const uint8_t* bytes = nullptr;
  int32_t n = FkpPapxBytes(file->papxPage, file->papxRunIndex, &bytes);
  if (n < 2) return -1;
  uint16_t istd = LoadLe16(bytes);
  TapPropsClear(g_DocCur.tap);
  // From the paragraph's style, or from the defaults when the style is
  // missing: nothing carries over from the previous paragraph.
  DocStyleEntry* style = DocStyleByIstd(file, istd);
  if (style)
    *g_DocCur.pap = style->pap;
  else
    PapPropsInit(g_DocCur.pap);
  g_DocCur.pap->istd = istd;
  file->currentStyle = istd;
  DocFormatContext names{};
  names.engine = g_DocEngine;
  names.file = file;
  file->paraStyleNumber = DocEngineStyleNumber(&names, istd);
  CurrentRecordsSink sink;
  WalkSprms(bytes + 2, n - 2, kAllSprmGroups, &sink);
  // The modifier of the piece that holds the paragraph's mark.
  ApplyPiecePrmOf(file, file->papxPiece > 0 ? file->papxPiece - 1 : file->pieceIndex);
  return 0;
}

void DocApplyChpx(DocFile* file) {
  ChpProps* chp = g_DocCur.chp;
  if (!chp) return;
  // A run starts from its paragraph style's properties; without that style
  // from the defaults, so that nothing carries over from the previous run.
  if (DocStyleEntry* style = DocStyleByIstd(file, file->currentStyle))
    *chp = style->chp;
  else
    ChpPropsInit(chp);
  chp->styleIndex = uint16_t(file->currentStyle);
  const uint8_t* bytes = nullptr;
  int32_t n = FkpChpxBytes(file->chpxPage, file->chpxRunIndex, &bytes);
  ChpRunSink sink;
  sink.file = file;
  WalkSprms(bytes, n, SprmMask(kSprmCharacter), &sink, true);
  ApplyPiecePrm(file);
}
