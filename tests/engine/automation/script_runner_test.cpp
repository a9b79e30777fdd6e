// Automation scripts end to end on a small world whose one component reacts to keys.
#include "engine/automation/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/kits/gallery/gallery_picker.h"
#include "engine/physics/collider.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Counts presses of I (stored as a setting, as game code would), frames with W
// held, and quits on Escape.
class Probe : public Component {
 public:
  // Lets the dump section and the tests reach the current probe without a pointer into a
  // particular world.
  static inline Probe* instance = nullptr;
  int presses = 0;
  int heldFrames = 0;

  void Awake() override { instance = this; }
  // Clears the pointer only if it is still this probe's: when a newer probe has taken over,
  // destroying the old one must not hide it.
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Update() override {
    if (Input::GetKeyDown(KeyCode::I)) {
      ++presses;
      // Puts the count where a script can read it as /settings/Presses, besides the probe's own
      // dump section.
      Settings::SetInt("Presses", presses);
      Log::Info("Probe pressed I " + std::to_string(presses));
    }
    if (Input::GetKey(KeyCode::W)) ++heldFrames;
    if (Input::GetKeyDown(KeyCode::Escape)) {
      Log::Info("Quit app");
      world().Quit();
    }
  }
};

struct ScriptFixture : ::testing::Test {
  TestWorld tw;
  World& world = tw.world;

  ScriptFixture() {
    // Log checks search the kept lines, so lines from an earlier test must not satisfy them.
    Log::ClearTail();
    auto build = [](World& w) {
      GameObject* go = w.CreateGameObject("Probe");
      go->AddComponent<Probe>();
      w.CreateGameObject("Spawn")->transform().SetPosition(Vector3(5, 0, 7));
    };
    world.RegisterScene("probe_scene", build);
    world.RegisterScene("other_scene", [](World& w) { w.CreateGameObject("Other"); });
    // Looks the probe up at the time of the dump, so it follows scene changes; -1 tells a missing
    // probe from one that has counted nothing.
    Automation::RegisterDumpSection("probe", [] {
      Probe* p = Probe::instance;
      return nlohmann::json{{"presses", p ? p->presses : -1},
                            {"held", p ? p->heldFrames : -1},
                            {"throttle", Input::GetAxisRaw("Throttle")}};
    });
    // Fixed values of several JSON types for the comparison tests.
    Automation::RegisterDumpSection("values", [] {
      return nlohmann::json{{"n", 10}, {"s", "abc"}, {"b", true}, {"list", {1, 2}}};
    });
    world.LoadScene("probe_scene");
    world.Step(1.0f / 30);
  }
  // Dump sections are registered with Automation and not with the world, so they would outlive
  // this fixture unless removed here.
  ~ScriptFixture() override {
    Automation::UnregisterDumpSection("probe");
    Automation::UnregisterDumpSection("values");
  }

  // Runs the runner the way RunScriptHeadless does, at most `maxFrames` frames.
  void Run(ScriptRunner& r, int maxFrames = 2000) {
    // Ticks before stepping, so that input set by a command is seen by the frame that follows, and
    // no frame runs after the script has finished. Reaching maxFrames is not an error here;
    // callers check the runner's state.
    for (int i = 0; i < maxFrames; ++i) {
      r.Tick(world);
      if (r.finished()) return;
      world.Step(1.0f / 30);
    }
  }

