#pragma once
// Templates of the criminal mission and of shooting: the armed criminal
// ("Enemy/Criminal") and his ragdoll, the hostage girl ("Duty/GirlKid"), and
// the pooled impact effect "bullet_effect" (dust, sparks and a bullet hole
// from a 4 × 2 atlas). The criminal's `player` and the girl's `player` are set
// by whoever places them.
namespace ronda {

inline constexpr const char* kCriminalTemplate = "Enemy/Criminal";
inline constexpr const char* kCriminalRagdollTemplate = "Enemy/CriminalRagdoll";
inline constexpr const char* kGirlKidTemplate = "Duty/GirlKid";

/// Registers them; safe to call again.
void RegisterCombatTemplates();

}  // namespace ronda
