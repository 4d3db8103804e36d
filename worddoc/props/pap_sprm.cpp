// Paragraph operations (group 1).
#include <algorithm>

#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

// OldNumbering reads 56 of these bytes: numberText, its last field, ends at byte 55.
constexpr int32_t kAnldOperand = 84;
constexpr int32_t kHugeListNumber = 70;

// BrcFromOld reads four raw bytes through a bare pointer, so the border is first copied out of the
// operand.
BrcProps OldBorder(SprmOperand op, int32_t at) {
  uint8_t b[4];
  op.Copy(at, b, 4);
  return BrcFromOld(b);
}

// Tabs from a style's list: deleted positions, then the added ones with
// their descriptors.
void StyleTabs(PapProps* pap, SprmOperand op) {
  // Byte 0 is the length, so reading starts at 1. With one deleted tab and two added ones, the
  // deleted position is at bytes 2-3, the added count at 4, the positions at 5 and 7 and the
  // descriptors at 9.
  int32_t p = 1;
  int32_t deleted = op.U8(p++);
  // The loop runs over the whole deleted list even past kMaxTabs, because p must end on the added
  // count; only the storing is limited.
  for (int32_t i = 0; i < deleted; i++, p += 2)
    if (i < kMaxTabs) pap->deletedTabs[i] = op.S16(p);
  int32_t added = op.U8(p++);
  int32_t kept = std::min(added, kMaxTabs);
  for (int32_t i = 0; i < kept; i++) pap->tabPositions[i] = op.S16(p + 2 * i);
  // The descriptors follow all the added positions in the operand, so the offset uses added and
  // not the clipped kept.
  int32_t descriptors = p + 2 * added;
  for (int32_t i = 0; i < kept; i++) {
    // The alignment is in bits 0-2 and the leader in bits 3-5: 0x0A gives alignment 2 and leader
    // 1.
    uint8_t d = op.U8(descriptors + i);
    pap->tabs[i].alignment = d & 7;
    pap->tabs[i].leader = (d >> 3) & 7;
  }
  pap->tabCount = uint16_t(kept);
}

// Tabs added: deleted positions and tolerances are skipped.
void AddedTabs(PapProps* pap, SprmOperand op) {
  int32_t p = 1;
  int32_t deleted = op.U8(p++);
  // Each deleted tab takes four bytes here, a position and a tolerance, against two in StyleTabs.
  // With two deleted tabs p goes from 2 to 10, where the added count is.
  p += 4 * deleted;
  int32_t added = op.U8(p++);
  int32_t kept = std::min(added, kMaxTabs);
  for (int32_t i = 0; i < kept; i++) pap->tabPositions[i] = op.S16(p + 2 * i);
  if (pap->tabCount == 0) pap->tabCount = uint16_t(kept);
}

void OldNumbering(AnldProps* a, SprmOperand op) {
  // The operand's bytes after the length byte.
  uint8_t b[kAnldOperand] = {};
  // The buffer starts zeroed, so the fields of bytes that the copy does not fill come out as 0.
  op.Copy(1, b, kAnldOperand);
  a->format = b[0];
  a->textBefore = b[1];
  a->textAfter = b[2];
  a->alignment = b[3] & 3;
  a->flags3 = b[3] >> 2;
  a->flags4 = b[4];
  a->underline = b[5] & 7;
  // The high four bits hold half the stored colour number: b[5] = 0x63 gives underline 3 and
  // colour 12.
  a->colour = uint8_t(2 * (b[5] >> 4));
  for (int32_t i = 0; i < 9; i++) a->values[i] = uint16_t(b[6 + 2 * i] | b[7 + 2 * i] << 8);
  for (int32_t i = 0; i < 16; i++) a->numberText[i] = uint16_t(b[24 + 2 * i] | b[25 + 2 * i] << 8);
}

// The huge property list: its operations live in the "Data" stream. Its
// operations are applied one level deep: a huge list inside it is skipped.
int g_hugeDepth = 0;

