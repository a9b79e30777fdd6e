#pragma once
// On the officer's ragdoll, next to Ragdoll: when it starts, it dresses the
// body in the uniform (hat, belt, vest) exactly as the officer wears them.
#include "engine/core/component.h"

namespace ronda {

class Transform;

class PlayerRagdoll : public Component {
 public:
  bool usePolantasSet = true;
  Transform* equipBase = nullptr;
  Transform* gunBase = nullptr;
  Transform* helmBase = nullptr;

 protected:
  void Start() override;
};

}  // namespace ronda
