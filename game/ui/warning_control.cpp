/*
 * Turns a warning mode into a localisation key and writes the localised text to the pop-up.
 * TextKey holds the mapping and needs no instance; ShowWarning applies it.
 */
#include "game/ui/warning_control.h"

#include "game/ui/helper.h"
#include "game/ui/itembar.h"

namespace ronda {

std::string WarningControl::TextKey(WarningMode mode) {
  switch (mode) {
    case WarningMode::NOT_ENOUGH_MONEY:
      return "NOT_ENOUGH_MONEY";
    case WarningMode::BUY_VEHICLE_OK:
      return "CAR_PURCHASED";
    case WarningMode::USE_VEHICLE_OK:
      return "CAR_SELECTED";
    case WarningMode::BUY_LIVERY_OK:
      return "LIVERY_PURCHASED";
    case WarningMode::USE_LIVERY_OK:
      return "LIVERY_SELECTED";
    case WarningMode::SIREN_RESET:
      return "SIREN_RESET";
    case WarningMode::CREATE_ROOM_OK:
      return "ROOM_CREATED";
    case WarningMode::CREATE_ROOM_FAILED:
      return "ROOM_FAILED";
    case WarningMode::PHOTON_DISCONNECTED:
      return "SERVER_FAILED";
    case WarningMode::PHOTON_CONNECTED:
      return "SERVER_CONNECT";
    case WarningMode::PHOTON_INLOBBY:
      return "JOINED_LOBBY";
    case WarningMode::BUY_SKIN_CREATION_OK:
      return "SKIN_CREATION_PURCHASED";
    default:
      return {};
  }
}

void WarningControl::ShowWarning(WarningMode mode) {
  // Recorded before the early return, so lastMode is right even when no text element is set.
  last_ = mode;
  if (!warningText) return;
  std::string key = TextKey(mode);
  // A mode without a key skips the lookup, so the result does not depend on how the table treats
  // an empty key.
  warningText->SetText(key.empty() ? std::string() : Helper::GetLocalizeString(key));
  // Comes after SetText so that the fitter is reset with the new text in place.
  warningText->ResetFitter();
}

}  // namespace ronda
