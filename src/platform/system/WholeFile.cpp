#include "platform/system/WholeFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace {

constexpr std::size_t kTempNameBytes = 200;
constexpr int kMaxLinks = 40;  // as the kernel's own limit

class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
  }
  int get() const { return m_fd; }
  // Closes it, with close's result (0 or an errno).
  int Close() {
    const int fd = std::exchange(m_fd, -1);
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  int m_fd;
};

// Where the bytes go: a folder (held open, so that it stays the folder checked) and a name in
// it that is no link.
struct Target {
  Fd folder;
  std::string name;
  bool exists = false;
  struct stat st {};
};

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Opens a folder, relative to base; one that may be searched but not read is held for the
// names in it only (its sync is then skipped).
Fd OpenFolder(int base, const std::string& path) {
  const char* p = path.empty() ? "." : path.c_str();
  int fd = ::openat(base, p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::openat(base, p, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return Fd(fd);
}

// The kernel's rule for links in sticky world-writable folders (fs.protected_symlinks), kept
// whatever the sysctl says: such a link is followed only by its owner, or when the folder's
// owner made it. Anyone could have put it there, pointing at any file the program may write.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Finds the file that path names. The folders on the way are the kernel's to resolve; a link
// in the last place is followed here, under the rule above, to a file that exists: a link to
// nothing is refused (ENOENT) rather than replaced by a file or made to create one.
int Resolve(const std::string& requested, Target& target) {
  std::string path = requested;
  Fd base;  // the folder of the last link, for a target relative to it
  for (int links = 0;; ++links) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    target.name = path.substr(folder.size());
    if (target.name.empty()) return EISDIR;
    target.folder = OpenFolder(base.get() >= 0 ? base.get() : AT_FDCWD, folder);
    if (target.folder.get() < 0) return errno;
    if (::fstatat(target.folder.get(), target.name.c_str(), &target.st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return errno;
      target.exists = false;
      return 0;
    }
    target.exists = true;
    if (!S_ISLNK(target.st.st_mode)) return 0;

    struct stat folderStat {};
    if (::fstat(target.folder.get(), &folderStat) != 0) return errno;
    if (!MayFollow(target.st, folderStat)) return EACCES;
    if (links >= kMaxLinks) return ELOOP;
    struct stat pointed {};
    if (::fstatat(target.folder.get(), target.name.c_str(), &pointed, 0) != 0) return errno;
    char next[PATH_MAX];
    const ssize_t n = ::readlinkat(target.folder.get(), target.name.c_str(), next, sizeof next);
    if (n < 0) return errno;
    if (n == static_cast<ssize_t>(sizeof next)) return ENAMETOOLONG;
    path.assign(next, static_cast<std::size_t>(n));
    base = std::move(target.folder);
  }
}

// A device or a pipe has no file to keep whole: it gets the bytes as it is. A pipe without a
// reader fails at once instead of waiting for one.
int WriteStraight(const Target& target, std::string_view bytes) {
  Fd fd(::openat(target.folder.get(), target.name.c_str(),
                 O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) return errno;
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  const int error = WriteAll(fd.get(), bytes);
  const int closed = fd.Close();
  return error != 0 ? error : closed;
}

// A new file beside the target, hidden, its name ending in six random letters. A new export
// is made with 0666 and the kernel applies the umask (and a folder's default ACL), so the
// umask is never changed to be read; a replacement starts private and gets its mode below.
Fd MakeTemporary(const Target& target, std::string& name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const mode_t mode = target.exists ? 0600 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) break;
    name = "." + target.name.substr(0, kTempNameBytes) + ".";
    for (unsigned char r : random) name += letters[r % (sizeof letters - 1)];
    const int fd = ::openat(target.folder.get(), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return Fd(fd);
  }
  return Fd(-1);
}

// The replaced file's owner and group where this process may give them (root may; an
// ordinary user may keep a group of theirs), and its permission bits, never its set-user-ID
// or set-group-ID bit. Where the group cannot be kept, the new group gets no more than
// everyone else had.
int KeepOwnerAndMode(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  mode_t mode = replaced.st_mode & 0777;
  if (now.st_gid != replaced.st_gid) mode = (mode & ~070u) | (mode & ((mode & 07u) << 3));
  return ::fchmod(fd, mode) != 0 ? errno : 0;
}

}  // namespace

int WriteWholeFile(const std::string& requested, std::string_view bytes) {
  if (requested.empty()) return ENOENT;
  Target target;
  if (const int error = Resolve(requested, target); error != 0) return error;
  if (target.exists && !S_ISREG(target.st.st_mode)) {
    if (S_ISDIR(target.st.st_mode)) return EISDIR;
    if (S_ISCHR(target.st.st_mode) || S_ISFIFO(target.st.st_mode))
      return WriteStraight(target, bytes);
    return EINVAL;
  }

  std::string temp;
  Fd fd = MakeTemporary(target, temp);
  if (fd.get() < 0) return errno != 0 ? errno : EEXIST;
  int error = WriteAll(fd.get(), bytes);
  if (error == 0 && target.exists) error = KeepOwnerAndMode(fd.get(), target.st);
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (const int closed = fd.Close(); error == 0) error = closed;
  const int dir = target.folder.get();
  if (error == 0 && ::renameat(dir, temp.c_str(), dir, target.name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(dir, temp.c_str(), 0);
    return error;
  }
  // The new name reaches the disk with its folder; a failure here loses nothing.
  ::fsync(dir);
  return 0;
}
