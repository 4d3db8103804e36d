/*
 * Turns the anchor codes of positioned paragraphs, positioned tables and drawn shapes into a
 * frame's placement, offsets, wrap flags and padding. The paragraph and table paths decode a
 * horizontal reference h and a vertical one v, then pass them with the section's measures to an x
 * and a y helper. The shape path works from the anchor's relations and the converter's current
 * page instead. These paths read the frame's rect for its size or edges, so the rect must be set
 * first. Offsets are summed in 64 bits and cut to 32 when stored.
 */
#include "worddoc/converter/doc_frame_placement.h"

#include <cstdlib>

#include "worddoc/converter/doc_borders.h"
#include "worddoc/draw/doc_drawing.h"
#include "autoshapes/auto_shape.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"

namespace {

// The two sets overlap, so a code has a meaning only with its axis: -4 is the centre across but
// the top down. Zero is the left code across, while down it is an ordinary offset.
enum : int32_t {
  kLeft = 0, kCentre = -4, kRight = -8, kInside = -12, kOutside = -16,  // x codes
  kTop = -4, kMiddle = -8, kBottom = -12, kInsideY = -16, kOutsideY = -20,  // y codes
};
// Page number places across the page, and the paragraph alignments that
// give them.
constexpr uint8_t kNumberCentre = 1, kNumberRight = 2, kNumberOutside = 3, kNumberInside = 4;
constexpr uint8_t kJustifyCentre = 1, kJustifyRight = 2;
constexpr int32_t kPageEdgeRoom = 512;       // paragraphs at the page's inside or outside edge
constexpr int32_t kTableEdgeRoom = 1024;     // tables likewise
constexpr int32_t kTableGapLimit = 500;      // gaps to the text edge that become padding
constexpr int32_t kShapeGapLimit = 370;
constexpr int32_t kTightGapLimit = 200;
constexpr int32_t kBorderedTextInset = 20;
constexpr int32_t kPageNumberDistance = 600;
// The ratio is about 5.67: a gap of 100 gives (1440000 + 1270) / 2540 = 567. Adding half the
// denominator rounds a non-negative gap to the nearest whole number.
constexpr int64_t kPadNumerator = 14400, kPadDenominator = 2540;
constexpr uint32_t kWrapShift = 4;
constexpr uint32_t kAnchoredShift = 8;
constexpr uint32_t kLockShift = 6;
constexpr uint32_t kLockMask = 0xC0;
constexpr uint32_t kBelowText = 0x2;
constexpr int32_t kRectangleShape = 1;

// Keeps the low 32 bits. Going through unsigned types avoids signed overflow, so an extreme
// position wraps around.
int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int32_t Pad(int64_t gap) { return Wrap32((gap * kPadNumerator + kPadDenominator / 2) / kPadDenominator); }

// The shift binds tighter than the mask, so a value too wide for the field is cut off and cannot
// spill into neighbouring flags.
void SetWrap(DocFrame* f, uint32_t wrap) { f->flags = (f->flags & ~kFrameWrapMask) | (wrap << kWrapShift & kFrameWrapMask); }
void SetAnchored(DocFrame* f, uint32_t v) {
  f->flags = (f->flags & ~kFrameAnchoredMask) | (v << kAnchoredShift & kFrameAnchoredMask);
}

// Without a page this is false, so the inside and outside codes then resolve as on an even page.
bool OddPage(const DocConverterState* s) { return s->page && (s->page->pageNumber & 1); }
int32_t PageNumber(const DocConverterState* s) { return s->page ? s->page->pageNumber : 0; }

// Section measures widened to 64 bits so that sums of them cannot overflow: page width P, gutter
// G, left and right margins L and R, page height Q, top and bottom margins T and B. PageOf fills
// them by position, so the order here must match its list.
struct Page {
  int64_t P, G, L, R, Q, T, B;
};
Page PageOf(const SepProps* sep) {
  return {sep->pageWidth, sep->gutter, sep->leftMargin, sep->rightMargin, sep->pageHeight, sep->topMargin,
          sep->bottomMargin};
}

// A paragraph frame's x against its column or margin (h != page).
int64_t ParagraphXInText(int32_t x, uint8_t v, const Page& p, int64_t W, int64_t left, bool odd) {
  auto atLeft = [&] { return v != kPlaceFromPage ? left : p.G + left + p.L; };
  // With P 12240, G 0, both side margins 1440 and W 3000, this is 7800 measured from the page and
  // 6360 otherwise. The difference is the left margin, which an offset from the text must not
  // count again.
  auto atRight = [&] { return p.P - W - (v != kPlaceFromPage ? p.G + p.R + p.L : p.R); };
  switch (x) {
    case kLeft: return atLeft();
    // With the same numbers the centre is 3180 from the text and 4620 from the page, again one
    // left margin apart.
    case kCentre: return v != kPlaceFromPage ? (p.P - p.G - p.R - p.L) / 2 - W / 2 : p.G / 2 + p.P / 2 - W / 2;
    case kRight: return atRight();
    // Inside is the left on odd pages and the right on even ones; outside is the reverse.
    case kInside: return odd ? atLeft() : atRight();
    case kOutside: return odd ? atRight() : atLeft();
    default: return x;
  }
}

int64_t ParagraphXOnPage(int32_t x, uint8_t v, const Page& p, int64_t W, bool odd) {
  // A frame placed from its paragraph has its page position reduced by where the text starts: x
  // 2000 with G 0 and L 1440 becomes 560. For the other placements the shift is zero.
  int64_t shift = v == kPlaceFromParagraph ? p.G + p.L : 0;
  auto atLeft = [&] { return -W + (v == kPlaceFromParagraph ? 0 : p.G + p.L); };
  auto atRight = [&] { return p.P - W; };
  switch (x) {
    case kLeft: return atLeft();
    case kCentre: return (p.P - W) / 2 - shift;
    case kRight: return atRight();
    case kInside: return odd ? atLeft() : atRight();
    case kOutside: return odd ? atRight() : atLeft();
    default: return x - shift;
  }
}

int64_t ParagraphY(int32_t y, uint8_t v, uint8_t h, const Page& p, int64_t H, int64_t top, bool odd) {
  // Here y is a plain distance even when it equals one of the codes: -4 means four units up, not
  // the top.
  if (v == kPlaceFromParagraph) return y;
  if (v == kPlaceFromMargin) {
    // Room for both margins is taken off only with the column reference. With Q 15840, H 1000 and
    // margins of 1440, bottom is 11960 there and 14840 otherwise; the middle is half of that.
    int64_t bottom = p.Q - H - (h == kReferenceColumn ? p.B + p.T : 0);
    switch (y) {
      case kTop: return top;
      case kMiddle: return bottom / 2;
      case kBottom: return bottom;
      case kInsideY: return odd ? top : bottom;
      case kOutsideY: return odd ? bottom : top;
      default: return y;
    }
  }
  // Measured from the page, the inside and outside codes give fixed heights whatever the page's
  // parity.
  switch (y) {
    case kTop: return 0;
    case kMiddle: return (p.Q - H) / 2;
    case kBottom: return p.Q - H;
    case kInsideY: return kPageEdgeRoom;
    case kOutsideY: return p.Q - kPageEdgeRoom;
    default: return y;
  }
}

// E is the right edge of the text and M the left margin, taken from the converter's page when
// there is one; p comes from the section. The two can therefore differ.
int64_t TableX(int32_t x, uint8_t v, uint8_t h, const Page& p, int64_t W, int64_t left, int64_t E, int64_t M) {
  if (h == kReferenceColumn) {
    if (x == kLeft) return v == kPlaceFromPage ? left : left - p.G - p.L;
    // In a column these codes do not move the table: it keeps the left edge its rect already has.
    if (x == kCentre || x == kRight || x == kInside || x == kOutside) return left;
    return x;
  }
  if (h == kReferencePage) {
    switch (x) {
      case kLeft: return 0;
      case kCentre: return (p.P - W) / 2 - (v == kPlaceFromParagraph ? p.G + p.L : 0);
      case kRight: return p.P - W;
      case kInside: return 0;
      case kOutside: return p.P - W;
      default: return x - (v != kPlaceFromPage ? p.G + p.L : 0);
    }
  }
  switch (x) {
    case kLeft: return v == kPlaceFromPage ? M : (v == kPlaceFromParagraph ? 0 : left - M);
    // With P 12240, E 10800, G 0, L 1440 and W 4000 this gives 4120 from the page and 2680
    // otherwise.
    case kCentre: return v == kPlaceFromPage ? p.P / 2 - W / 2 : (E - p.G - p.L) / 2 - W / 2;
    case kRight: return v != kPlaceFromParagraph ? E - W : p.P - W - p.G - p.R - p.L;
    case kInside:
    case kOutside: return v == kPlaceFromParagraph ? 0 : left - M;
    default: return x;
  }
}

// Unlike ParagraphY this takes no page parity: inside goes with the top and outside with the
// bottom on odd and even pages alike.
int64_t TableY(int32_t y, uint8_t v, uint8_t h, const Page& p, int64_t H, int64_t top) {
  if (v == kPlaceFromParagraph) return y;
  if (v == kPlaceFromMargin) {
    int64_t column = h == kReferenceColumn ? p.B + p.T : 0;
    switch (y) {
      case kOutsideY: return p.Q - H - column;
      case kInsideY:
      case kTop: return top;
      case kBottom: return p.Q - H - p.B - p.T;
      case kMiddle: return (p.Q - H - column) / 2;
      default: return y;
    }
  }
  switch (y) {
    case kOutsideY: return p.Q - kTableEdgeRoom;
    case kInsideY: return kTableEdgeRoom;
    case kBottom: return p.Q - H;
    case kMiddle: return (p.Q - H) / 2;
    case kTop: return 0;
    default: return y;
  }
}

// The outline of a bordered positioned paragraph: its first border with a
// kind, in the order left, right, top, bottom.
void BorderOutline(DocFrame* frame, const PapProps* pap) {
  static const int kOrder[] = {1, 3, 0, 2};  // the PAP keeps top, left, bottom, right
  for (int side : kOrder) {
    const BrcProps& b = pap->borders[side];
    if (b.kind == 0) continue;
    DocBorderLine line;
    DocBorderFromBrc(&b, &line, 0);
    // The outline takes the frame's rect as it is now, so a later change to the rect does not
    // reach it.
    AutoShape* shape = AutoShapeFactory(kRectangleShape, frame->rect.left, frame->rect.top, frame->rect.right,
                                        frame->rect.bottom, 0, 0);
    if (!shape) return;
    shape->line.color = line.color;
    shape->line.width = line.width;
    // The frame owns its outline. The old one is deleted only once the new shape exists, so a
    // failed creation leaves it in place.
    delete frame->outline;
    frame->outline = shape;
    return;
  }
}

}  // namespace

