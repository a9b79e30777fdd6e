// Mission triggers, guide line, route checkpoints, end-of-escort and barrier volumes.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/duty/path_mission.h"
#include "game/duty/path_trigger.h"
#include "game/duty/trigger_barrier.h"
#include "game/duty/trigger_end_mission.h"
#include "game/duty/trigger_mission.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// Keeps each report in order of arrival. It subscribes while enabled and unsubscribes when
// disabled, so switching the component off is enough to stop the calls.
class Recorder : public Component {
 public:
  void OnMission(TriggerMission* t, bool active) { calls.push_back({t, active}); }
  void OnEnable() override {
    EventSystemManager::onPlayerTriggerMission.Add(this, &Recorder::OnMission);
  }
  void OnDisable() override {
    EventSystemManager::onPlayerTriggerMission.Remove(this, &Recorder::OnMission);
  }
  std::vector<std::pair<TriggerMission*, bool>> calls;
};

// Implements the escort interface with a flag the test sets, so counting lost cars needs no
// driving.
class Escort : public Component, public IEscortDistance {
 public:
  bool IsStuck() const override { return stuck; }
  bool stuck = false;
};

// Sets up the event hub, the game manager and two visitors that the volumes tell apart by tag: the
// car is "PlayerCar", the officer on foot "Player".
class Triggers : public ::testing::Test {
 protected:
  Triggers() {
    World& w = tw.world;
    w.CreateGameObject("Hub")->AddComponent<EventSystemManager>();
    gm = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
    car = w.CreateGameObject("Car");
    car->SetTag("PlayerCar");
    officer = w.CreateGameObject("Officer");
    officer->SetTag("Player");
  }
  // Builds a trigger with its five parts as children. The build scope ends when the function
  // returns, so Awake finds the fields filled in. Without a volume, tests call the enter and leave
  // handlers directly; with one, the physics has to produce the calls.
  TriggerMission* MakeTrigger(const std::string& name, bool withVolume = false) {
    World::BuildScope scope(tw.world);  // Awake after the wiring
    GameObject* go = tw.world.CreateGameObject(name);
    if (withVolume) {
      auto* box = go->AddComponent<BoxCollider>();
      box->SetSize({6, 4, 6});
      box->SetIsTrigger(true);
    }
    auto* tm = go->AddComponent<TriggerMission>();
    tm->arrowT1 = tw.world.CreateGameObject("A1", &go->transform());
    tm->arrowT2 = tw.world.CreateGameObject("A2", &go->transform());
    tm->bound = tw.world.CreateGameObject("Bound", &go->transform());
    tm->container = tw.world.CreateGameObject("Container", &go->transform());
    tm->raidPos = tw.world.CreateGameObject("RaidPos", &go->transform());
    return tm;
  }
  TestWorld tw;
  GameManager* gm;
  GameObject* car;
  GameObject* officer;
};

TEST_F(Triggers, PlayerCarEnteringAndLeavingIsReported) {
  auto* rec = tw.world.CreateGameObject("Rec")->AddComponent<Recorder>();
  TriggerMission* tm = MakeTrigger("T");
  tm->HandleTriggerEnter(*officer);  // the officer on foot is only remembered
  EXPECT_EQ(tm->playerTrans.get(), officer);
  EXPECT_TRUE(rec->calls.empty());
  tm->HandleTriggerEnter(*car);
  tm->HandleTriggerExit(*car);
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[0], std::make_pair(tm, true));
  EXPECT_EQ(rec->calls[1], std::make_pair(tm, false));
  // Leaving clears the trigger's vehicle but not the manager's trigger, so gm->triggerMission
  // alone does not mean the car is still inside.
  EXPECT_EQ(gm->triggerMission.get(), tm);  // recorded either way
  EXPECT_EQ(tm->vehicleTrans.get(), nullptr);
  // Disabled subscribers are no longer called.
  rec->SetEnabled(false);
  tm->HandleTriggerEnter(*car);
  EXPECT_EQ(rec->calls.size(), 2u);
}

TEST_F(Triggers, APhysicsVolumeReportsThePlayerCar) {
  auto* rec = tw.world.CreateGameObject("Rec")->AddComponent<Recorder>();
  TriggerMission* tm = MakeTrigger("T", true);
  auto* box = tm->gameObject().GetComponent<BoxCollider>();
  // The volume reaches 3 units from the origin in x and the car 1 unit from its own centre, so at
  // x = 30 they are far apart.
  car->transform().SetPosition({30, 1, 0});
  // Kinematic, so gravity and contacts cannot move the car and it goes just where MovePosition
  // sends it.
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
  tw.Frames(2);
  EXPECT_TRUE(rec->calls.empty());
  car->GetComponent<Rigidbody>()->MovePosition({0, 1, 0});
  // MovePosition takes effect in a physics step, so a few frames must pass before the report
  // arrives. Exactly one call is expected, not one per frame inside.
  tw.Frames(3);
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(rec->calls[0], std::make_pair(tm, true));
  car->GetComponent<Rigidbody>()->MovePosition({30, 1, 0});
  tw.Frames(3);
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[1], std::make_pair(tm, false));
  // Switching the trigger off switches its volume off too.
  tm->EnableTrigger(false);
  EXPECT_FALSE(box->enabled());
}

