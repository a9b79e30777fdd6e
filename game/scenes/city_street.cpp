/*
 * Splits the Datas/CityStreet JSON among the street builders: pedestrians and chase get their own
 * sections, the fixtures the whole document. A section absent from it is passed as an empty
 * object, which BuildStreetLife answers with its default tuning. The map is built only if a HUD
 * with a UIManager is found.
 */
#include "game/scenes/city_street.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "game/scenes/city_chase.h"
#include "game/scenes/city_fixtures.h"
#include "game/scenes/city_hooks.h"
#include "game/scenes/city_minimap.h"
#include "game/scenes/city_street_life.h"
#include "game/scenes/world_kit.h"
#include "game/ui/ui_manager.h"

namespace ronda {

void BuildCityStreet(WorldKit& k, GameManager& gm, GameObject& officer, Camera* camera,
                     GameSetting& setting) {
  World& world = k.world;
  // Begins as an empty object because value() throws on a JSON null.
  nlohmann::json street = nlohmann::json::object();
  std::string error;
  if (!Resources::LoadJson("Datas/CityStreet", street, &error))
    Log::Error("City street data: " + error);
  InstallCityHooks(camera);
  BuildStreetLife(world, &officer.transform(), camera,
                  street.value("pedestrians", nlohmann::json::object()));
  BuildCityFixtures(k, street, officer, setting);
  BuildCityChase(world, street.value("chase", nlohmann::json::object()), &officer,
                 camera ? &camera->gameObject() : nullptr);
  (void)gm;
  if (GameObject* hud = world.Find("HUD"))
    if (auto* ui = hud->GetComponent<UIManager>()) BuildCityMinimap(world, *ui);
  AddCityStartupCheck(world);
}

}  // namespace ronda
