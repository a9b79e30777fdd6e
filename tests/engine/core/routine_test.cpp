/*
 * Runs coroutines on components of a small test world and checks when they resume, what stops them
 * and how they nest. StartRoutine runs the body up to its first wait. After that, stepping the
 * world moves it on, so the tests count steps or compare a log after a known number of frames. The
 * returned handle is used to stop a routine or to ask whether it still runs. Stopping is tried
 * through the handle, the object's active state, its parent's active state and destruction.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

class Waiter : public Component {
 public:
  // Starts at -1 so that a routine that never resumed cannot pass for one that resumed in a real
  // frame.
  int resumedFrame = -1;
  int steps = 0;
  Routine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    resumedFrame = Time::frameCount();
  }
  // Counts before it waits, so the first step happens inside StartRoutine itself. The loop has no
  // exit, so the routine ends only when something stops it.
  Routine Count() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
};

struct FrameCase {
  float fps;
  // Always 1.5 s times the rate: 30 fps gives 45 frames, 60 gives 90 and 50 gives 75.
  int expectedFrames;
};

class RoutineTiming : public ::testing::TestWithParam<FrameCase> {};

TEST_P(RoutineTiming, WaitResumesOnTheRightFrame) {
  TestWorld tw;
  World& w = tw.world;
  auto* c = w.CreateGameObject("w")->AddComponent<Waiter>();
  float dt = 1.0f / GetParam().fps;
  w.Step(dt);
  int startFrame = w.time().frameCount;
  c->StartRoutine(c->WaitThenMark(1.5f));
  // Five spare frames let a late resume still record its frame, so the failure shows how late it
  // came.
  for (int i = 0; i < GetParam().expectedFrames + 5; ++i) w.Step(dt);
  EXPECT_EQ(c->resumedFrame - startFrame, GetParam().expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Rates, RoutineTiming,
                         ::testing::Values(FrameCase{30, 45}, FrameCase{60, 90},
                                           FrameCase{50, 75}));

TEST(Routine, RunsAtOnceToFirstWaitThenOncePerFrame) {
  TestWorld tw;
  auto* c = tw.world.CreateGameObject("w")->AddComponent<Waiter>();
  c->StartRoutine(c->Count());
  EXPECT_EQ(c->steps, 1);
  tw.Frames(3);
  EXPECT_EQ(c->steps, 4);
}

TEST(Routine, StopsOnDeactivationButNotOnComponentDisable) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("w");
  auto* c = go->AddComponent<Waiter>();
  RoutineHandle h = c->StartRoutine(c->Count());
  c->SetEnabled(false);
  tw.Frames(2);
  // One step at the start plus two frames makes 3, although the component was disabled before
  // those frames.
  EXPECT_EQ(c->steps, 3);
  EXPECT_TRUE(c->IsRoutineRunning(h));

  go->SetActive(false);
  // The routine is gone as soon as SetActive returns, with no frame needed in between.
  EXPECT_FALSE(c->IsRoutineRunning(h));
  go->SetActive(true);
  tw.Frames(2);
  EXPECT_EQ(c->steps, 3);  // not resumed by reactivation

  // An inactive object refuses new routines.
  go->SetActive(false);
  EXPECT_FALSE(c->StartRoutine(c->Count()));
}

TEST(Routine, ParentDeactivationAndDestroyStopChildRoutines) {
  TestWorld tw;
  GameObject* parent = tw.world.CreateGameObject("p");
  auto* c = tw.world.CreateGameObject("c", &parent->transform())->AddComponent<Waiter>();
  RoutineHandle h = c->StartRoutine(c->Count());
  parent->SetActive(false);
  EXPECT_FALSE(c->IsRoutineRunning(h));
  parent->SetActive(true);
  h = c->StartRoutine(c->Count());
  tw.world.Destroy(parent);
  // The frame lets the destruction take effect. Afterwards the world is asked instead of c,
  // because c sat below the destroyed parent.
  tw.Frames(1);
  EXPECT_FALSE(tw.world.IsRoutineRunning(h));
  EXPECT_EQ(tw.world.RoutineCount(), 0u);
}

TEST(Routine, ConditionsEndOfFrameAndNesting) {
  TestWorld tw;
  struct Seq : Component {
    std::vector<std::string> log;
    bool flag = false;
    Routine Inner() {
      log.push_back("inner-start");
      co_await WaitForSeconds(0.1f);
      log.push_back("inner-end");
    }
    Routine Outer() {
      // The condition is looked at again in later frames, so setting the flag between frames has
      // no effect until the next one.
      co_await WaitUntil([this] { return flag; });
      log.push_back("flag");
      // Inner runs at once up to its own first wait, and Outer goes on only after Inner has
      // finished. That is why "flag" and "inner-start" appear in the same frame.
      co_await Inner();
      log.push_back("after-inner");
      co_await WaitForEndOfFrame();
      log.push_back("eof");
    }
  };
  auto* s = tw.world.CreateGameObject("s")->AddComponent<Seq>();
  s->StartRoutine(s->Outer());
  tw.Frames(3);
  EXPECT_TRUE(s->log.empty());
  s->flag = true;
  tw.Frames(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"flag", "inner-start"}));
  tw.Frames(6);
  EXPECT_EQ(s->log,
            (std::vector<std::string>{"flag", "inner-start", "inner-end", "after-inner", "eof"}));
}

TEST(Routine, StopRoutineByHandle) {
  TestWorld tw;
  auto* c = tw.world.CreateGameObject("w")->AddComponent<Waiter>();
  RoutineHandle a = c->StartRoutine(c->Count());
  RoutineHandle b = c->StartRoutine(c->WaitThenMark(0.1f));
  // Stops a before any frame has run, so steps stays at the 1 from its start, while b waits on
  // undisturbed and ends by itself.
  c->StopRoutine(a);
  tw.Frames(5);
  EXPECT_EQ(c->steps, 1);
  EXPECT_GT(c->resumedFrame, 0);
  EXPECT_FALSE(c->IsRoutineRunning(b));
}

}  // namespace
}  // namespace ronda
