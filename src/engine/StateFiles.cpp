#include "engine/StateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/lanorix";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/lanorix";
  return {};
}

bool MakeFolders(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

namespace {

// The state folder's undo-YYYYMMDDTHHMMSSZ for the time given; empty without a state folder.
std::string UndoStem(std::time_t now) {
  const std::string folder = StateFolder();
  if (folder.empty()) return {};
  char stamp[32] = {};
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return folder + "/undo-" + stamp;
}

// Names tried after the first before a taken state folder is given up: far more than the runs
// of one second.
constexpr int kMostUndoNames = 10000;

}  // namespace

std::string DefaultUndoPath(std::time_t now) {
  const std::string stem = UndoStem(now);
  if (stem.empty()) return {};
  std::string path = stem + ".csv";
  struct stat st {};
  for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n)
    path = stem + "-" + std::to_string(n) + ".csv";
  return path;
}

int CanAppendTo(const std::string& path) {
  if (path.empty()) return ENOENT;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return errno;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int CreateNewFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int CreateDefaultUndoFile(std::time_t now, std::string& path) {
  const std::string stem = UndoStem(now);
  path.clear();
  if (stem.empty()) return ENOENT;
  if (!MakeFolders(stem.substr(0, stem.rfind('/')))) return errno;
  // O_EXCL decides: a name another run took a moment ago is passed over, never shared.
  for (int n = 1; n <= kMostUndoNames; ++n) {
    const std::string candidate = n == 1 ? stem + ".csv" : stem + "-" + std::to_string(n) + ".csv";
    const int error = CreateNewFile(candidate);
    if (error == 0) {
      path = candidate;
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}
