#include "tests/engine/physics/physics_fixture.h"

namespace ronda::physics_test {
namespace {

/// A 1000 kg box car on four wheels; front wheels first.
struct Car {
  GameObject* body;
  Rigidbody* rb;
  WheelCollider* wheels[4];

  Car(World& w, const Vector3& pos, const Quaternion& rot = Quat::identity) {
    body = w.CreateGameObject("Car");
    body->transform().SetPositionAndRotation(pos, rot);
    body->AddComponent<BoxCollider>()->SetSize({1.8f, 0.8f, 4.0f});
    rb = body->AddComponent<Rigidbody>();
    rb->SetMass(1000);
    rb->SetCenterOfMass({0, -0.2f, 0});
    const Vector3 mounts[4] = {
        {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject* go = w.CreateGameObject("Wheel" + std::to_string(i), &body->transform());
      go->transform().SetLocalPosition(mounts[i]);
      wheels[i] = go->AddComponent<WheelCollider>();
      wheels[i]->SetRadius(0.35f);
      wheels[i]->SetSuspensionDistance(0.3f);
    }
  }
  void Motor(float torque) {
    for (auto* w : wheels) w->SetMotorTorque(torque);
  }
  void Brake(float torque) {
    for (auto* w : wheels) w->SetBrakeTorque(torque);
  }
  void Steer(float degrees) {
    wheels[0]->SetSteerAngle(degrees);
    wheels[1]->SetSteerAngle(degrees);
  }
  float forwardSpeed() const { return glm::dot(rb->velocity(), body->transform().forward()); }
};

TEST(WheelCollider, CarrysTheCarAtTheTargetPosition) {
  TestWorld tw;
  Floor(tw.world);
  Car car(tw.world, {0, 1.0f, 0});
  Steps(tw, 100);
  for (auto* w : car.wheels) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->sprungMass(), 250.0f, 1.0f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.force, 250.0f * 9.81f, 50.0f);
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    // Half way along the travel: the centre sits radius + 0.15 above the ground.
    Vector3 pos;
    Quaternion rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.02f);
  }
  // Mount height 0.3 below the body origin: the origin rests at 0.35 + 0.15 + 0.3.
  EXPECT_NEAR(car.body->transform().position().y, 0.8f, 0.02f);
  EXPECT_LT(Vec3::Magnitude(car.rb->velocity()), 0.01f);
}

TEST(WheelCollider, SprungMassFollowsTheCentreOfMass) {
  TestWorld tw;
  Floor(tw.world);
  Car car(tw.world, {0, 1.0f, 0});
  car.rb->SetCenterOfMass({0, -0.2f, 0.7f});  // towards the front axle
  Steps(tw, 50);
  float front = car.wheels[0]->sprungMass() + car.wheels[1]->sprungMass();
  float rear = car.wheels[2]->sprungMass() + car.wheels[3]->sprungMass();
  EXPECT_NEAR(front + rear, 1000.0f, 1.0f);
  EXPECT_NEAR(front, 750.0f, 5.0f);  // 0.7 of the 1.4 half wheelbase
}

TEST(WheelCollider, AcceleratesUnderMotorTorque) {
  TestWorld tw;
  Floor(tw.world);
  Car car(tw.world, {0, 1.0f, 0});
  Steps(tw, 50);
  car.Motor(250);
  Steps(tw, 150);  // 3 s
  float speed = car.forwardSpeed();
  EXPECT_GT(speed, 4.0f);
  EXPECT_LT(speed, 12.0f);
  EXPECT_GT(car.body->transform().position().z, 5.0f);
  EXPECT_NEAR(car.body->transform().position().x, 0.0f, 0.05f);  // straight
  // The wheels roll with the ground.
  float rollingRpm = speed / (2 * Mathf::PI * 0.35f) * 60.0f;
  for (auto* w : car.wheels) EXPECT_NEAR(w->rpm(), rollingRpm, rollingRpm * 0.15f);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
  EXPECT_LE(hit.forwardSlip, 0.0f);  // driving slip is negative

  // Reverse torque and then brakes bring it back to a stop.
  car.Motor(0);
  car.Brake(1500);
  Steps(tw, 150);
  EXPECT_NEAR(car.forwardSpeed(), 0.0f, 0.05f);
  for (auto* w : car.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 1.0f);
}

