#include "platform/instance/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_driver.h"
#include "runtime/port/port.h"

namespace plat {

namespace {

enum : uint32_t { kKindHandOver = 1, kKindForward = 2 };
constexpr int kReadTimeoutMs = 2000;

struct Header {
  uint32_t kind;
  uint32_t tag;
  uint32_t bytes;
};

int g_listen = -1;
std::string g_path;
Text g_class;

bool SocketPath(const Text& className, sockaddr_un* addr) {
  const char* folder = PortTempFolder();
  if (!folder) return false;
  std::string name;
  for (char c : Utf8FromText(className)) name += (std::isalnum(uint8_t(c)) ? c : '_');
  std::string path = std::string(folder) + "/" + name + ".instance";
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

int Connect(const Text& className) {
  sockaddr_un addr;
  if (!SocketPath(className, &addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    pollfd pf{fd, POLLIN, 0};
    if (poll(&pf, 1, kReadTimeoutMs) <= 0) return false;
    ssize_t k = recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

bool Send(const Text& className, uint32_t kind, uintptr_t tag, const void* data, uint32_t bytes) {
  if (bytes > kMaxHandOverBytes || tag > UINT32_MAX) return false;
  int fd = Connect(className);
  if (fd < 0) return false;
  Header h{kind, uint32_t(tag), bytes};
  bool ok = WriteAll(fd, &h, sizeof h) && (bytes == 0 || WriteAll(fd, data, bytes));
  close(fd);
  return ok;
}

// Only a peer of this user counts, whatever the folder's mode.
bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// A later start's probe connects and closes without a word.
bool ClosedAtOnce(int fd) {
  pollfd pf{fd, POLLIN, 0};
  char c;
  return poll(&pf, 1, kReadTimeoutMs) > 0 && recv(fd, &c, 1, MSG_PEEK) == 0;
}

void Deliver(int fd) {
  Header h{};
  if (ClosedAtOnce(fd)) return;
  if (!SameUser(fd) || !ReadAll(fd, &h, sizeof h) || h.bytes > kMaxHandOverBytes) {
    Log("instance: hand-over refused");
    return;
  }
  std::vector<uint8_t> data(h.bytes);
  if (h.bytes && !ReadAll(fd, data.data(), h.bytes)) {
    Log("instance: hand-over cut short");
    return;
  }
  WindowId w = FindWindowOf(g_class, nullptr);
  if (!w) return;
  if (h.kind == kKindHandOver) {
    Log("instance: hand-over of " + std::to_string(h.bytes) + " bytes");
    CopyData cd{h.tag, h.bytes, data.data()};
    SendMessage(w, kMsgCopyData, 0, reinterpret_cast<intptr_t>(&cd));
  } else if (h.kind == kKindForward) {
    Log("instance: to the front");
    SetForegroundWindow(w);
  }
}

}  // namespace

InstanceRole ClaimInstance(const Text& className) {
  sockaddr_un addr;
  if (g_listen >= 0) return InstanceRole::kFirst;
  if (!SocketPath(className, &addr)) return InstanceRole::kAlone;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return InstanceRole::kAlone;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 8) == 0) {
      g_listen = fd;
      g_path = addr.sun_path;
      g_class = className;
      return InstanceRole::kFirst;
    }
    int err = errno;
    close(fd);
    if (err != EADDRINUSE) return InstanceRole::kAlone;
    int peer = Connect(className);
    if (peer >= 0) {
      close(peer);
      return InstanceRole::kOtherRunning;
    }
    // A socket left behind by an instance that ended without removing it.
    unlink(addr.sun_path);
  }
  return InstanceRole::kAlone;
}

bool HandOverToRunningInstance(const Text& className, uintptr_t tag, const void* data, uint32_t bytes) {
  return Send(className, kKindHandOver, tag, data, bytes);
}

bool BringRunningInstanceForward(const Text& className) {
  return Send(className, kKindForward, 0, nullptr, 0);
}

void PollInstanceChannel() {
  if (g_listen < 0) return;
  for (;;) {
    int fd = accept4(g_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    Deliver(fd);
    close(fd);
  }
}

void ReleaseInstance() {
  if (g_listen < 0) return;
  close(g_listen);
  g_listen = -1;
  unlink(g_path.c_str());
  g_path.clear();
}

}  // namespace plat
