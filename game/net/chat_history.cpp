#include "game/net/chat_history.h"

namespace ronda {

std::string KeepLastChatLines(const std::string& text, int maxLines) {
  if (maxLines <= 0) return text;
  // the box starts at its first line: a leading line break would take a line of it
  size_t first = text.find_first_not_of('\n');
  if (first == std::string::npos) return std::string();
  int seen = 0;
  for (size_t end = text.size(); end > 0;) {
    size_t nl = text.rfind('\n', end - 1);
    size_t begin = nl == std::string::npos ? 0 : nl + 1;
    if (end > begin && ++seen > maxLines) {
      size_t from = text.find_first_not_of('\n', end);
      return from == std::string::npos ? std::string() : text.substr(from);
    }
    if (nl == std::string::npos) break;
    end = nl;
  }
  return text.substr(first);
}

}  // namespace ronda
