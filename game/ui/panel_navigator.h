#pragma once
// The menu navigator for panels over the running game (the city's mission,
// raid, driver's papers and results panels, and the question over them). It
// focuses only the buttons of the panels it is given, never the HUD's driving
// controls, which have keys and pad buttons of their own.
//
// While one of those panels shows a usable button, the panels own the pad's
// cross and A (and B, which answers "No" to a question), Return and Tab: the
// pad holds only its menu buttons (InputManager::SetMenusOwnPad) and the game
// reads those keys at rest, so no press does two things. The first button of a
// panel that appears takes the focus at once, so A presses it; the cross or
// Tab steps on. The arrow keys and the stick keep steering and walking, except
// under a question, which holds the game still anyway. A press only counts
// from the frame after the panel came up: one that arrived while the game
// still had the button was the game's.
#include <vector>

#include "engine/core/object.h"
#include "game/ui/menu_navigator.h"

namespace ronda {

class GameObject;

class PanelNavigator : public MenuNavigator {
 public:
  /// The panels whose buttons (at any depth) it may focus; set when built.
  std::vector<Ref<GameObject>> panels;

  /// True while a panel's button is usable and the panels own the pad and keys.
  bool engaged() const { return engaged_; }

 protected:
  void Update() override;
  void OnDestroy() override;
  bool InScope(const Selectable& s) const override;

 private:
  Vector2 Step(InputManager& in);
  void Own(bool own);
  bool engaged_ = false;
  // Where the focus goes back to when the panel a press opened closes.
  std::vector<Ref<Selectable>> back_;
};

}  // namespace ronda
