// Direction classes, the run list and bracket mirroring.
#include "graphics/text/shaping.h"

namespace {

bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }
// The range goes past the ten digits up to 0x066D, so the four Arabic signs after them count as
// digits here, while BidiStrengthOf stops at 0x0669.
bool IsArabicIndicDigit(uint16_t c) { return c >= 0x0660 && c <= 0x066D; }
bool IsAsciiLetter(uint16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A separator between numbers counts with them.
int32_t SeparatorClass(uint16_t previous, uint16_t next) {
  // An ASCII digit after the separator is enough, whatever came before: the comma in ",5" is a
  // number. Arabic-Indic digits must stand on both sides.
  if (IsDigit(next) || (IsArabicIndicDigit(previous) && IsArabicIndicDigit(next))) return kBidiNumber;
  return kBidiRightToLeft;
}

// A record without links counts as free. The only run of a one-run list looks the same, so
// BidiAppendRun has to treat the head apart.
bool IsFree(const BidiRun* r) { return r->previous == nullptr && r->next == nullptr; }

void Unlink(BidiRun* r) {
  if (r->previous) r->previous->next = r->next;
  if (r->next) r->next->previous = r->previous;
  r->previous = r->next = nullptr;
}

constexpr bool Within(uint16_t c, uint16_t first, uint16_t last) { return c >= first && c <= last; }

}  // namespace

BidiStrength BidiStrengthOf(uint16_t c) {
  // Digits go first because 0x0660 and 0x06F0 lie inside the right-to-left range tested next.
  if (Within(c, '0', '9') || Within(c, 0x0660, 0x0669) || Within(c, 0x06F0, 0x06F9)) return BidiStrength::kNumber;
  // Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
  if (Within(c, 0x0590, 0x08FF) || Within(c, 0xFB1D, 0xFDFF) || Within(c, 0xFE70, 0xFEFE))
    return BidiStrength::kRightToLeft;
  if (c < 0x80) return Within(c, 'A', 'Z') || Within(c, 'a', 'z') ? BidiStrength::kLeftToRight : BidiStrength::kNeutral;
  // No-break space, Latin-1 signs and punctuation, the times and division
  // signs, general punctuation, currency and letter-like symbols, arrows and
  // mathematical signs, box drawing and shapes, the ideographic space and
  // marks, specials.
  if (Within(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || Within(c, 0x2000, 0x2BFF) ||
      Within(c, 0x3000, 0x3003) || Within(c, 0xFFF0, 0xFFFF))
    return BidiStrength::kNeutral;
  return BidiStrength::kLeftToRight;
}

int32_t BidiCharClass(uint16_t c, uint16_t previous, uint16_t next) {
  if (IsDigit(c) || IsArabicIndicDigit(c)) return kBidiNumber;
  if (c >= 0x100) {
    if (c >= 0x2013 && c <= 0x266D) return kBidiRightToLeft;
    // This has to come before the range test below, which also covers 0x060C.
    if (c == 0x060C) return SeparatorClass(previous, next);
    if (c >= 0x0590 && c <= 0x06FF) return kBidiRightToLeft;
    return kBidiLeftToRight;
  }
  if (IsAsciiLetter(c)) return kBidiLatin;
  if (c == ',' || c == '.' || c == ':') return SeparatorClass(previous, next);
  // The hyphen in "-5" joins the number, while the one in "a-b" falls through to right-to-left.
  if (c == '-' && IsDigit(next)) return kBidiNumber;
  return kBidiRightToLeft;
}

BidiRun* BidiAppendRun(BidiRunPool* pool, const void* source) {
  if (!pool || !pool->records || pool->count < 1) return nullptr;
  BidiRun* head = &pool->records[0];
  // A head without a source marks an empty list, so the first run goes into record 0, where later
  // calls look for the list's start.
  if (head->source == nullptr) {
    *head = BidiRun{nullptr, nullptr, nullptr, source, 0};
    return head;
  }
  BidiRun* tail = head;
  while (tail->next && tail->next->source) tail = tail->next;
  int32_t start = IsFree(head) ? 1 : 0;
  for (int32_t i = start; i < pool->count; ++i) {
    BidiRun* r = &pool->records[i];
    // Takes the first record that has no links. The head is passed over even when it is alone and
    // so looks free. With every record in use the result is null.
    if (r == head || !IsFree(r)) continue;
    *r = BidiRun{tail, nullptr, nullptr, source, 0};
    tail->next = r;
    return r;
  }
  return nullptr;
}

BidiNode* BidiRunAddChar(BidiRun* run, BidiNode* node) {
  node->next = nullptr;
  if (!run->firstNode) {
    node->previous = nullptr;
    run->firstNode = node;
    return node;
  }
  // The run keeps no tail pointer, so each append walks the whole chain.
  BidiNode* last = run->firstNode;
  while (last->next) last = last->next;
  last->next = node;
  node->previous = last;
  return node;
}

// Moves p to the front of its stretch of neighbours, where a stretch is runs that agree on being
// kBidiOutside or not. With O outside and the others not, O A B p becomes O p A B.
BidiRun* BidiReorderRun(BidiRun* p) {
  bool outside = p->directionClass == kBidiOutside;
  BidiRun* g = p;
  while (g->previous && (g->previous->directionClass == kBidiOutside) == outside) g = g->previous;
  // Going on here would link p to itself.
  if (g == p) return p;
  Unlink(p);
  p->previous = g->previous;
  p->next = g;
  if (g->previous) g->previous->next = p;
  g->previous = p;
  return p;
}

BidiRun* BidiMoveRun(BidiRun* p, BidiRun* q) {
  if (p == q) return q;
  // q comes out before p->next is read. If q already follows p, reading first would make q its own
  // successor.
  Unlink(q);
  q->previous = p;
  q->next = p->next;
  if (p->next) p->next->previous = q;
  p->next = q;
  return q;
}

// The single angle quotes turn into ASCII signs, so mirroring twice does not restore them: 0x2039
// becomes '>' and then '<'.
void BidiMirrorChar(uint16_t* c) {
  switch (*c) {
    case '(': *c = ')'; break;
    case ')': *c = '('; break;
    case '[': *c = ']'; break;
    case ']': *c = '['; break;
    case '{': *c = '}'; break;
    case '}': *c = '{'; break;
    case '<':
    case 0x2039: *c = '>'; break;
    case '>':
    case 0x203A: *c = '<'; break;
    default: break;
  }
}
