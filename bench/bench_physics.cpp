// Cost of one physics step of a city: 500 static buildings on a ground slab,
// 50 cars (a box body on four wheel colliders) circling at the crossings, 30
// walkers on character controllers pacing the pavements, 100 trigger volumes
// at crossings that the cars and walkers pass through.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace ronda;

namespace {

constexpr float kStep = 0.02f;
constexpr int kCols = 25, kRows = 20;  // 500 buildings
constexpr float kSpacing = 45.0f;      // building pitch; the streets are 33 m wide
constexpr float kBuilding = 12.0f;

Vector3 Crossing(int col, int row) {
  return {(float(col) + 0.5f) * kSpacing, 0, (float(row) + 0.5f) * kSpacing};
}

// Holds a steady circle at walking pace for a car.
class Driver : public Component {
 public:
  WheelCollider* wheels[4] = {};
  Rigidbody* rb = nullptr;
  void FixedUpdate() override {
    float speed = glm::dot(rb->velocity(), transform().forward());
    float torque = speed < 7.0f ? 150.0f : 0.0f;
    wheels[2]->SetMotorTorque(torque);
    wheels[3]->SetMotorTorque(torque);
    wheels[0]->SetSteerAngle(12.0f);
    wheels[1]->SetSteerAngle(12.0f);
  }
};

// Walks back and forth along a pavement.
class Walker : public Component {
 public:
  CharacterController* cc = nullptr;
  Vector3 direction{1, 0, 0};
  float walked = 0, fall = 0;
  void FixedUpdate() override {
    fall = cc->isGrounded() ? 1.0f : fall + 9.81f * kStep;
    cc->Move((direction * 1.5f + Vector3(0, -fall, 0)) * kStep);
    walked += 1.5f * kStep;
    if (walked > 20.0f) {
      walked = 0;
      direction = -direction;
    }
  }
};

class Counter : public Component {
 public:
  int events = 0;
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
};

void BuildCity(World& w) {
  World::BuildScope scope(w);
  GameObject* ground = w.CreateGameObject("Ground");
  ground->transform().SetPosition({kCols * kSpacing / 2, -0.5f, kRows * kSpacing / 2});
  ground->AddComponent<BoxCollider>()->SetSize({kCols * kSpacing + 100, 1, kRows * kSpacing + 100});

  for (int c = 0; c < kCols; ++c) {
    for (int r = 0; r < kRows; ++r) {
      GameObject* b = w.CreateGameObject("Building");
      float height = 8.0f + float((c * 7 + r * 3) % 5) * 4.0f;
      b->transform().SetPosition({float(c) * kSpacing, height / 2, float(r) * kSpacing});
      b->AddComponent<BoxCollider>()->SetSize({kBuilding, height, kBuilding});
    }
  }

  // Crossings sit between four buildings; cars take the first 50, triggers 100.
  int cars = 0, triggers = 0;
  for (int c = 0; c + 1 < kCols && (cars < 50 || triggers < 100); ++c) {
    for (int r = 0; r + 1 < kRows && (cars < 50 || triggers < 100); ++r) {
      Vector3 at = Crossing(c, r);
      if (triggers < 100) {
        GameObject* t = w.CreateGameObject("Trigger");
        t->transform().SetPosition(at + Vector3(0, 2, -10));
        auto* box = t->AddComponent<BoxCollider>();
        box->SetSize({8, 4, 8});
        box->SetIsTrigger(true);
        t->AddComponent<Counter>();
        ++triggers;
      }
      if (cars < 50 && (c + r) % 2 == 0) {
        GameObject* car = w.CreateGameObject("Car");
        car->transform().SetPosition(at + Vector3(-10, 1.0f, 0));
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.8f, 4.0f});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1000);
        rb->SetCenterOfMass({0, -0.2f, 0});
        auto* driver = car->AddComponent<Driver>();
        driver->rb = rb;
        const Vector3 mounts[4] = {
            {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
          GameObject* wheel = w.CreateGameObject("Wheel", &car->transform());
          wheel->transform().SetLocalPosition(mounts[i]);
          auto* wc = wheel->AddComponent<WheelCollider>();
          wc->SetRadius(0.35f);
          wc->SetSuspensionDistance(0.3f);
          driver->wheels[i] = wc;
        }
        ++cars;
      }
    }
  }

  // Walkers pace the pavement beside a building's wall, passing through a trigger.
  for (int i = 0; i < 30; ++i) {
    int c = 1 + i % 20, r = 1 + (i / 20) * 5;
    GameObject* go = w.CreateGameObject("Walker");
    go->transform().SetPosition({float(c) * kSpacing - 10, 0.1f, float(r) * kSpacing + 7.5f});
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    cc->SetRadius(0.4f);
    cc->SetHeight(1.8f);
    go->AddComponent<Walker>()->cc = cc;
  }
}

}  // namespace

static void BM_Physics_CityStep(benchmark::State& state) {
  World world;
  BuildCity(world);
  for (int i = 0; i < 100; ++i) world.Step(kStep);  // settle on the wheels and get going
  int events = 0;
  for (auto* t : world.FindObjectsOfType<Counter>()) events -= t->events;
  int steps = 0;
  for (auto _ : state) {
    world.Step(kStep);
    ++steps;
  }
  // What the scene was doing, to show it is the scene described.
  for (auto* t : world.FindObjectsOfType<Counter>()) events += t->events;
  float speed = 0, grounded = 0, walkers = 0;
  auto drivers = world.FindObjectsOfType<Driver>();
  for (auto* d : drivers) {
    speed += Vec3::Magnitude(d->rb->velocity()) / float(drivers.size());
    for (auto* w : d->wheels) grounded += w->isGrounded() ? 0.25f / float(drivers.size()) : 0;
  }
  for (auto* w : world.FindObjectsOfType<Walker>()) walkers += w->cc->isGrounded() ? 1 : 0;
  state.counters["carSpeed"] = speed;
  state.counters["wheelsGrounded"] = grounded;
  state.counters["walkersGrounded"] = walkers;
  state.counters["triggerEventsPerStep"] = steps ? float(events) / float(steps) : 0;
}
BENCHMARK(BM_Physics_CityStep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
