// The follow camera around the officer (aim mode, pinch zoom) and the garage
// camera rig.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "game/core/event_system_manager.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

// The camera keeps its distance from a point tempOffsetY above the target's pivot, so the length
// must be measured from there and not from the feet.
float LookDistance(const OfficerWorld& ow, Transform& target) {
  Vector3 look = target.position() + Vec3::up * ow.cam->tempOffsetY;
  return Vec3::Distance(ow.camObject->transform().position(), look);
}

TEST(FollowCamera, AimClosesInOverTheShoulderAndReturnsToTheClampedDistance) {
  OfficerWorld ow;
  ow.Frames(3);
  EXPECT_TRUE(ow.cam->isPlayerOrbit);
  EXPECT_FLOAT_EQ(ow.cam->distance, 4.0f);
  EXPECT_FLOAT_EQ(ow.cam->tempOffsetY, 1.6f);
  ow.in.Press("Aim");
  ow.Frames(3);
  EXPECT_TRUE(ow.cam->aiming);
  EXPECT_FLOAT_EQ(ow.cam->distance, 1.5f);
  EXPECT_FLOAT_EQ(ow.cam->tempOffsetY, 1.8f);
  EXPECT_EQ(ow.cam->rotationOffset, ow.cam->aimRotationOffset);
  // The distance field already holds 1.5 after three frames, but the camera object needs time to
  // travel there, hence the long run before its real position is measured.
  ow.Run(3.0f);
  EXPECT_NEAR(LookDistance(ow, ow.officer->transform()), 1.5f, 0.02f);

  // Aim is a toggle: the same button that started it ends it.
  ow.in.Press("Aim");
  ow.Frames(3);
  EXPECT_FALSE(ow.cam->aiming);
  EXPECT_FLOAT_EQ(ow.cam->distance, 2.5f);  // 1.5 clamped to the officer's minimum
  EXPECT_FLOAT_EQ(ow.cam->tempOffsetY, 1.6f);
  EXPECT_EQ(ow.cam->rotationOffset, Vec3::zero);
}

TEST(FollowCamera, TurnsTheOfficerOnFootButNotInTheVehicleAndKeepsAimAcrossTargets) {
  OfficerWorld ow;
  CreateFlatGround(ow.world, 50);
  GameObject* car = BuildVehicle(ow.world, kStandardPoliceCar, {5, 0.05f, 0});
  auto* events = car->GetComponent<VehicleEvents>();
  auto* vfx = car->GetComponent<VehicleVisualEffects>();
  ow.Frames(3);
  // The yaw is written straight into the camera, which stands in for dragging the view.
  ow.cam->orbitYaw = 90;
  ow.Run(2.0f);
  EXPECT_NEAR(ow.officer->transform().eulerAngles().y, 90, 0.5f);  // he turns to where it looks

  ow.in.Press("Aim");
  ow.Frames(3);
  ASSERT_TRUE(ow.cam->aiming);
  // Invoking the event by hand with true is enough to move the camera to the car and the officer
  // to the seat; the test never walks him to a door.
  EventSystemManager::onAnyPlayerEnterExitCar.Invoke(events, true);
  ow.Frames(3);
  EXPECT_EQ(ow.cam->target(), &car->transform());
  EXPECT_FALSE(ow.cam->isPlayerOrbit);
  // The zoom minimum now comes from the car's own VehicleViewConfig and replaces the officer's.
  EXPECT_FLOAT_EQ(ow.cam->minDistance, car->GetComponent<VehicleViewConfig>()->viewMinDistance);
  // Still aiming around the vehicle.
  EXPECT_TRUE(ow.cam->aiming);
  EXPECT_FLOAT_EQ(ow.cam->distance, 1.5f);
  EXPECT_FLOAT_EQ(ow.cam->tempOffsetY, 1.8f);
  // The camera no longer turns him: he sits as the seat does.
  ow.cam->orbitYaw = -40;
  ow.Run(1.0f);
  // With the yaw at -40 the officer must still match the seat within 0.1 degrees, so a camera that
  // went on turning him would show up here.
  EXPECT_LT(Quat::Angle(ow.officer->transform().rotation(), vfx->driveCarTrans->rotation()), 0.1f);

  EventSystemManager::onAnyPlayerEnterExitCar.Invoke(events, false);
  ow.Frames(3);
  EXPECT_TRUE(ow.cam->isPlayerOrbit);
  EXPECT_TRUE(ow.cam->aiming);
  // One press has to end aiming. Had aim been lost while changing targets, this press would start
  // it instead.
  ow.in.Press("Aim");
  ow.Frames(3);
  EXPECT_FALSE(ow.cam->aiming);
}

