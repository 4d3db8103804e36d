// The text operators: text objects, the text state, positioning, and the
// showing operators, which hand each shown string to the device character
// by character (PdfInterpreterShowText).
#include <cmath>

#include "pdf/core/pdf_object.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_operator_table.h"
#include "pdf/render/pdf_output_device.h"
#include "pdf/render/pdf_type3_glyph.h"

namespace {

constexpr double kPercent = 0.01;
constexpr double kThousandth = 0.001;
constexpr int32_t kWeightPerByte = 10;
constexpr uint8_t kSpaceByte = 32;
// Render modes 3 and 7: the text is not painted.
constexpr int32_t kInvisible = 3;

double Num(const PdfObject* o) { return PdfObjectGetNumber(o); }

// The current point: the text line start through the text matrix.
void SetCurrentFromLine(PdfGraphicsState* s) {
  const double* m = s->textMatrix;
  s->curX = m[0] * s->lineX + m[2] * s->lineY + m[4];
  s->curY = m[1] * s->lineX + m[3] * s->lineY + m[5];
}

// Goes down by the leading and recomputes the current point from the line start, so the distance
// covered by text already shown does not count.
void NextLine(PdfContentInterpreter* in) {
  PdfGraphicsState* s = in->state;
  s->lineY -= s->leading;
  SetCurrentFromLine(s);
  in->device->UpdateTextPosition(s);
}

// Searches the innermost resources first and then the enclosing ones. An unknown name leaves both
// the font and the size as they were. The device hears of the change only when the next string is
// shown.
void SetFont(PdfContentInterpreter* in, const char* name, double size) {
  PdfFont* found = nullptr;
  for (PdfResources* r = in->resources; r && !found; r = r->enclosing)
    if (r->fonts) found = PdfFontDictFind(r->fonts, name);
  if (!found) return;
  in->state->font = found;
  in->state->fontSize = std::fabs(size);
  in->textStyleChanged = 1;
}

void ShowSpaceText(PdfContentInterpreter* in, const PdfArray* array) {
  PdfGraphicsState* s = in->state;
  int32_t n = PdfArrayLength(array);
  for (int32_t i = 0; i < n; i++) {
    PdfObject e;
    PdfArrayGet(array, i, &e);
    if (PdfObjectIs(&e, PdfObjectKind::String)) {
      PdfInterpreterShowText(in, e.string);
    } else if (PdfObjectIsNumber(&e) && s->font) {
      // Numbers are thousandths of the font size and move against the writing direction: 250 at
      // size 12 shifts by -3, along y for vertical writing and along x otherwise.
      double x = Num(&e), size = s->fontSize;
      if (s->font->GetWMode() != 0)
        PdfGraphicsStateTextShift(s, 0, x * size * -kThousandth);
      else
        PdfGraphicsStateTextShift(s, size * x * -kThousandth, 0);
    }
    PdfObjectFree(&e);
  }
}

// One decoded step; never less than one byte nor more than remain.
int32_t Decode(PdfFont* font, const uint8_t* p, int32_t left, uint32_t* code, uint32_t* u, int32_t* n, double* dx,
               double* dy, double* ox, double* oy) {
  int32_t k = font->GetNextChar(p, left, code, u, kPdfCharUnicodeSlots, n, dx, dy, ox, oy);
  // Clamped to the size of u, so callers can read u[0] to u[n - 1] without a check of their own.
  if (*n < 0) *n = 0;
  if (*n > kPdfCharUnicodeSlots) *n = kPdfCharUnicodeSlots;
  if (k < 1) return 1;
  return k > left ? left : k;
}

}  // namespace

