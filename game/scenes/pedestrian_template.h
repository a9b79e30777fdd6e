#pragma once
// City pedestrians as templates: "Pedestrian/<look>" walkers (men and women in
// everyday clothes) on the procedural humanoid rig with the locomotion
// animator, the traffic kit's walker navigation and AI, and the hit collider
// tagged "TrafficCar" two levels below the controller; "Pedestrian/Ragdoll<look>"
// is the body a killed one leaves behind.
#include <string>

namespace ronda {

struct AnimatorController;
class GameObject;
class World;

inline constexpr int kPedestrianLooks = 6;

/// "Pedestrian/<look>" for look 0..5 (0..2 men, 3..5 women).
std::string PedestrianTemplateName(int look);
/// Builds a walker of a look (inside a build scope, or through Instantiate).
GameObject* BuildPedestrian(World& world, int look);
/// Registers the walkers and their ragdolls; safe to call again.
void RegisterPedestrianTemplates();

}  // namespace ronda
