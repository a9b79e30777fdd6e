/*
 * Builds box objects in a test world, steps that world at a fixed rate and records physics
 * callbacks. Boxes without a Rigidbody serve as fixed scenery, those with one are simulated. A
 * test places its boxes, adds a Recorder where it wants to see contacts, calls Steps and then
 * reads the results.
 */
#pragma once
// Small scene builders shared by the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/testkit/test_world.h"

namespace ronda::physics_test {

/// One physics step per frame.
constexpr float kStep = 0.02f;
inline void Steps(TestWorld& tw, int n) { tw.world.StepFrames(n, kStep); }

inline GameObject* StaticBox(World& w, const std::string& name, const Vector3& pos,
                             const Vector3& size, int layer = 0) {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(pos);
  go->SetLayer(layer);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

/// A wide floor whose top is at y = 0.
inline GameObject* Floor(World& w, int layer = 0) {
  // The box is 1 high and centred at y = -0.5, so its top is at -0.5 + 0.5 = 0.
  return StaticBox(w, "Floor", {0, -0.5f, 0}, {200, 1, 200}, layer);
}

inline Rigidbody* DynamicBox(World& w, const std::string& name, const Vector3& pos,
                             const Vector3& size = {1, 1, 1}, float mass = 1.0f, int layer = 0) {
  GameObject* go = w.CreateGameObject(name);
  go->transform().SetPosition(pos);
  go->SetLayer(layer);
  go->AddComponent<BoxCollider>()->SetSize(size);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  return rb;
}

/// Counts every trigger and collision callback it gets.
class Recorder : public Component {
 public:
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  // Collisions are logged here too, as "hit", "touch" and "part", so the two kinds of contact stay
  // distinct and their order can be checked.
  std::vector<std::string> log;  // "enter Other", "stay Other", "exit Other"
  // Only collisions fill this; triggers leave it as it was, while lastOther follows both kinds.
  Collision lastCollision;
  Collider* lastOther = nullptr;

  void OnTriggerEnter(Collider& other) override { Note(triggerEnter, "enter", other); }
  void OnTriggerStay(Collider& other) override { Note(triggerStay, "stay", other); }
  void OnTriggerExit(Collider& other) override { Note(triggerExit, "exit", other); }
  void OnCollisionEnter(Collision& c) override { NoteCollision(collisionEnter, "hit", c); }
  void OnCollisionStay(Collision& c) override { NoteCollision(collisionStay, "touch", c); }
  void OnCollisionExit(Collision& c) override { NoteCollision(collisionExit, "part", c); }

 private:
  // The counter comes in by reference, so one helper serves the three trigger callbacks.
  void Note(int& counter, const char* what, Collider& other) {
    ++counter;
    lastOther = &other;
    log.push_back(std::string(what) + " " + other.gameObject().name());
  }
  void NoteCollision(int& counter, const char* what, Collision& c) {
    ++counter;
    lastCollision = c;
    lastOther = c.collider;
    log.push_back(std::string(what) + " " + c.gameObject->name());
  }
};

}  // namespace ronda::physics_test
