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

// How a character joins its logical neighbours: not at all, only to the
// letter before it (alef, dal, reh, waw...), or on both sides. The tatweel
// has no row of the form table (it has no forms, it draws as itself) but
// stretches a join, so the letters on both sides join to it.
enum class Joining : uint8_t { kNone, kPrecedingOnly, kBothSides };

Joining JoiningOf(uint16_t c) {
  if (c == kArabicTatweel) return Joining::kBothSides;
  const int32_t row = ArabicLetterIndex(c);
  if (row < 0) return Joining::kNone;
  return DualJoiningRow(row) ? Joining::kBothSides : Joining::kPrecedingOnly;
}

// The form of a letter that joins as self between logical neighbours that
// join as preceding and following.
int JoiningForm(Joining self, Joining preceding, Joining following) {
  const bool dual = self == Joining::kBothSides;
  const bool precedingDual = preceding == Joining::kBothSides;
  if (preceding == Joining::kNone && following == Joining::kNone) return kFormIsolated;
  if (following == Joining::kNone) return precedingDual ? kFormFinal : kFormIsolated;
  if (preceding == Joining::kNone) return dual ? kFormInitial : kFormIsolated;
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

// What decides how a character is drawn: its logical neighbours over the
// harakat between (0: none), and the letter before the preceding one, which
// decides the form of a lam-alef.
struct Surroundings {
  uint16_t preceding;
  uint16_t following;
  uint16_t beforePreceding;
};

// The one joining rule, for measuring over a string and drawing over the
// run list alike. A lam and alef are one ligature in the alef's place
// wherever the lam stands (in another run too: the ligature takes the
// alef's run), and 0 for the lam.
uint16_t DrawnFormIn(uint16_t c, const Surroundings& around) {
  const int32_t row = ArabicLetterIndex(c);
  if (row < 0) return c;  // the tatweel too: it has no forms
  if (c == kLam && LamAlefLigature(around.following, false)) return 0;
  if (around.preceding == kLam && LamAlefLigature(c, false))
    return LamAlefLigature(c, JoiningOf(around.beforePreceding) == Joining::kBothSides);
  return FormOf(row, JoiningForm(JoiningOf(c), JoiningOf(around.preceding), JoiningOf(around.following)));
}

// The logical neighbour of text[index] one step away, over the harakat
// between; -1 past the text.
int32_t NeighbourIndex(const uint16_t* text, int32_t length, int32_t index, int32_t step) {
  int32_t i = index + step;
  for (int32_t marks = 0; marks < kArabicJoiningMarks && i >= 0 && i < length && IsHaraka(text[i]); marks++)
    i += step;
  return i >= 0 && i < length ? i : -1;
}

uint16_t CharAt(const uint16_t* text, int32_t index) { return index < 0 ? 0 : text[index]; }

BidiNode* LastNode(const BidiRun* run) {
  BidiNode* n = run ? run->firstNode : nullptr;
  while (n && n->next) n = n->next;
  return n;
}

// Logical neighbours: nodes are in visual order, so the following letter is
// the node before (crossing into the previous run) and the preceding letter
// the node after (crossing into the next run). Joining looks through run
// boundaries: a colour or weight change inside a word keeps its letters
// joined.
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
Position Neighbour(Position p, Step step) {
  Position n = step(p);
  for (int32_t marks = 0; marks < kArabicJoiningMarks && n.node && IsHaraka(n.node->character); marks++) n = step(n);
  return n;
}

uint16_t CharAt(Position p) { return p.node ? p.node->character : 0; }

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
  const int32_t row = ArabicLetterIndex(c);
  if (row < 0) return c;
  return FormOf(row, JoiningForm(JoiningOf(c), JoiningOf(previous), JoiningOf(next)));
}

uint16_t ArabicDrawnForm(const uint16_t* text, int32_t length, int32_t index) {
  if (!text || index < 0 || index >= length) return 0;
  const int32_t before = NeighbourIndex(text, length, index, -1);
  const int32_t after = NeighbourIndex(text, length, index, 1);
  const int32_t beforeThat = before < 0 ? -1 : NeighbourIndex(text, length, before, -1);
  return DrawnFormIn(text[index], {CharAt(text, before), CharAt(text, after), CharAt(text, beforeThat)});
}

void ArabicShapeRuns(BidiRun* run) {
  if (!run) return;
  BidiRun* head = run;
  while (head->previous) head = head->previous;
  for (BidiRun* r = head; r; r = r->next)
    for (BidiNode* node = r->firstNode; node; node = node->next) {
      const Position here{r, node};
      const Position preceding = Neighbour(here, Preceding);
      const Position beforePreceding = preceding.node ? Neighbour(preceding, Preceding) : Position{nullptr, nullptr};
      node->shaped = DrawnFormIn(node->character,
                                 {CharAt(preceding), CharAt(Neighbour(here, Following)), CharAt(beforePreceding)});
    }
}
