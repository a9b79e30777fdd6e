// The vehicle orbit swings back behind a moving vehicle once the player stops looking around.
#include "engine/kits/vehicle/vehicle_camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace ronda {
namespace {

struct Rig {
  World world;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  VehicleCameraController* cam = nullptr;
  Rig() {
    world.MakeCurrent();
    car = world.CreateGameObject("Car");
    car->transform().SetEulerAngles({0, 90, 0});  // heading +x after a right turn
    body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    car->AddComponent<VehicleViewConfig>();
    GameObject* c = world.CreateGameObject("Camera");
    cam = c->AddComponent<VehicleCameraController>();
    cam->cameraCollisions = false;
    cam->SetTarget(&car->transform());
    world.StepFrames(1);
    cam->orbitYaw = 0;  // still looking the old way
  }
  float Behind() const { return Mathf::DeltaAngle(cam->orbitYaw, 90); }
};

TEST(VehicleOrbit, SwingsBehindAMovingCarOnceTheLookInputRests) {
  struct Case {
    float speed;
    bool looking;
    bool swings;
  };
  for (Case c : {Case{10, false, true}, {0, false, false}, {10, true, false}}) {
    Rig r;
    for (int f = 0; f < 150; ++f) {  // 5 s
      r.body->SetVelocity(r.car->transform().forward() * c.speed);
      // A player who keeps a finger on the view turns it a little all the time.
      r.world.Get<InputManager>().SetVirtualAxis("Mouse X", c.looking ? 0.01f : 0.0f);
      r.world.StepFrames(1);
    }
    if (c.swings) {
      EXPECT_LT(std::fabs(r.Behind()), 10) << c.speed;
    } else {
      EXPECT_GT(std::fabs(r.Behind()), 80) << c.speed << " " << c.looking;
    }
  }
}

TEST(VehicleOrbit, WaitsBeforeSwinging) {
  Rig r;
  for (int f = 0; f < 30; ++f) {  // 1 s: under the delay
    r.body->SetVelocity(r.car->transform().forward() * 10.0f);
    r.world.StepFrames(1);
  }
  EXPECT_GT(std::fabs(r.Behind()), 85);
}

}  // namespace
}  // namespace ronda
