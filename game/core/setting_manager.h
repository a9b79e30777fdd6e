#pragma once
// Applies the stored graphics, resolution, volume and language settings.
#include "engine/core/singleton_component.h"

namespace ronda {

class SettingManager : public SingletonComponent<SettingManager> {
 public:
  /// Quality level, shadows and resolution.
  void ApplyInGarageSetting();
  /// Mixer volumes, then the language of every localised text of the loaded scenes.
  void ApplyEveryLoadScene();

  /// Mixer decibels of a volume slider value (10 → 0 dB, 0 → silence).
  static float VolumeDecibels(int sliderValue);

 protected:
  void Start() override;
};

}  // namespace ronda
