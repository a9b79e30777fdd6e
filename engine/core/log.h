#pragma once
// Process-wide log: stderr, an optional file in the user data folder, and an
// in-memory tail that tests and the automation runner can search.
#include <string>
#include <string_view>
#include <vector>

namespace ronda {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  /// Lines below this level are dropped from stderr (the file and the tail keep Info and up).
  static void SetConsoleLevel(LogLevel level);
  /// Appends every line to this file from now on; empty path closes it.
  static bool OpenFile(const std::string& path);
  /// True when a line containing `text` was written since the last ClearTail().
  static bool Contains(std::string_view text);
  /// The kept tail (at most a few thousand lines), oldest first.
  static std::vector<std::string> Tail();
  static void ClearTail();
};

}  // namespace ronda
