/*
 * Compares a needle with a span of units and scans for it in either direction. Both scans look for
 * the needle's first unit and leave the full test, with the word edges, to NeedleAt. They keep no
 * state; callers pass the next start themselves.
 */
#include "pagemodel/search/text_match.h"

#include "runtime/base/characters.h"
#include "runtime/text/string_search.h"

namespace {

// ASCII letters of either case as one, when the case does not matter.
uint16_t Folded(uint16_t u, int32_t matchCase) { return matchCase || (u >> 8) ? u : uint16_t(AsciiToLower(u)); }

}  // namespace

int32_t NeedleAt(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t pos) {
  // Also turns away a text shorter than the needle, where length - n.length is negative.
  if (n.length <= 0 || pos < 0 || pos > length - n.length) return 0;
  int32_t diff = n.matchCase ? UnitsCompare(text + pos, n.units, uint32_t(n.length))
                             : UnitsCompareNoCase(text + pos, n.units, uint32_t(n.length));
  if (diff != 0) return 0;
  if (!n.wholeWord) return 1;
  int32_t end = pos + n.length;
  // The span's edges are tested first, so that no unit outside it is read.
  bool left = pos == 0 || IsStrWordDelimiter(text[pos - 1]);
  bool right = end == length || IsStrWordDelimiter(text[end]);
  return left && right ? 1 : 0;
}

int32_t NeedleFindForward(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t from) {
  if (from < 0) from = 0;
  if (n.length <= 0) return -1;
  // Only places that start with the needle's first unit are compared whole.
  uint16_t first = Folded(n.units[0], n.matchCase);
  // With 10 units and a needle of 3 the last place tried is 7. An empty text may be null, as the
  // loop then never runs.
  for (int32_t pos = from; pos <= length - n.length; ++pos)
    if (Folded(text[pos], n.matchCase) == first && NeedleAt(n, text, length, pos)) return pos;
  return -1;
}

int32_t NeedleFindBackward(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t from) {
  if (n.length <= 0) return -1;
  // Lets callers pass a huge start for "from the end"; a negative one gives -1.
  if (from > length - n.length) from = length - n.length;
  uint16_t first = Folded(n.units[0], n.matchCase);
  for (int32_t pos = from; pos >= 0; --pos)
    if (Folded(text[pos], n.matchCase) == first && NeedleAt(n, text, length, pos)) return pos;
  return -1;
}
