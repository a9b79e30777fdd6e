// City pedestrians: walking pace from the kit's controls, the animator's
// floats, and a death (fine saved at once, penalty label at the pedestrian,
// one ragdoll, then gone) by a shot report and by the player's car.
#include "game/world/pedestrian_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/kits/traffic/pedestrian_ai.h"
#include "engine/kits/traffic/pedestrian_network.h"
#include "engine/kits/traffic/pedestrian_spawner.h"
#include "engine/kits/traffic/traffic_spawner.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "game/core/data_manager.h"
#include "game/core/event_system_manager.h"
#include "game/core/save_manager.h"
#include "game/scenes/city_street_life.h"
#include "game/scenes/pedestrian_template.h"
#include "game/ui/ui_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

TEST(PedestrianController, WalkingPaceFromThrottleAndBrake) {
  TestWorld tw;
  RegisterPedestrianTemplates();
  auto* pc = BuildPedestrian(tw.world, 0)->GetComponent<PedestrianController>();
  struct Case {
    float steer, brake, throttle, speed;
  };
  const Case cases[] = {{0, 0, 1, 1.5f},
                        {0.3f, 0, 0.5f, 0.75f},
                        {0, 0.2f, 1, 1.2f},
                        {-1, 0.6f, 0.3f, 0},
                        {0, 1, 0, 0}};
  for (const Case& c : cases) {
    pc->OnAIUpdate(c.steer, c.brake, c.throttle, false);
    EXPECT_NEAR(pc->speed, c.speed, 1e-5f) << c.throttle << " - " << c.brake;
    EXPECT_FLOAT_EQ(pc->direction, c.steer);
  }
  // A dead pedestrian takes no more controls.
  pc->Reset(false);
  pc->OnAIUpdate(1, 0, 1, false);
  EXPECT_FLOAT_EQ(pc->speed, 0);
}

TEST(PedestrianController, FullSteeringSendsDirection45AndAngularSpeed225) {
  TestWorld tw;
  RegisterPedestrianTemplates();
  GameObject* go = BuildPedestrian(tw.world, 3);
  auto* pc = go->GetComponent<PedestrianController>();
  go->GetComponent<PedestrianAI>()->SetEnabled(false);  // the controls come from the test
  tw.Frames(1);
  ASSERT_TRUE(pc->animator()->GetCurrentAnimatorStateInfo(0).IsName("Locomotion.Idle"));
  pc->OnAIUpdate(1, 0, 0, false);
  tw.Frames(1);
  EXPECT_FLOAT_EQ(pc->animator()->GetFloat("Direction"), 45.0f);
  EXPECT_FLOAT_EQ(pc->animator()->GetFloat("AngularSpeed"), 225.0f);
  EXPECT_FLOAT_EQ(pc->animator()->GetFloat("Speed"), 0.0f);
}

TEST(PedestrianController, SpeedJumpsFromIdleAndEasesWhileWalking) {
  TestWorld tw;
  RegisterPedestrianTemplates();
  GameObject* go = BuildPedestrian(tw.world, 1);
  auto* pc = go->GetComponent<PedestrianController>();
  go->GetComponent<PedestrianAI>()->SetEnabled(false);
  tw.Frames(1);
  pc->OnAIUpdate(0, 0, 1, false);
  tw.Frames(1);
  EXPECT_FLOAT_EQ(pc->animator()->GetFloat("Speed"), 1.5f);  // no damping out of Idle
  tw.Run(1.0f);
  ASSERT_TRUE(pc->animator()->GetCurrentAnimatorStateInfo(0).IsName("Locomotion.WalkRun"));
  ASSERT_FALSE(pc->animator()->IsInTransition(0));
  pc->OnAIUpdate(0, 0, 0.5f, false);
  tw.Frames(1);
  float s = pc->animator()->GetFloat("Speed");
  EXPECT_LT(s, 1.5f);
  EXPECT_GT(s, 0.8f);  // one frame of the 0.1 s damping
  tw.Run(1.0f);
  EXPECT_NEAR(pc->animator()->GetFloat("Speed"), 0.75f, 0.01f);
}