TEST(PinchZoomTouch, SpreadingZoomsInAndKeepsGoingAfterTheFingersLift) {
  OfficerWorld ow;
  InputManager& input = ow.world.Get<InputManager>();
  ow.Frames(3);
  input.TouchDown(0, {100, 100});
  input.TouchDown(1, {200, 100});
  ow.Frames(1);
  auto* pinch = ow.camObject->GetComponent<PinchZoomTouch>();
  // The first frame with two fingers down only records their spacing, so the pinch is active while
  // the zoom step is still 0.
  EXPECT_TRUE(pinch->wasZoomingLastFrame);
  EXPECT_FLOAT_EQ(ow.cam->touchZoomDistance, 0);
  input.TouchMove(1, {200.02f, 100});
  ow.Frames(1);
  // The spacing grows from 100 to 100.02, a step of 0.02, and the distance falls by ten times
  // that, from 4.0 to 3.8.
  EXPECT_NEAR(ow.cam->touchZoomDistance, 0.02f, 1e-4f);
  EXPECT_NEAR(ow.cam->distance, 4.0f - 0.2f, 1e-3f);
  // Lifted while still spreading: the last step stays.
  input.TouchUp(0, {100, 100});
  input.TouchUp(1, {200.04f, 100});
  ow.Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);  // the lifting frame still counts them
  ow.Frames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  // The lifting frame brings another step of 0.02, and it is applied on all three frames since:
  // 3.8 - 3 * 0.2 = 3.2, which is 4.0 - 0.8.
  EXPECT_NEAR(ow.cam->distance, 4.0f - 0.8f, 1e-2f);
  // Only 0.7 is left above the minimum, about four frames at 0.2 each, so twenty frames also show
  // that the clamp holds.
  ow.Frames(20);
  EXPECT_FLOAT_EQ(ow.cam->distance, 2.5f);  // down to the minimum

  // Three fingers end the pinch; outside the orbit mode nothing counts.
  for (int f = 0; f < 3; ++f) input.TouchDown(f, {100.0f + 50 * f, 100});
  ow.Frames(1);
  EXPECT_FALSE(pinch->wasZoomingLastFrame);
  for (int f = 0; f < 3; ++f) input.TouchUp(f, {100.0f + 50 * f, 100});
  ow.Frames(1);
  ow.cam->SetMode(VehicleCameraController::Mode::SmoothFollow);
  // These are the same two touches that began a pinch above, so only the camera mode can make the
  // difference.
  input.TouchDown(0, {100, 100});
  input.TouchDown(1, {200, 100});
  ow.Frames(2);
  EXPECT_FALSE(pinch->wasZoomingLastFrame);
}

// A car and a camera rig without the officer. The reference to the world is bound to tw, so tw
// must stay declared before it. The Camera is a child of the rig: the orbit moves the rig, while
// the camera's local position is left for offsets.
struct Garage {
  TestWorld tw;
  World& world = tw.world;
  CameraZoomOrbit* orbit;
  GameObject* rig;
  GameObject* car;
  Garage() {
    World::BuildScope scope(world);
    car = world.CreateGameObject("Car");
    rig = world.CreateGameObject("CameraRig");
    world.CreateGameObject("Camera", &rig->transform())->AddComponent<Camera>();
    orbit = rig->AddComponent<CameraZoomOrbit>();
    orbit->ChangeTarget(car);
  }
};

TEST(CameraZoomOrbit, TurnsByItselfUntilTouchedAndDragsOrbit) {
  Garage g;
  ASSERT_EQ(CameraZoomOrbit::current, g.orbit);
  g.tw.Run(2.0f);
  EXPECT_NEAR(g.orbit->orbitX, -10.0f, 0.2f);  // 5 degrees a second, negative yaw
  EXPECT_FLOAT_EQ(g.orbit->orbitY, g.orbit->angles.x);
  EXPECT_TRUE(g.orbit->checkOrbitDir);
  // The extra seconds let the rig settle at its 4.8 distance before it is measured.
  g.tw.Run(3.0f);
  Vector3 look = g.car->transform().position() + Vec3::up * g.orbit->offsetY;
  EXPECT_NEAR(Vec3::Distance(g.rig->transform().position(), look), 4.8f, 0.01f);

  auto& input = g.world.Get<InputManager>();
  auto& in = g.world.Get<ScriptedInput>();
  input.TouchDown(0, {500, 500});
  in.SetAxis("Mouse X", 1);
  g.tw.Frames(1);
  // The yaw is read one frame after the touch, so the switch from turning by itself to dragging
  // stays out of the sum. The two frames that follow add 5 degrees each at an axis value of 1.
  float x = g.orbit->orbitX;
  g.tw.Frames(2);
  EXPECT_NEAR(g.orbit->orbitX, x + 10, 1e-3f);
  EXPECT_FALSE(g.orbit->checkOrbitDir);
  EXPECT_FLOAT_EQ(g.orbit->lastOrbitX, g.orbit->orbitX);
}

TEST(CameraZoomOrbit, PinchingOutZoomsToItsLimitsAndALockedPaintingViewIgnoresInput) {
  Garage g;
  auto& input = g.world.Get<InputManager>();
  g.tw.Frames(2);
  input.TouchDown(0, {100, 100});
  input.TouchDown(1, {300, 100});
  g.tw.Frames(1);
  // The spacing drops from 200 to 150, far more than is needed to reach the upper limit of 7.
  input.TouchMove(1, {250, 100});  // closing the fingers zooms out
  g.tw.Frames(2);
  EXPECT_FLOAT_EQ(g.orbit->distance, 7.0f);
  // Both fingers are lifted before the view is locked, so no pinch is still running when the input
  // is checked.
  input.TouchUp(0, {100, 100});
  input.TouchUp(1, {250, 100});
  g.tw.Frames(1);

  g.orbit->ResetCameraPosition(true, true);
  EXPECT_EQ(g.orbit->mainCamera->transform().localPosition(), Vector3(1, 0, 0));
  g.orbit->LockPaintable(true);
  Vector3 pos = g.rig->transform().position();
  float x = g.orbit->orbitX;
  g.world.Get<ScriptedInput>().SetAxis("Mouse X", 1);
  g.tw.Frames(5);
  // The position is compared exactly, so even a leftover glide towards the orbit point would fail.
  EXPECT_EQ(g.rig->transform().position(), pos);
  EXPECT_FLOAT_EQ(g.orbit->orbitX, x);
  g.orbit->SetCameraPaintable(false);
  EXPECT_FALSE(g.orbit->isLocked);
  EXPECT_FALSE(g.orbit->isPaintable);
}

}  // namespace
}  // namespace ronda::officer_test
