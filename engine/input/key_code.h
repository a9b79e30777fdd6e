#pragma once
// Keyboard keys and mouse buttons, and the name table scripts and game code use
// ("I", "Space", "Return", "LeftControl", "Keypad1", "page up", "[1]" ...).
#include <optional>
#include <string_view>

namespace ronda {

// clang-format off
#define RONDA_KEYCODES(ENTRY) \
  ENTRY(None) \
  ENTRY(A) ENTRY(B) ENTRY(C) ENTRY(D) ENTRY(E) ENTRY(F) ENTRY(G) ENTRY(H) ENTRY(I) ENTRY(J) ENTRY(K) ENTRY(L) ENTRY(M) \
  ENTRY(N) ENTRY(O) ENTRY(P) ENTRY(Q) ENTRY(R) ENTRY(S) ENTRY(T) ENTRY(U) ENTRY(V) ENTRY(W) ENTRY(X) ENTRY(Y) ENTRY(Z) \
  ENTRY(Alpha0) ENTRY(Alpha1) ENTRY(Alpha2) ENTRY(Alpha3) ENTRY(Alpha4) \
  ENTRY(Alpha5) ENTRY(Alpha6) ENTRY(Alpha7) ENTRY(Alpha8) ENTRY(Alpha9) \
  ENTRY(Space) ENTRY(Return) ENTRY(Escape) ENTRY(Tab) ENTRY(Backspace) ENTRY(Delete) ENTRY(Insert) ENTRY(Home) ENTRY(End) \
  ENTRY(PageUp) ENTRY(PageDown) ENTRY(UpArrow) ENTRY(DownArrow) ENTRY(LeftArrow) ENTRY(RightArrow) \
  ENTRY(LeftShift) ENTRY(RightShift) ENTRY(LeftControl) ENTRY(RightControl) ENTRY(LeftAlt) ENTRY(RightAlt) \
  ENTRY(Keypad0) ENTRY(Keypad1) ENTRY(Keypad2) ENTRY(Keypad3) ENTRY(Keypad4) \
  ENTRY(Keypad5) ENTRY(Keypad6) ENTRY(Keypad7) ENTRY(Keypad8) ENTRY(Keypad9) \
  ENTRY(KeypadMinus) ENTRY(KeypadPlus) ENTRY(KeypadMultiply) ENTRY(KeypadDivide) ENTRY(KeypadPeriod) \
  ENTRY(KeypadEnter) \
  ENTRY(F1) ENTRY(F2) ENTRY(F3) ENTRY(F4) ENTRY(F5) ENTRY(F6) ENTRY(F7) ENTRY(F8) ENTRY(F9) ENTRY(F10) ENTRY(F11) ENTRY(F12) \
  ENTRY(Minus) ENTRY(Equals) ENTRY(Comma) ENTRY(Period) ENTRY(Slash) ENTRY(Backslash) ENTRY(Semicolon) ENTRY(Quote) \
  ENTRY(LeftBracket) ENTRY(RightBracket) ENTRY(BackQuote) \
  ENTRY(Mouse0) ENTRY(Mouse1) ENTRY(Mouse2)
// clang-format on

enum class KeyCode : int {
#define RONDA_KEYCODE_ENUM(name) name,
  RONDA_KEYCODES(RONDA_KEYCODE_ENUM)
#undef RONDA_KEYCODE_ENUM
      Count
};

inline constexpr int kKeyCodeCount = int(KeyCode::Count);

/// The key's own name ("LeftControl", "Keypad1", "A").
const char* KeyCodeName(KeyCode key);
/// Looks a key up by name, ignoring case, spaces and underscores. Accepts the
/// enum names and the usual engine key names: "a", "1", "[1]" (keypad), "[-]",
/// "space", "return"/"enter", "escape"/"esc", "left ctrl", "left shift",
/// "page up", "up"/"down"/"left"/"right", "f1", "mouse 0". None is never returned.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace ronda
