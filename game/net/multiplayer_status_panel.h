#pragma once
// The match clock and the player-statistics container of the city HUD; shown
// only online.
#include <string>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class Text;
class Transform;

class MultiplayerStatusPanel : public SingletonComponent<MultiplayerStatusPanel> {
 public:
  Ref<GameObject> clockObj;
  Ref<Text> clockTxt;
  Ref<GameObject> containerPlayerStats;

  /// Shows the clock and the container if hidden, then sets the clock text.
  void SetText(const std::string& text);
  std::string ClockText() const;

 protected:
  void Start() override;
};

/// Marks the city's online set-up; no behaviour of its own.
class MultiplayerSetup : public SingletonComponent<MultiplayerSetup> {};

/// Marks the object that network-instantiates; no behaviour of its own.
class PhotonInstantiateManager : public Component {};

}  // namespace ronda
