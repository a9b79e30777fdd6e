#pragma once
// Side profiles of the generated car bodies, fitted to a kit body's collider
// box: scaled to its height, with the underside lifted over each axle into a
// wheel arch. The player's cars and the traffic share them.
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/render/car_body.h"

namespace ronda {

enum class BodyProfile { Sedan, Hatchback, Van, Suv, Bus };

/// The shape of `profile` over `body`'s box, at `rings` x `around` detail;
/// without `arches` the underside stays as the profile has it.
CarBodyShape FittedCarBody(BodyProfile profile, const CarBody& body, int rings = 60,
                           int around = 28, bool arches = true);

}  // namespace ronda
