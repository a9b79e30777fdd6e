#pragma once
// The dump section "vehicle": the player's vehicle as the garage chose it
// (livery, custom picture, siren tones) and how it drives.

namespace ronda {

/// Registers the "vehicle" dump section for the current world.
void RegisterPlayerVehicleDump();

}  // namespace ronda