// The city with its crowd.
struct City {
  MissionRig rig{0};
  PedestrianSpawner* spawner = nullptr;
  PlayerData saved = DataManager::PlayerDatas;

  City() {
    spawner = rig.world().FindObjectOfType<PedestrianSpawner>();
    DataManager::PlayerDatas.money = 10000;
  }
  ~City() { DataManager::PlayerDatas = saved; }

  std::vector<PedestrianController*> Alive() {
    std::vector<PedestrianController*> out;
    for (const auto& w : spawner->walkers())
      if (w && w->activeInHierarchy())
        if (auto* pc = w->GetComponent<PedestrianController>(); pc && pc->doWalking)
          out.push_back(pc);
    return out;
  }
  int SavedMoney() {
    PlayerData keep = DataManager::PlayerDatas;
    SaveManager::LoadByDeSerialization();
    int money = DataManager::PlayerDatas.money;
    DataManager::PlayerDatas = keep;
    return money;
  }
};

TEST(PedestrianController, TheCityKeepsItsCrowdWalking) {
  City city;
  ASSERT_NE(city.spawner, nullptr);
  EXPECT_EQ(city.spawner->ActiveCount(), kCityPedestrians);
  std::vector<PedestrianController*> alive = city.Alive();
  ASSERT_EQ(int(alive.size()), kCityPedestrians);
  std::vector<Vector3> start;
  for (auto* pc : alive) start.push_back(pc->transform().position());
  city.rig.tw.Run(4.0f);
  int walked = 0;
  for (size_t i = 0; i < alive.size(); ++i) {
    float d = Vec3::Distance(start[i], alive[i]->transform().position());
    if (d > 2.0f) ++walked;
    // On the walking surfaces, upright.
    EXPECT_LT(alive[i]->transform().position().y, 0.25f);
    EXPECT_GT(alive[i]->transform().up().y, 0.99f);
  }
  EXPECT_GT(walked, kCityPedestrians * 2 / 3);
  // Every pedestrian's hit collider is where vehicles and shots look for it.
  EXPECT_EQ(VehicleEvents::findPedestrian(alive[0]->gameObject()), alive[0]);
  GameObject* hitBox = alive[0]->mainCollider ? &alive[0]->mainCollider->gameObject() : nullptr;
  ASSERT_NE(hitBox, nullptr);
  EXPECT_TRUE(hitBox->CompareTag("TrafficCar"));
  EXPECT_EQ(hitBox->transform().parent()->parent(), &alive[0]->transform());
  EXPECT_EQ(VehicleEvents::findPedestrian(*hitBox), alive[0]);
}

TEST(PedestrianController, AKillFinesSavesShowsTheLabelAndRemovesThePedestrian) {
  City city;
  std::vector<PedestrianController*> alive = city.Alive();
  ASSERT_GE(alive.size(), 2u);
  PedestrianController* victim = alive[0];
  PedestrianController* bystander = alive[1];
  UIManager& ui = city.rig.ui();

  EventSystemManager::Instance->OnPedestrianKilled(victim, victim->transform().position(), 2.0f);
  EXPECT_EQ(DataManager::PlayerDatas.money, 8000);
  EXPECT_EQ(city.SavedMoney(), 8000);  // written at once, before the label goes
  EXPECT_TRUE(UIManager::IsShown(ui.penaltyPanelEffect.get()));
  EXPECT_FALSE(victim->doWalking);
  EXPECT_TRUE(bystander->doWalking);
  EXPECT_TRUE(victim->tempRagdoll);
  EXPECT_FALSE(victim->skinRender->activeSelf());
  // The label stands at the pedestrian's screen point (where the main camera
  // sees him, when he is on screen).
  Vector2 screen = UIManager::worldToScreenPoint(victim->transform().position());
  auto* label = ui.penaltyPanelEffect->GetComponent<RectTransform>();
  ASSERT_NE(label, nullptr);
  Rect shown = label->GetScreenRect();
  EXPECT_NEAR(shown.center().x, screen.x, 1.0f);
  EXPECT_NEAR(shown.center().y, screen.y, 1.0f);

  // The same death reported again (a second bullet) changes nothing.
  Ref<GameObject> firstBody = victim->tempRagdoll;
  EventSystemManager::Instance->OnPedestrianKilled(victim, victim->transform().position(), 2.0f);
  EXPECT_EQ(DataManager::PlayerDatas.money, 8000);
  EXPECT_EQ(victim->tempRagdoll.get(), firstBody.get());

  city.rig.tw.Run(1.9f);
  EXPECT_TRUE(victim->gameObject().activeSelf());
  city.rig.tw.Run(0.2f);
  EXPECT_FALSE(UIManager::IsShown(ui.penaltyPanelEffect.get()));
  EXPECT_FALSE(victim->gameObject().activeSelf());
  EXPECT_TRUE(bystander->doWalking);
  EXPECT_EQ(DataManager::PlayerDatas.money, 8000);
}

