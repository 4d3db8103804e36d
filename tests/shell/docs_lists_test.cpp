// The design notes' lists stay true to the tree: docs/README.md lists every
// note, and docs/shell.md the ids a scripted run's log shows, as the code's
// own lists give them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "engine/event/event_list.h"

namespace {

// A file that cannot be opened comes back as an empty string, which is why the tests check the
// documents for content first.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(PL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using IdNames = std::multimap<long, std::string>;

// The rows "| ID | NAME |..." of the table that follows the line heading it.
IdNames TableAfter(const std::string& doc, const std::string& heading) {
  // A multimap, since one id may have two names. Equal ids keep the order they were added in, so
  // the comparisons also require the same order of such names.
  IdNames rows;
  // The heading must fill a line of its own. If it is missing, the result is empty.
  size_t at = doc.find("\n" + heading + "\n");
  if (at == std::string::npos) return rows;
  at = doc.find("\n|", at + 1);
  const std::regex row(R"(^\| ([0-9]+) \| ([A-Za-z0-9]+) \|)");
  // The table ends at the first line that does not start with a bar. Its title and rule rows have
  // no number in the first cell, so the pattern passes over them.
  while (at != std::string::npos && at + 1 < doc.size() && doc[at + 1] == '|') {
    const size_t end = doc.find('\n', at + 1);
    const std::string line = doc.substr(at + 1, end - at - 1);
    std::smatch m;
    if (std::regex_search(line, m, row)) rows.emplace(std::stol(m[1]), m[2]);
    at = end;
  }
  return rows;
}

// The enumerators PREFIXName = N of the enum that follows marker in a header.
IdNames Enumerators(const std::string& header, const std::string& marker, const std::string& prefix) {
  IdNames names;
  // The marker picks the right enum among those in the header; the body runs from there to the
  // next closing brace with a semicolon.
  size_t from = header.find(marker);
  if (from == std::string::npos) return names;
  from = header.find("enum", from);
  const std::string body = header.substr(from, header.find("};", from) - from);
  // Only entries written with a decimal value and a comma after it are taken.
  const std::regex item(prefix + R"(([A-Za-z0-9]+) = ([0-9]+),)");
  for (std::sregex_iterator it(body.begin(), body.end(), item), end; it != end; ++it)
    names.emplace(std::stol((*it)[2]), (*it)[1]);
  return names;
}

TEST(DocsLists, TheShellNoteNamesTheIdsOfTheLogAsTheCodeDoes) {
  const std::string doc = ReadSource("docs/shell.md");
  ASSERT_FALSE(doc.empty());
  IdNames events;
// Each row of the event list turns into one insertion of its code and its name as text; the other
// arguments are dropped.
#define PL_EVENT_ROW(name, code, handler, tvOut, paused) events.emplace(code, #name);
  PL_ENGINE_EVENTS(PL_EVENT_ROW)
#undef PL_EVENT_ROW
  EXPECT_EQ(TableAfter(doc, "Events:"), events);
  const IdNames notices = Enumerators(ReadSource("engine/queue/notify.h"), "// Notification kinds.", "kNotice");
  // Two empty lists would compare equal, so this makes sure the enum was really found.
  ASSERT_GT(notices.size(), 20u);
  EXPECT_EQ(TableAfter(doc, "Notices:"), notices);
  const IdNames commands = Enumerators(ReadSource("shell/app/resources.h"), "// Commands.", "kCmd");
  ASSERT_GT(commands.size(), 20u);
  EXPECT_EQ(TableAfter(doc, "Commands (32773 is both the toolbar's last button and the rotation):"), commands);
}

TEST(DocsLists, TheIndexListsEveryNote) {
  const std::string index = ReadSource("docs/README.md");
  ASSERT_FALSE(index.empty());
  int notes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PL_SOURCE_DIR) + "/docs")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".md" || name == "README.md") continue;
    ++notes;
    // The entry must start a line, with the name in backquotes and a colon after it; a mention
    // elsewhere does not count.
    EXPECT_NE(index.find("\n- `" + name + "`: "), std::string::npos) << "docs/README.md does not list " << name;
  }
  // Guards against a loop that passes because it met hardly any notes.
  EXPECT_GT(notes, 40);
}

}  // namespace
