// Character operations (group 2).
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"

namespace {

constexpr uint8_t kInvert = 0x81;
constexpr int32_t kFieldRevisionMark = 39;

// Toggle: a value sharing a bit with the current one clears it.
uint16_t Toggle(uint16_t current, uint8_t v) { return (current & v) ? 0 : v; }
// Three-state: 0 or 1 sets, 0x81 inverts, others leave the value.
uint16_t ThreeState(uint16_t current, uint8_t v) {
  if (v == 0 || v == 1) return v;
  // Inverting turns 0 into 1 and any non-zero value into 0.
  if (v == kInvert) return current ? 0 : 1;
  return current;
}

}  // namespace

// Applies one operation to chp and returns its operand length, or 0 with chp untouched when the
// code is of another group.
int32_t ApplyChpSprm(ChpProps* chp, uint16_t code, SprmOperand op) {
  if (SprmGroupOf(code) != kSprmCharacter) return 0;
  int32_t length = SprmOperandLength(code, op.bytes, op.available);
  // Both views start at the operand's first byte; each case uses the one that fits its width.
  uint8_t b = op.U8(0);
  uint16_t w = op.U16(0);
  switch (SprmNumber(code)) {
    case 0: chp->deletedRevision = b; break;
    case 1: chp->insertedRevision = b; break;
    case 2: chp->fieldVanish = b; break;
    case 3: chp->pictureLocation = op.S32(0); break;
    case 4: chp->revisionAuthor = w; break;
    case 5: chp->revisionDate = op.S32(0); break;
    case 6: chp->data = b; break;
    case 7: chp->revisionReason = w; break;
    case 8: chp->characterSet = b; break;
    case 9:
      // The font is in bytes 0 and 1 and the character in bytes 2 and 3; the run is also marked
      // special.
      chp->symbolFont = w;
      chp->symbolChar = op.U16(2);
      chp->special = 1;
      break;
    case 10: chp->ole2 = b; break;
    case 12:
      // The low five bits are the colour and bit 5 the flag: 0x27 gives colour 7 and flag 1.
      chp->highlightColour = b & 0x1F;
      chp->highlightFlag = (b >> 5) & 1;
      break;
    case 14: chp->objectLocation = op.S32(0); break;
    case 48: chp->styleIndex = w; break;
    // The variable-length forms take their value after the length byte.
    case 49: chp->styleIndex = op.U16(1); break;
    case 73:
    // For the operand bytes 02 18 00 the value is 0x0018, 24 half-points, before clamping.
    case 74: chp->size = ClampHalfPoints(op.U16(1)); break;
    case 87: chp->propertyRevision = op.U8(1); break;
    case 98:
      // The leading byte must equal the 39 bytes that follow it: 1 for the mark, 2 for the author,
      // 4 for the date and 32 for the sixteen words. With another length the old values stay.
      if (b == kFieldRevisionMark) {
        chp->fieldRevision = op.U8(1);
        chp->fieldRevisionAuthor = op.U16(2);
        chp->fieldRevisionDate = op.S32(4);
        for (int32_t i = 0; i < 16; i++) chp->fieldRevisionWords[i] = op.U16(8 + 2 * i);
      }
      break;
    // Repeating an operation switches the property off: bold 1 with operand 1 becomes 0, and the
    // next 1 sets it again. Operand 0 always clears.
    case 53: chp->bold = Toggle(chp->bold, b); break;
    case 54: chp->italic = Toggle(chp->italic, b); break;
    case 55: chp->strike = ThreeState(chp->strike, b); break;
    case 56: chp->outline = Toggle(chp->outline, b); break;
    case 57: chp->shadow = Toggle(chp->shadow, b); break;
    case 58: chp->smallCaps = Toggle(chp->smallCaps, b); break;
    case 59: chp->caps = Toggle(chp->caps, b); break;
    case 60: chp->vanish = Toggle(chp->vanish, b); break;
    case 62: chp->underline = b; break;
    case 63:
    // The byte is signed, so 0xFA lowers the text by 6; number 69 carries the same field as a
    // signed word.
    case 70: chp->position = int8_t(b); break;
    case 69: chp->position = op.S16(0); break;
    case 64: chp->spacing = op.S16(0); break;
    case 65: chp->language = w; break;
    case 66: chp->colourIndex = b & 0x1F; break;
    case 67:
    case 77: chp->size = ClampHalfPoints(w); break;
    // A zero byte selects 20 half-points, which is 10 points, instead of being clamped.
    case 68: chp->size = b ? ClampHalfPoints(b) : 20; break;
    case 72: chp->superSub = b; break;
    case 75: chp->kerning = op.S16(0); break;
    case 78: chp->value484E = w; break;
    case 79: chp->asciiFont = w; break;
    case 80: chp->farEastFont = w; break;
    case 81: chp->otherFont = w; break;
    case 82: chp->characterScale = w; break;
    case 83: chp->doubleStrike = ThreeState(chp->doubleStrike, b); break;
    case 84: chp->imprint = b; break;
    case 85: chp->special = b; break;
    case 86: chp->object = b; break;
    case 88: chp->emboss = b; break;
    case 89: chp->textEffect = b; break;
    case 90: chp->rightToLeft = b; break;
    case 91: chp->diacriticColour = b; break;
    case 92: chp->boldComplex = b; break;
    case 93: chp->italicComplex = b; break;
    case 94:
      chp->complexFont = w;
      // The flag tells a font index of 0 that was set from one that never was.
      chp->complexFontSet = 1;
      break;
    case 95: chp->language1 = w; break;
    case 96: chp->complexColour = w; break;
    case 97: chp->complexSize = ClampHalfPoints(w); break;
    case 99: chp->deletionAuthor = w; break;
    case 100: chp->deletionDate = op.S32(0); break;
    case 101: chp->border = op.U32(0); break;
    case 102:
      // The old 16-bit shading is converted, so the record holds one form.
      chp->shading = ShdFromOld(w);
      chp->hasShading = 1;
      break;
    case 103: chp->revisionReason = w; break;
    case 104: chp->usePageGrid = b; break;
    case 109: chp->language0 = w; break;
    // Shares its field with number 95, so whichever operation is applied later wins.
    case 110: chp->language1 = w; break;
    case 111: chp->hint = b; break;
    case 112: chp->colourRgb = op.U32(0); break;
    // An unknown number changes nothing, yet its length is still returned so that the operand can
    // be stepped over.
    default: break;
  }
  return length;
}
