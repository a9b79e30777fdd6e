#pragma once
// Pieces every scene of the game is built from, shared by the scene builders
// and the tests: the managers with their overlays, and the city HUD.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ronda {

class World;
class RectTransform;
class EventSystemManager;
class ScenesManager;
class AdsManager;
class SoundManager;
class SettingManager;
class UIManager;
class GameManager;
class TriggerMission;
class GameObject;
class StorageNotice;
class AudioClip;

struct SceneCore {
  EventSystemManager* hub = nullptr;
  ScenesManager* scenes = nullptr;
  AdsManager* ads = nullptr;
  SoundManager* sound = nullptr;
  SettingManager* settings = nullptr;
  RectTransform* overlayCanvas = nullptr;  // loading, fade, waiting and ad panels
};

/// The managers of a scene: event hub, scene manager with its loading, fade and
/// waiting overlays, ads manager with its ad panel, sound manager with its
/// channels, settings manager and the quit key. Call inside a build scope.
SceneCore BuildSceneCore(World& world);

/// The notice that tells the player when progress or settings were not saved
/// (top of `overlay`, hidden until needed).
StorageNotice* BuildStorageNotice(RectTransform* overlay);

/// The city HUD (UIManager and UIEvent) with every panel, its buttons wired to
/// the mission controller.
UIManager* BuildCityHud(World& world);
/// The HUD's "Menu": back to the garage, asking first while a career mission runs.
void AskBeforeLeaving();
/// The city's panels by keyboard and pad: a PanelNavigator over the HUD's
/// panels and the question, the pad's Start (engine, or held: "Menu") and the
/// Menu key. Call inside a build scope, after BuildSceneCore and BuildCityHud.
void BuildCityPanelInput(World& world, UIManager& hud);

/// The built-in siren tone `index` (0..5), made by the asset generator
/// ("Audios/car_sirine_<index>"); loaded once. A missing one is silent (logged).
std::shared_ptr<AudioClip> BuiltInSiren(int index);

/// The packaged sound "Audios/<name>" (made by the asset generator), or when
/// the resources lack it (unit tests) a stand-in of `seconds` sampled from
/// `wave` (mono, 22050 Hz, called once per sample in order); made once per name.
std::shared_ptr<AudioClip> PackagedClip(const std::string& name, float seconds,
                                        const std::function<float(float t)>& wave);

/// The sound manager's sounds (clicks, jingles, cries, rain, music, sirens).
void LoadSounds(SoundManager& sound);

/// Templates of the traffic vehicles a raid pulls over ("Traffic/car_<id>").
std::string TrafficTemplateName(int vehicleId);
void RegisterTrafficTemplates(int count);

}  // namespace ronda
