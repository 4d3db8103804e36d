// Line breaking: the cells of a line placed span by span, hard breaks, the
// break moved back to a word, cluster or base letter by script, hanging
// spaces, and cells pulled up from the next node while room is left.
#include "graphics/text/shaping.h"
#include "richtext/edit/doc_cursor.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/char_format.h"
#include "richtext/format/letter_scripts.h"
#include "richtext/format/para_format.h"
#include "richtext/format/wide_strings.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/line_breaking.h"
#include "richtext/layout/line_build.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/node_split.h"
#include "richtext/table/table_parts.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

namespace {

constexpr uint16_t kHyphen = '-';
constexpr uint16_t kLastLatin = 255;
constexpr uint32_t kInlineBits = 0x300;
constexpr uint32_t kEngineTablesAsObjects = 0x8000000;
constexpr uint8_t kAlignCentre = 2;
constexpr uint8_t kFrameTextBoxKind = kFrameTextBox;
constexpr int32_t kTextBoxOverhang = 25;  // twips the last cells of a text box may pass its width
constexpr int32_t kTextBoxTailCells = 3;
// Pulls and refits of one placement; past this the line ends as it is.
constexpr int32_t kMaxPlaceRounds = 256;
enum : int32_t { kPullChars = 0, kPullToBreak = 1, kPullWords = 4, kPullHangers = -1 };


DocNode* NextNonEmpty(const DocNode* node) {
  for (DocNode* n = node ? node->NextInFlow() : nullptr; n; n = n->NextInFlow())
    if (n->CellCount() > 0) return n;
  return nullptr;
}

bool IsInlineTable(DocEngine* engine, const DocCell* c) {
  if (!c || DocCellKind(c) != kCellAnchor || (engine->flags & kEngineTablesAsObjects)) return false;
  DocFrame* f = DocCellAnchorFrame(c, engine);
  return f && f->kind == kFrameTable && (f->flags & kInlineBits);
}

bool IsObject(const DocCell* c) { return c && DocCellKind(c) == kCellAnchor; }

// A character of a Latin word: printable ASCII, or an accented letter of
// Latin-1 ("Résumés" broke after its "é"; the multiplication and division
// signs are no letters).
bool IsLatinWordCode(uint16_t code) {
  constexpr uint16_t kFirstAccented = 0x00C0, kTimes = 0x00D7, kDivide = 0x00F7;
  return IsPrintableAscii(code) || (code >= kFirstAccented && code <= kLastLatin && code != kTimes && code != kDivide);
}

// A character of a word in another alphabetic script (Latin Extended and
// IPA, Greek, Cyrillic, Armenian, Georgian) or the quotation marks that
// cling to such words: these lines break between words as Latin ones do.
// Ideographs, kana and Hangul may break between any two characters, and
// Hebrew, Arabic and Thai have rules of their own.
bool IsAlphabeticWordCode(uint16_t code) {
  constexpr uint16_t kNonBreakingHyphen = 0x2011, kFirstQuote = 0x2018, kLastQuote = 0x201F, kNumero = 0x2116;
  return IsAlphabeticLetter(code) || code == kNonBreakingHyphen || (code >= kFirstQuote && code <= kLastQuote) ||
         code == kNumero;
}

bool IsCombiningMark(uint16_t code) { return code >= 0x0300 && code <= 0x036F; }

// A character inside a word that a line keeps whole; a hyphen ends the word
// (the line may break after it).
bool IsWordCode(uint16_t code) {
  return code != kHyphen && (IsLatinWordCode(code) || IsAlphabeticWordCode(code) || IsCombiningMark(code));
}

// The room a cell of another node takes on this line.
int32_t PullWidth(DocEngine* engine, DocNode* next, int32_t i, int vertical) {
  DocCell* c = next->CellAt(i);
  int32_t w = DocEngineCellWidth(engine, c, vertical, next->cells, i);
  const CharFormat* f = DocCellFormat(c);
  if (f->letterSpacing != 0 && !IsTextCode(c, kCodeTab)) w = WrapAdd(w, LetterSpacingExtra(f->letterSpacing, w));
  return w;
}

}  // namespace

int32_t LetterSpacingExtra(int32_t percent, int32_t advance) {
  const int64_t p = int64_t(percent) * advance;
  return int32_t(p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100));
}

