// Operand lengths, the dispatcher and the walk over a property list.
#include "worddoc/props/sprm.h"

#include "worddoc/props/current_props.h"

// Walks a list of property operations and hands them to the code that writes their records.
// WalkSprms reads a code, has SprmOperandLength measure the operand and passes both to a sink;
// ApplySprm picks an applier by group and gives it the matching record from g_DocCur. The walk
// stays in step only while the length an applier returns agrees with the operand's real length.
int32_t SprmOperandSize(int32_t kind) {
  switch (kind) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default: return -1;
  }
}

namespace {
constexpr uint16_t kSprmRowDefinition = 0xD608;  // a 16-bit size: its length is size + 1
}

int32_t SprmOperandLength(uint16_t code, const uint8_t* operand, int32_t available) {
  int32_t size = SprmOperandSize(SprmKind(code));
  if (size >= 0) return size;
  SprmOperand op{operand, available};
  // The stored size is one more than the bytes that follow it: 48 gives 49 bytes in all, the two
  // size bytes included.
  if (code == kSprmRowDefinition) return op.U16(0) + 1;
  return op.U8(0) + 1;
}

int32_t ApplySprm(uint16_t code, SprmOperand op) {
  DocCurrentProps& cur = g_DocCur;
  switch (SprmGroupOf(code)) {
    case kSprmParagraph: return ApplyPapSprm(cur.pap, code, op);
    case kSprmCharacter: return ApplyChpSprm(cur.chp, code, op);
    case kSprmPicture: return ApplyPicSprm(cur.pic, code, op);
    case kSprmSection: return ApplySepSprm(cur.sep, code, op);
    case kSprmTable: return ApplyTapSprm(cur.tap, code, op);
    default: return 0;
  }
}

void WalkSprms(const uint8_t* bytes, int32_t length, uint32_t groupMask, SprmSink* apply, bool stopOutside) {
  int32_t p = 0;
  // A code needs at least one byte after it, so one or two bytes left at the end are ignored.
  while (length - p > 2) {
    uint16_t code = uint16_t(bytes[p] | bytes[p + 1] << 8);
    p += 2;
    SprmOperand op{bytes + p, length - p};
    int32_t group = SprmGroupOf(code);
    bool known = group >= kSprmParagraph && group <= kSprmTable;
    // An operand that runs past the list ends it unapplied.
    if (known && SprmOperandLength(code, op.bytes, op.available) > op.available) return;
    int32_t taken;
    if (groupMask & SprmMask(group)) {
      taken = apply->Apply(code, op);
    } else if (stopOutside) {
      return;
    } else {
      taken = known ? SprmOperandLength(code, op.bytes, op.available) : 0;
    }
    if (taken > length - p) return;
    p += taken;
  }
}
