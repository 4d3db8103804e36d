#pragma once
// Runs the paperlantern program headless with a script in a temporary folder
// of its own (its $TMPDIR and settings store), and reads its log back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct AppRun {
  int exitCode = -1;
  std::vector<std::string> log;
  // Lines that begin with the text.
  std::vector<std::string> Lines(const std::string& prefix) const;
  bool Has(const std::string& prefix) const { return !Lines(prefix).empty(); }
  // Index of the first line with the prefix at or after from; -1 when none.
  int Find(const std::string& prefix, int from = 0) const;
  // The log without the tick lines, for failure messages.
  std::string Dump() const;
};

// As the script: the program runs without one (headless, it has no input).
inline const std::string kNoScript = "\x01no script";

class AppSandbox {
 public:
  AppSandbox();
  ~AppSandbox();
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const;
  // Runs to the end. args follow the script options (a document path...).
  AppRun Run(const std::string& script, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}, bool headless = true) const;
  // Starts without waiting; Wait() collects it.
  int Start(const std::string& script, const std::vector<std::string>& args, const std::string& logName,
            const std::map<std::string, std::string>& env = {}, bool headless = true) const;
  AppRun Wait(int pid, const std::string& logName) const;
  std::vector<std::string> ReadLog(const std::string& logName) const;
  // Waits (up to 20 s) until the started program's log holds the line.
  bool WaitForLine(const std::string& logName, const std::string& line) const;

 private:
  std::string dir_;
};

// A page-model file of blank pages.
void WriteBlankPages(const std::string& path, int pages);
// A PNG whose upper half has one colour and lower half another (0xRRGGBB).
void WriteBandsPng(const std::string& path, int width, int height, uint32_t top, uint32_t bottom);
// Decoded RGB rows of a PNG file; empty when unreadable.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int* width, int* height);
std::string SampleKrx();
