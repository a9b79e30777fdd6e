#pragma once
// What the garage menu needs of the multiplayer panels: the menu dispatcher
// forwards the multiplayer actions to whichever component implements this
// (it sets `current` while it lives).
namespace ronda {

class Itembar;

class MultiplayerMenu {
 public:
  static inline MultiplayerMenu* current = nullptr;
  virtual ~MultiplayerMenu() = default;
  /// Back to the first tab when the multiplayer menu opens.
  virtual void ResetTabs() = 0;
  /// Leaves the service, with or without the disconnect warning.
  virtual void Disconnect(bool warn) = 0;
  /// Modes 77 to 100 (connect, lobby, room form, in-room buttons).
  virtual void DoMultiplayerTask(Itembar& item) = 0;
};

}  // namespace ronda
