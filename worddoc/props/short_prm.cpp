// The short form of a piece's property modifier: a 7-bit code naming one
// field and an 8-bit value stored as it is (no toggle rule).
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"

// Sets one field of the current paragraph, character or picture record from a single byte, chosen
// by a numeric code. The records are the shared ones in g_DocCur, so a call acts on whatever they
// hold at that moment. The old value is not read, so repeating a call changes nothing more, and a
// code with no case leaves the records as they were.
void ApplyShortPrm(int32_t code, uint8_t value) {
  PapProps* pap = g_DocCur.pap;
  ChpProps* chp = g_DocCur.chp;
  PicProps* pic = g_DocCur.pic;
  // All three records must exist before the code is looked at, so a missing picture record also
  // stops the paragraph and character codes.
  if (!pap || !chp || !pic) return;
  switch (code) {
    case 4: pap->istd = value; break;
    case 5: pap->jc = value; break;
    case 6: pap->sideBySide = value; break;
    case 7: pap->keepTogether = value; break;
    case 8: pap->keepWithNext = value; break;
    case 9: pap->pageBreakBefore = value; break;
    case 10: pap->brcl = value; break;
    case 11: pap->brcp = value; break;
    case 12: pap->ilvl = value; break;
    case 14: pap->noLineNumbers = value; break;
    case 24: pap->inTable = value; break;
    case 25: pap->tableRowEnd = value; break;
    case 29: pap->verticalAnchor = value; break;
    case 37: pap->wrap = value; break;
    case 44: pap->noAutoHyphenation = value; break;
    case 50: pap->locked = value; break;
    case 51: pap->widowControl = value; break;
    case 53: pap->kinsoku = value; break;
    case 54: pap->wordWrap = value; break;
    case 55: pap->overflowPunctuation = value; break;
    case 56: pap->topLinePunctuation = value; break;
    case 57: pap->autoSpaceDE = value; break;
    case 58: pap->autoSpaceDN = value; break;
    case 65: chp->deletedRevision = value; break;
    case 66: chp->insertedRevision = value; break;
    case 67: chp->fieldVanish = value; break;
    case 71: chp->data = value; break;
    case 75: chp->ole2 = value; break;
    case 77: chp->highlightFlag = value; break;
    case 78: chp->emboss = value; break;
    case 79: chp->textEffect = value; break;
    case 85: chp->bold = value; break;
    case 86: chp->italic = value; break;
    case 87: chp->strike = value; break;
    case 88: chp->outline = value; break;
    case 89: chp->shadow = value; break;
    case 90: chp->smallCaps = value; break;
    case 91: chp->caps = value; break;
    case 92: chp->vanish = value; break;
    case 94: chp->underline = value; break;
    case 98: chp->colourIndex = value; break;
    // Passed through ClampHalfPoints first, so the stored size can differ from the byte in the
    // file.
    case 100: chp->size = ClampHalfPoints(value); break;
    // The byte is signed here: 0xFA is stored as -6, where a plain store would give 250.
    case 102: chp->position = int8_t(value); break;
    case 104: chp->superSub = value; break;
    case 115: chp->doubleStrike = value; break;
    case 116: chp->imprint = value; break;
    case 117: chp->special = value; break;
    case 118: chp->object = value; break;
    case 119: pic->borderStyle = value; break;
    case 120: pap->outlineLevel = value; break;
    default: break;
  }
}
