#include "platform/registry/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/window/window.h"

namespace plat {

namespace {

constexpr size_t kMaxLine = 4096;
constexpr mode_t kFolderMode = 0700;

struct Watch {
  std::string key, name;
  WindowId window;
  uint32_t message;
};

struct Store {
  std::mutex mu;
  bool loaded = false;
  std::map<std::pair<std::string, std::string>, uint32_t> values;
  std::map<uint32_t, Watch> watches;
  uint32_t nextWatch = 1;
};

Store& St() {
  static Store* s = new Store;
  return *s;
}

std::string Folder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = std::string(home) + "/.config";
  }
  return base + "/paperlantern";
}

bool ParseNumber(const std::string& s, uint32_t* out) {
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  if (v > UINT32_MAX) return false;
  *out = uint32_t(v);
  return true;
}

void Load() {
  Store& s = St();
  if (s.loaded) return;
  s.loaded = true;
  std::string path = SettingsStorePath();
  if (path.empty()) return;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > kMaxLine) continue;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos || line.find('\t', b + 1) != std::string::npos) continue;
    uint32_t v;
    if (a == 0 || b == a + 1 || !ParseNumber(line.substr(b + 1), &v)) continue;
    s.values[{line.substr(0, a), line.substr(a + 1, b - a - 1)}] = v;
  }
}

bool Save() {
  std::string folder = Folder();
  if (folder.empty()) return false;
  std::string parent = folder.substr(0, folder.rfind('/'));
  mkdir(parent.c_str(), kFolderMode);
  mkdir(folder.c_str(), kFolderMode);
  std::string path = SettingsStorePath();
  std::string tmp = path + ".new" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return false;
    for (auto& [k, v] : St().values) out << k.first << '\t' << k.second << '\t' << v << '\n';
    if (!out.flush()) return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool Clean(const std::string& s) {
  return !s.empty() && s.size() < kMaxLine && s.find_first_of("\t\n\r") == std::string::npos;
}

}  // namespace

std::string SettingsStorePath() {
  std::string f = Folder();
  return f.empty() ? f : f + "/settings";
}

std::optional<uint32_t> ReadSetting(const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> l(St().mu);
  Load();
  auto it = St().values.find({key, name});
  if (it == St().values.end()) return std::nullopt;
  return it->second;
}

bool WriteSetting(const std::string& key, const std::string& name, uint32_t value) {
  if (!Clean(key) || !Clean(name)) return false;
  std::vector<Watch> tell;
  std::vector<uint32_t> handles;
  bool saved;
  {
    std::lock_guard<std::mutex> l(St().mu);
    Load();
    auto it = St().values.find({key, name});
    bool changed = it == St().values.end() || it->second != value;
    St().values[{key, name}] = value;
    saved = Save();
    if (changed)
      for (auto& [h, w] : St().watches)
        if (w.key == key && w.name == name) {
          tell.push_back(w);
          handles.push_back(h);
        }
  }
  for (size_t i = 0; i < tell.size(); ++i) PostMessage(tell[i].window, tell[i].message, 0, intptr_t(handles[i]));
  return saved;
}

uint32_t WatchSetting(const std::string& key, const std::string& name, WindowId window, uint32_t message) {
  std::lock_guard<std::mutex> l(St().mu);
  uint32_t h = St().nextWatch++;
  St().watches[h] = Watch{key, name, window, message};
  return h;
}

void CloseSettingWatch(uint32_t handle) {
  std::lock_guard<std::mutex> l(St().mu);
  St().watches.erase(handle);
}

void ResetSettings() {
  std::lock_guard<std::mutex> l(St().mu);
  St().loaded = false;
  St().values.clear();
  St().watches.clear();
}

}  // namespace plat