// Shows one string from the current point and leaves that point at its end. A device that wants
// single characters gets each with its position, advance and origin; for others the widths are
// added up and the string is handed over whole. An empty string or a missing font changes no
// position.
void PdfInterpreterShowText(PdfContentInterpreter* in, const PdfString* text) {
  if (!text || text->length == 0) return;
  PdfGraphicsState* s = in->state;
  PdfOutputDevice* dev = in->device;
  // Font changes are sent here, so several text-state operators in a row cost a single UpdateFont.
  if (in->textStyleChanged) {
    dev->UpdateFont(s, 0);
    in->textStyleChanged = 0;
  }
  PdfFont* font = s->font;
  if (!font) return;
  int32_t wMode = font->GetWMode();
  bool perChar = dev->UsesDrawChar() != 0;
  const double size = s->fontSize, cs = s->charSpacing, ws = s->wordSpacing, h = s->horizontalScaling;
  const auto* p = reinterpret_cast<const uint8_t*>(text->buffer);
  int32_t left = text->length;
  uint32_t code, u[kPdfCharUnicodeSlots];
  int32_t n;
  double dx, dy, ox, oy;
  if (perChar) {
    const bool type3 = font->type == kPdfFontType3 && !font->IsCidFont();
    dev->BeginString(s, text);
    double riseX, riseY;
    // The rise is added only to the drawing positions and not to curX and curY, so it does not
    // build up from one character to the next.
    PdfGraphicsStateTextTransformDelta(s, 0, s->rise, &riseX, &riseY);
    while (left > 0) {
      int32_t k = Decode(font, p, left, &code, u, &n, &dx, &dy, &ox, &oy);
      // Word spacing belongs to the one-byte code 32 only; a longer code that begins with that
      // byte gets none.
      bool space = k == 1 && p[0] == kSpaceByte;
      // Vertical writing puts the spacing into dy and ignores the horizontal scaling. Horizontal
      // writing scales width and spacing together: width 0.5 at size 12 with character spacing 1
      // gives 7, or 3.5 at half scaling.
      if (wMode != 0) {
        dx *= size;
        dy = dy * size + cs + (space ? ws : 0);
      } else {
        dx = (dx * size + cs + (space ? ws : 0)) * h;
        dy *= size;
      }
      double tdx, tdy, tox, toy;
      PdfGraphicsStateTextTransformDelta(s, dx, dy, &tdx, &tdy);
      PdfGraphicsStateTextTransformDelta(s, ox * size, oy * size, &tox, &toy);
      // The mask catches modes 3 and 7 alike, since 7 & 3 is 3. The glyph is then not run, but
      // DrawChar below still reports the character.
      if (type3 && (s->renderMode & kInvisible) != kInvisible)
        PdfInterpreterDrawType3Glyph(in, code, s->curX + riseX - tox, s->curY + riseY - toy);
      dev->DrawChar(s, s->curX + riseX, s->curY + riseY, tdx, tdy, tox, toy, code, u, n);
      // Moves on only after the character is drawn, as the drawing calls take their position from
      // curX and curY.
      PdfGraphicsStateShift(s, tdx, tdy);
      p += k;
      left -= k;
    }
    dev->EndString(s);
  } else {
    // Sums the raw widths and counts characters and spaces, so that size and spacing can be
    // applied once at the end. The total matches the character-by-character path.
    double sumX = 0, sumY = 0;
    int32_t chars = 0, spaces = 0;
    while (left > 0) {
      int32_t k = Decode(font, p, left, &code, u, &n, &dx, &dy, &ox, &oy);
      sumX += dx;
      sumY += dy;
      chars++;
      if (k == 1 && p[0] == kSpaceByte) spaces++;
      p += k;
      left -= k;
    }
    if (wMode != 0) {
      dx = size * sumX;
      dy = spaces * ws + chars * cs + size * sumY;
    } else {
      dx = (spaces * ws + chars * cs + size * sumX) * h;
      dy = size * sumY;
    }
    double tdx, tdy;
    PdfGraphicsStateTextTransformDelta(s, dx, dy, &tdx, &tdy);
    // The device draws from the current point, so the shift has to come after this call.
    dev->DrawString(s, text);
    PdfGraphicsStateShift(s, tdx, tdy);
  }
  // Counts the bytes of the string, not the decoded characters.
  in->drawingWeight += kWeightPerByte * text->length;
}