constexpr uint16_t kContextualSpacingNumber = 109;
// sprmPJc: the alignment counted from the paragraph's start (for a
// right-to-left paragraph its right side), written beside the Word 97 one.
constexpr uint16_t kLogicalJcNumber = 97;


// At offset the stream holds a 16-bit length and then that many bytes of operations. Without a
// stream, on a failed seek, on a zero length or without memory the list is dropped and the records
// stay as they were.
void HugeList(uint32_t offset) {
  if (!g_DocDataStream || g_hugeDepth > 0) return;
  if (!g_DocDataStream->Seek(offset)) return;
  uint16_t length = 0;
  if (g_DocDataStream->ReadU16(&length) != 2 || length == 0) return;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(length));
  if (!bytes) return;
  int32_t got = g_DocDataStream->Read(bytes, length);
  // An operation in the list can lead back here through the sink; the raised depth makes that
  // inner call return at once, so a list that names itself cannot recurse without end. The count
  // has to come down again after the walk, or later huge lists would be ignored.
  g_hugeDepth++;
  CurrentRecordsSink sink;
  // After a short read only the bytes that arrived are walked, and after a failed one none, as the
  // rest of the block is uninitialised.
  WalkSprms(bytes, got > 0 ? got : 0, kAllSprmGroups, &sink);
  g_hugeDepth--;
  MemFree(bytes);
}

}  // namespace