// Decodes the anchors, lets the two helpers find the offsets, then fills in wrap, padding, page
// and outline. Does nothing when the paragraph, section or frame is null.
void DocPlaceParagraphFrame(DocConverterState* s, const PapProps* pap, const SepProps* sep, DocFrame* frame) {
  if (!pap || !sep || !frame) return;
  uint8_t h = pap->horizontalAnchor == 0 ? kReferenceColumn : (pap->horizontalAnchor == 1 ? kReferenceMargin : kReferencePage);
  uint8_t v = pap->verticalAnchor == 0 ? kPlaceFromMargin : (pap->verticalAnchor == 2 ? kPlaceFromParagraph : kPlaceFromPage);
  // The anchored flag is only set here; for other placements it keeps the value the frame came
  // with.
  if (v == kPlaceFromParagraph) SetAnchored(frame, 1);
  Page p = PageOf(sep);
  int64_t W = int64_t(frame->rect.right) - frame->rect.left, H = int64_t(frame->rect.bottom) - frame->rect.top;
  bool odd = OddPage(s);
  int64_t x = h != kReferencePage ? ParagraphXInText(pap->frameX, v, p, W, frame->rect.left, odd)
                                  : ParagraphXOnPage(pap->frameX, v, p, W, odd);
  int64_t y = ParagraphY(pap->frameY, v, h, p, H, frame->rect.top, odd);
  frame->offsetY = Wrap32(y);
  frame->offsetX = Wrap32(x);
  frame->placement = v;
  // The paragraph's wrap numbers and the frame's are swapped: 1 becomes 2 and 2 becomes 1. Wrap 1
  // also moves the estimated text position down by the frame's height; other values leave the
  // frame's wrap alone.
  if (pap->wrap == 1) {
    SetWrap(frame, 2);
    s->estimatedY = Wrap32(s->estimatedY + H);
  } else if (pap->wrap == 2) {
    SetWrap(frame, 1);
  }
  frame->padLeft = frame->padRight = pap->frameDistanceX;
  frame->padTop = frame->padBottom = pap->frameDistanceY;
  frame->sourceId = PageNumber(s);
  frame->SetPage(s->page, 0);
  if (!s->inTable) BorderOutline(frame, pap);
  frame->insets = {kBorderedTextInset, kBorderedTextInset, kBorderedTextInset, kBorderedTextInset};
}