// Carries out one text operator with its operands in a. Each change to the state is made before
// the device is told, because the device is handed that same state. An operator without a case
// here does nothing but still returns its table entry.
int32_t PdfInterpreterTextOp(PdfContentInterpreter* in, int32_t handler, PdfObject* a, int32_t) {
  PdfGraphicsState* s = in->state;
  PdfOutputDevice* dev = in->device;
  switch (PdfOp(handler)) {
    case PdfOp::BeginText: {
      const double identity[6] = {1, 0, 0, 1, 0, 0};
      for (int32_t i = 0; i < 6; i++) s->textMatrix[i] = identity[i];
      s->lineX = s->lineY = 0;
      SetCurrentFromLine(s);
      // A new text matrix changes the size and stretch of the text, so the font must be sent again
      // before the next string.
      in->textStyleChanged = 1;
      dev->UpdateTextMatrix(s);
      dev->UpdateTextPosition(s);
      break;
    }
    case PdfOp::EndText: dev->EndTextObject(s); break;
    case PdfOp::CharSpacing:
      s->charSpacing = Num(&a[0]);
      dev->UpdateCharSpacing(s);
      break;
    case PdfOp::WordSpacing:
      s->wordSpacing = Num(&a[0]);
      dev->UpdateWordSpacing(s);
      break;
    case PdfOp::HorizScaling:
      // Given in percent with the sign dropped: 150 and -150 both become 1.5.
      s->horizontalScaling = std::fabs(Num(&a[0])) * kPercent;
      in->textStyleChanged = 1;
      dev->UpdateHorizontalScaling(s);
      break;
    case PdfOp::TextLeading: s->leading = Num(&a[0]); break;
    case PdfOp::TextRise:
      s->rise = Num(&a[0]);
      dev->UpdateRise(s);
      break;
    case PdfOp::TextRender:
      s->renderMode = a[0].integer;
      dev->UpdateRenderMode(s);
      break;
    case PdfOp::Font: SetFont(in, a[0].name, Num(&a[1])); break;
    case PdfOp::TextMoveSet:
      // Operands 0 and -14 set the leading to 14 and then, by falling through, move the line start
      // down by 14.
      s->leading = -Num(&a[1]);
      [[fallthrough]];
    case PdfOp::TextMove:
      // The move is relative to the start of the line, not to the end of the text shown on it.
      s->lineX += Num(&a[0]);
      s->lineY += Num(&a[1]);
      SetCurrentFromLine(s);
      dev->UpdateTextPosition(s);
      break;
    case PdfOp::TextMatrix:
      for (int32_t i = 0; i < 6; i++) s->textMatrix[i] = Num(&a[i]);
      // The matrix now holds the whole position, so a line offset left from before would be added
      // on top of it.
      s->lineX = s->lineY = 0;
      SetCurrentFromLine(s);
      in->textStyleChanged = 1;
      dev->UpdateTextMatrix(s);
      dev->UpdateTextPosition(s);
      break;
    case PdfOp::TextNextLine: NextLine(in); break;
    case PdfOp::CharWidth: dev->SetType3CharWidth(s, Num(&a[0]), Num(&a[1])); break;
    case PdfOp::CharWidthBox:
      // Marks the glyph as uncoloured only while a glyph is being run; the plain width operator
      // above does not set this.
      if (in->glyphDepth > 0) in->glyphUncoloured = 1;
      dev->SetType3CharBox(s, Num(&a[0]), Num(&a[1]), Num(&a[2]), Num(&a[3]), Num(&a[4]), Num(&a[5]));
      break;
    case PdfOp::ShowText:
      // Invisible text still moves the text position; the device leaves it undrawn.
      if (s->font) PdfInterpreterShowText(in, a[0].string);
      break;
    case PdfOp::MoveShowTextQuote:
      if (!s->font) break;
      NextLine(in);
      PdfInterpreterShowText(in, a[0].string);
      break;
    case PdfOp::MoveShowText:
      if (!s->font) break;
      // Both spacings stay in force after this string. They are set before the call because the
      // string reads them once at its start.
      s->wordSpacing = Num(&a[0]);
      s->charSpacing = Num(&a[1]);
      s->lineY -= s->leading;
      SetCurrentFromLine(s);
      dev->UpdateWordSpacing(s);
      dev->UpdateCharSpacing(s);
      dev->UpdateTextPosition(s);
      PdfInterpreterShowText(in, a[2].string);
      break;
    case PdfOp::ShowSpaceText:
      if (s->font) ShowSpaceText(in, a[0].array);
      break;
    default: break;
  }
  return kPdfOperatorCounted[handler];
}
