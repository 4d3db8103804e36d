// Arabic joining: contextual presentation forms and lam-alef ligatures.
#include "graphics/text/shaping.h"
#include "graphics/text/shaping_tables.h"

ShapingWorkBlock g_ShapingWork = {nullptr, 0};

void ShapingReset() {
  g_ShapingWork.data = nullptr;
  g_ShapingWork.size = 0;
}

namespace {

constexpr uint16_t kLam = 0x0644;
constexpr int32_t kNoForm = -1;

struct LamAlef {
  uint16_t finalForm;
  uint16_t isolatedForm;
  uint16_t alef;
};
constexpr LamAlef kLamAlef[] = {
    {0xFEF6, 0xFEF5, 0x0622},
    {0xFEF8, 0xFEF7, 0x0623},
    {0xFEFA, 0xFEF9, 0x0625},
    {0xFEFC, 0xFEFB, 0x0627},
};

struct RowRange {
  uint16_t first;
  uint16_t last;
};

constexpr uint16_t kExtraLetters[] = {0x0679, 0x067E, 0x0686, 0x0688, 0x0691, 0x0698,
                                      0x06A9, 0x06AF, 0x06BA, 0x06BE, 0x06C0, 0x06C1,
                                      0x06C2, 0x06C3, 0x06CC, 0x06D2, 0x06D3};
constexpr int32_t kFirstExtraRow = 36;

bool IsHaraka(uint16_t c) { return c >= 0x064B && c <= 0x0655; }

uint16_t FormOf(int32_t row, int form) {
  uint16_t f = kArabicForms[row][form];
  return f ? f : kArabicForms[row][kFormIsolated];
}

bool DualJoiningRow(int32_t row) { return row >= 0 && kArabicForms[row][kFormMedial] != 0; }

// The form of letter row between its logical neighbours' rows (-1: none).
int JoiningForm(int32_t row, int32_t rowPreceding, int32_t rowFollowing) {
  const bool dual = DualJoiningRow(row);
  const bool precedingDual = DualJoiningRow(rowPreceding);
  if (rowPreceding < 0 && rowFollowing < 0) return kFormIsolated;
  if (rowFollowing < 0) return precedingDual ? kFormFinal : kFormIsolated;
  if (rowPreceding < 0) return dual ? kFormInitial : kFormIsolated;
  if (dual) return precedingDual ? kFormMedial : kFormInitial;
  return precedingDual ? kFormFinal : kFormIsolated;
}

// The ligature of a lam and alef, final when the lam joins the letter
// before it; 0 when alef is none of the alefs that join a lam.
uint16_t LamAlefLigature(uint16_t alef, bool lamJoinsBefore) {
  for (const LamAlef& la : kLamAlef)
    if (la.alef == alef) return lamJoinsBefore ? la.finalForm : la.isolatedForm;
  return 0;
}

// The logical neighbour of text[index] one step away, over the harakat
// between; -1 past the text.
int32_t NeighbourIndex(const uint16_t* text, int32_t length, int32_t index, int32_t step) {
  int32_t i = index + step;
  for (int32_t marks = 0; marks < kArabicJoiningMarks && i >= 0 && i < length && IsHaraka(text[i]); marks++)
    i += step;
  return i >= 0 && i < length ? i : -1;
}

int32_t RowAt(const uint16_t* text, int32_t index) { return index < 0 ? -1 : ArabicLetterIndex(text[index]); }

BidiNode* LastNode(const BidiRun* run) {
  BidiNode* n = run ? run->firstNode : nullptr;
  while (n && n->next) n = n->next;
  return n;
}

// Logical neighbours: nodes are in visual order, so the following letter is
// the node before (crossing into the previous run) and the preceding letter
// the node after (crossing into the next run).
struct Position {
  BidiRun* run;
  BidiNode* node;
};

Position Following(Position p) {
  if (p.node->previous) return {p.run, p.node->previous};
  for (BidiRun* r = p.run->previous; r; r = r->previous)
    if (BidiNode* n = LastNode(r)) return {r, n};
  return {nullptr, nullptr};
}

Position Preceding(Position p) {
  if (p.node->next) return {p.run, p.node->next};
  for (BidiRun* r = p.run->next; r; r = r->next)
    if (r->firstNode) return {r, r->firstNode};
  return {nullptr, nullptr};
}

// Harakat between letters (a shadda and its vowel) do not break their
// joining.
template <typename Step>
BidiNode* Neighbour(Position p, Step step) {
  Position n = step(p);
  for (int32_t marks = 0; marks < kArabicJoiningMarks && n.node && IsHaraka(n.node->character); marks++) n = step(n);
  return n.node;
}

}  // namespace

