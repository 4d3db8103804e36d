// The operator handlers: graphics state, path construction, painting and
// clipping, colour; text goes to pdf_text_ops.cpp, XObjects, inline images
// and shadings to their own files.
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_object_read.h"
#include "pdf/render/pdf_operator_table.h"
#include "pdf/render/pdf_output_device.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_interpreter_shading.h"
#include "pdf/render/pdf_interpreter_xobjects.h"
#include "pdf/render/pdf_pattern.h"
#include "runtime/memory/heap.h"

namespace {

// Dash arrays longer than this are cut: the device only tells apart
// lengths up to 6.
constexpr int32_t kMaxDashEntries = 64;

double Num(const PdfObject* o) { return PdfObjectGetNumber(o); }

PdfGraphicsState* St(PdfContentInterpreter* in) { return in->state; }

bool HasCurrentPoint(PdfContentInterpreter* in) { return PdfPathHasCurrentPoint(St(in)->path); }

// Keeps the current point in operand coordinates; CurveToFirst takes its first control point from
// it.
void SetCurrent(PdfContentInterpreter* in, double x, double y) {
  St(in)->curX = x;
  St(in)->curY = y;
}

// The colour of the first four operand positions; names leave 0.
PdfColor ColorFromOperands(const PdfObject* args, int32_t count) {
  PdfColor c = {};
  for (int32_t i = 0; i < count && i < 4; ++i)
    if (PdfObjectIsNumber(&args[i])) c.c[i] = Num(&args[i]);
  return c;
}

void PaintPath(PdfContentInterpreter* in, bool close, bool fill, bool evenOdd, bool stroke);

// Needs a fill colour space of Mode Pattern, as PaintPath checks: the cast to PdfPatternColorSpace
// below rests on it. Shading patterns go to their own painter; a missing pattern or another type
// paints nothing.
void PatternFill(PdfContentInterpreter* in, bool evenOdd) {
  PdfGraphicsState* s = St(in);
  const PdfPattern* pattern = s->fillPattern;
  if (pattern && pattern->patternType == kPdfShadingPatternType) {
    PdfInterpreterShadingPatternFill(in, static_cast<const PdfShadingPattern*>(pattern), evenOdd);
    return;
  }
  if (!pattern || pattern->patternType != kPdfTilingPatternType) return;
  const auto* tiling = static_cast<const PdfTilingPattern*>(pattern);
  // The tile is painted in a saved state, so the swapped colour space and the cleared pattern do
  // not outlast the fill.
  in->device->SaveState(s);
  in->state = s = PdfGraphicsStateSave(s);
  const auto* space = static_cast<const PdfPatternColorSpace*>(s->fillColorSpace);
  PdfColorSpace* flat = nullptr;
  // Paint type 2 takes its colour from the operands given with the pattern, which are in the space
  // under the pattern space. The copy is made before the state's fill space is replaced, since
  // space points into the state. Otherwise, or without a copy, gray stands in.
  if (tiling->paintType == 2 && space->under) flat = space->under->Copy();
  if (!flat) flat = PdfNew<PdfDeviceGrayColorSpace>();
  PdfGraphicsStateSetFillColorSpace(s, flat);
  PdfGraphicsStateSetFillPattern(s, nullptr);
  in->device->PatternFill(s);
  in->state = PdfGraphicsStateRestore(s);
  in->device->RestoreState(in->state);
}

// Common end of the painting operators: closes on request, fills, then strokes, so the stroke lies
// over the fill. Without a current point nothing happens.
void PaintPath(PdfContentInterpreter* in, bool close, bool fill, bool evenOdd, bool stroke) {
  if (!HasCurrentPoint(in)) return;
  if (close) PdfInterpreterClosePath(in);
  PdfGraphicsState* s = St(in);
  if (s->path->count > 0) {
    if (fill) {
      if (s->fillColorSpace->Mode() == PdfColorSpaceMode::Pattern)
        PatternFill(in, evenOdd);
      else if (evenOdd)
        in->device->EoFill(St(in));
      else
        in->device->Fill(St(in));
    }
    // The state is read afresh: a pattern fill swaps in->state for a saved one and back.
    if (stroke) in->device->Stroke(St(in));
  }
  // A pending clip takes effect here, after the painting, so the path is painted under the old
  // clip and limits only what follows.
  PdfInterpreterEndPath(in);
}

// Selects a colour space by name and resets the colour to zeros. When the name cannot be parsed,
// the old space stays, but the pattern is dropped and the colour is still reset.
void SetColorSpace(PdfContentInterpreter* in, const PdfObject* name, bool fillSide) {
  PdfGraphicsState* s = St(in);
  if (fillSide)
    PdfGraphicsStateSetFillPattern(s, nullptr);
  else
    PdfGraphicsStateSetStrokePattern(s, nullptr);
  PdfObject found;
  PdfResourcesLookupColorSpace(in->resources, name->name, &found);
  // A name the resources do not have is parsed as it stands, which is how device spaces are named
  // directly.
  PdfColorSpace* space =
      PdfColorSpaceParse(PdfObjectIs(&found, PdfObjectKind::Null) ? name : &found);
  PdfObjectFree(&found);
  if (space) {
    if (fillSide)
      PdfGraphicsStateSetFillColorSpace(s, space);
    else
      PdfGraphicsStateSetStrokeColorSpace(s, space);
  }
  PdfColor zero = {};
  if (fillSide) {
    s->fillColor = zero;
    in->textStyleChanged = 1;
  } else {
    s->strokeColor = zero;
  }
}

// Sets the colour in the current space, which decides how the operands are read. In a pattern
// space the last operand names the pattern and the numbers before it colour an uncoloured tile:
// 0.5 0.2 0.1 and a name give c = 0.5, 0.2, 0.1, 0. A pattern that is not found leaves the
// previous one set.
void SetColorN(PdfContentInterpreter* in, const PdfObject* args, int32_t count, bool fillSide) {
  PdfGraphicsState* s = St(in);
  PdfColorSpace* space = fillSide ? s->fillColorSpace : s->strokeColorSpace;
  PdfColor& color = fillSide ? s->fillColor : s->strokeColor;
  if (space->Mode() == PdfColorSpaceMode::Pattern) {
    if (count >= 2) color = ColorFromOperands(args, count);
    if (count >= 1 && PdfObjectIs(&args[count - 1], PdfObjectKind::Name)) {
      if (PdfPattern* p = PdfResourcesLookupPattern(in->resources, args[count - 1].name)) {
        if (fillSide)
          PdfGraphicsStateSetFillPattern(s, p);
        else
          PdfGraphicsStateSetStrokePattern(s, p);
      }
    }
    return;
  }
  // A plain colour ends the use of a pattern set earlier on the same side.
  if (fillSide)
    PdfGraphicsStateSetFillPattern(s, nullptr);
  else
    PdfGraphicsStateSetStrokePattern(s, nullptr);
  color = ColorFromOperands(args, count);
  if (fillSide) in->textStyleChanged = 1;
}

// Sets a colour with its space, or with the current space when space is null, as FillColor and
// StrokeColor need. The pattern of that side is dropped either way.
void SetDeviceColor(PdfContentInterpreter* in, PdfColorSpace* space, const PdfObject* args, int32_t count,
                    bool fillSide) {
  PdfGraphicsState* s = St(in);
  PdfColor c = {};
  for (int32_t i = 0; i < count; ++i) c.c[i] = Num(&args[i]);
  if (fillSide) {
    PdfGraphicsStateSetFillPattern(s, nullptr);
    if (space) PdfGraphicsStateSetFillColorSpace(s, space);
    s->fillColor = c;
  } else {
    PdfGraphicsStateSetStrokePattern(s, nullptr);
    if (space) PdfGraphicsStateSetStrokeColorSpace(s, space);
    s->strokeColor = c;
  }
}

// An empty array gives a null dash of length 0, so the line is solid again.
void SetDash(PdfContentInterpreter* in, const PdfObject* array, double phase) {
  int32_t n = PdfArrayLength(array->array);
  if (n > kMaxDashEntries) n = kMaxDashEntries;
  double* dash = nullptr;
  if (n > 0) {
    dash = static_cast<double*>(MemAlloc(size_t(n) * sizeof(double)));
    // A dash element that is not a number counts as 0.
    for (int32_t i = 0; i < n; ++i) {
      dash[i] = 0;
      PdfArrayNumberAt(array->array, i, &dash[i]);
    }
  }
  PdfGraphicsStateSetLineDash(St(in), dash, n, phase);
}

// Applies the two opacities, ca for fills and CA for strokes, and leaves other entries of the
// dictionary alone. A key that is absent keeps its current value. The looked-up object is freed on
// both ways out.
void SetExtGState(PdfContentInterpreter* in, const char* name) {
  PdfObject obj;
  if (!PdfResourcesLookupGState(in->resources, name, &obj) || !PdfObjectIs(&obj, PdfObjectKind::Dictionary)) {
    PdfObjectFree(&obj);
    return;
  }
  double v;
  if (PdfDictNumber(obj.dict, "ca", &v)) {
    // The field is set before the device is told, because the device gets the state and not the
    // value.
    St(in)->fillOpacity = v;
    in->device->UpdateFillOpacity(St(in));
  }
  if (PdfDictNumber(obj.dict, "CA", &v)) {
    St(in)->strokeOpacity = v;
    in->device->UpdateStrokeOpacity(St(in));
  }
  PdfObjectFree(&obj);
}

}  // namespace

