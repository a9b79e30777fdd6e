#pragma once
// Quits the game when Escape goes down.
#include "engine/core/component.h"

namespace ronda {

class ExitApp : public Component {
 protected:
  void Update() override;
};

}  // namespace ronda
