/*
 * Decides, for an output path, which file is written and whether a temporary file beside it
 * replaces it or the bytes go straight into it. CheckOutputPath stats the name. An existing file
 * goes to CheckExisting; a missing one has its links followed and its folder checked. Both fill
 * the OutputTarget that SameTarget and the callers read. Identities by device and inode let
 * outputs be compared with inputs and with standard output and error. Each failure becomes "NAME:
 * " and the strerror text, through Failure.
 */
#include "campaign/cli/output_paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace campaign {

namespace {

// As many links as the kernel itself follows before it gives ELOOP.
constexpr int MaxLinksFollowed = 40;
constexpr int StandardOutputFd = 1;
constexpr int StandardErrorFd = 2;
// The permission, set-id and sticky bits of st_mode, without its file-type bits.
constexpr mode_t PermissionBits = 07777;

// Always false, so a caller can return it directly.
bool Failure(const std::string& name, int errnum, std::string& error) {
  error = name + ": " + std::strerror(errnum);
  return false;
}

FileIdentity IdentityOfStat(const struct stat& status) {
  return {.Known = true, .Device = status.st_dev, .Inode = status.st_ino};
}

// "a" gives ".", "/a" gives "/", "x/y/a" gives "x/y".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "x/y/a" gives "a"; a name with no slash is itself.
std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links ends at, the last one named but not
// there (a dangling link, or no link at all).
bool FollowLinks(const std::string& name, std::string& path, int& errnum) {
  path = name;
  for (int hops = 0; hops < MaxLinksFollowed; ++hops) {
    struct stat status;
    // Stops at the first path that is no link, or that lstat cannot see (a missing file). Either
    // way it succeeds: that path is the file meant.
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char target[PATH_MAX];
    // One byte is kept spare and the returned length is used, since readlink does not end the text
    // with a null.
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) {
      errnum = errno;
      return false;
    }
    const std::string next(target, static_cast<std::size_t>(length));
    // A relative link is read from the link's own folder: "to-new" in folder f, naming "sub/new",
    // gives f/sub/new.
    path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
  }
  // A link to itself reaches this after 40 hops and reports "Too many levels of symbolic links".
  errnum = ELOOP;
  return false;
}

// The folder that will hold a temporary file: it must exist and be writable.
bool CheckFolder(const std::string& name, const std::string& path, std::string& resolved,
                 std::string& error) {
  const std::string folder = FolderOf(path);
  struct stat status;
  if (stat(folder.c_str(), &status) != 0) return Failure(name, errno, error);
  if (!S_ISDIR(status.st_mode)) return Failure(name, ENOTDIR, error);
  // A temporary file made beside the target needs write and search permission on its folder.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return Failure(name, errno, error);
  // realpath resolves the folder's links and "..", so "f/sub/../new" and "f/new" resolve alike for
  // SameTarget. Its allocated result is freed below.
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr) return Failure(name, errno, error);
  resolved = std::string(real) + "/" + BaseOf(path);
  std::free(real);
  return true;
}

bool CheckExisting(const std::string& name, const struct stat& status, OutputTarget& target,
                   std::string& error) {
  target.Identity = IdentityOfStat(status);
  target.Mode = status.st_mode & PermissionBits;
  target.Owner = status.st_uid;
  target.Group = status.st_gid;
  // Compared by identity, so a path that is standard output or error under another name is still
  // found.
  if (SameFile(target.Identity, IdentityOfDescriptor(StandardOutputFd))) {
    target.StandardFd = StandardOutputFd;
  } else if (SameFile(target.Identity, IdentityOfDescriptor(StandardErrorFd))) {
    target.StandardFd = StandardErrorFd;
  }
  if (S_ISDIR(status.st_mode)) return Failure(name, EISDIR, error);
  // A standard stream, a device or FIFO, or a file with several hard links is written in place.
  // Renaming over one name would leave the other links on the old bytes. The path stays as given.
  if (target.StandardFd >= 0 || !S_ISREG(status.st_mode) || status.st_nlink > 1) {
    target.Way = OutputWay::WriteThrough;
    target.Path = name;
    // The standard streams are already open, so only other files have their writability checked
    // here.
    if (target.StandardFd < 0 && access(name.c_str(), W_OK) != 0) {
      return Failure(name, errno, error);
    }
    return true;
  }
  int errnum = 0;
  // A regular file with one link: the links are followed, so the replacement lands on the file
  // named rather than over a link.
  if (!FollowLinks(name, target.Path, errnum)) return Failure(name, errnum, error);
  return CheckFolder(name, target.Path, target.Resolved, error);
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? IdentityOfStat(status) : FileIdentity{};
}

FileIdentity IdentityOfDescriptor(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 ? IdentityOfStat(status) : FileIdentity{};
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.Known && b.Known && a.Device == b.Device && a.Inode == b.Inode;
}

bool SameTarget(const OutputTarget& a, const OutputTarget& b) {
  // Existing files are compared by identity alone, so an existing file and a missing one are never
  // one target. Two missing ones are compared by their resolved paths as text.
  if (a.Identity.Known || b.Identity.Known) return SameFile(a.Identity, b.Identity);
  return a.Resolved == b.Resolved;
}

bool CheckOutputPath(const std::string& name, OutputTarget& target, std::string& error) {
  target = OutputTarget{};
  target.Name = name;
  struct stat status;
  // stat follows links, so a link to an existing file is taken as that file.
  if (stat(name.c_str(), &status) == 0) return CheckExisting(name, status, target, error);
  // Any error but a missing file fails at once, e.g. ENOTDIR for a path through a regular file.
  if (errno != ENOENT) return Failure(name, errno, error);
  int errnum = 0;
  // A missing name may be a dangling link: it is followed to the file it names, whose folder must
  // exist.
  if (!FollowLinks(name, target.Path, errnum)) return Failure(name, errnum, error);
  return CheckFolder(name, target.Path, target.Resolved, error);
}

}  // namespace campaign