// Applies one operation to pap and returns its operand length, also for a number that no case
// handles, so the caller can still step past it. A code of another group returns 0 and changes
// nothing.
int32_t ApplyPapSprm(PapProps* pap, uint16_t code, SprmOperand op) {
  if (SprmGroupOf(code) != kSprmParagraph) return 0;
  int32_t length = SprmOperandLength(code, op.bytes, op.available);
  int32_t v = op.Value(code);
  uint8_t b = op.U8(0);
  switch (SprmNumber(code)) {
    case 0:
    case 1: pap->istd = op.U16(0); break;
    case 2: pap->istd = b; break;
    case 3: pap->jc = b; break;
    case 4: pap->sideBySide = b; break;
    case 5: pap->keepTogether = b; break;
    case 6: pap->keepWithNext = b; break;
    case 7: pap->pageBreakBefore = b; break;
    case 8: pap->brcl = b; break;
    case 9: pap->brcp = b; break;
    case 10: pap->ilvl = b; break;
    case 11: pap->ilfo = op.U16(0); break;
    case 12: pap->noLineNumbers = b; break;
    case 13: StyleTabs(pap, op); break;
    case 14:
      pap->rightIndent = v;
      pap->oldIndentsGiven |= kIndentRight;
      break;
    case 15:
      pap->leftIndent = v;
      pap->oldIndentsGiven |= kIndentLeft;
      // Cases 15 and 17 leave this mark for case 86, which then treats the old first-line indent
      // differently; the result therefore depends on the order of the operations in the list.
      g_DocCur.oldIndent = 1;
      break;
    case 16:
      pap->leftIndent = v;
      pap->oldIndentsGiven |= kIndentLeft;
      break;
    case 17:
      pap->firstLineIndent = v;
      pap->oldIndentsGiven |= kIndentFirstLine;
      g_DocCur.oldIndent = 1;
      break;
    case 18:
      pap->lineSpacing = op.S16(0);
      pap->multipleLineSpacing = op.U16(2);
      break;
    case 19: pap->spaceBefore = op.U16(0); break;
    case 20: pap->spaceAfter = op.U16(0); break;
    case 21: AddedTabs(pap, op); break;
    case 22: pap->inTable = b; break;
    case 23: pap->tableRowEnd = b; break;
    case 24: pap->frameX = v; break;
    case 25: pap->frameY = v; break;
    case 26: pap->frameWidth = v; break;
    case 27:
      // Two 2-bit fields share the byte: 0x90 gives vertical anchor 1 and horizontal anchor 2.
      pap->verticalAnchor = (b >> 4) & 3;
      pap->horizontalAnchor = (b >> 6) & 3;
      break;
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    // Numbers 28-33 and 36-41 are two ranges for the same six borders, in BorderSide order: 30 and
    // 38 both write the bottom one, and the later in the list wins.
    case 33: pap->borders[SprmNumber(code) - 28] = OldBorder(op, 0); break;
    case 34: pap->frameDistanceX = v; break;
    case 35: pap->wrap = b; break;
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41: pap->borders[SprmNumber(code) - 36] = OldBorder(op, 0); break;
    case 42: pap->noAutoHyphenation = b; break;
    case 43:
      // The low 15 bits are the height and the top bit marks it as a minimum: 0x81F4 gives height
      // 500 with frameMinHeight 0x8000.
      pap->frameHeight = op.U16(0) & 0x7FFF;
      pap->frameMinHeight = op.U16(0) & 0x8000;
      break;
    case 44: pap->dropCap = op.U16(0); break;
    case 45:
      pap->shading = ShdFromOld(op.U16(0));
      pap->hasShading = 1;
      break;
    case 46: pap->frameDistanceY = v; break;
    case 47: pap->frameDistanceX = v; break;
    case 48: pap->locked = b; break;
    case 49: pap->widowControl = b; break;
    case 51: pap->kinsoku = b; break;
    case 52: pap->wordWrap = b; break;
    case 53: pap->overflowPunctuation = b; break;
    case 54: pap->topLinePunctuation = b; break;
    case 55: pap->autoSpaceDE = b; break;
    case 56: pap->autoSpaceDN = b; break;
    case 57: pap->fontAlignment = op.U16(0); break;
    case 58: pap->textFlow = op.U16(0); break;
    case 62: OldNumbering(&pap->anld, op); break;
    case 63: pap->propertyRevision = op.U16(0); break;
    case 64: pap->outlineLevel = b; break;
    case 65: pap->rightToLeft = b; break;
    case 67: pap->numberingRevisionInserted = b; break;
    case 69:
      // Kind 6 operands have a variable length and begin with a length byte, hence the copy from
      // 1. Another kind with this number leaves numrm alone.
      if (SprmKind(code) == 6) op.Copy(1, pap->numrm.bytes, int32_t(sizeof pap->numrm.bytes));
      break;
    // The list is not given pap: its operations reach the current records through HugeList's own
    // sink.
    case kHugeListNumber: HugeList(op.U32(0)); break;
    case 71: pap->usePageGrid = b; break;
    case 72: pap->adjustRight = b; break;
    case 73: pap->tableDepth = b; break;
    case 75: pap->innerTableCell = b; break;
    case 76: pap->innerTableRowEnd = b; break;
    case 86:
      // The operand has the opposite sign to the stored indent. For v = 360 the new field becomes
      // -360; the old one becomes -360 too, or 0 when an old indent operation came first.
      pap->firstLineIndent = g_DocCur.oldIndent ? 0 : -v;
      pap->firstLineIndentNew = -v;
      break;
    case 91: pap->autoSpaceBefore = 1; break;
    case 92: pap->autoSpaceAfter = 1; break;
    case 93:
      // The later indent forms are kept in fields and flag bits of their own, so they do not
      // overwrite the Word 97 values and a reader can tell which forms the file gave.
      pap->rightIndentNew = v;
      pap->newIndentsGiven |= kIndentRight;
      break;
    case 94:
      pap->leftIndentNew = v;
      pap->newIndentsGiven |= kIndentLeft;
      break;
    case 96:
      pap->firstLineIndentNew = v;
      pap->newIndentsGiven |= kIndentFirstLine;
      break;
    case kLogicalJcNumber:
      pap->logicalJc = b;
      pap->logicalJcSet = 1;
      break;
    case kContextualSpacingNumber: pap->contextualSpacing = b; break;
    default: break;
  }
  return length;
}