int DocCellIsBreakOpportunity(const DocCell* c) {
  if (!c) return 0;
  if (!IsTextCell(c)) return 1;
  return IsBreakCharacter(c->code, DocCellSubKind(c));
}

int32_t DocNodeCountHangers(const DocNode* node, int32_t i) {
  const int32_t count = node ? node->CellCount() : 0;
  int32_t n = 0;
  for (; i + n < count; n++) {
    const DocCell* c = node->CellAt(i + n);
    const uint8_t kind = DocCellKind(c), sub = DocCellSubKind(c);
    if (IsLineEndCell(c)) return n + 1;
    if (IsTextCode(c, kCodeSpace)) continue;
    if (kind == kCellText && (sub & kTextListLabel)) continue;
    if (kind == kCellSpecial && (sub & kGroupEnd)) continue;
    if (kind == kCellMark && (sub & 0x02)) continue;
    if (kind == kCellMark && (sub & 0x01) && DocCellKind(node->CellAt(i + n + 1)) == kCellMark) continue;
    break;
  }
  return n;
}

int32_t LineLayout::FindBreak(int32_t n) {
  const DocCell* at = node->CellAt(n);
  if (!IsTextCell(at) || n < 1) return n;
  auto ends = [](const DocCell* c) { return DocCellKind(c) == kCellText && (DocCellSubKind(c) & kTextListLabel); };
  const uint16_t code = at->code;
  const uint8_t flags = paraFormat->flags;
  if (code <= kLastLatin || IsAlphabeticWordCode(code)) {
    if (!(flags & kParaKeepLatinWords)) return n;
    for (int32_t j = n; j > 0; j--) {
      const DocCell* c = node->CellAt(j);
      if (ends(c) && j != n) return n;
      if (!IsTextCell(c) || !IsWordCode(c->code)) return j == n ? n : j + 1;
    }
    return n;
  }
  if (flags & kParaKeepKoreanWords) {
    for (int32_t j = n; j > 0; j--) {
      const DocCell* c = node->CellAt(j);
      if (ends(c) && j != n) return n;
      if (!IsTextCell(c) || c->code <= kLastLatin) return j == n ? n : j + 1;
    }
    return n;
  }
  if (IsRightToLeftChar(code)) {
    int32_t earliest = -1;
    for (int32_t j = n; j > 0; j--) {
      const DocCell* c = node->CellAt(j);
      if (!IsTextCell(c) || ends(c)) break;
      const uint16_t k = c->code;
      if (IsRightToLeftChar(k) && !(k == 0x060C)) {
        earliest = j;
        continue;
      }
      if (k == ',' || k == '.' || k == ':' || k == 0x060C) {
        const DocCell* after = node->CellAt(j + 1);
        if (after && IsTextCell(after) && after->code >= 0x0660 && after->code <= 0x066D) earliest = j;
        continue;
      }
      break;
    }
    return earliest > 0 ? earliest : n;
  }
  if (code >= 0x0E01 && code <= 0x0E5B) {
    for (int32_t j = n; j > 0; j--) {
      const DocCell* c = node->CellAt(j);
      const DocCell* b = node->CellAt(j - 1);
      if (ends(c) && j != n) return n;
      if (!IsTextCell(c) || c->code < 0x0E01 || c->code > 0x0E5B) return j + 1 <= n ? j + 1 : n;
      // A cell that may not combine with the one before starts a cluster.
      if (!IsTextCell(b) || b->code < 0x0E01 || b->code > 0x0E5B) return j;
      if (!ThaiCanCombine(b->code, c->code)) return j;
    }
    return n;
  }
  if (IsCombiningMark(code)) {
    for (int32_t j = n; j > 0; j--) {
      const DocCell* c = node->CellAt(j);
      if (ends(c) && j != n) return n;
      if (!IsTextCell(c) || !IsCombiningMark(c->code)) return j;
    }
    return n;
  }
  return n;
}

