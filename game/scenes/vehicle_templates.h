#pragma once
// The player's vehicles as templates, one per entry of the vehicle table
// ("Datas/CarData", 30 entries): "Car/<table name>", e.g. "Car/Patroli Sedan".
// Five shapes (sedan, van, SUV, light and heavy motorbike) carry every entry,
// each with its own tuning and colours. Every template has its body, wheels,
// lamp groups (brake, headlamp, left and right signals, light bar with its
// 16-frame strip), headlight projector and beams, mirror camera, wipers, rain
// layer, interior, door area, seat and exit points, team marker, livery
// renderers, sounds and engine-sound object.
#include <string>

#include "engine/core/math.h"

namespace ronda {

class GameObject;
class World;

enum class VehicleShape { Sedan, Van, Suv, LightBike, HeavyBike };

struct VehicleTemplateSpec {
  const char* name;  // the vehicle table's name
  VehicleShape shape;
  float topSpeedKmh;  // cars: the forward speed limit; bikes: the speed limit in km/h
  float power;        // cars: engine torque scale; bikes: bikePower
  float brake;        // cars: brake force per wheel (N); bikes: brakePower
  float gearUpRate;   // cars: car audio gear-up rate; bikes: shiftPower
  Color body;         // main paint
  Color stripe;       // livery stripe
  bool isMotorbike() const {
    return shape == VehicleShape::LightBike || shape == VehicleShape::HeavyBike;
  }
};

constexpr int kVehicleTemplateCount = 30;

/// The spec of vehicle `index` (0..29, the table's order); null outside.
const VehicleTemplateSpec* VehicleTemplate(int index);
/// "Car/<name>", or "" outside the table.
std::string VehicleTemplateName(int index);
/// The index of the standard police car (the test-drive benchmark's car).
constexpr int kStandardPoliceCar = 0;
constexpr int kStandardPoliceBike = 5;

/// Builds vehicle `index` at a pose (null outside the table).
GameObject* BuildVehicle(World& world, int index, const Vector3& position = Vec3::zero,
                         const Quaternion& rotation = Quat::identity);
/// Registers "Car/<name>" for all 30 vehicles.
void RegisterVehicleTemplates(World& world);

}  // namespace ronda
