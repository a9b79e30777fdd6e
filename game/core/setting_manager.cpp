/*
 * Pushes stored settings into the engine, each with a default for a key that was never saved.
 * Start applies the graphics part first and then the volume and language part; both are public, so
 * they can be run again after a setting changes. Nothing is written back to the store.
 */
#include "game/core/setting_manager.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/storage/key_value_store.h"
#include "game/core/localization_manager.h"
#include "game/core/setting_keys.h"
#include "game/ui/ui_localization.h"

namespace ronda {

void SettingManager::Start() {
  ApplyInGarageSetting();
  ApplyEveryLoadScene();
}

void SettingManager::ApplyInGarageSetting() {
  QualitySettings::SetQualityLevel(Settings::GetInt(SettingKeys::GraphicQuality, 1));
  int shadow = Settings::GetInt(SettingKeys::GraphicShadow, 1);
  // 0 turns shadows off, 1 allows hard ones only, and any other value gives all.
  QualitySettings::SetShadows(shadow == 0   ? ShadowQuality::Disable
                              : shadow == 1 ? ShadowQuality::HardOnly
                                            : ShadowQuality::All);
  // 0 automatic: the frame-time governor picks the 3D resolution.
  Graphics::Current().SetRenderScaleSetting(Settings::GetInt(SettingKeys::GraphicRenderScale, 0));
  // Only 1 picks the Def size; any other value picks the Half size. A size that was never stored
  // falls back to the current screen's.
  if (Settings::GetInt(SettingKeys::GraphicResolution, 0) == 1)
    Screen::SetResolution(Settings::GetInt(SettingKeys::DefScreenWidth, Screen::width()),
                          Settings::GetInt(SettingKeys::DefScreenHeight, Screen::height()), true);
  else
    Screen::SetResolution(Settings::GetInt(SettingKeys::HalfScreenWidth, Screen::width()),
                          Settings::GetInt(SettingKeys::HalfScreenHeight, Screen::height()), true);
}

float SettingManager::VolumeDecibels(int sliderValue) {
  return AudioMixer::VolumeToDecibels(float(sliderValue));
}

void SettingManager::ApplyEveryLoadScene() {
  AudioMixer& mixer = world().Get<AudioEngine>().mixer();
  mixer.SetFloat("BGMVol", VolumeDecibels(Settings::GetInt(SettingKeys::BGMVolume, 5)));
  mixer.SetFloat("SFXVol", VolumeDecibels(Settings::GetInt(SettingKeys::SFXVolume, 8)));

  std::vector<UILocalization*> texts = world().FindObjectsOfType<UILocalization>(true);
  // The language has to change before the texts refresh, or they would pick up the old one.
  if (LocalizationManager* loc = LocalizationManager::Get()) loc->UpdateLanguage();
  for (UILocalization* t : texts) t->Refresh();
}

}  // namespace ronda
