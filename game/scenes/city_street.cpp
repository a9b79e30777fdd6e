#include "game/scenes/city_street.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/scenes/city_hooks.h"
#include "game/scenes/city_street_life.h"
#include "game/scenes/world_kit.h"

namespace ronda {

void BuildCityStreet(WorldKit& k, GameManager& gm, GameObject& officer, Camera* camera, GameSetting& setting) {
  World& world = k.world;
  InstallCityHooks(camera);
  BuildStreetLife(world, &officer.transform(), camera);
  (void)gm;
  (void)setting;
  AddCityStartupCheck(world);
}

}  // namespace ronda