int32_t LineLayout::CountCellsToPull(DocNode* next, int32_t room, int mode) {
  const int32_t count = next ? next->CellCount() : 0;
  int64_t used = 0;
  int32_t i = 0;
  while (i < count) {
    const DocCell* c = next->CellAt(i);
    if (DocCellKind(c) == kCellSpecial && (DocCellSubKind(c) & kGroupStart) && !(DocCellSubKind(c) & kGroupInner)) {
      int32_t j = i;
      int64_t w = 0;
      while (j < count) {
        const DocCell* g = next->CellAt(j);
        w += PullWidth(engine, next, j, vertical);
        j++;
        if (DocCellKind(g) == kCellSpecial && (DocCellSubKind(g) & kGroupEnd) && g->code == c->code) break;
      }
      if (used + w > room) return i;
      used += w;
      i = j;
      continue;
    }
    const int32_t w = PullWidth(engine, next, i, vertical);
    if (IsLineEndCell(c) || IsTextCode(c, kCodeFormFeed)) return i + 1;
    if (mode == kPullChars) {
      if (used + w > room) return i;
      used += w;
      i++;
      continue;
    }
    used += w;
    const bool brk = IsTextCell(c) && IsBreakCharacter(c->code, DocCellSubKind(c));
    if (brk && (mode == kPullToBreak || used > room)) {
      int32_t k = i + 1;
      if (IsTextCode(c, kCodeSpace) || mode == kPullWords) k += DocNodeCountHangers(next, k);
      return k < count ? k : count;
    }
    i++;
  }
  return count;
}