  // Writes to the same file name each time, replacing the previous script; messages in the log
  // therefore start with "test.script".
  std::string WriteScript(const std::string& text) {
    std::string path = tw.dataDir() + "/test.script";
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(ScriptFixture, PressHoldWaitDumpAndExpectPass) {
  // The test does not create the out directory, so the dump command has to.
  std::string dumpPath = tw.dataDir() + "/out/state.json";
  std::string script = R"(# presses I once, holds W for a second
press I
frames 2
hold W 1
wait 1     # the hold ends as the wait does
frames 1
axis Throttle 0.5 0.5
frames 1
dump )" + dumpPath + R"(
expect /settings/Presses == 1
expect /probe/presses == 1
expect /probe/held == 30
expect /probe/throttle == 0.5
expect /scene == probe_scene
expect /scene == "probe_scene"
expect /frame >= 30
log-expect Probe pressed I 1
)";
  int code = RunScriptHeadless(world, WriteScript(script));
  EXPECT_EQ(code, 0);
  ASSERT_NE(Probe::instance, nullptr);
  EXPECT_EQ(Probe::instance->presses, 1);
  // One second at 1/30 s a frame is exactly 30 held frames; a hold that ended one frame late would
  // give 31.
  EXPECT_EQ(Probe::instance->heldFrames, 30);

  std::string text;
  ASSERT_TRUE(ReadFile(dumpPath, text));
  auto dump = nlohmann::json::parse(text);
  EXPECT_EQ(dump["scene"], "probe_scene");
  EXPECT_EQ(dump["settings"]["Presses"], 1);
  EXPECT_EQ(dump["probe"]["held"], 30);
  // The script alone takes 2 + 30 + 1 + 1 = 34 frames, about 1.13 s.
  EXPECT_GT(dump["time"].get<double>(), 1.0);
  EXPECT_TRUE(dump.contains("frame"));
}

TEST_F(ScriptFixture, AFailingExpectStopsWithItsLineAndANonZeroExit) {
  std::string script =
      "press I\n"
      "frames 1\n"
      "\n"
      "expect /probe/presses == 2\n"
      "press I\n";
  int code = RunScriptHeadless(world, WriteScript(script));
  EXPECT_EQ(code, int(ScriptExit::ExpectationFailed));
  EXPECT_TRUE(Log::Contains("test.script:4: expect /probe/presses == 2: actual 1"));
  // Gives the second "press I" a chance to show up, should it have been queued despite the
  // failure.
  world.StepFrames(3);
  EXPECT_EQ(Probe::instance->presses, 1);  // nothing after the failure ran

  ScriptRunner r;
  // The second argument is the name that messages begin with. The setting still holds 1 from the
  // run above, so "> 1" fails.
  r.LoadText("frames 1\nexpect /settings/Presses > 1\n", "again");
  Run(r);
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.exitCode(), 1);
  EXPECT_EQ(r.message(), "again:2: expect /settings/Presses > 1: actual 1");
}

TEST_F(ScriptFixture, UnknownCommandsAndMalformedLinesFailAtLoadWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"press I\nwait 1\njump 3\n", 3, "unknown command \"jump\""},
      {"wait soon\n", 1, "not a number of seconds"},
      {"# fine\nframes -2\n", 2, "not a frame count"},
      {"hold\n", 1, "wrong number of arguments"},
      {"axis Vertical fast\n", 1, "not a number"},
      {"expect presses == 1\n", 1, "not a JSON pointer"},
      {"expect /a ~= 1\n", 1, "unknown comparison"},
      {"expect /a ==\n", 1, "wrong number of arguments"},
      {"tap \"Start\n", 1, "unclosed quote"},
      {"teleport Probe\n", 1, "wrong number of arguments"},
      {"touch-drag Pad 0 0 1\n", 1, "wrong number of arguments"},
      {"touch-drag Pad 0 0 right 0\n", 1, "not a number"},
      {"touch Pad soon\n", 1, "not a number of seconds"},
      {"trace out.txt soon /frame\n", 1, "not a number of seconds"},
      {"trace out.txt 1 frame\n", 1, "not a JSON pointer"},
      {"pad Z\n", 1, "no pad button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptRunner r;
    EXPECT_FALSE(r.LoadText(c.text, "bad"));
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(r.exitCode(), int(ScriptExit::ScriptError));
    // Searching backwards from position 0 makes this a test that the message begins with the name
    // and line number.
    EXPECT_EQ(r.message().rfind("bad:" + std::to_string(c.line) + ": ", 0), 0u) << r.message();
    EXPECT_NE(r.message().find(c.what), std::string::npos) << r.message();
    // Ticking a runner whose script was refused must do nothing; the frames let any stray key
    // press reach the probe, whose count is checked after the loop.
    r.Tick(world);
    world.StepFrames(2);
  }
  EXPECT_EQ(Probe::instance->presses, 0);  // a bad script runs nothing

  EXPECT_EQ(RunScriptHeadless(world, tw.dataDir() + "/missing.script"), 2);
  EXPECT_TRUE(Log::Contains("missing.script: cannot read the script"));
}