// Cuts the clip down to a box given as two opposite corners. The box is added to the state's own
// path, which is then cleared, so a path under construction would join the clip and be lost.
// Callers that still need their path must set it aside first, as the shading pattern fill does.
void PdfInterpreterClipToBox(PdfContentInterpreter* in, const double box[4]) {
  PdfGraphicsState* s = St(in);
  PdfPath* path = s->path;
  PdfPathMoveTo(path, box[0], box[1]);
  PdfPathLineTo(path, box[2], box[1]);
  PdfPathLineTo(path, box[2], box[3]);
  PdfPathLineTo(path, box[0], box[3]);
  PdfPathClose(path);
  PdfGraphicsStateClipToPath(s);
  in->device->Clip(s);
  PdfGraphicsStateClearPath(s);
}

// Closes the last subpath and moves the current point to the last point stored in it. The point is
// read after PdfPathClose, so anything that call adds is taken into account.
void PdfInterpreterClosePath(PdfContentInterpreter* in) {
  PdfPath* p = St(in)->path;
  PdfPathClose(p);
  if (p->count > 0) {
    const PdfSubpath* last = p->subpaths[p->count - 1];
    if (last->count > 0) SetCurrent(in, last->x[last->count - 1], last->y[last->count - 1]);
  }
}

// Applies a clip recorded by ClipNonZero or ClipEvenOdd, then forgets it and clears the path. The
// clip is forgotten even when there was no current point, so it cannot fall on a later path.
void PdfInterpreterEndPath(PdfContentInterpreter* in) {
  if (HasCurrentPoint(in) && in->pendingClip != kPdfClipNone) {
    PdfGraphicsStateClipToPath(St(in));
    if (in->pendingClip == kPdfClipNonZero)
      in->device->Clip(St(in));
    else
      in->device->EoClip(St(in));
  }
  in->pendingClip = kPdfClipNone;
  PdfGraphicsStateClearPath(St(in));
}

