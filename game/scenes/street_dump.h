#pragma once
// Parts of the automation dump that other sections share.
#include <nlohmann/json_fwd.hpp>

namespace ronda {

/// Adds what the player's vehicle is doing: "speedKmh", "gear", "handbrake"
/// and "position" ([x, y, z]) of the vehicle he last entered (else the one
/// shown). Adds nothing without one.
void AddVehicleDriving(nlohmann::json& j);

}  // namespace ronda