TEST_F(ScriptFixture, TraceWritesTheValuesOfEveryFrameForItsTime) {
  // Three pointers are traced for one second, while the script itself runs for two; the trace has
  // to stop on its own.
  std::string path = tw.dataDir() + "/trace/held.txt";
  std::string script = "trace " + path + R"( 1 /probe/held /values/s /values/none
hold W 2
wait 2
)";
  ASSERT_EQ(RunScriptHeadless(world, WriteScript(script)), 0);
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  // Each line is a JSON array holding the values in the order the pointers were given.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // one line a frame for one second at 30 frames a second, and not after
  ASSERT_GE(lines.size(), 29u);
  ASSERT_LE(lines.size(), 31u);
  EXPECT_LE(lines.front()[0].get<int>(), 1);
  EXPECT_EQ(lines.front()[1], "abc");
  // A missing value is written as null, so the columns after it would keep their places.
  EXPECT_TRUE(lines.front()[2].is_null());    // no value there
  EXPECT_GT(lines.back()[0].get<int>(), 25);  // the held frames counted on
}

// The largest frame count waits that long instead of wrapping into the past.
TEST_F(ScriptFixture, TheLargestFrameCountWaitsWithoutOverflow) {
  ScriptRunner r;
  ASSERT_TRUE(r.LoadText("frames 2147483647\npress I\n", "long"));
  Run(r, 5);
  EXPECT_FALSE(r.finished());
  EXPECT_EQ(Probe::instance->presses, 0);
}

