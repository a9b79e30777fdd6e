#pragma once
// The showroom vehicle's blob shadow: one projector whose frustum follows the
// shown vehicle's own values.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class Projector;

class ShadowManager : public SingletonComponent<ShadowManager> {
 public:
  Ref<Projector> projector;
  std::vector<Ref<GameObject>> vehicles;
  std::vector<float> nearClip, farClip, fov, ratio, size;  // one per vehicle

  /// Takes the values of the active vehicle (the last one when several are).
  void UpdateShadow();

 protected:
  void Start() override { UpdateShadow(); }
  void LateUpdate() override;
};

}  // namespace ronda
