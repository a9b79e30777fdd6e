/*
 * Ties the three scene names to the functions that build them, and adds the mission, net, combat
 * and street dump sections in the same call.
 */
#include "game/scenes/register.h"

#include "engine/core/scene.h"
#include "game/core/scenes_manager.h"
#include "game/scenes/combat_dump.h"
#include "game/scenes/net_dump.h"
#include "game/scenes/scenes.h"

namespace ronda {

void RegisterGameScenes() {
  Registry::RegisterScene(SceneNames::Start, BuildStartScene);
  Registry::RegisterScene(SceneNames::Garage, BuildGarageScene);
  Registry::RegisterScene(SceneNames::City, BuildCityScene);
  RegisterMissionDumpSections();
  RegisterNetDumpSection();
  RegisterCombatDumpSection();
  RegisterStreetDumpSections();
}

}  // namespace ronda