// Runs one operator and returns what it counts for: the table's value, 0 for a restore that pops
// nothing, or what the text handler reports. s is the state on entry; Save and Restore replace
// in->state, so s must not be used after them.
int32_t PdfInterpreterDispatch(PdfContentInterpreter* in, int32_t handler, PdfObject* a, int32_t count,
                               int32_t skip) {
  PdfGraphicsState* s = St(in);
  int32_t counted = kPdfOperatorCounted[handler];
  // Cases read fields such as a[0].name and a[0].integer directly, so the operands must have been
  // checked against the operator before the call.
  switch (PdfOp(handler)) {
    // graphics state
    case PdfOp::Save:
      // Saves nest at most kPdfMaxSaveDepth deep, also past the cut, where
      // they still run so that text keeps its place: content of endless
      // saves would fill the heap and end the document instead of the page.
      // The restores that match those left out pop nothing.
      if (in->droppedSaves > 0 || in->saveDepth >= kPdfMaxSaveDepth) {
        ++in->droppedSaves;
        break;
      }
      in->device->SaveState(s);
      in->state = PdfGraphicsStateSave(s);
      ++in->saveDepth;
      break;
    case PdfOp::Restore:
      // Saves left out are the innermost ones, so their restores come first. With two saves past
      // the limit, the next two restores just count down and the third pops a real state.
      if (in->droppedSaves > 0) {
        --in->droppedSaves;
        counted = 0;
        break;
      }
      // A form may not pop the state it was started with, nor a page more than it saved.
      if (s == in->formBase || in->saveDepth == 0) {
        counted = 0;
        break;
      }
      --in->saveDepth;
      // The state is popped first because the device restores itself from the state that is
      // current again.
      in->state = PdfGraphicsStateRestore(s);
      counted = in->device->RestoreState(in->state) ? 1 : 0;
      break;
    case PdfOp::ConcatMatrix:
      PdfGraphicsStateConcatCtm(s, Num(&a[0]), Num(&a[1]), Num(&a[2]), Num(&a[3]), Num(&a[4]), Num(&a[5]));
      in->textStyleChanged = 1;
      break;
    case PdfOp::LineWidth: s->lineWidth = Num(&a[0]); break;
    case PdfOp::LineCap: s->lineCap = a[0].integer; break;
    case PdfOp::LineJoin: s->lineJoin = a[0].integer; break;
    case PdfOp::MiterLimit: s->miterLimit = Num(&a[0]); break;
    case PdfOp::Dash: SetDash(in, &a[0], Num(&a[1])); break;
    case PdfOp::Flatness: {
      double f = Num(&a[0]);
      // Clamped before the cast, since converting a double outside the int32_t range is undefined:
      // 1e12 becomes 2147483647.
      s->flatness = f > 2147483647.0 ? 2147483647 : (f < -2147483647.0 ? -2147483647 : int32_t(f));
      in->device->UpdateFlatness(s);
      break;
    }
    case PdfOp::ExtGState: SetExtGState(in, a[0].name); break;
    // path construction
    case PdfOp::MoveTo:
      PdfPathMoveTo(s->path, Num(&a[0]), Num(&a[1]));
      SetCurrent(in, Num(&a[0]), Num(&a[1]));
      break;
    case PdfOp::LineTo:
      // Segments without a starting point are dropped, here and in the curve operators.
      if (!HasCurrentPoint(in)) break;
      PdfPathLineTo(s->path, Num(&a[0]), Num(&a[1]));
      SetCurrent(in, Num(&a[0]), Num(&a[1]));
      break;
    case PdfOp::CurveTo:
      if (!HasCurrentPoint(in)) break;
      PdfPathCurveTo(s->path, Num(&a[0]), Num(&a[1]), Num(&a[2]), Num(&a[3]), Num(&a[4]), Num(&a[5]));
      SetCurrent(in, Num(&a[4]), Num(&a[5]));
      break;
    case PdfOp::CurveToFirst:
      if (!HasCurrentPoint(in)) break;
      // The current point serves as first control point, so it must be read before SetCurrent
      // moves it to the end of the curve.
      PdfPathCurveTo(s->path, s->curX, s->curY, Num(&a[0]), Num(&a[1]), Num(&a[2]), Num(&a[3]));
      SetCurrent(in, Num(&a[2]), Num(&a[3]));
      break;
    case PdfOp::CurveToLast:
      if (!HasCurrentPoint(in)) break;
      // The end point is passed twice: it is also the second control point.
      PdfPathCurveTo(s->path, Num(&a[0]), Num(&a[1]), Num(&a[2]), Num(&a[3]), Num(&a[2]), Num(&a[3]));
      SetCurrent(in, Num(&a[2]), Num(&a[3]));
      break;
    case PdfOp::Rectangle: {
      double x = Num(&a[0]), y = Num(&a[1]), w = Num(&a[2]), h = Num(&a[3]);
      // For 10 20 30 40 the corners are (10, 20), (40, 20), (40, 60) and (10, 60). Negative sizes
      // are allowed and only turn the direction.
      PdfPathMoveTo(s->path, x, y);
      PdfPathLineTo(s->path, x + w, y);
      PdfPathLineTo(s->path, x + w, y + h);
      PdfPathLineTo(s->path, x, y + h);
      SetCurrent(in, x, y + h);
      PdfInterpreterClosePath(in);
      break;
    }
    case PdfOp::ClosePath:
      if (HasCurrentPoint(in)) PdfInterpreterClosePath(in);
      break;
    // painting and clipping
    case PdfOp::Stroke: PaintPath(in, false, false, false, true); break;
    case PdfOp::CloseStroke: PaintPath(in, true, false, false, true); break;
    case PdfOp::Fill:
    case PdfOp::FillOld: PaintPath(in, false, true, false, false); break;
    case PdfOp::EoFill: PaintPath(in, false, true, true, false); break;
    case PdfOp::FillStroke: PaintPath(in, false, true, false, true); break;
    case PdfOp::EoFillStroke: PaintPath(in, false, true, true, true); break;
    case PdfOp::CloseFillStroke: PaintPath(in, true, true, false, true); break;
    case PdfOp::CloseEoFillStroke: PaintPath(in, true, true, true, true); break;
    case PdfOp::EndPath: PdfInterpreterEndPath(in); break;
    // Recorded only; the next painting operator or EndPath applies it.
    case PdfOp::ClipNonZero: in->pendingClip = kPdfClipNonZero; break;
    case PdfOp::ClipEvenOdd: in->pendingClip = kPdfClipEvenOdd; break;
    // colour
    case PdfOp::FillGray: SetDeviceColor(in, PdfNew<PdfDeviceGrayColorSpace>(), a, count, true); break;
    case PdfOp::StrokeGray: SetDeviceColor(in, PdfNew<PdfDeviceGrayColorSpace>(), a, count, false); break;
    case PdfOp::FillCmyk: SetDeviceColor(in, PdfNew<PdfDeviceCmykColorSpace>(), a, count, true); break;
    case PdfOp::StrokeCmyk: SetDeviceColor(in, PdfNew<PdfDeviceCmykColorSpace>(), a, count, false); break;
    case PdfOp::FillRgb:
      SetDeviceColor(in, PdfNew<PdfDeviceRgbColorSpace>(), a, count, true);
      in->textStyleChanged = 1;
      break;
    case PdfOp::StrokeRgb: SetDeviceColor(in, PdfNew<PdfDeviceRgbColorSpace>(), a, count, false); break;
    case PdfOp::FillColorSpace: SetColorSpace(in, &a[0], true); break;
    case PdfOp::StrokeColorSpace: SetColorSpace(in, &a[0], false); break;
    case PdfOp::FillColor:
      // The null space keeps the one selected before, so the operands are read in it.
      SetDeviceColor(in, nullptr, a, count, true);
      in->textStyleChanged = 1;
      break;
    case PdfOp::StrokeColor: SetDeviceColor(in, nullptr, a, count, false); break;
    case PdfOp::FillColorN: SetColorN(in, a, count, true); break;
    case PdfOp::StrokeColorN: SetColorN(in, a, count, false); break;
    case PdfOp::XObject: PdfInterpreterOpDo(in, a[0].name); break;
    case PdfOp::BeginImage: PdfInterpreterOpBeginImage(in, skip); break;
    case PdfOp::ShadingFill: PdfInterpreterOpSh(in, a[0].name); break;
    case PdfOp::BeginText:
    case PdfOp::EndText:
    case PdfOp::CharSpacing:
    case PdfOp::WordSpacing:
    case PdfOp::HorizScaling:
    case PdfOp::TextLeading:
    case PdfOp::TextRise:
    case PdfOp::TextRender:
    case PdfOp::Font:
    case PdfOp::TextMove:
    case PdfOp::TextMoveSet:
    case PdfOp::TextMatrix:
    case PdfOp::TextNextLine:
    case PdfOp::CharWidth:
    case PdfOp::CharWidthBox:
    case PdfOp::ShowText:
    case PdfOp::MoveShowTextQuote:
    case PdfOp::MoveShowText:
    case PdfOp::ShowSpaceText: return PdfInterpreterTextOp(in, handler, a, count);
    default:
      // Marked content and compatibility sections: operands checked, no effect.
      break;
  }
  return counted;
}
