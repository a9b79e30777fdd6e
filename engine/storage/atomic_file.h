#pragma once
// Crash-safe file replacement: write a temporary file beside the target, flush
// it to disk, rename it over the target, then sync the folder.
#include <cstddef>
#include <string>
#include <string_view>

namespace ronda {

/// Returns false and sets `error` (when given) on failure; the old file is then untouched.
/// Missing parent folders are created. The temporary file is "<path>.tmp.<pid>.<n>";
/// one left behind by a crash is never read back.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// How a bounded read ended. Missing and Failed are about the file system (the
/// file may be fine); TooLarge is about the content.
enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Failed };

/// Files the game reads are small; nothing read whole may be larger than this.
inline constexpr size_t kMaxReadBytes = size_t(64) << 20;

/// Reads a whole regular file of at most `maxBytes`. The size is checked before
/// anything is allocated and the read stops past the bound (a file that grows
/// while read is TooLarge too). `bytes` is only written on Ok; `error` says why
/// otherwise.
ReadStatus ReadFileBounded(const std::string& path, std::string& bytes, size_t maxBytes,
                           std::string* error = nullptr);
/// ReadFileBounded that only says whether it worked.
bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes = kMaxReadBytes);

/// Removes temporary files ("<path>.tmp.<pid>.<n>") that interrupted writes of
/// `path` left, except those of writers still running. Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

/// The file-system seam the atomic writer goes through, so a test can inject a
/// crash between the steps (write, flush, rename).
struct FileFaults {
  enum class Step { None, BeforeFlush, BeforeRename };
  /// The next WriteFileAtomic stops there, as if killed: the temporary file stays,
  /// the target keeps its old content and the call returns false. Fires once.
  static void FailAt(Step step);
};

}  // namespace ronda