TEST_F(Triggers, BoundStartsHiddenAndEnableTriggerSwapsArrowsAndArea) {
  TriggerMission* tm = MakeTrigger("T");
  tw.Frames(1);
  EXPECT_FALSE(tm->bound->activeSelf());
  // Switching the trigger off hides the arrows and shows the bound and the container; switching it
  // on brings the arrows back and hides the container.
  tm->EnableTrigger(false);
  EXPECT_FALSE(tm->arrowT1->activeSelf());
  EXPECT_FALSE(tm->arrowT2->activeSelf());
  EXPECT_TRUE(tm->bound->activeSelf());
  EXPECT_TRUE(tm->container->activeSelf());
  tm->EnableTrigger(true);
  EXPECT_TRUE(tm->arrowT1->activeSelf());
  EXPECT_FALSE(tm->container->activeSelf());
}

TEST_F(Triggers, OtherTriggersHideWhileOneRuns) {
  TriggerMission* a = MakeTrigger("A");
  TriggerMission* b = MakeTrigger("B");
  TriggerMission* lonely = MakeTrigger("Lonely");
  // The list includes the trigger itself, as a shared list would. It must skip its own entry, or
  // it would switch itself off along with the others.
  a->triggerMissions = {a, b, lonely};
  a->EnableDisableTriggerMissions(false);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
  a->EnableDisableTriggerMissions(true);
  EXPECT_TRUE(b->gameObject().activeSelf());
  lonely->EnableDisableTriggerMissions(false);  // an empty list hides nothing
  EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(Triggers, CarLostCountCountsStuckEscorts) {
  TriggerMission* tm = MakeTrigger("T");
  std::vector<Escort*> escorts;
  for (int i = 0; i < 3; ++i) {
    escorts.push_back(tw.world.CreateGameObject("E")->AddComponent<Escort>());
    tm->carAIDistances.push_back(escorts.back());
  }
  tm->carAIDistances.push_back(nullptr);  // a missing entry is skipped
  // Two of the three escorts are stuck, so the count is 2; the null entry adds nothing and must
  // not be followed.
  escorts[0]->stuck = escorts[2]->stuck = true;
  EXPECT_EQ(tm->CarLostCount(), 2);
}

TEST_F(Triggers, PlayerIsMovedToTheCheckPlace) {
  TriggerMission* tm = MakeTrigger("T");
  // The trigger stands at the origin, so this world position is also the local one of its child.
  tm->raidPos->transform().SetPosition({4, 0, 9});
  tw.Frames(1);
  // Added before the move, because the move is what switches the animator off and starts its rest.
  auto* animator = officer->AddComponent<Animator>();
  tm->MovePlayerToSpawnPosition(&officer->transform());
  EXPECT_EQ(officer->transform().position(), Vector3(4, 0, 9));
  // The officer's animation rests for 1.5 s after the move.
  EXPECT_FALSE(animator->enabled());
  // 1.4 s is just short of the rest and 1.4 + 0.2 = 1.6 s just past it, so the pair brackets the
  // 1.5 s.
  tw.Run(1.4f);
  EXPECT_FALSE(animator->enabled());
  tw.Run(0.2f);
  EXPECT_TRUE(animator->enabled());
}

TEST_F(Triggers, ArrowsSpinAndBob) {
  TriggerMission* tm = MakeTrigger("T");
  // Set after Awake but before the first frame, so the movement must not read these values as
  // early as Awake.
  tm->rotateDegree = 90;
  tm->rotateTime = 5;
  tm->yValue = 0.5f;
  tm->yTime = 5;
  // Half of the 5 s has passed: the first arrow has risen 0.5 * 2.5 / 5 = 0.25 and the second has
  // turned 90 * 2.5 / 5 = 45 degrees. The tolerances leave room for frame steps.
  tw.Run(2.5f);
  EXPECT_NEAR(tm->arrowT1->transform().localPosition().y, 0.25f, 0.02f);
  EXPECT_NEAR(tm->arrowT2->transform().localEulerAngles().y, 45.0f, 1.0f);
}

TEST_F(Triggers, EndVolumeFinishesTheEscort) {
  auto* end = tw.world.CreateGameObject("End")->AddComponent<TriggerEndMission>();
  // The officer on foot must not end the escort; only the player's car does.
  end->HandleTriggerEnter(*officer);
  EXPECT_FALSE(gm->IsFinishEscort());
  end->HandleTriggerEnter(*car);
  EXPECT_TRUE(gm->IsFinishEscort());
}

TEST_F(Triggers, BarrierArmSwings) {
  GameObject* gate = tw.world.CreateGameObject("Gate");
  auto* barrier = gate->AddComponent<TriggerBarrier>();
  // The barrier is given no reference to the arm and has to find it among its children, so the arm
  // must exist before the first frame.
  GameObject* arm = tw.world.CreateGameObject("Arm", &gate->transform());
  barrier->openDeg = 80;
  barrier->closeDeg = 0;
  barrier->timer = 1;
  tw.Frames(1);
  barrier->HandleTriggerEnter(*car);
  // The swing takes timer = 1 s, so after 1.1 s the arm must have arrived at openDeg.
  tw.Run(1.1f);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 80.0f, 0.5f);
  barrier->HandleTriggerExit(*car);
  tw.Run(1.1f);
  EXPECT_NEAR(std::fmod(arm->transform().localEulerAngles().z + 360.0f, 360.0f), 0.0f, 0.5f);
}

