// The shared formatting and finders.
#include "game/ui/helper.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Minutes are rounded down and the seconds are the signed remainder, also rounded down. That gives
// odd-looking negatives: -75 is -1.25 minutes, so -2, with -15 left over, and -5.5 gives -1 and
// -6. Minutes aren't folded into hours, so 6000 seconds reads 100:00.
TEST(Helper, DisplayTime) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (Case c : {Case{0, "00:00"},
                 {42.7f, "00:42"},
                 {59.99f, "00:59"},
                 {60, "01:00"},
                 {185.5f, "03:05"},
                 {3600, "60:00"},
                 {6000, "100:00"},
                 {-5.5f, "-01:-06"},
                 {-60, "-01:00"},
                 {-75, "-02:-15"}})
    EXPECT_EQ(Helper::DisplayTime(c.seconds), c.text) << c.seconds;
}

// Dots are counted from the right in groups of three digits, and the minus sign is not counted as
// a digit: -999 stays without a dot. With rp set, the prefix goes before the sign.
TEST(Helper, StringDot) {
  struct Case {
    long long value;
    bool rp;
    const char* text;
  };
  for (Case c : {Case{0, false, "0"},
                 {999, false, "999"},
                 {1000, false, "1.000"},
                 {2000, true, "Rp. 2.000"},
                 {1000000, true, "Rp. 1.000.000"},
                 {999999999, false, "999.999.999"},
                 {12345, false, "12.345"},
                 {-2000, true, "Rp. -2.000"},
                 {-999, false, "-999"},
                 {100000, false, "100.000"}})
    EXPECT_EQ(Helper::StringDot(c.value, c.rp), c.text) << c.value;
}

// White is the answer for text that can't be read as a colour, including hex digits without the
// leading #. As "#FFF" is white either way, it is "#000" that shows the three-digit form being
// parsed.
TEST(Helper, ConvertHexColor) {
  struct Case {
    const char* hex;
    Color color;
  };
  const Color white = Color::White();
  for (Case c : {Case{"#3065B5", {0x30 / 255.0f, 0x65 / 255.0f, 0xB5 / 255.0f, 1}},
                 {"#00FFFF", {0, 1, 1, 1}},
                 {"#FFF", white},
                 {"#000", {0, 0, 0, 1}},
                 {"#FF000080", {1, 0, 0, 128 / 255.0f}},
                 {"red", {1, 0, 0, 1}},
                 {"3065B5", white},
                 {"#GG0000", white},
                 {"#12345", white},
                 {"", white},
                 {"#", white}}) {
    Color got = Helper::ConvertHexColor(c.hex);
    // The tolerance is far below one colour step (1/255, about 0.0039), so a channel off by one
    // still fails.
    EXPECT_NEAR(got.r, c.color.r, 1e-4) << c.hex;
    EXPECT_NEAR(got.g, c.color.g, 1e-4) << c.hex;
    EXPECT_NEAR(got.b, c.color.b, 1e-4) << c.hex;
    EXPECT_NEAR(got.a, c.color.a, 1e-4) << c.hex;
  }
}

TEST(Helper, FindersSeeInactiveObjects) {
  TestWorld tw;
  GameObject* root = tw.world.CreateGameObject("HUD");
  GameObject* panel = tw.world.CreateGameObject("Panel", &root->transform());
  GameObject* label = tw.world.CreateGameObject("Label", &panel->transform());
  GameObject* other = tw.world.CreateGameObject("Label", &root->transform());
  label->SetTag("Respawn");
  other->SetTag("Respawn");
  // Switching off the panel also takes the label under it out of the active hierarchy, while the
  // other label stays active.
  panel->SetActive(false);
  EXPECT_EQ(Helper::FindChildByName(root->transform(), "Label"), label);  // depth first
  EXPECT_EQ(Helper::FindChildByName(root->transform(), "HUD"), nullptr);  // children only
  EXPECT_EQ(Helper::FindObjectByName("Panel"), panel);
  EXPECT_EQ(Helper::FindChildrenWithTag(root->transform(), "Respawn"),
            (std::vector<GameObject*>{label, other}));
}

}  // namespace
}  // namespace ronda
