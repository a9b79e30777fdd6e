#pragma once
// A yes/no question over everything else ("Leave the game?"). The text comes
// from a localisation key; "Yes" runs the answer given with the question, "No"
// (or asking again with Escape) only closes it. One question at a time: a new
// one replaces the open one. Offline the game holds still while it asks
// (GamePause) and goes on where it was once the question closes.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Text;

class ConfirmDialog : public Component {
 public:
  static inline ConfirmDialog* Instance = nullptr;

  Ref<GameObject> panel;  // an opacity group
  Ref<Text> message;

  void Ask(const std::string& textKey, std::function<void()> onYes);
  /// Closes the question; runs its answer when `yes`.
  void Answer(bool yes);
  bool IsOpen() const;
  const std::string& questionKey() const { return key_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string key_;
  std::function<void()> onYes_;
  bool pausing_ = false;  // this question holds the game still
};

}  // namespace ronda
