// The key name table scripts and game code look keys up in.
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

namespace ronda {
namespace {

// Lookup ignores case and takes several spellings for one key, such as "Return" and "enter". A
// bare "1" means the top row, while the keypad needs its own name or brackets, as in "[3]".
TEST(KeyCodeNames, NamesGameAndScriptsUseResolve) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {
      {"I", KeyCode::I},
      {"i", KeyCode::I},
      {"Space", KeyCode::Space},
      {"space", KeyCode::Space},
      {"Return", KeyCode::Return},
      {"enter", KeyCode::Return},
      {"Escape", KeyCode::Escape},
      {"esc", KeyCode::Escape},
      {"LeftControl", KeyCode::LeftControl},
      {"left ctrl", KeyCode::LeftControl},
      {"LeftShift", KeyCode::LeftShift},
      {"right shift", KeyCode::RightShift},
      {"page up", KeyCode::PageUp},
      {"page down", KeyCode::PageDown},
      {"PageDown", KeyCode::PageDown},
      {"Keypad1", KeyCode::Keypad1},
      {"keypad 6", KeyCode::Keypad6},
      {"[3]", KeyCode::Keypad3},
      {"KeypadMinus", KeyCode::KeypadMinus},
      {"[-]", KeyCode::KeypadMinus},
      {"1", KeyCode::Alpha1},
      {"Alpha0", KeyCode::Alpha0},
      {"up", KeyCode::UpArrow},
      {"LeftArrow", KeyCode::LeftArrow},
      {"F12", KeyCode::F12},
      {"f1", KeyCode::F1},
      {"Tab", KeyCode::Tab},
      {"backspace", KeyCode::Backspace},
      {"-", KeyCode::Minus},
      {"mouse 0", KeyCode::Mouse0},
  };
  for (const Case& c : cases) {
    auto k = KeyCodeFromName(c.name);
    // Stops the test before the empty optional is read below, and names the row that failed.
    ASSERT_TRUE(k.has_value()) << c.name;
    EXPECT_EQ(*k, c.key) << c.name;
  }
}

TEST(KeyCodeNames, UnknownNamesAndNoneDoNotResolve) {
  // "None" is a name that KeyCodeName can return, yet it does not lead back to a key. "F13" is one
  // past the F12 that resolves above.
  for (const char* name : {"", "None", "Jump", "Horizontal", "F13", "[10]", "keypad"})
    EXPECT_FALSE(KeyCodeFromName(name).has_value()) << name;
}

TEST(KeyCodeNames, EveryKeysOwnNameRoundTrips) {
  // Covers each value from 1 up to the count, so a new key that has no name, or shares one that
  // leads to another key, fails here.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    KeyCode k = KeyCode(i);
    auto back = KeyCodeFromName(KeyCodeName(k));
    ASSERT_TRUE(back.has_value()) << KeyCodeName(k);
    EXPECT_EQ(*back, k) << KeyCodeName(k);
  }
  EXPECT_STREQ(KeyCodeName(KeyCode::Keypad1), "Keypad1");
  // A value outside the enum gets the name "None", so callers can print it without checking first.
  EXPECT_STREQ(KeyCodeName(KeyCode(-3)), "None");
}

}  // namespace
}  // namespace ronda
