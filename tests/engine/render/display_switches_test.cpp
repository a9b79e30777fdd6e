// The display switches game code sets for the app: vsync, multisampling for
// every quality level, and whether the screen may sleep.
#include <gtest/gtest.h>

#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Lays overrides over the quality presets and the screen's sleep setting, then reads back what
// takes effect. The first test notes each preset's own antiAliasing before touching anything, then
// walks levels 0 to 2 twice: with 0 forced, and again after -1 has handed the choice back to the
// preset.
TEST(DisplaySwitches, AntiAliasingOffHoldsForEveryQualityLevelUntilReleased) {
  TestWorld tw;
  int own[3];
  for (int level = 0; level < 3; ++level) own[level] = Graphics::QualityPreset(level).antiAliasing;
  QualitySettings::SetAntiAliasing(0);
  for (int level = 0; level < 3; ++level) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0) << level;
  }
  QualitySettings::SetAntiAliasing(-1);
  for (int level = 0; level < 3; ++level) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(QualitySettings::antiAliasing(), own[level]) << level;
  }
}

TEST(DisplaySwitches, VsyncAndScreenSleep) {
  TestWorld tw;
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  QualitySettings::SetVSyncCount(2);
  EXPECT_EQ(QualitySettings::vSyncCount(), 1) << "on or off";
  // Read before this test sets a timeout, so SystemSetting is expected as the starting value.
  EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
  Screen::SetSleepTimeout(Screen::NeverSleep);
  EXPECT_FALSE(Graphics::Current().screenMaySleep());
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
}

}  // namespace
}  // namespace ronda