TEST_F(ScriptFixture, ExpectComparesNumbersNumericallyAndStringsAsStrings) {
  struct Case {
    const char* line;
    bool holds;
  };
  // As text "10" sorts before "9", so "n > 9" holds only if compared as numbers. Quotes make the
  // right side a string, which is why n == "10" fails, and a string compared with a number does
  // not hold either way round. A missing value fails the comparison instead of breaking the
  // script.
  const Case cases[] = {
      {"expect /values/n > 9", true},         {"expect /values/n == 10.0", true},
      {"expect /values/n < 9.5", false},      {"expect /values/n != 10", false},
      {"expect /values/n <= 10", true},       {"expect /values/s < abd", true},
      {"expect /values/s == \"abc\"", true},  {"expect /values/s >= b", false},
      {"expect /values/s == 10", false},      {"expect /values/s > 5", false},
      {"expect /values/b == true", true},     {"expect /values/b == 1", true},
      {"expect /values/list == [1,2]", true}, {"expect /values/list/1 == 2", true},
      {"expect /values/missing == 1", false}, {"expect /values/n == \"10\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptRunner r;
    ASSERT_TRUE(r.LoadText(c.line));
    // One tick is enough, because an expect takes no frame of its own.
    r.Tick(world);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(r.exitCode(), c.holds ? 0 : 1) << r.message();
  }
}

TEST_F(ScriptFixture, TheDumpIsTakenFreshAtEachExpect) {
  ScriptRunner r;
  ASSERT_TRUE(
      r.LoadText("expect /probe/presses == 0\npress I\nframes 1\nexpect /probe/presses == 1\n"));
  Run(r);
  EXPECT_EQ(r.exitCode(), 0) << r.message();
}

// "keep" remembers a value of the dump; "$name" compares against it later,
// after the value has moved on or not.
TEST_F(ScriptFixture, KeptValuesStandInLaterComparisons) {
  ScriptRunner r;
  // The kept value is 0 and the key press makes the count 1. The last line is meant to fail, to
  // show that the message names the variable together with the value it stood for.
  ASSERT_TRUE(
      r.LoadText("keep before /probe/presses\nkeep scene /scene\npress I\nframes 2\n"
                 "expect /probe/presses > $before\nexpect /scene == $scene\n"
                 "wait-until 1 /probe/presses != $before\nexpect /probe/presses == $before\n",
                 "kept"));
  Run(r);
  EXPECT_EQ(r.exitCode(), 1);
  EXPECT_EQ(r.message(), "kept:8: expect /probe/presses == $before (0): actual 1");

  struct Case {
    const char* script;
    const char* message;
  };
  // Names are checked while loading and in line order, so a value kept further down does not count
  // for an earlier line.
  const Case bad[] = {
      {"expect /probe/presses == $never\n", "bad:1: no value kept as \"never\" before this line"},
      {"expect /probe/presses == $late\nkeep late /probe/presses\n",
       "bad:1: no value kept as \"late\" before this line"},
      {"keep x probe\n", "bad:1: \"probe\" is not a JSON pointer (like /settings/GameMode)"},
      {"keep x\n", "bad:1: wrong number of arguments for keep"},
  };
  for (const Case& c : bad) {
    ScriptRunner b;
    EXPECT_FALSE(b.LoadText(c.script, "bad")) << c.script;
    EXPECT_EQ(b.message(), c.message);
  }
  ScriptRunner missing;
  // Whether the dump has a value at a pointer is known only when the script runs, so loading
  // succeeds and the run reports the error.
  ASSERT_TRUE(missing.LoadText("keep x /probe/nothing\n", "m"));
  Run(missing);
  EXPECT_EQ(missing.message(), "m:1: keep /probe/nothing: the dump has no value there");
}

// "drop" hands a file to the open gallery request, as a drop on the window
// does; with nothing asked for it is only logged.
TEST_F(ScriptFixture, DropAnswersTheOpenGalleryRequestOnly) {
  std::vector<std::string> answers;
  ScriptRunner idle;
  // With no request open the path is logged and dropped, and the script goes on.
  ASSERT_TRUE(idle.LoadText("drop /pictures/a.png\nlog-expect Dropped file ignored\n"));
  Run(idle);
  EXPECT_EQ(idle.exitCode(), 0) << idle.message();

  ASSERT_TRUE(
      world.Get<GalleryPicker>().Open({MediaKind::Image, "Pick", "image/jpg"},
                                      [&](const std::string& path) { answers.push_back(path); }));
  ScriptRunner asked;
  // An empty drop must not read as "cancelled".
  ASSERT_TRUE(asked.LoadText("drop \"\"\ndrop \"/my pictures/b.png\"\ndrop /pictures/c.png\n"));
  Run(asked);
  EXPECT_EQ(asked.exitCode(), 0) << asked.message();
  // The empty path is passed over, the quoted one answers and closes the request, and the third
  // finds nothing open.
  EXPECT_EQ(answers, std::vector<std::string>{"/my pictures/b.png"}) << "one answer per request";
  EXPECT_FALSE(world.Get<GalleryPicker>().isOpen());
}

TEST_F(ScriptFixture, LogExpectLooksForALineContainingTheText) {
  Log::Info("Advert loaded: interstitial");
  ScriptRunner ok;
  // Without quotes the words after the command form one text, spaces included.
  ASSERT_TRUE(ok.LoadText("log-expect Advert loaded\nlog-expect \"interstitial\"\n"));
  Run(ok);
  EXPECT_EQ(ok.exitCode(), 0) << ok.message();

  ScriptRunner missing;
  ASSERT_TRUE(missing.LoadText("frames 1\nlog-expect Quit app\n", "q"));
  Run(missing);
  EXPECT_EQ(missing.exitCode(), 1);
  EXPECT_EQ(missing.message(), "q:2: log-expect: no log line contains \"Quit app\"");
}

TEST_F(ScriptFixture, QuittingEndsTheRunAbortedUnlessTheScriptIsDone) {
  // Escape makes the world quit during the awaited frame, yet the remaining command still runs and
  // the script counts as passed.
  EXPECT_EQ(RunScriptHeadless(world, WriteScript("press Escape\nframes 1\nlog-expect Quit app\n")),
            0);
  // A new world, since the first one has been told to quit. Its probe takes over Probe::instance.
  TestWorld other;
  other.world.RegisterScene("probe_scene",
                            [](World& w) { w.CreateGameObject("Probe")->AddComponent<Probe>(); });
  other.world.LoadScene("probe_scene");
  EXPECT_EQ(RunScriptHeadless(other.world, WriteScript("press Escape\nwait 5\n")),
            int(ScriptExit::Aborted));
  // The wait alone would be 150 frames, so a count below 10 shows that quitting cut it short.
  EXPECT_LT(other.world.time().frameCount, 10);
  TestWorld capped;
  // The last argument caps the run: 100 seconds would need 3000 frames, and the run is given up
  // after 50.
  EXPECT_EQ(RunScriptHeadless(capped.world, WriteScript("wait 100\n"), 1.0f / 30, 50),
            int(ScriptExit::Aborted));
  EXPECT_EQ(capped.world.time().frameCount, 50);
}

TEST_F(ScriptFixture, LoadWaitsForTheSceneAndTeleportMovesObjects) {
  ScriptRunner r;
  ASSERT_TRUE(
      r.LoadText("teleport Probe Spawn\n"
                 "expect /scene == probe_scene\n"
                 "load other_scene\n"
                 "expect /scene == other_scene\n"
                 "wait-for Other 1\n"
                 "load nowhere\n",
                 "s"));
  // Commands that need no waiting run within one tick, so the teleport has already happened before
  // a frame is stepped.
  r.Tick(world);
  GameObject* probe = world.Find("Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->transform().position(), Vector3(5, 0, 7));
  Run(r);
  // The load holds the script back until the new scene is active; otherwise the expect on the next
  // line would still see probe_scene.
  EXPECT_EQ(world.activeScene().name(), "other_scene");
  EXPECT_EQ(r.exitCode(), 2);
  EXPECT_EQ(r.message(), "s:6: load: no scene named \"nowhere\"");

  ScriptRunner missing;
  ASSERT_TRUE(missing.LoadText("teleport Nobody Other\n", "t"));
  missing.Tick(world);
  EXPECT_EQ(missing.message(), "t:1: teleport: no object named \"Nobody\"");

  ScriptRunner late;
  ASSERT_TRUE(late.LoadText("wait-for Ghost 0.5\n", "w"));
  int frames = 0;
  while (!late.finished() && frames < 100) {
    late.Tick(world);
    world.Step(1.0f / 30);
    ++frames;
  }
  EXPECT_EQ(late.exitCode(), 2);
  // 0.5 s is 15 frames, and one more tick notices that the time is up.
  EXPECT_NEAR(frames, 16, 1);
  EXPECT_EQ(late.message(), "w:1: no active object named \"Ghost\" appeared");
}

TEST_F(ScriptFixture, InputCommandsReachKeysButtonsAndAxes) {
  ScriptRunner r;
  // Without a duration a hold stays on after the script ends, so the state can be read once the
  // run is over.
  ASSERT_TRUE(r.LoadText("hold Jump\naxis Vertical -1\ntilt 0.5 0 -0.8\nframes 3\n"));
  Run(r);
  ASSERT_EQ(r.exitCode(), 0) << r.message();
  auto& in = world.Get<InputManager>();
  EXPECT_TRUE(in.GetButton("Jump"));
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1.0f);
  EXPECT_FLOAT_EQ(in.acceleration().x, 0.5f);

  ScriptRunner bad;
  // Loading accepts the name; that it belongs to an axis and not a button comes out when the
  // command runs.
  ASSERT_TRUE(bad.LoadText("frames 1\npress Horizontal\n", "b"));
  Run(bad);
  EXPECT_EQ(bad.exitCode(), 2);
  EXPECT_EQ(bad.message(), "b:2: press: 'Horizontal' is an axis; use axis");
}

// A pad button presses every virtual button the controller's button holds, as
// the gamepad: B is the menus' "Cancel" and the officer's "Crouch".
TEST_F(ScriptFixture, PadPressesTheButtonsOfThePadsTable) {
  auto& in = world.Get<InputManager>();
  ScriptRunner r;
  ASSERT_TRUE(r.LoadText("pad b\nframes 1\n"));
  bool down = false;
  while (!r.finished()) {
    r.Tick(world);
    world.StepFrames(1);
    // A button counts as down for a single frame, so the result is collected over the frames. Both
    // names must go down in the same one.
    down = down || (in.GetButtonDown("Cancel") && in.GetButtonDown("Crouch"));
  }
  ASSERT_EQ(r.exitCode(), 0) << r.message();
  EXPECT_TRUE(down);
  world.StepFrames(1);
  EXPECT_FALSE(in.GetButton("Cancel"));
}

TEST_F(ScriptFixture, ScreenshotUsesTheRenderersHookAndFailsClearlyWithoutOne) {
  // The hook is shared by the whole process, so it is cleared first in case something set it
  // earlier.
  Automation::SetScreenshotHook(nullptr);
  ScriptRunner none;
  ASSERT_TRUE(none.LoadText("screenshot shot.png\n", "p"));
  none.Tick(world);
  EXPECT_EQ(none.exitCode(), 2);
  EXPECT_NE(none.message().find("p:1: screenshot: no renderer"), std::string::npos)
      << none.message();

  std::string written;
  Automation::SetScreenshotHook([&](const std::string& path, std::string&) {
    written = path;
    return true;
  });
  ScriptRunner with;
  // A relative path in the script is placed under this directory.
  with.SetOutputDir(tw.dataDir());
  ASSERT_TRUE(with.LoadText("screenshot shots/a.png\n"));
  with.Tick(world);
  EXPECT_EQ(with.exitCode(), 0) << with.message();
  EXPECT_EQ(written, tw.dataDir() + "/shots/a.png");
  // The hook refers to the local string above and must be gone before that string is.
  Automation::SetScreenshotHook(nullptr);
}

TEST(AutomationDump, ReservedOrEmptySectionNamesAreRefusedAndThrowingSectionsReported) {
  TestWorld tw;
  EXPECT_FALSE(Automation::RegisterDumpSection("settings", [] { return nlohmann::json(1); }));
  EXPECT_FALSE(Automation::RegisterDumpSection("", [] { return nlohmann::json(1); }));
  // An exception in one section is turned into an "error" entry under its name, and the rest of
  // the dump is still produced.
  ASSERT_TRUE(Automation::RegisterDumpSection(
      "broken", []() -> nlohmann::json { throw std::runtime_error("no save loaded"); }));
  tw.world.Get<KeyValueStore>().SetInt("GameMode", 3);
  nlohmann::json dump = Automation::Dump(tw.world);
  // Removed as soon as the dump is taken, so that it cannot turn up in another test's dump.
  Automation::UnregisterDumpSection("broken");
  EXPECT_EQ(dump["broken"]["error"], "no save loaded");
  EXPECT_EQ(dump["settings"]["GameMode"], 3);
  EXPECT_FALSE(Automation::Dump(tw.world).contains("broken"));
}

// Notes where fingers went down, moved and came up.
class FingerLog : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IInitializePotentialDragHandler,
                  public IDragHandler {
 public:
  // Entries read "down 200,150 @12": what happened, the position cut to whole pixels, and the
  // frame count.
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  // Without the threshold even a small move is reported as a drag, instead of being held back
  // until it is large enough.
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    events.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + "," +
                     std::to_string(int(e.position.y)) + " @" +
                     std::to_string(world().time().frameCount));
  }
};

