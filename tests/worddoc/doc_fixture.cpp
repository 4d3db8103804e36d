/*
 * Reads a range of a document's text into a string and loads corpus files as raw bytes. A file
 * that cannot be opened gives an empty vector, not an error.
 */
#include "worddoc/doc_fixture.h"

#include <fstream>
#include <iterator>

#include "worddoc/text/piece_table.h"
#include "support/corpus_file.h"

std::u16string ReadCps(DocFile* file, int32_t cp, int32_t count) {
  int32_t got = 0;
  uint16_t* units = DocReadCpRange(file, cp, count, &got);
  std::u16string s;
  // The length is got, the number of units really read, so a short read gives a shorter string.
  if (units) s.assign(units, units + got);
  MemFree(units);
  return s;
}

std::string CorpusDocDir() { return CorpusPath("doc/"); }

std::vector<uint8_t> ReadCorpusFile(const std::string& name) {
  std::ifstream in(CorpusDocDir() + name, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
