#pragma once
// The look of the city's traffic vehicles: generated bodies with a glasshouse,
// bumpers, a grille and lamps in housings, tyres with rims under the arches,
// in civilian colours; motorbikes with a seated rider, hands on the bars and
// feet on the pegs. Each kind's parts are one shared mesh with a slot per
// material, and the paints come from one small palette, so every vehicle of a
// kind and colour is drawn in the same few instanced batches.
#include <memory>
#include <vector>

#include "engine/kits/vehicle/vehicle_builder.h"

namespace ronda {

class GameObject;
class Material;
class Transform;

enum class TrafficLook { Angkot, Sedan, Hatchback, Mpv, Truck, Bus, Bike };

/// The kind of body of traffic vehicle `vehicleId` (0..20): 0..1 minibuses,
/// 2..10 cars (sedans, hatchbacks and people carriers in turn), 11..17 trucks
/// and buses, 18..20 motorbikes.
TrafficLook TrafficLookOf(int vehicleId);

/// The kit body (collider box, axles, wheels) the look of `vehicleId` is built over.
CarBody TrafficCarBody(int vehicleId);

/// Builds the look under `look` (the vehicle's "Body" object) and the tyres
/// under `car`'s kit wheels. `body` is what the vehicle was built with.
void BuildTrafficCarLook(GameObject* car, Transform* look, int vehicleId, const CarBody& body);

/// The traffic's head and tail lamps: they light up with the night keyword.
std::vector<std::shared_ptr<Material>> TrafficNightMaterials();

}  // namespace ronda
