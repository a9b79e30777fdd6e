#pragma once
// What a chat box shows of its history: the newest lines that fit. A box that
// cut the bottom lines off would hide every new message once it is full.
#include <string>

namespace ronda {

/// `text` with only its last `maxLines` lines ('\n'-separated, empty ones not
/// counted) and no leading line break; 0 keeps the text as it is.
std::string KeepLastChatLines(const std::string& text, int maxLines);

}  // namespace ronda
