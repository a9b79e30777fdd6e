#pragma once
// Applies the stored graphics, resolution, volume and language settings.
#include "engine/core/component.h"

namespace ronda {

class SettingManager : public Component {
 public:
  static inline SettingManager* Instance = nullptr;

  /// Quality level, shadows and resolution.
  void ApplyInGarageSetting();
  /// Mixer volumes, then the language of every localised text of the loaded scenes.
  void ApplyEveryLoadScene();

  /// Mixer decibels of a volume slider value (10 → 0 dB, 0 → silence).
  static float VolumeDecibels(int sliderValue);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ronda