void DocPlaceTableFrame(DocConverterState* s, const TapProps* tap, const SepProps* sep, DocFrame* frame,
                        bool relative, const DocFrame* reference) {
  if (!tap || !sep || !frame) return;
  uint32_t code = tap->positionCode;
  // Bits 4-5 hold the vertical anchor and bits 6-7 the horizontal one. Code 0x90 gives vc 1 and hc
  // 2, placed from the page with the page reference; 0x60 gives vc 2 and hc 1, placed from the
  // paragraph with the margin reference.
  uint32_t vc = (code >> 4) & 3, hc = (code >> 6) & 3;
  uint8_t byCode = hc == 0 ? kReferenceColumn : (hc == 1 ? kReferenceMargin : kReferencePage);
  uint8_t v, h;
  // Below 16 both anchor fields are zero, and the table is placed from the margin in its column.
  if (code < 16) {
    v = kPlaceFromMargin, h = kReferenceColumn;
  } else if (vc & 2) {
    v = kPlaceFromParagraph, h = byCode;
  } else if (vc == 1) {
    v = kPlaceFromPage, h = byCode;
  } else {
    v = kPlaceFromMargin, h = hc == 1 ? kReferenceMargin : kReferencePage;
  }
  Page p = PageOf(sep);
  int64_t pageWidth = s->page ? s->page->pageSize.width : p.P;
  int64_t E = pageWidth - (s->page ? s->page->setup.rightMargin : p.R);
  int64_t M = s->page ? s->page->setup.leftMargin : p.L;
  int64_t W = int64_t(frame->rect.right) - frame->rect.left, H = int64_t(frame->rect.bottom) - frame->rect.top;
  int64_t x = TableX(tap->positionX, v, h, p, W, frame->rect.left, E, M);
  int64_t y = TableY(tap->positionY, v, h, p, H, frame->rect.top);
  // Only the axes measured against the page move by the reference frame's corner; column, margin
  // and paragraph positions stay as computed.
  if (relative && reference) {
    if (h == kReferencePage) x += reference->rect.left;
    if (v == kPlaceFromPage) y += reference->rect.top;
  }
  frame->offsetY = Wrap32(y);
  frame->offsetX = Wrap32(x);
  frame->placement = v;
  // Tables get wrap 1 and lose the anchored flag, even when placed from the paragraph, where a
  // paragraph's frame would gain it.
  frame->flags = (frame->flags & ~(kFrameWrapMask | kFrameAnchoredMask)) | (1u << kWrapShift);
  frame->padLeft = tap->distanceX;
  frame->padTop = tap->distanceY;
  frame->padRight = tap->distanceRight;
  frame->padBottom = tap->distanceBottom;
  // Gaps to the text edge narrower than half a centimetre become padding.
  int64_t edge = h == kReferencePage ? p.P : E;
  // The table's own distances are stored first, so this can replace the right one. With E 10800
  // and a right edge of 10700 the gap is 100 and the padding 567; a gap of 500 or more, or a
  // negative one, keeps the table's distance.
  int64_t gap = edge - frame->rect.right;
  if (gap >= 0 && gap < kTableGapLimit) frame->padRight = Pad(gap);
  int64_t lead = (v != kPlaceFromPage || M < x) ? x : x - M;
  if (lead >= 1 && lead < kTableGapLimit) frame->padLeft = Pad(lead);
}

