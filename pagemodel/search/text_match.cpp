#include "pagemodel/search/text_match.h"

#include "runtime/text/string_search.h"

int32_t NeedleAt(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t pos) {
  if (n.length <= 0 || pos < 0 || pos > length - n.length) return 0;
  int32_t diff = n.matchCase ? UnitsCompare(text + pos, n.units, uint32_t(n.length))
                             : UnitsCompareNoCase(text + pos, n.units, uint32_t(n.length));
  if (diff != 0) return 0;
  if (!n.wholeWord) return 1;
  int32_t end = pos + n.length;
  bool left = pos == 0 || IsStrWordDelimiter(text[pos - 1]);
  bool right = end == length || IsStrWordDelimiter(text[end]);
  return left && right ? 1 : 0;
}

int32_t NeedleFindForward(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t from) {
  if (from < 0) from = 0;
  for (int32_t pos = from; pos <= length - n.length; ++pos)
    if (NeedleAt(n, text, length, pos)) return pos;
  return -1;
}

int32_t NeedleFindBackward(const SearchNeedle& n, const uint16_t* text, int32_t length, int32_t from) {
  if (from > length - n.length) from = length - n.length;
  for (int32_t pos = from; pos >= 0; --pos)
    if (NeedleAt(n, text, length, pos)) return pos;
  return -1;
}
