// The storage warning's look: a dark strip at the top of the overlay.
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/storage_notice.h"

namespace ronda {

StorageNotice* BuildStorageNotice(RectTransform* overlay) {
  RectTransform* strip =
      UIKit::Anchored(overlay, "StorageNotice", {0.5f, 1.0f}, {0, -24}, {1200, 110});
  strip->gameObject().AddComponent<Image>()->SetColor(Color(0.45f, 0.08f, 0.06f, 0.92f));
  Text* text = UIKit::Label(strip, "Message", {0, 0}, {1160, 100}, "", 34);
  auto* notice = overlay->gameObject().AddComponent<StorageNotice>();
  notice->panel = &strip->gameObject();
  notice->label = text;
  strip->gameObject().SetActive(false);
  return notice;
}

}  // namespace ronda