TEST(WheelCollider, BrakeHoldsTheCarOnASlope) {
  const float slope = 12.0f;  // degrees, rising towards +z
  for (bool braked : {true, false}) {
    TestWorld tw;
    GameObject* hill = StaticBox(tw.world, "Hill", {0, 0, 0}, {60, 1, 200});
    hill->transform().SetRotation(Quat::Euler(-slope, 0, 0));
    Quaternion tilt = Quat::Euler(-slope, 0, 0);
    Car car(tw.world, tilt * Vector3(0, 1.5f, 0), tilt);
    if (braked) car.Brake(2000);
    Steps(tw, 100);
    Vector3 start = car.body->transform().position();
    Steps(tw, 250);  // 5 s
    float moved = Vec3::Distance(car.body->transform().position(), start);
    if (braked) {
      EXPECT_LT(moved, 0.01f);
      EXPECT_LT(Vec3::Magnitude(car.rb->velocity()), 0.01f);
      for (auto* w : car.wheels) EXPECT_TRUE(w->isGrounded());
    } else {
      EXPECT_GT(moved, 5.0f);
      EXPECT_LT(car.forwardSpeed(), -1.0f);  // rolls back down
    }
  }
}

TEST(WheelCollider, TurnsWithSteerAngle) {
  for (float steer : {20.0f, -20.0f}) {
    TestWorld tw;
    Floor(tw.world);
    Car car(tw.world, {0, 1.0f, 0});
    Steps(tw, 50);
    car.Motor(200);
    Steps(tw, 75);
    car.Motor(60);
    car.Steer(steer);
    float yawBefore = car.body->transform().eulerAngles().y;
    Steps(tw, 50);
    float turned = Mathf::DeltaAngle(yawBefore, car.body->transform().eulerAngles().y);
    // Positive steer turns right: the heading swings towards +x.
    EXPECT_GT(turned * Mathf::Sign(steer), 15.0f) << steer;
    EXPECT_GT(car.body->transform().position().x * Mathf::Sign(steer), 0.3f) << steer;
    EXPECT_NEAR(car.body->transform().up().y, 1.0f, 0.05f);  // stays on its wheels
    Vector3 pos;
    Quaternion rot;
    car.wheels[0]->GetWorldPose(pos, rot);
    // The spin turns about the axle, so the axle direction shows the steering.
    float axleAngle = Vec3::SignedAngle(car.body->transform().right(), rot * Vec3::right, Vec3::up);
    EXPECT_NEAR(axleAngle, steer, 1.0f);
  }
}

