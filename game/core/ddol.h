#pragma once
// Keeps its object alive across scene loads; only the first such object
// survives, a later one destroys itself (the persistent root of the managers).
#include "engine/core/singleton_component.h"

namespace ronda {

class DDOL : public SingletonComponent<DDOL> {
 protected:
  void Awake() override;
};

}  // namespace ronda
