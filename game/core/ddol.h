#pragma once
// Keeps its object alive across scene loads; only the first such object
// survives, a later one destroys itself (the persistent root of the managers).
#include "engine/core/component.h"

namespace ronda {

class DDOL : public Component {
 public:
  static inline DDOL* Instance = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ronda