// A running mission with four waypoints at z = 10, 20, 30 and 40 and the car at the origin. The
// checkpoints have no volume or position, since the tests call their handlers directly.
class Route : public Triggers {
 protected:
  Route() {
    GameObject* lineGo = tw.world.CreateGameObject("Line");
    // Kept inactive while it is built, so the line first wakes after its waypoints are listed.
    lineGo->SetActive(false);
    renderer = lineGo->AddComponent<LineRenderer>();
    line = lineGo->AddComponent<PathMission>();
    for (int i = 0; i < 4; ++i) {
      GameObject* wp = tw.world.CreateGameObject("WP" + std::to_string(i));
      wp->AddComponent<MeshRenderer>();
      wp->transform().SetPosition({0, 0, 10.0f * (i + 1)});
      line->listPositions.push_back(wp);
      checkpoints.push_back(
          tw.world.CreateGameObject("CP" + std::to_string(i))->AddComponent<PathTrigger>());
    }
    lineGo->SetActive(true);
    gm->SetPlayerVehicle(car);
    // Checkpoints count only while this is set; CheckpointsDoNothingOutsideAMission clears it
    // again.
    gm->isMissionStarted = true;  // a mission with time left and its target ahead
    gm->timerMission = 100;
    gm->vehicleMax = 5;
  }
  PathMission* line;
  LineRenderer* renderer;
  std::vector<PathTrigger*> checkpoints;
};

TEST_F(Route, LineStartsAheadOfTheCarThroughTheRemainingWaypoints) {
  tw.Frames(1);
  ASSERT_EQ(line->newPositions.size(), 4u);
  // The first point follows the car and takes the place of waypoint 0, so the list still has four
  // entries and waypoint 1 at z = 20 comes second.
  EXPECT_EQ(line->newPositions[0], Vector3(0, 0, 2));  // 2 units ahead of the car
  EXPECT_EQ(line->newPositions[1], Vector3(0, 0, 20));
  EXPECT_EQ(line->lineCounter, 0);
  EXPECT_EQ(renderer->positions(), line->newPositions);
  EXPECT_FALSE(
      line->listPositions[0]->GetComponent<MeshRenderer>()->enabled());  // waypoint marks hidden
}

TEST_F(Route, ACheckpointCountsOnceAndOutOfOrderDropsTheFirstRemainingPoint) {
  checkpoints[2]->HandleTriggerEnter(*car);  // out of order
  checkpoints[2]->HandleTriggerEnter(*car);  // again: no second count
  checkpoints[1]->HandleTriggerEnter(*officer);
  // The counter holds how many checkpoints were hit, not which: checkpoint 2 adds just 1, its
  // repeat nothing, and the officer nothing.
  EXPECT_EQ(line->lineCounter, 1);
  tw.Frames(1);
  // The second point is waypoint lineCounter + 1 = 2, at z = 30.
  EXPECT_EQ(line->newPositions[1], Vector3(0, 0, 30));  // waypoint 1 + 1
  // Re-enabling the checkpoint arms it again.
  checkpoints[2]->SetEnabled(false);
  // Enabling is what arms a checkpoint, so the same one can count again, here from 1 to 2.
  checkpoints[2]->SetEnabled(true);
  checkpoints[2]->HandleTriggerEnter(*car);
  EXPECT_EQ(line->lineCounter, 2);
}

TEST_F(Route, PastTheLastCheckpointTheLineStillStartsAheadOfTheCar) {
  for (PathTrigger* cp : checkpoints) cp->HandleTriggerEnter(*car);
  // The counter now equals the number of waypoints, so lineCounter + 1 would lie beyond the list.
  // The line must still be built, from the car's own position: z = 50 + 2 = 52.
  ASSERT_EQ(line->lineCounter, 4);
  car->transform().SetPosition({5, 0, 50});
  tw.Frames(1);
  EXPECT_EQ(line->newPositions[0], Vector3(5, 0, 52));
  EXPECT_EQ(renderer->positions()[0], Vector3(5, 0, 52));
}

TEST_F(Route, CheckpointsDoNothingOutsideAMission) {
  gm->isMissionStarted = false;
  checkpoints[0]->HandleTriggerEnter(*car);
  EXPECT_EQ(line->lineCounter, 0);
  // A hit outside a mission must not use the checkpoint up, or it would be missing once the
  // mission starts.
  EXPECT_TRUE(checkpoints[0]->Armed());
}

}  // namespace
}  // namespace ronda
