/*
 * Sends each message to up to three places: stderr, an optional file and a bounded tail in memory.
 * They share the single LogState, whose mutex every public function here takes before touching it.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace ronda {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<std::string> tail;
  FILE* file = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

constexpr size_t kTailLines = 4000;

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level >= s.consoleLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
  }
  // Comes after the console step, so a lowered console level can show Debug lines that still never
  // reach the file or the tail.
  if (level < LogLevel::Info) return;
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    // Flushed per line so that lines already written are not lost in the buffer if the process
    // aborts.
    std::fflush(s.file);
  }
  s.tail.emplace_back(text);
  if (s.tail.size() > kTailLines) s.tail.pop_front();
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // Append mode keeps earlier contents. If opening fails, file is null, false is returned and
  // logging goes on without a file.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  return path.empty() || s.file != nullptr;
}

bool Log::Contains(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& line : s.tail)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> Log::Tail() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.tail.begin(), s.tail.end()};
}

void Log::ClearTail() {
  std::lock_guard lock(State().mutex);
  State().tail.clear();
}

}  // namespace ronda