TEST_F(ScriptFixture, FingersHeldAndDraggedOnNamedObjects) {
  world.Get<UISystem>().SetScreenSize(1000, 500);
  RectTransform* root = CreateUIObject("Canvas");
  root->gameObject().AddComponent<Canvas>();
  RectTransform* pad = CreateUIObject("Pad", root);
  // With anchors and pivot in the lower left corner, position and size are plain pixels: the pad
  // covers x 100 to 300 and y 100 to 200.
  pad->SetAnchors({0, 0}, {0, 0});
  pad->SetPivot({0, 0});
  pad->SetAnchoredPosition({100, 100});
  pad->SetSizeDelta({200, 100});
  pad->gameObject().AddComponent<Image>();
  auto* log = pad->gameObject().AddComponent<FingerLog>();
  world.Step(1.0f / 30);
  // Events are compared with this frame count, since frames have already passed before the script
  // starts.
  int f0 = world.time().frameCount;
  auto at = [&](int frame) { return " @" + std::to_string(f0 + frame); };

  ScriptRunner r;
  // Drag coordinates are relative to the pad, with 0 at its centre and -1 and 1 at its edges: (-1,
  // 0) is pixel (100, 150) and (1, 1) is (300, 200).
  ASSERT_TRUE(
      r.LoadText("touch Pad 0.1\nwait 0.2\ntouch-drag Pad -1 0 1 1\nframes 3\nuntouch Pad\n"));
  Run(r);
  ASSERT_FALSE(r.failed()) << r.message();
  // Held a tenth of a second at the centre (200, 150); then put down on the left
  // edge and moved to the top-right corner the next frame, lifted there.
  ASSERT_EQ(log->events.size(), 5u);
  // The finger goes down in the first tick, before a frame is stepped, so the count is still f0.
  // The later entries are compared without their frame.
  EXPECT_EQ(log->events[0], "down 200,150" + at(0));
  EXPECT_EQ(log->events[1].substr(0, 11), "up 200,150 ");
  EXPECT_EQ(log->events[2].substr(0, 12), "down 100,150");
  EXPECT_EQ(log->events[3].substr(0, 12), "drag 300,200");
  EXPECT_EQ(log->events[4].substr(0, 10), "up 300,200");

  const std::pair<const char*, const char*> errors[] = {
      {"untouch Pad\n", "no finger on \"Pad\""},
      {"touch Nothing\n", "no active object named \"Nothing\""},
      {"touch Pad\ntouch Pad\n", "already on \"Pad\""},
  };
  for (auto [text, what] : errors) {
    SCOPED_TRACE(text);
    ScriptRunner bad;
    ASSERT_TRUE(bad.LoadText(text));
    Run(bad);
    EXPECT_EQ(bad.exitCode(), int(ScriptExit::ScriptError));
    EXPECT_NE(bad.message().find(what), std::string::npos) << bad.message();
    world.Get<EventSystem>().PointerUp(5000, {0, 0});
  }
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

// "steer" turns the wheel towards the target, and lets go when its time is up.
TEST_F(ScriptFixture, SteerTurnsTheWheelTowardsTheTarget) {
  struct Case {
    Vector3 target;
    int sign;
  };
  // The car stands at the origin facing +z, so these targets lie 45 degrees to the right, 45
  // degrees to the left, and straight ahead.
  for (Case c : {Case{{10, 0, 10}, 1}, Case{{-10, 0, 10}, -1}, Case{{0, 0, 20}, 0}}) {
    GameObject* car = world.CreateGameObject("Car");
    GameObject* mark = world.CreateGameObject("Mark");
    mark->transform().SetPosition(c.target);
    ScriptRunner r;
    ASSERT_TRUE(r.LoadText("steer Car Mark 5\nframes 3\n"));
    Run(r);
    ASSERT_EQ(r.exitCode(), 0) << r.message();
    // Read while the steering is still on: the script ends after 3 frames of the 5 seconds.
    float h = world.Get<InputManager>().GetAxis("Horizontal");
    if (c.sign == 0)
      EXPECT_NEAR(h, 0.0f, 1e-3f);
    else
      EXPECT_GT(h * float(c.sign), 0.5f) << c.target.x;
    ScriptRunner later;
    // The steering ends 0.3 s before the wait does, so the axis must be back at rest and not stuck
    // at its last value.
    ASSERT_TRUE(later.LoadText("steer Car Mark 0.2\nwait 0.5\nframes 1\n"));
    Run(later);
    EXPECT_NEAR(world.Get<InputManager>().GetAxis("Horizontal"), 0.0f, 1e-3f);
    // Removed at once, because the next case creates objects with the same names and the command
    // finds them by name.
    world.DestroyImmediate(car);
    world.DestroyImmediate(mark);
  }
  ScriptRunner bad;
  EXPECT_FALSE(bad.LoadText("steer Car Mark soon\n", "b"));
}

// "Name*" takes the nearest one ahead that can be driven to straight on: not
// one behind, not one behind a wall; with none such it stands and waits.
TEST_F(ScriptFixture, FollowPicksTheNearestOneAheadWithNothingInBetween) {
  world.CreateGameObject("Car");  // at the origin, facing +z
  GameObject* behind = world.CreateGameObject("Flee0");
  behind->transform().SetPosition({0, 0, -5});
  GameObject* walled = world.CreateGameObject("Flee1");
  walled->transform().SetPosition({-4, 0, 8});
  GameObject* wall = world.CreateGameObject("Wall");
  // The straight line from the car to Flee1 at (-4, 0, 8) passes through (-2, 0, 4), the middle of
  // this wall.
  wall->transform().SetPosition({-2, 0, 4});
  wall->AddComponent<BoxCollider>()->SetSize({2, 1, 0.5f});
  GameObject* clear = world.CreateGameObject("Flee2");
  // About 13.4 away, farther than Flee0 at 5 and Flee1 at 8.9, so choosing by distance alone would
  // pick the wrong one.
  clear->transform().SetPosition({6, 0, 12});
  world.Step(1.0f / 30);
  ScriptRunner r;
  ASSERT_TRUE(r.LoadText("follow Car Flee* 5\nframes 3\n"));
  Run(r);
  ASSERT_EQ(r.exitCode(), 0) << r.message();
  EXPECT_GT(world.Get<InputManager>().GetAxis("Horizontal"), 0.3f);  // towards Flee2, on the right

  // Leaves one candidate behind the car and one behind the wall, so neither steering nor throttle
  // may be given.
  world.DestroyImmediate(clear);
  ScriptRunner waits;
  ASSERT_TRUE(waits.LoadText("follow Car Flee* 5\nframes 3\n"));
  Run(waits);
  ASSERT_EQ(waits.exitCode(), 0) << waits.message();
  EXPECT_NEAR(world.Get<InputManager>().GetAxis("Horizontal"), 0.0f, 1e-3f);
  EXPECT_NEAR(world.Get<InputManager>().GetAxis("Vertical"), 0.0f, 1e-3f);
  world.DestroyImmediate(wall);
  ScriptRunner goes;
  ASSERT_TRUE(goes.LoadText("follow Car Flee* 5\nframes 3\n"));
  Run(goes);
  EXPECT_LT(world.Get<InputManager>().GetAxis("Horizontal"),
            -0.3f);  // the wall is gone: Flee1, on the left
}

}  // namespace
}  // namespace ronda
