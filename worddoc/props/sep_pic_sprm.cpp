// Section (group 4) and picture (group 3) operations.
#include "worddoc/props/sprm.h"

// Works like ApplyPapSprm: 0 for a code of another group, otherwise the operand length, even when
// the number has no case or the value is dropped.
int32_t ApplySepSprm(SepProps* sep, uint16_t code, SprmOperand op) {
  if (SprmGroupOf(code) != kSprmSection) return 0;
  int32_t length = SprmOperandLength(code, op.bytes, op.available);
  uint8_t b = op.U8(0);
  int32_t s16 = op.S16(0);
  uint16_t u16 = op.U16(0);
  switch (SprmNumber(code)) {
    case 0: sep->headingSeparator = b; break;
    case 1: sep->headingLevel = b; break;
    case 3:
      // The operand is a column index followed by a 16-bit width: the bytes 02 D0 02 set
      // columnWidths[2] to 720. An index of 45 or more would fall outside the array and is
      // ignored.
      if (b < kMaxColumns) sep->columnWidths[b] = op.S16(1);
      break;
    case 4:
      if (b < kMaxColumns) sep->columnSpacings[b] = op.S16(1);
      break;
    case 5: sep->evenColumns = b; break;
    case 6: sep->protectedSection = b; break;
    case 7: sep->firstTray = u16; break;
    case 8: sep->otherTray = u16; break;
    case 9: sep->breakKind = b; break;
    case 10: sep->titlePage = b; break;
    // The count is stored less one, so 2 means three columns and the zeroed default means one.
    case 11: sep->columnsMinusOne = u16; break;
    case 12: sep->columnSpacing = s16; break;
    case 13: sep->autoPageNumbers = b; break;
    case 14: sep->pageNumberFormat = b; break;
    case 15: sep->pageNumberY = int16_t(s16); break;
    case 16: sep->pageNumberX = int16_t(s16); break;
    case 17: sep->restartPageNumbers = b; break;
    case 18: sep->endnotesAtEnd = b; break;
    case 19: sep->lineNumberMode = b; break;
    case 20:
    case 21: sep->headerFooterFlags = b; break;
    case 22: sep->lineNumberDistance = s16; break;
    case 23: sep->headerDistance = s16; break;
    case 24: sep->footerDistance = s16; break;
    case 25: sep->lineBetween = b; break;
    case 26: sep->verticalJustification = b; break;
    case 27: sep->firstLineNumber = u16; break;
    case 28: sep->firstPageNumber = u16; break;
    case 29: sep->orientation = b; break;
    // Page sizes are read unsigned, while the margins below are read signed and so can keep a
    // negative value.
    case 31: sep->pageWidth = u16; break;
    case 32: sep->pageHeight = u16; break;
    case 33: sep->leftMargin = s16; break;
    case 34: sep->rightMargin = s16; break;
    case 35: sep->topMargin = s16; break;
    case 36: sep->bottomMargin = s16; break;
    case 37: sep->gutter = s16; break;
    case 38: sep->paperCode = u16; break;
    case 39: sep->propertyRevision = op.U16(0); break;
    case 40: sep->rightToLeft = b; break;
    case 41: sep->facingColumns = b; break;
    case 42: sep->rightGutter = b; break;
    case 43:
    case 44:
    case 45:
    // Numbers 43 to 46 map to elements 0 to 3, and the four bytes are stored as they come, without
    // conversion to a BrcProps.
    case 46: sep->pageBorders[SprmNumber(code) - 43] = op.U32(0); break;
    case 47: sep->pageBorderOptions = u16; break;
    case 48: sep->charPitch = op.S32(0); break;
    case 49: sep->linePitch = s16; break;
    case 50: sep->gridMode = u16; break;
    case 51: sep->textFlow = u16; break;
    case 60: sep->footnoteRestart = b; break;
    default: break;
  }
  return length;
}

// Follows the same return rule for the picture group, so an operation it does not know leaves pic
// unchanged but still reports its length.
int32_t ApplyPicSprm(PicProps* pic, uint16_t code, SprmOperand op) {
  if (SprmGroupOf(code) != kSprmPicture) return 0;
  int32_t length = SprmOperandLength(code, op.bytes, op.available);
  switch (SprmNumber(code)) {
    case 0: pic->borderStyle = op.U8(0); break;
    case 1:
      // Byte 0 is skipped as the length byte; six 16-bit values follow at offsets 1 to 11, so a
      // full operand takes 13 bytes. The scales are unsigned and the crops signed, which lets a
      // crop be negative.
      pic->scaleX = op.U16(1);
      pic->scaleY = op.U16(3);
      pic->cropLeft = op.S16(5);
      pic->cropTop = op.S16(7);
      pic->cropRight = op.S16(9);
      pic->cropBottom = op.S16(11);
      break;
    case 2: pic->borderTop = op.U32(0); break;
    case 3: pic->borderLeft = op.U32(0); break;
    case 4: pic->borderBottom = op.U32(0); break;
    case 5: pic->borderRight = op.U32(0); break;
    default: break;
  }
  return length;
}
