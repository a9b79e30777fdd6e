// The on-screen keyboard's keys: what each types with and without Shift, and
// where the pad's highlight goes, round the ends of the rows and the board.
#include "game/ui/keyboard_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace ronda {
namespace {

TEST(KeyboardLayout, EveryKeyHasItsOwnNameAndFitsItsRow) {
  KeyboardLayout layout;
  std::set<std::string> names;
  for (const KeyboardKey& k : layout.keys()) {
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_LE(k.x + k.width, KeyboardLayout::kWidth) << k.name;
    EXPECT_EQ(k.captionKey.empty(), k.kind == KeyboardKey::Kind::Character) << k.name;
  }
  // Every character a name or a folder needs has a key.
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789.-_@/ ")) {
    bool found = false;
    for (int i = 0; i < int(layout.keys().size()); ++i)
      found |= layout.Typed(i, false) == std::string(1, c);
    EXPECT_TRUE(found) << c;
  }
}

TEST(KeyboardLayout, ShiftMakesLettersCapitalsAndLeavesTheRestAlone) {
  KeyboardLayout layout;
  struct Case {
    const char* key;
    const char* plain;
    const char* shifted;
  };
  const Case cases[] = {
      {"Key_A", "a", "A"},     {"Key_M", "m", "M"},   {"Key_7", "7", "7"},
      {"Key_Dot", ".", "."},   {"Key_At", "@", "@"},  {"Key_Underscore", "_", "_"},
      {"Key_Space", " ", " "}, {"Key_Shift", "", ""}, {"Key_Backspace", "", ""},
      {"Key_Done", "", ""},
  };
  for (const Case& c : cases) {
    int i = layout.Find(c.key);
    ASSERT_GE(i, 0) << c.key;
    EXPECT_EQ(layout.Typed(i, false), c.plain) << c.key;
    EXPECT_EQ(layout.Typed(i, true), c.shifted) << c.key;
  }
  EXPECT_EQ(layout.Find("Key_Nothing"), -1);
}

TEST(KeyboardLayout, TheHighlightWrapsRoundRowsAndTheBoardAndKeepsItsColumn) {
  KeyboardLayout layout;
  auto at = [&](const char* name) {
    int i = layout.Find(name);
    EXPECT_GE(i, 0) << name;
    return i;
  };
  auto name = [&](int i) { return layout.key(i).name; };
  struct Across {
    const char* from;
    int dx;
    const char* to;
  };
  const Across across[] = {
      {"Key_Q", -1, "Key_Slash"},    {"Key_Slash", 1, "Key_Q"},     {"Key_1", -1, "Key_Backspace"},
      {"Key_Backspace", 1, "Key_1"}, {"Key_Shift", -1, "Key_Done"}, {"Key_Space", 1, "Key_Space"},
      {"Key_E", 1, "Key_R"},
  };
  for (const Across& c : across)
    EXPECT_EQ(name(layout.StepAcross(at(c.from), c.dx)), c.to) << c.from;

  struct Rows {
    const char* from;
    int up;
    const char* to;
  };
  const Rows rows[] = {
      {"Key_1", 1, "Key_Space"},  // the top row goes round to the bottom one
      {"Key_Space", -1, "Key_7"},         {"Key_Q", -1, "Key_A"},
      {"Key_A", -1, "Key_Shift"},         {"Key_Slash", -1, "Key_Underscore"},
      {"Key_Underscore", -1, "Key_Done"}, {"Key_Backspace", 1, "Key_Space"},
  };
  for (const Rows& c : rows)
    EXPECT_EQ(name(layout.StepRow(at(c.from), c.up, layout.key(at(c.from)).centre())), c.to)
        << c.from;

  // Down through the wide space bar and back up: the column is kept.
  int c = at("Key_C");
  float column = layout.key(c).centre();
  int space = layout.StepRow(c, -1, column);
  EXPECT_EQ(name(space), "Key_Space");
  EXPECT_EQ(name(layout.StepRow(space, 1, column)), "Key_C");
  EXPECT_EQ(layout.StepRow(c, 0, column), c);
}

}  // namespace
}  // namespace ronda
