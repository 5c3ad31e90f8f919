// Files written whole or not at all; see internal/output_file.h. The file is made in the target's
// folder, so that the rename that puts it in place stays within one file system and is atomic.
#include "platform/gdi/internal/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform::gdi {
namespace {

// The limit is 262144 bytes: with 262000 held, 144 more are still held, while 200 more first send
// the held ones to the file.
constexpr std::size_t kHeldBytes = std::size_t{1} << 18;  // written in pieces this large

// "a.bin" gives ".", "/a.bin" gives "/" and "/x/y/a.bin" gives "/x/y", so the result can always be
// opened as a folder.
std::string Folder(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

std::string BaseName(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

// A hidden name beside the target that is not likely to be taken; the caller retries when it is.
std::string TemporaryName(const std::string& target) {
  // One generator for each thread, so that threads making files at once need no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
  std::string folder = Folder(target);
  // The root folder is dropped before the slash is added, so "/a.bin" becomes "/.a.bin.", sixteen
  // hex digits and ".part", without a doubled slash.
  return (folder == "/" ? "" : folder) + "/." + BaseName(target) + suffix + ".part";
}

// Why a name cannot be written as a file, or empty when it can (nothing there, a file, a symlink).
std::string RefusedKind(const std::string& target, std::string& reason) {
  // lstat looks at a symlink itself, not at what it points to; the later rename replaces the link
  // and leaves its destination alone.
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    reason = target + " cannot be written: " + std::strerror(errno);
    return reason;
  }
  const char* kind = nullptr;
  if (S_ISDIR(info.st_mode)) kind = "a folder";
  if (S_ISFIFO(info.st_mode)) kind = "a FIFO";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) kind = "a device";
  if (S_ISSOCK(info.st_mode)) kind = "a socket";
  if (kind == nullptr) return {};
  reason = target + " is " + kind + ", not a file to write";
  return reason;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& target, std::string& reason) {
  if (target.empty() || target.back() == '/') {
    reason = "no file name to write";
    return nullptr;
  }
  if (!RefusedKind(target, reason).empty()) return nullptr;
  const std::string folder = Folder(target);
  // An unnamed file vanishes when its descriptor closes, so a process that dies while writing
  // leaves nothing in the folder.
  int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  std::string name;
  // EISDIR comes from kernels that do not know O_TMPFILE and see only a folder being opened for
  // writing. Other errors, such as a missing folder, would meet a named file too and are reported
  // below.
  if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a hidden name, removed again unless put in place.
    do {
      name = TemporaryName(target);
      descriptor = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (descriptor < 0 && errno == EEXIST);
  }
  if (descriptor < 0) {
    reason = target + " cannot be written in its folder: " + std::strerror(errno);
    return nullptr;
  }
  // An empty name marks the file as unnamed; Complete reads that as the sign that it must still be
  // linked.
  return std::unique_ptr<OutputFile>(new OutputFile(target, descriptor, name));
}

OutputFile::OutputFile(std::string target, int descriptor, std::string temporaryName)
    : m_target(std::move(target)), m_descriptor(descriptor), m_temporaryName(std::move(temporaryName)) {
}

// Dropping the object before PutInPlace succeeds abandons the file: bytes still held are not
// flushed, and a temporary name is removed.
OutputFile::~OutputFile() {
  if (m_descriptor >= 0) ::close(m_descriptor);
  if (!m_inPlace && !m_temporaryName.empty()) ::unlink(m_temporaryName.c_str());
}

// Returns false in each case, so that a caller can set the reason and leave in one statement.
bool OutputFile::Fail(std::string& reason, int error) {
  if (error == ENOSPC || error == EDQUOT) {
    reason = "the disk is full: " + m_target + " cannot be written";
  } else {
    reason = m_target + " cannot be written: " + std::strerror(error);
  }
  return false;
}

bool OutputFile::Write(const void* bytes, std::size_t size, std::string& reason) {
  if (m_descriptor < 0) return Fail(reason, EBADF);
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  // Counts held bytes as well as written ones, because WriteAt checks its range against this
  // before it flushes.
  m_size += size;
  if (m_held.size() + size <= kHeldBytes) {
    m_held.insert(m_held.end(), from, from + size);
    return true;
  }
  // What is held comes earlier in the file, so it must go out before the new bytes are held or
  // written directly.
  if (!Flush(reason)) return false;
  if (size < kHeldBytes) {
    m_held.assign(from, from + size);
    return true;
  }
  while (size > 0) {
    const ssize_t written = ::write(m_descriptor, from, size);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno; it is reported as a full disk, which also keeps the loop
    // from spinning.
    if (written <= 0) return Fail(reason, written < 0 ? errno : ENOSPC);
    from += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool OutputFile::Flush(std::string& reason) {
  std::size_t at = 0;
  while (at < m_held.size()) {
    const ssize_t written = ::write(m_descriptor, m_held.data() + at, m_held.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(reason, written < 0 ? errno : ENOSPC);
    at += static_cast<std::size_t>(written);
  }
  // Reached only when everything is written; clearing keeps the capacity for the next small
  // writes.
  m_held.clear();
  return true;
}

bool OutputFile::WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes, std::string& reason) {
  // Only bytes already given to Write can be replaced, the file never grows here: with a size of
  // 100, 4 bytes at 96 pass and 4 at 97 fail.
  if (m_descriptor < 0 || offset + bytes.size() > m_size) return Fail(reason, EINVAL);
  // The bytes to replace may still be held, and a later flush would append them over nothing that
  // pwrite had put right. pwrite leaves the file position alone, so later calls to Write go on at
  // the end.
  if (!Flush(reason)) return false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t written =
        ::pwrite(m_descriptor, bytes.data() + at, bytes.size() - at, static_cast<off_t>(offset + at));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(reason, written < 0 ? errno : ENOSPC);
    at += static_cast<std::size_t>(written);
  }
  return true;
}

bool OutputFile::Complete(std::string& reason) {
  if (m_descriptor < 0) return Fail(reason, EBADF);
  if (!Flush(reason)) return false;
  // Swapping with an empty vector gives the buffer's memory back, which clear would not, so many
  // completed files can wait for PutAllInPlace cheaply.
  std::vector<std::uint8_t>().swap(m_held);
  // The data must be on disk before the rename, or a power loss could leave the target's name on a
  // file without its content.
  if (::fdatasync(m_descriptor) != 0) return Fail(reason, errno);
  if (m_temporaryName.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(m_descriptor);
    std::string name;
    int linked = -1;
    do {
      name = TemporaryName(m_target);
      // linkat does not replace an existing name, so the file gets a temporary one first and the
      // rename does the replacing. The flag follows the /proc link to the open file.
      linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
      if (linked != 0 && errno == ENOENT) {  // no /proc: the descriptor itself, where allowed
        linked = ::linkat(m_descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
      }
    } while (linked != 0 && errno == EEXIST);
    if (linked != 0) return Fail(reason, errno);
    // From here on the destructor removes the name unless PutInPlace succeeds.
    m_temporaryName = name;
  }
  const int closed = ::close(m_descriptor);
  // Cleared before the result is looked at, so the destructor cannot close the number again after
  // another file has taken it.
  m_descriptor = -1;
  if (closed != 0 && errno != EINTR) return Fail(reason, errno);
  return true;
}

bool OutputFile::PutInPlace(std::string& reason) {
  // Complete must have succeeded first: the descriptor is closed and the file has a name to
  // rename.
  if (m_descriptor >= 0 || m_temporaryName.empty()) return Fail(reason, EBADF);
  if (!RefusedKind(m_target, reason).empty()) return false;  // made a folder or FIFO meanwhile
  if (::rename(m_temporaryName.c_str(), m_target.c_str()) != 0) return Fail(reason, errno);
  m_inPlace = true;
  return true;
}

// Each file must be completed beforehand, which leaves only the renames here. The first failure
// stops the loop: files before it stay in place, the rest keep their temporary names until they
// are destroyed.
bool PutAllInPlace(const std::vector<std::unique_ptr<OutputFile>>& files, std::string& reason) {
  for (const auto& file : files) {
    if (!file->PutInPlace(reason)) return false;
  }
  return true;
}

}  // namespace platform::gdi
