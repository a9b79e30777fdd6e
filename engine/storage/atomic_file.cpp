#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
  FileFaults::Step expected = step;
  return g_failAt.compare_exchange_strong(expected, FileFaults::Step::None);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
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
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);

  // A unique name per writer, so two writers never rename each other's half-written file.
  const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                           std::to_string(g_tempCounter.fetch_add(1));
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return Fail(error, "cannot create " + temp, errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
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
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "cannot flush " + temp, err);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close " + temp, err);
  }
  if (FaultAt(FileFaults::Step::BeforeRename)) {
    if (error) *error = "injected fault before rename";
    return false;
  }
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

bool ReadFile(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string out;
  out.reserve(size_t(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return true;
}

}  // namespace ronda
