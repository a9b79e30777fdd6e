/*
 * Assembles a drivable car from a CarBody: the root gets the collider, the body and the
 * controller, then a loop hangs the wheels under it and registers them with the controller.
 * Heights count from a root origin at ground level, so box, wheels and centre of mass agree on
 * where the car rests.
 */
#include "engine/kits/vehicle/vehicle_builder.h"

#include "engine/core/world.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace ronda {

// Order matters: BuildKitCar takes indices 0 and 1 as the front axle and even indices as the left
// side.
const char* const kCarWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

GameObject* BuildKitCar(World& world, const CarBody& b, const std::string& name,
                        const Vector3& position, const Quaternion& rotation) {
  World::BuildScope scope(world);
  GameObject* car = world.CreateGameObject(name);
  car->transform().SetPositionAndRotation(position, rotation);

  auto* box = car->AddComponent<BoxCollider>();
  box->SetSize(b.size);
  box->SetCenter({0, b.groundClearance + b.size.y * 0.5f, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(b.mass);
  rb->SetAngularDrag(0.05f);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);

  auto* ctrl = car->AddComponent<VehicleController>();
  // The controller passes this to the Rigidbody in Awake, so a later change to the field does not
  // reach the body by itself.
  ctrl->centerOfMass = {0, b.centerOfMassHeight, b.centerOfMassForward};

  // At rest the spring sits at half travel, so the wheel centre is a radius
  // plus half the travel above the ground.
  const float restExtension = 0.5f * b.suspensionDistance;
  const float wheelY = b.wheelRadius + restExtension;
  // Grip scales the two force values only. The controller multiplies peak by stiffness, so scaling
  // stiffness as well would count grip twice.
  WheelFrictionCurve forward{0.4f, 1.0f * b.grip, 0.8f, 0.5f * b.grip, 1.0f};
  WheelFrictionCurve sideways{0.2f, 1.0f * b.grip, 0.5f, 0.75f * b.grip, 1.0f};

  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    bool left = (i % 2) == 0;
    GameObject* wheel = world.CreateGameObject(kCarWheelNames[i], &car->transform());
    wheel->transform().SetLocalPosition({left ? -b.track * 0.5f : b.track * 0.5f, wheelY,
                                         front ? b.wheelbase * 0.5f : -b.wheelbase * 0.5f});
    auto* wc = wheel->AddComponent<WheelCollider>();
    wc->SetRadius(b.wheelRadius);
    wc->SetMass(b.wheelMass);
    wc->SetSuspensionDistance(b.suspensionDistance);
    wc->SetSuspensionSpring({b.spring, b.damper, 0.5f});
    // Tyre forces act near the centre of mass height, which keeps the body flat in turns.
    wc->SetForceAppPointDistance(b.centerOfMassHeight * 0.6f);
    wc->SetForwardFriction(forward);
    wc->SetSidewaysFriction(sideways);
    // The visible wheel needs its own object because the controller's Update overwrites its pose,
    // while suspension travel is measured from the collider's object.
    GameObject* mesh =
        world.CreateGameObject(std::string(kCarWheelNames[i]) + "_Mesh", &wheel->transform());

    VehicleWheel vw;
    vw.wheelCollider = wc;
    vw.wheelTransform = &mesh->transform();
    vw.steer = front;
    vw.drive = front ? b.frontDrive : b.rearDrive;
    vw.handbrake = !front;
    ctrl->wheels.push_back(vw);
  }
  return car;
}

}  // namespace ronda