int LineLayout::PlaceRuns(int allowPull) {
  int32_t count = node->CellCount();
  if (spanCount <= 0 || spanIndex < 0 || spanIndex >= spanCount || count == 0) return 0;
  const int32_t origin = vertical ? frameRect.top : frameRect.left;
  const int32_t inset = vertical ? frame->insets.top : frame->insets.left;
  const uint8_t align = paraFormat->flags & kParaAlignMask;
  const bool keepWords = paraFormat->flags & (kParaKeepLatinWords | kParaKeepKoreanWords);
  const bool wordPulling = engine->flags & kEngineWordPulling;
  DocNode* prev = node->PrevInFlow();
  DocNode* pulledFrom = nullptr;
  const int32_t savedY = y;
  int32_t g = 0;
  bool firstSpan = true;
  int32_t rounds = 0;

  // Cells pulled up made the line taller: fit it again. 1 place again, else
  // the answer of PlaceRuns.
  auto refit = [&](int32_t* answer) -> bool {
    int r = FitVertically();
    if (r == kLineDone) return true;
    if (r == kLineNoRoom) {
      if (!allowPull) {
        *answer = kLineFailed;
        return false;
      }
      // The line's text goes on with the next node's. A node the pulls
      // emptied goes first: the walk ends at an empty node and would leave
      // the text after it unlaid.
      DocEngineDeleteEmptyNodes(engine, node, 0);
      DocNode* next = NextNonEmpty(node);
      y = savedY;
      // Without a next node the pulled text stays, and the node starts again
      // without pulling so that it moves on whole instead of running past
      // the frame's bottom.
      if (!next || !DocNodeSplitInto(node, 0, next, engine)) {
        *answer = kLineRestart;
        return false;
      }
      if (node->CellCount() > 0) MeasureCells(0);
      *answer = kLineDone;
      return false;
    }
    *answer = r == kLineStop ? kLineStop : kLineFailed;
    return false;
  };

restart:
  count = node->CellCount();
  for (;;) {
    int32_t sx = 0, W = 0;
    if (!SpanAt(spanIndex, &sx, &W)) return kLineFailed;
    int32_t x = WrapSub(sx, origin);
    const bool lastSpan = SpanNextOpen(spanCount, spanIndex + 1) < 0;
    int32_t* adv = Advances();
    int32_t* ext = Extras();
    int32_t* pos = Positions();

    if (spanCount == 1 && count < 3 && W < adv[0] && align == kAlignCentre && IsObject(node->FirstCell()))
      x = WrapSub(x, int32_t((int64_t(adv[0]) - W) / 2));

    if (firstSpan && g == 0 && prev && !(prev->flags & kNodeEndsParagraph) && !IsLineEndCell(prev->LastCell())) {
      int32_t lead = 0;
      while (lead < count && IsTextCode(node->CellAt(lead), kCodeSpace)) {
        adv[lead] = ext[lead] = 0;
        pos[lead] = x;
        lead++;
      }
      if (lead == count && rounds++ < kMaxPlaceRounds) {
        DocNode* next = NextNonEmpty(node);
        if (!next) return kLineDone;
        const int32_t height = textHeight;
        pos[count] = x;
        if (!DocNodeMoveHeadTo(next, next->CellCount(), node, engine)) return kLineFailed;
        if (!MeasureCells(count)) return kLineFailed;
        if (textHeight > height) {
          int32_t answer = 0;
          if (!refit(&answer)) return answer;
        }
        goto restart;
      }
    }
    firstSpan = false;

    pos[g] = x;
    int64_t m = 0, m0 = 0;
    int32_t i = g;
    bool overflow = false;
    for (; i < count; i++) {
      DocCell* cell = node->CellAt(i);
      m0 = m;
      const uint8_t kind = DocCellKind(cell), sub = DocCellSubKind(cell);
      if (kind == kCellSpecial && (sub & kGroupStart) && !(sub & kGroupInner)) {
        int32_t inGroup = 0;
        const int32_t G = MeasureGroup(i, &inGroup);
        const int64_t groupRoom = int64_t(adv[i]) + ext[i] + G;
        if (m + groupRoom <= W || (lastSpan && i == 0)) {
          m += groupRoom;
          i += inGroup;
          pos[i + 1] = int32_t(x + m);
          continue;
        }
        overflow = true;
        break;
      }
      m += int64_t(adv[i]) + ext[i];
      pos[i + 1] = int32_t(x + m);
      if (IsLineEndCell(cell)) {
        if (i < count - 1) DocNodeSplitInto(node, i + 1, nullptr, engine);
        if (selection) selection->NodeEnded(node);
        if (frame->kind == kFrameColumn) HandleBreakCell(cell);
        return kLineDone;
      }
      if (IsTextCode(cell, kCodeTab)) {
        uint8_t tabKind = 0;
        const int32_t at = int32_t(x + m0) - inset;
        const int32_t stop = (sub & kTextListLabel) ? ParaFormatLabelTabStop(paraFormat, at, WrapAdd(x, W), &tabKind)
                                                    : ParaFormatNextTabStop(paraFormat, at, WrapAdd(x, W), &tabKind);
        const int64_t T = int64_t(stop) + inset;
        int64_t D = T - x - m0;
        int64_t E = D;
        if (tabKind == 2) {
          const int64_t right = int64_t(x) + W - T;
          if (right < E) E = right;
        }
        if (D >= 0 && tabKind <= 3) {
          int32_t R = 0;
          int32_t runCells = 0;
          if (tabKind >= 1) runCells = MeasureTabRun(i, tabKind, int32_t(tabKind == 2 ? 2 * E : D), &R);
          if (tabKind == 0) m = m0 + E;
          else if (tabKind == 2) m = T - R / 2 - x;
          else m = m0 + E - R;
          if (m < m0) m = m0;
          pos[i + 1] = int32_t(x + m);
          for (int32_t k = 0; k < runCells && i + 1 < count; k++) {
            i++;
            m += int64_t(adv[i]) + ext[i];
            pos[i + 1] = int32_t(x + m);
          }
        }
      }
      if (m < W && IsInlineTable(engine, cell)) {
        if (i > 0) {
          DocNodeSplitInto(node, i, nullptr, engine);
          return kLineDone;
        }
        if (i == count - 1) {
          DocNode* next = NextNonEmpty(node);
          if (!next || !IsLineEndCell(next->FirstCell())) return kLineDone;
        } else if (!IsLineEndCell(node->CellAt(i + 1))) {
          DocNodeSplitInto(node, i + 1, nullptr, engine);
          return kLineDone;
        }
      }
      if (m >= W) {
        if (frame->kind == kFrameTextBoxKind && i >= count - kTextBoxTailCells && m - W <= kTextBoxOverhang) continue;
        // A node of one object that overflows takes the paragraph end after
        // it first, so that the object does not stand on a line of its own.
        if (count == 1 && IsObject(cell) && allowPull && rounds++ < kMaxPlaceRounds) {
          DocNode* next = NextNonEmpty(node);
          if (next && IsLineEndCell(next->FirstCell()) && DocNodeMoveHeadTo(next, 1, node, engine)) {
            pulledFrom = next;
            if (!MeasureCells(1)) return kLineFailed;
            count = node->CellCount();
            adv = Advances();
            ext = Extras();
            pos = Positions();
          }
        }
        overflow = true;
        break;
      }
      if (i == count - 1) {
        // Pulling: every cell fits and room is left.
        if (!allowPull || rounds++ >= kMaxPlaceRounds) return kLineDone;
        if (DocEngineContinuedTable(engine, node, NextNonEmpty(node))) return kLineDone;
        DocNode* next = NextNonEmpty(node);
        if (!next) return kLineDone;
        if (IsInlineTable(engine, next->FirstCell())) return kLineDone;
        const int32_t room = RemainingWidth(int32_t(W - m));
        int32_t first = 0;
        for (int32_t k = 0; k < next->CellCount(); k++) {
          first = PullWidth(engine, next, k, vertical);
          if (first > 0 || DocCellIsPlainText(next->CellAt(k))) break;
        }
        const DocCell* last = node->CellAt(count - 1);
        const bool rtl = IsTextCell(last) && IsRightToLeftChar(last->code);
        int mode = kPullChars;
        // Spaces that start the next node hang past this line's end, as
        // they would had both nodes been one: laying out a text at once
        // and as it is added in steps must give the same lines.
        const int32_t hangers = room < first ? DocNodeCountHangers(next, 0) : 0;
        if (hangers > 0) {
          mode = kPullHangers;
        } else if (room < first) {
          if (!wordPulling && !keepWords && !rtl) return kLineDone;
          if (DocCellIsBreakOpportunity(last) || DocCellIsBreakOpportunity(next->FirstCell())) return kLineDone;
          mode = kPullToBreak;
        } else if (wordPulling || keepWords || rtl) {
          mode = kPullWords;
        }
        const int32_t k = mode == kPullHangers ? hangers : CountCellsToPull(next, room, mode);
        if (k <= 0) return kLineDone;
        const int32_t height = textHeight;
        if (!DocNodeMoveHeadTo(next, k, node, engine)) return kLineDone;
        pulledFrom = next;
        if (!MeasureCells(count)) return kLineFailed;
        count = node->CellCount();
        adv = Advances();
        ext = Extras();
        pos = Positions();
        if (textHeight > height) {
          int32_t answer = 0;
          if (!refit(&answer)) return answer;
          g = 0;
          firstSpan = true;
          goto restart;
        }
      }
    }
    if (!overflow) return kLineDone;

    int32_t n = i;
    int64_t o = m0;
    if (m == W && i < count && (lastSpan || i < count - 1)) {
      n = i + 1;
      o = m;
    }
    if (!(lastSpan && (m >= W || n < count - 1 || n >= count))) {
      spanIndex = SpanNextOpen(spanCount, spanIndex + 1);
      if (spanIndex < 0) return kLineDone;
      g = n < count ? n : count;
      if (g >= count) return kLineDone;
      continue;
    }
    if (n > 0 && o > 0) {
      const int32_t hang = n < count ? DocNodeCountHangers(node, n) : 0;
      if (hang > 0) {
        const int32_t end = int32_t(pos[n] + int64_t(adv[n]) + ext[n]);
        pos[n + 1] = end;
        for (int32_t k = n + 1; k < n + hang; k++) {
          adv[k] = ext[k] = 0;
          pos[k + 1] = end;
        }
        n += hang;
      } else if (n >= 2 && n < count) {
        const DocCell* over = node->CellAt(n);
        if (keepWords || (IsTextCell(over) && IsRightToLeftChar(over->code))) n = FindBreak(n);
      }
    } else {
      if (n < count) {
        pos[n + 1] = int32_t(pos[n] + int64_t(adv[n]) + ext[n]);
        n++;
      }
      const int32_t hang = n < count ? DocNodeCountHangers(node, n) : 0;
      for (int32_t k = n; k < n + hang; k++) {
        adv[k] = ext[k] = 0;
        pos[k + 1] = pos[n];
      }
      n += hang;
    }
    n = GroupSafeBreak(node, n);
    if (n < count) {
      DocNode* took = DocNodeSplitInto(node, n, pulledFrom, engine);
      if (hasTable && took && IsInlineTable(engine, took->FirstCell())) return kLineRestart;
    }
    count = node->CellCount();
    const DocCell* lastCell = node->LastCell();
    if (IsTextCode(lastCell, kCodeLineFeed)) {
      if (selection) selection->NodeEnded(node);
      if (frame->kind == kFrameColumn) HandleBreakCell(node->LastCell());
    }
    if (IsTextCode(node->FirstCell(), kCodeFormFeed))
      for (int32_t k = 1; k <= count; k++) pos[k] = WrapAdd(x, W);
    return kLineDone;
  }
}
