/*
 * Replaces files in one step, reads whole files under a size limit, and clears away temporaries of
 * dead processes. A write runs strictly as temporary, flush, close, rename, folder sync, so the
 * target name leads to either the old or the complete new content. The name given to each
 * temporary carries the process id, which is what the cleanup later uses to tell an abandoned file
 * from one in use. The process-wide state is a pending test fault and a counter for names, both
 * atomic.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace ronda {
namespace {

std::atomic<FileFaults::Step> g_failAt{FileFaults::Step::None};
std::atomic<unsigned> g_tempCounter{0};

bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

// Takes the pending fault if it is for `step`; a fault fires once.
bool FaultAt(FileFaults::Step step) {
  // The exchange overwrites its first argument on a mismatch, hence the local copy. A fault meant
  // for another step stays pending.
  FileFaults::Step expected = step;
  return g_failAt.compare_exchange_strong(expected, FileFaults::Step::None);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may accept fewer bytes than asked: if 4096 of 10000 go through, the next round sends
    // the remaining 5904. On false, errno still holds the cause for the caller.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

void FileFaults::FailAt(Step step) { g_failAt.store(step); }

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  fs::path folder = target.parent_path();
  // A bare file name has no parent; "." lets the folder be opened for the sync at the end.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  // The error is not checked here because a missing folder makes the open below fail, and that
  // gets reported.
  fs::create_directories(folder, ec);

  // A unique name per writer, so two writers never rename each other's half-written file.
  const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                           std::to_string(g_tempCounter.fetch_add(1));
  mode_t mode = 0644;
  struct stat st {};
  // The rename puts a new file in place of the old one, so the old permission bits are requested
  // for it; the umask still applies.
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  // O_EXCL makes an existing file of that name an error instead of writing into it.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return Fail(error, "cannot create " + temp, errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    // Saved first, since close and unlink may change errno.
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "cannot write " + temp, err);
  }
  if (FaultAt(FileFaults::Step::BeforeFlush)) {
    ::close(fd);
    if (error) *error = "injected fault before flush";
    return false;
  }
  // Must come before the rename: otherwise a power loss could leave the target name on a file
  // whose data never reached the disk.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "cannot flush " + temp, err);
  }
  // close can still report a delayed write error, so the target is not replaced until it succeeds.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close " + temp, err);
  }
  if (FaultAt(FileFaults::Step::BeforeRename)) {
    if (error) *error = "injected fault before rename";
    return false;
  }
  // Both names are in the same folder; rename cannot move a file across file systems.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot replace " + path, err);
  }
  // The rename is only durable once the folder entry is on disk. The new file
  // is already in place here, so a failure is reported but not returned.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    Log::Warning("Could not sync folder " + folder.string() + ": " + std::strerror(errno));
  }
  if (dirFd >= 0) ::close(dirFd);
  return true;
}

ReadStatus ReadFileBounded(const std::string& path, std::string& bytes, size_t maxBytes,
                           std::string* error) {
  auto fail = [&](ReadStatus status, const std::string& why) {
    if (error) *error = why;
    return status;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    return fail(err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed,
                "cannot open " + path + ": " + std::strerror(err));
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail(ReadStatus::Failed, "cannot stat " + path + ": " + std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadStatus::NotAFile, path + " is not a regular file");
  }
  if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(ReadStatus::TooLarge, path + " is " + std::to_string(st.st_size) +
                                          " bytes, more than the " + std::to_string(maxBytes) +
                                          " allowed");
  }
  std::string out;
  out.reserve(size_t(st.st_size));
  char buffer[65536];
  // Runs until read returns 0 and does not rely on the size seen above, which may have changed.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return fail(ReadStatus::Failed, "cannot read " + path + ": " + std::strerror(err));
    }
    if (n == 0) break;
    // out never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90 bytes
    // held, 10 more pass and 11 fail.
    if (size_t(n) > maxBytes - out.size()) {
      ::close(fd);
      return fail(ReadStatus::TooLarge, path + " grew past the " + std::to_string(maxBytes) +
                                            " bytes allowed while it was read");
    }
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return ReadStatus::Ok;
}

bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) {
  return ReadFileBounded(path, bytes, maxBytes) == ReadStatus::Ok;
}

int RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = target.filename().string() + ".tmp.";
  int removed = 0;
  std::error_code ec;
  // A folder that cannot be listed ends the loop, and the count so far is returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // "<pid>.<n>": a writer that is still running owns its file.
    const std::string rest = name.substr(prefix.size());
    size_t dot = rest.find('.');
    // Both parts must be present: "123.4" goes on, while "123", ".4" and "123." are skipped.
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) continue;
    if (rest.find_first_not_of("0123456789.") != std::string::npos) continue;
    long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
    // kill treats zero and negative ids as process groups, so only a positive id may reach it.
    if (pid <= 0) continue;
    // Another thread of this process may be writing that file now.
    if (pid == long(::getpid())) continue;
    // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does, under
    // another user. An id since reused by another process also keeps the file.
    if (::kill(pid_t(pid), 0) == 0 || errno == EPERM) continue;  // alive
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++removed;
  }
  if (removed > 0)
    Log::Info("Removed " + std::to_string(removed) + " unfinished temporary file(s) of " + path);
  return removed;
}

}  // namespace ronda
