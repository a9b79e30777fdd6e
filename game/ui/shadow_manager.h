#pragma once
// The showroom vehicle's blob shadow: one projector whose frustum follows the
// shown vehicle's own values.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Projector;

class ShadowManager : public Component {
 public:
  static inline ShadowManager* Instance = nullptr;

  Ref<Projector> projector;
  std::vector<Ref<GameObject>> vehicles;
  std::vector<float> nearClip, farClip, fov, ratio, size;  // one per vehicle

  /// Takes the values of the active vehicle (the last one when several are).
  void UpdateShadow();

 protected:
  void Awake() override;
  void Start() override { UpdateShadow(); }
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace ronda
