/*
 * Converts between KeyCode values and text. Both directions come from the RONDA_KEYCODES list: an
 * array indexed by enum value gives the name, and a hash map built on the first lookup gives the
 * key. Enum names and looked-up names pass through the same normalising step, so spelling variants
 * meet at one map entry.
 */
#include "engine/input/key_code.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace ronda {
namespace {

constexpr const char* kNames[] = {
#define RONDA_KEYCODE_NAME(name) #name,
    RONDA_KEYCODES(RONDA_KEYCODE_NAME)
#undef RONDA_KEYCODE_NAME
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(kKeyCodeCount));

// Drops spaces and underscores and lower-cases the rest, so "Page Up" and "page_up" both become
// "pageup". The cast to unsigned char is needed because std::tolower is undefined for negative
// char values.
std::string Normalize(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == ' ' || c == '_') continue;
    out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

const std::unordered_map<std::string, KeyCode>& Table() {
  static const std::unordered_map<std::string, KeyCode> table = [] {
    std::unordered_map<std::string, KeyCode> t;
    // Starts at 1 to leave out None, so the text "none" finds nothing.
    for (int i = 1; i < kKeyCodeCount; ++i) t[Normalize(kNames[i])] = KeyCode(i);
    // Adding d relies on the digit entries being consecutive in RONDA_KEYCODES: "7" gives Alpha7,
    // "[7]" and "kp7" give Keypad7.
    for (int d = 0; d <= 9; ++d) {
      t[std::to_string(d)] = KeyCode(int(KeyCode::Alpha0) + d);
      t["[" + std::to_string(d) + "]"] = KeyCode(int(KeyCode::Keypad0) + d);
      t["kp" + std::to_string(d)] = KeyCode(int(KeyCode::Keypad0) + d);
    }
    const std::pair<const char*, KeyCode> aliases[] = {
        {"enter", KeyCode::Return},
        {"esc", KeyCode::Escape},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"leftctrl", KeyCode::LeftControl},
        {"rightctrl", KeyCode::RightControl},
        {"ctrl", KeyCode::LeftControl},
        {"shift", KeyCode::LeftShift},
        {"alt", KeyCode::LeftAlt},
        {"del", KeyCode::Delete},
        {"pgup", KeyCode::PageUp},
        {"pgdn", KeyCode::PageDown},
        {"[-]", KeyCode::KeypadMinus},
        {"[+]", KeyCode::KeypadPlus},
        {"[*]", KeyCode::KeypadMultiply},
        {"[/]", KeyCode::KeypadDivide},
        {"[.]", KeyCode::KeypadPeriod},
        {"[enter]", KeyCode::KeypadEnter},
        {"-", KeyCode::Minus},
        {"=", KeyCode::Equals},
        {",", KeyCode::Comma},
        {".", KeyCode::Period},
        {"/", KeyCode::Slash},
        {"\\", KeyCode::Backslash},
        {";", KeyCode::Semicolon},
        {"'", KeyCode::Quote},
        {"[", KeyCode::LeftBracket},
        {"]", KeyCode::RightBracket},
        {"`", KeyCode::BackQuote},
        {"mouse0", KeyCode::Mouse0},
    };
    // Aliases are stored as written, without Normalize, so a new one must already be lower case
    // and free of spaces and underscores to be found.
    for (const auto& [alias, key] : aliases) t[alias] = key;
    return t;
  }();
  return table;
}

}  // namespace

// Values outside the list, Count included, yield "None".
const char* KeyCodeName(KeyCode key) {
  int i = int(key);
  return i >= 0 && i < kKeyCodeCount ? kNames[i] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& t = Table();
  auto it = t.find(Normalize(name));
  if (it == t.end()) return std::nullopt;
  return it->second;
}

}  // namespace ronda