TEST(PedestrianController, ThePlayersCarRunsOneDown) {
  City city;
  GameObject& car = city.rig.playerCar();
  std::vector<PedestrianController*> alive = city.Alive();
  ASSERT_FALSE(alive.empty());
  PedestrianController* victim = alive[0];
  // Standing still in the lane 15 m ahead of the car.
  victim->GetComponent<PedestrianAI>()->SetEnabled(false);
  Vector3 ahead = car.transform().position() + car.transform().forward() * 15.0f;
  victim->GetComponent<Rigidbody>()->SetPosition({ahead.x, 0.02f, ahead.z});
  victim->GetComponent<Rigidbody>()->SetVelocity(Vec3::zero);
  city.rig.Frames(2);
  ScriptedInput& in = city.rig.world().Get<ScriptedInput>();
  in.SetAxis("Vertical", 1);
  for (int i = 0; i < 150 && victim->doWalking; ++i) city.rig.Frames(1);
  in.SetAxis("Vertical", 0);
  EXPECT_FALSE(victim->doWalking);
  EXPECT_EQ(DataManager::PlayerDatas.money, 8000);
  EXPECT_TRUE(UIManager::IsShown(city.rig.ui().penaltyPanelEffect.get()));
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

// The crossings at the signalled junctions open and close with the lights of
// the road they cross: half a light cycle later each has turned the other
// way. (The streets are emptied first: a car moving over a crossing closes
// it whatever the lights say.)
TEST(PedestrianController, CrossingsFollowTheLightsOfTheRoadTheyCross) {
  MissionRig rig(0);
  if (auto* traffic = rig.world().FindObjectOfType<TrafficSpawner>()) {
    traffic->SetEnabled(false);
    for (const auto& car : traffic->activeCars())
      if (car) car->SetActive(false);
  }
  auto* spawner = rig.world().FindObjectOfType<PedestrianSpawner>();
  ASSERT_NE(spawner, nullptr);
  const PedestrianNetwork& net = *spawner->network;
  int crossings = 0;
  for (int i = 0; i < net.linkCount(); ++i)
    crossings = std::max(crossings, net.link(i).crossing + 1);
  ASSERT_GE(crossings, 8);
  auto states = [&] {
    std::vector<bool> open;
    for (int c = 0; c < crossings; ++c) open.push_back(net.CanCross(c));
    return open;
  };
  rig.tw.Run(3.0f);
  std::vector<bool> before = states();
  int openBefore = int(std::count(before.begin(), before.end(), true));
  EXPECT_GT(openBefore, 0);
  EXPECT_LT(openBefore, crossings);
  rig.tw.Run(25.0f);  // green 20 + yellow 5: the other road's turn
  std::vector<bool> after = states();
  int flipped = 0;
  for (int c = 0; c < crossings; ++c) flipped += before[size_t(c)] != after[size_t(c)];

  EXPECT_EQ(flipped, crossings);
}

}  // namespace
}  // namespace ronda