void DocPlaceShapeFrame(DocConverterState* s, DocFrame* frame, const DocShapeAnchor* a) {
  if (!frame || !a) return;
  uint32_t lock = a->locked ? 1 : 0;
  frame->flags = (frame->flags & ~kLockMask) | (lock << kLockShift);
  if (a->belowText) frame->flags |= kBelowText;
  frame->sourceId = PageNumber(s);
  frame->SetPage(s->page, 0);
  // Maps the anchor's wrap to the frame's: 1 to 2, 3 to 0, and 2, 4 and 5 to 1. Any other value
  // keeps the wrap already in the flags.
  switch (a->wrap) {
    case 1: SetWrap(frame, 2); break;
    case 3:
      SetWrap(frame, 0);
      SetAnchored(frame, lock);
      break;
    case 4:
      if (lock) SetAnchored(frame, 0);
      SetWrap(frame, 1);
      break;
    case 2:
    case 5: SetWrap(frame, 1); break;
    default: break;
  }
  // Without a page its width and margins count as zero, so the offsets come from the anchor alone.
  int64_t pageWidth = s->page ? s->page->pageSize.width : 0;
  int64_t lm = s->page ? s->page->setup.leftMargin : 0, tm = s->page ? s->page->setup.topMargin : 0;
  int64_t rm = s->page ? s->page->setup.rightMargin : 0;
  const DocFrame* current = s->inFrame ? s->frame : nullptr;
  int64_t currentWidth = current ? int64_t(current->rect.right) - current->rect.left : 0;
  int64_t d = current ? currentWidth : pageWidth;
  bool pageRelative = a->relationX == 1;
  uint8_t v = a->relationY == 0 ? kPlaceFromMargin : (a->relationY == 1 ? kPlaceFromPage : kPlaceFromParagraph);
  int64_t left = a->left, top = a->top, x, y;
  if (v == kPlaceFromParagraph) {
    y = top;
    // A shape lifted by more than the height of the open frame is mirrored below: in a frame 800
    // high, a top of -1000 becomes 1000, while -500 stays.
    if (current && top < 0 && -top > int64_t(current->rect.bottom) - current->rect.top) y = -top;
    int64_t width = int64_t(frame->rect.right) - frame->rect.left;
    if (pageRelative) x = left + lm;
    else x = current && lm < std::abs(left) ? (pageWidth - width) / 2 - lm : left;
  } else if (v == kPlaceFromMargin) {
    // When the shape is page-relative across, both offsets become zero and the anchor's position
    // is dropped. Otherwise the top margin comes off: top 2000 with a margin of 1440 gives 560.
    y = pageRelative ? 0 : top - tm;
    x = pageRelative ? 0 : left;
  } else {
    y = std::abs(top);
    if (!pageRelative) {
      x = left + lm;
      d = pageWidth - rm;
    } else {
      x = left;
    }
  }
  frame->placement = v;
  frame->offsetX = Wrap32(x);
  frame->offsetY = Wrap32(y);
  int64_t gap = d - frame->rect.right;
  int64_t o = left - (v == kPlaceFromPage && lm < left ? lm : 0);
  if (a->wrap == 2) {
    if (gap > s->wrapLeft && gap < kShapeGapLimit) s->wrapRight = Pad(gap);
    if (o > s->wrapLeft && o < kShapeGapLimit) s->wrapLeft = Pad(o);
  } else if (a->wrap == 4) {
    if (gap >= 1 && gap < kTightGapLimit) s->wrapRight = Pad(gap);
    if (o > s->wrapLeft && o < kTightGapLimit) s->wrapLeft = Pad(o);
  }
  // The pads are read after the widening above, so the order matters. The widened distances stay
  // in the state, and the next call starts from them unless they are set again.
  frame->padLeft = s->wrapLeft;
  frame->padTop = s->wrapTop;
  frame->padRight = s->wrapRight;
  frame->padBottom = s->wrapBottom;
}

