// The tap command presses UI buttons the way a finger would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/automation/script_runner.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Builds one canvas per test whose buttons count their own clicks, then runs short scripts against
// it. The counters show what was really clicked; the exit code and message show what the script
// reported.
struct TapFixture : ::testing::Test {
  TestWorld tw;
  World& world = tw.world;
  int startClicks = 0, coveredClicks = 0, coverClicks = 0, okClicks[2] = {0, 0};

  // The click handler holds a reference to the counter, so the counter must live as long as the
  // button can be clicked. Passing the same counter to two buttons adds their clicks together.
  Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, int& counter) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetSizeDelta({200, 80});
    rt->SetAnchoredPosition(pos);
    rt->gameObject().AddComponent<Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    b->onClick.Add(b, [&counter] { ++counter; });
    return b;
  }

  TapFixture() {
    // Components added inside the scope wake up only when it closes, once the whole canvas is in
    // place.
    World::BuildScope scope(world);
    RectTransform* canvas = CreateUIObject("Canvas");
    canvas->gameObject().AddComponent<Canvas>();
    MakeButton(canvas, "Start", {0, 300}, startClicks);
    MakeButton(canvas, "Covered", {0, 0}, coveredClicks);
    MakeButton(canvas, "OK", {-400, 0}, okClicks[0]);
    // Drawn after (over) the two buttons at its place.
    RectTransform* cover = CreateUIObject("Cover", canvas);
    // Taking positions as centres, this spans x from -700 to 300 and y from -50 to 50. That hides
    // "Covered" and the first "OK" at x -400, but leaves the second "OK" at (400, -300) reachable.
    cover->SetSizeDelta({1000, 100});
    cover->SetAnchoredPosition({-200, 0});
    cover->gameObject().AddComponent<Image>();
    auto* coverButton = cover->gameObject().AddComponent<Button>();
    coverButton->onClick.Add(coverButton, [this] { ++coverClicks; });
    MakeButton(canvas, "OK", {400, -300}, okClicks[1]);
    // Shares startClicks with "Start", so a click that wrongly got through here would show up in
    // that counter.
    MakeButton(canvas, "Off", {0, -300}, startClicks)->SetInteractable(false);
  }

  // Gives the script at most 10 ticks, with a world step after each, so a script that hangs ends
  // the loop instead of blocking the test.
  ScriptRunner Run(const std::string& text) {
    ScriptRunner r;
    r.LoadText(text, "tap");
    for (int i = 0; i < 10 && !r.finished(); ++i) {
      r.Tick(world);
      world.Step(1.0f / 30);
    }
    return r;
  }
};

TEST_F(TapFixture, TapClicksTheButtonAtItsCentre) {
  // The name works bare or quoted, and both taps reach the same button, hence two clicks.
  ScriptRunner r = Run("frames 1\ntap Start\ntap \"Start\"\n");
  EXPECT_EQ(r.exitCode(), 0) << r.message();
  EXPECT_EQ(startClicks, 2);
}

TEST_F(TapFixture, ACoveredButtonIsNotTappedAndNothingUnderTheFingerFires) {
  ScriptRunner r = Run("tap Covered\n");
  EXPECT_EQ(r.exitCode(), 2);
  EXPECT_EQ(r.message(), "tap:1: tap: \"Covered\" cannot be tapped (covered by \"Cover\")");
  EXPECT_EQ(coveredClicks, 0);
  // The tap is refused outright rather than passed on to whatever lies on top.
  EXPECT_EQ(coverClicks, 0);
}

TEST_F(TapFixture, OfSeveralObjectsWithTheNameTheReachableOneIsTapped) {
  ScriptRunner r = Run("tap OK\n");
  EXPECT_EQ(r.exitCode(), 0) << r.message();
  EXPECT_EQ(okClicks[0], 0);
  EXPECT_EQ(okClicks[1], 1);
}

TEST_F(TapFixture, MissingAndInactiveObjectsFail) {
  EXPECT_EQ(Run("tap Nowhere\n").message(), "tap:1: tap: no active object named \"Nowhere\"");
  world.Find("Start")->SetActive(false);
  // An object that exists but is inactive fails with the same exit code, 2, as a covered one.
  EXPECT_EQ(Run("tap Start\n").exitCode(), 2);
  EXPECT_EQ(startClicks, 0);
}

TEST_F(TapFixture, ADisabledButtonTakesTheTapButDoesNothing) {
  // As for a player: the finger lands, no click fires (scripts check that buying twice is refused).
  ScriptRunner off = Run("tap Off\n");
  EXPECT_EQ(off.exitCode(), 0) << off.message();
  EXPECT_EQ(startClicks, 0);
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

// "choose" taps one control or the other by what the dump shows.
TEST_F(TapFixture, ChooseTapsTheControlTheDumpCallsFor) {
  struct Case {
    const char* line;
    int start, covered;
    int exit;
  };
  // A true condition taps the first name and a false one the second. A path absent from the dump
  // ends with exit 1 and no tap, while picking a control that doesn't exist gives exit 2.
  for (Case c : {Case{"choose Start Covered /frame >= 0", 1, 0, 0},
                 Case{"choose Covered Start /frame < 0", 1, 0, 0},
                 Case{"choose Start Covered /nothing/here == 1", 0, 0, 1},
                 Case{"choose Start Missing /frame < 0", 0, 0, 2}}) {
    // The four cases share one world, so counts would otherwise carry over.
    startClicks = coveredClicks = 0;
    ScriptRunner r = Run(std::string("frames 1\n") + c.line + "\n");
    EXPECT_EQ(r.exitCode(), c.exit) << c.line << ": " << r.message();
    EXPECT_EQ(startClicks, c.start) << c.line;
    EXPECT_EQ(coveredClicks, c.covered) << c.line;
  }
  ScriptRunner bad;
  // A missing condition is rejected at load time, before anything runs.
  EXPECT_FALSE(bad.LoadText("choose Start Covered\n", "bad"));
}

TEST_F(TapFixture, TapUntilTapsAgainUntilTheStateHoldsAndFailsWhenItNeverDoes) {
  // The section is registered statically and its lambda captures this fixture, so it has to be
  // unregistered before the test ends.
  Automation::RegisterDumpSection("taps", [this] {
    return nlohmann::json{{"start", startClicks}};
  });
  // Allows 400 steps, about 13 seconds of game time, because repeated taps and the wait for
  // failure need far more than the 10 ticks of Run.
  auto run = [&](const std::string& text) {
    ScriptRunner r;
    EXPECT_TRUE(r.LoadText(text, "tap"));
    for (int i = 0; i < 400 && !r.finished(); ++i) {
      r.Tick(world);
      world.Step(1.0f / 30);
    }
    return r;
  };
  ScriptRunner ok = run("tap-until Start 5 /taps/start >= 3\n");
  EXPECT_EQ(ok.exitCode(), 0) << ok.message();
  EXPECT_EQ(startClicks, 3);
  // already holding: no tap at all
  ScriptRunner none = run("tap-until Start 5 /taps/start >= 1\n");
  EXPECT_EQ(none.exitCode(), 0);
  EXPECT_EQ(startClicks, 3);
  // A click count can't drop below zero, so the condition never holds and the command gives up
  // with exit 1.
  ScriptRunner never = run("tap-until Start 1 /taps/start < 0\n");
  EXPECT_EQ(never.exitCode(), 1);
  EXPECT_NE(never.message().find("tap-until"), std::string::npos) << never.message();
  Automation::UnregisterDumpSection("taps");
}

}  // namespace
}  // namespace ronda
