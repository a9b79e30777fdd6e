#pragma once
// Fills the warning pop-up's text; the pop-up itself is a panel group shown by
// the menu element that raised it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Itembar;

enum class WarningMode {
  NOT_ENOUGH_MONEY = 0,
  BUY_VEHICLE_OK,
  USE_VEHICLE_OK,
  BUY_LIVERY_OK,
  USE_LIVERY_OK,
  SIREN_RESET,
  CREATE_ROOM_OK,
  CREATE_ROOM_FAILED,
  CREATE_ROOM_NAME,
  PHOTON_DISCONNECTED,
  PHOTON_CONNECTED,
  PHOTON_INLOBBY,
  BUY_SKIN_CREATION_OK,
};

class WarningControl : public Component {
 public:
  static inline WarningControl* current = nullptr;

  Ref<Itembar> warningText;

  /// The localisation key of a warning's text; empty for CREATE_ROOM_NAME and
  /// any value outside the table (the text is cleared).
  static std::string TextKey(WarningMode mode);
  void ShowWarning(WarningMode mode);
  /// The warning shown last (for the automation dump).
  WarningMode lastMode() const { return last_; }

 protected:
  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

 private:
  WarningMode last_ = WarningMode::CREATE_ROOM_NAME;
};

}  // namespace ronda