// Light wheels answer a torque within one step, so the tyre force must be
// solved with the spin: torques within the tyre's grip leave the wheels rolling
// with the ground, and a brake beyond the grip holds them at the curve's peak
// instead of locking them.
TEST(WheelCollider, LightWheelsKeepRollingUnderTorquesAndBrakesAtTheGripLimit) {
  // Each wheel carries 250 kg; its peak grip torque is about 250 g × 1 × 0.35 m.
  const float peakTorque = 250.0f * 9.81f * 0.35f;
  struct Case {
    const char* what;
    float motor, brake, startSpeed;
    float grip;  // the share of the peak grip the car runs on
  } cases[] = {
      {"pull away at half the grip", 0.5f * peakTorque, 0, 0, 0.5f},
      {"brake at half the grip", 0, 0.5f * peakTorque, 20, 0.5f},
      {"brake at three times the grip", 0, 3 * peakTorque, 20, 1.0f},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    Floor(tw.world);
    Car car(tw.world, {0, 1.0f, 0});
    for (auto* w : car.wheels) w->SetMass(4);
    Steps(tw, 50);
    car.rb->SetVelocity(car.body->transform().forward() * c.startSpeed);
    Steps(tw, 2);  // the wheels take up the ground's speed
    car.Motor(c.motor);
    car.Brake(c.brake);
    float startZ = car.body->transform().position().z;
    float worstSlip = 0;
    for (int i = 0; i < 40; ++i) {
      Steps(tw, 1);
      for (auto* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit)) << c.what;
        worstSlip = std::max(worstSlip, std::fabs(hit.forwardSlip));
      }
    }
    // The tyres stay on the rising side of their curve and the wheels turn.
    EXPECT_LE(worstSlip, car.wheels[0]->forwardFriction().extremumSlip + 1e-3f) << c.what;
    for (auto* w : car.wheels) EXPECT_GT(w->rpm(), 10.0f) << c.what;
    if (c.motor > 0) {
      EXPECT_NEAR(car.forwardSpeed(), c.grip * 9.81f * 0.8f, 0.6f) << c.what;
    } else {
      Steps(tw, 250);
      EXPECT_NEAR(car.forwardSpeed(), 0.0f, 0.05f) << c.what;
      float distance = c.startSpeed * c.startSpeed / (2 * c.grip * 9.81f);
      EXPECT_NEAR(car.body->transform().position().z - startZ, distance, distance * 0.1f) << c.what;
    }
  }
}

// A two-wheeler keeps its roll frozen; a hard turn must not roll it anyway
// (through the gyroscopic term of the full inertia).
TEST(WheelCollider, ABodyWithFrozenRollStaysLevelInAHardTurn) {
  TestWorld tw;
  Floor(tw.world);
  GameObject* bike = tw.world.CreateGameObject("Bike");
  bike->transform().SetPosition({0, 0.6f, 0});
  bike->AddComponent<BoxCollider>()->SetSize({0.4f, 0.6f, 1.8f});
  auto* rb = bike->AddComponent<Rigidbody>();
  rb->SetMass(250);
  rb->SetCenterOfMass({0, 0.3f, 0});
  rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
  WheelCollider* wheels[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* go = tw.world.CreateGameObject("Wheel", &bike->transform());
    go->transform().SetLocalPosition({0, -0.2f, i == 0 ? 0.7f : -0.7f});
    wheels[i] = go->AddComponent<WheelCollider>();
    wheels[i]->SetRadius(0.3f);
    wheels[i]->SetSuspensionDistance(0.2f);
  }
  Steps(tw, 50);
  rb->SetVelocity({0, 0, 15});
  wheels[0]->SetSteerAngle(30);
  float worstRoll = 0;
  for (int i = 0; i < 100; ++i) {
    wheels[1]->SetMotorTorque(150);
    Steps(tw, 1);
    worstRoll =
        std::max(worstRoll, std::fabs(std::asin(bike->transform().right().y)) * Mathf::Rad2Deg);
  }
  EXPECT_LT(worstRoll, 1.0f);
  EXPECT_GT(bike->transform().position().y, 0.3f);
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(0, bike->transform().eulerAngles().y)),
            45.0f);  // it did turn
}

TEST(WheelCollider, DisabledWheelCarriesNothing) {
  TestWorld tw;
  Floor(tw.world);
  Car car(tw.world, {0, 1.0f, 0});
  Steps(tw, 50);
  for (auto* w : car.wheels) w->SetEnabled(false);
  Steps(tw, 50);
  for (auto* w : car.wheels) {
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit));
  }
  // Resting on its body box now.
  EXPECT_NEAR(car.body->transform().position().y, 0.4f, 0.03f);
}

TEST(WheelFrictionCurve, RisesToTheExtremumAndSettlesAtTheAsymptote) {
  WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_GT(c.Evaluate(0.1f), 0.4f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 1.0f);
  EXPECT_GT(c.Evaluate(0.6f), 0.5f);
  EXPECT_LT(c.Evaluate(0.6f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 0.5f);
}

}  // namespace
}  // namespace ronda::physics_test
