#pragma once
// Escape asks whether to leave the game (when the scene has a question
// dialog; without one it quits at once) and quits on yes, logging "Quit app".
#include "engine/core/component.h"

namespace ronda {

class ExitApp : public Component {
 protected:
  void Update() override;
};

}  // namespace ronda
