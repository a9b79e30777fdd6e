#pragma once
// The city's street content beyond roads and traffic: the hooks and their
// start-up check, pedestrians, the tow point, barrier gates, parked vehicles,
// the livery loader, the chase and the HUD's map.
namespace ronda {

class Camera;
class GameManager;
class GameObject;
class GameSetting;
class WorldKit;

void BuildCityStreet(WorldKit& k, GameManager& gm, GameObject& officer, Camera* camera,
                     GameSetting& setting);

}  // namespace ronda
