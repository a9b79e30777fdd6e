#pragma once
// The criminals' hideout at the north end of the city: a walled yard past the
// end of the road, crates for cover, four armed criminals (one of each
// behaviour pattern) and the hostage at the back. The criminals and the girl
// belong to the criminal mission's trigger: they appear when its mission
// starts, each back at its place with full health, and go when it ends. The
// scene's effect pool (impact effects for every shot in the city) is made
// here too, and the aiming reticle.
namespace ronda {

class GameObject;
class TriggerMission;
class WorldKit;

void BuildCityHideout(WorldKit& k, TriggerMission* criminalTrigger, GameObject* officer);

}  // namespace ronda