// Fields of the record with no matching case are left untouched, so the caller must initialise it.
// The result is 2 on every path.
int32_t DocPageNumberPlacement(DocConverterState* s, const PapProps* pap, DocPageNumberRecord* r) {
  s->hasPageNumberField = 1;
  r->distance = kPageNumberDistance;
  // Where the number stands across the page comes from the frame's own
  // position (the anchor only says what it is measured from); a number
  // outside a frame stands where its paragraph aligns it.
  if (pap->wrap != 0) {
    // The left code and plain distances fall to the default and keep the horizontal value already
    // in the record.
    switch (pap->frameX) {
      case kCentre: r->horizontal = kNumberCentre; break;
      case kRight: r->horizontal = kNumberRight; break;
      case kOutside: r->horizontal = kNumberOutside; break;
      case kInside: r->horizontal = kNumberInside; break;
      default: break;
    }
  } else if (pap->jc == kJustifyCentre) {
    r->horizontal = kNumberCentre;
  } else if (pap->jc == kJustifyRight) {
    r->horizontal = kNumberRight;
  }
  switch (pap->verticalAnchor) {
    case 1: r->vertical = 0; break;
    case 2:
    case 3: r->vertical = 2; break;
    case 4: r->vertical = 3; break;
    case 5: r->vertical = 4; break;
    default: break;
  }
  return 2;
}
