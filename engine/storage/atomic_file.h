#pragma once
// Crash-safe file replacement: write a temporary file beside the target, flush
// it to disk, rename it over the target, then sync the folder.
#include <string>
#include <string_view>

namespace ronda {

/// Returns false and sets `error` (when given) on failure; the old file is then untouched.
/// Missing parent folders are created. The temporary file is "<path>.tmp.<pid>.<n>";
/// one left behind by a crash is never read back.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// Reads a whole file; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& bytes);

/// The file-system seam the atomic writer goes through, so a test can inject a
/// crash between the steps (write, flush, rename).
struct FileFaults {
  enum class Step { None, BeforeFlush, BeforeRename };
  /// The next WriteFileAtomic stops there, as if killed: the temporary file stays,
  /// the target keeps its old content and the call returns false. Fires once.
  static void FailAt(Step step);
};

}  // namespace ronda