int32_t ArabicLetterIndex(uint16_t c) {
  if (c >= 0x0621 && c <= 0x063A) return c - 0x0621;
  if (c >= 0x0641 && c <= 0x064A) return c - 0x0641 + 26;
  for (int32_t i = 0; i < int32_t(sizeof kExtraLetters / sizeof kExtraLetters[0]); ++i)
    if (kExtraLetters[i] == c) return kFirstExtraRow + i;
  return -1;
}

int ArabicIsDualJoining(uint16_t c) { return DualJoiningRow(ArabicLetterIndex(c)) ? 1 : 0; }

uint16_t ArabicContextualForm(uint16_t c, uint16_t previous, uint16_t next) {
  int32_t r = ArabicLetterIndex(c);
  if (r < 0) return c;
  int32_t rp = ArabicLetterIndex(previous);
  int32_t rn = ArabicLetterIndex(next);
  bool dual = DualJoiningRow(r);
  if (rp < 0 && rn < 0) return FormOf(r, kFormIsolated);
  if (rp < 0) return FormOf(r, dual ? kFormInitial : kFormIsolated);
  if (rn >= 0 && dual) return FormOf(r, DualJoiningRow(rp) ? kFormMedial : kFormInitial);
  return FormOf(r, DualJoiningRow(rp) ? kFormFinal : kFormIsolated);
}

uint16_t ArabicDrawnForm(const uint16_t* text, int32_t length, int32_t index) {
  if (!text || index < 0 || index >= length) return 0;
  const uint16_t c = text[index];
  const int32_t row = ArabicLetterIndex(c);
  if (row < 0) return c;
  const int32_t before = NeighbourIndex(text, length, index, -1);
  const int32_t after = NeighbourIndex(text, length, index, 1);
  if (c == kLam && after >= 0 && LamAlefLigature(text[after], false)) return 0;
  if (before >= 0 && text[before] == kLam && LamAlefLigature(c, false)) {
    const int32_t lamBefore = NeighbourIndex(text, length, before, -1);
    return LamAlefLigature(c, DualJoiningRow(RowAt(text, lamBefore)));
  }
  return FormOf(row, JoiningForm(row, RowAt(text, before), RowAt(text, after)));
}

void ArabicShapeRuns(BidiRun* run) {
  if (!run) return;
  BidiRun* tail = run;
  while (tail->next) tail = tail->next;
  for (BidiRun* r = tail; r; r = r->previous) {
    int32_t remembered = kNoForm;
    for (BidiNode* node = LastNode(r); node; node = node->previous) {
      uint16_t c = node->character;
      int32_t row = ArabicLetterIndex(c);
      if (row < 0) {
        node->shaped = c;
        continue;
      }
      Position here{r, node};
      BidiNode* following = Neighbour(here, Following);
      BidiNode* preceding = Neighbour(here, Preceding);
      const int32_t rowFollowing = following ? ArabicLetterIndex(following->character) : -1;
      const int32_t rowPreceding = preceding ? ArabicLetterIndex(preceding->character) : -1;
      const int form = JoiningForm(row, rowPreceding, rowFollowing);
      node->shaped = FormOf(row, form);
      // Lam then alef: one ligature in the alef's slot, the lam's left out.
      if ((remembered == kFormMedial || remembered == kFormInitial) && preceding && preceding->character == kLam) {
        if (const uint16_t ligature = LamAlefLigature(c, remembered == kFormMedial)) {
          node->shaped = ligature;
          preceding->shaped = 0;
        }
      }
      remembered = form;
    }
  }
}
