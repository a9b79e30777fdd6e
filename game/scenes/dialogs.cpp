/*
 * Builds the yes/no question panel in code and leaves it hidden. The full-screen dimmer is the
 * dialog's root and carries the ConfirmDialog; the box with message and buttons lies inside it. A
 * press goes through the button's callback to Answer, with true for yes and false for no.
 */
#include "game/scenes/dialogs.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/confirm_dialog.h"
#include "game/ui/ui_localization.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

// Hands the button's text to a localization component by key, so the caption is not fixed here. A
// button without a text is left alone.
void Caption(Button* button, const char* key) {
  if (Text* caption = button->gameObject().GetComponentInChildren<Text>(true)) {
    auto* loc = caption->gameObject().AddComponent<UILocalization>();
    loc->textField = caption;
    loc->key = key;
  }
}

}  // namespace

ConfirmDialog* BuildConfirmDialog(RectTransform* overlay) {
  // The dimmer takes every touch, so nothing behind the question can be pressed.
  RectTransform* dim = UIKit::Fill(overlay, "ConfirmDialog");
  dim->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));
  dim->gameObject().AddComponent<CanvasGroup>();
  auto* dialog = dim->gameObject().AddComponent<ConfirmDialog>();
  // The panel is the dimmer itself, so showing or hiding it takes the box along.
  dialog->panel = &dim->gameObject();
  RectTransform* box = UIKit::Panel(dim, "Box", {0, 0}, {1040, 480}, Color::White());
  UIKit::Backing(box);  // the driving buttons under the question must not show through
  Text* text = UIKit::Label(box, "Message", {0, 70}, {960, 240}, "", 40);
  // Long questions shrink from 40 down to 24 to fit.
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(24);
  text->SetResizeTextMaxSize(40);
  dialog->message = text;
  // The buttons keep this checked reference, not the bare pointer, so a press after the dialog is
  // gone does nothing.
  Ref<ConfirmDialog> ref(dialog);
  Caption(UIKit::MakeButton(box, "ConfirmYes", {-210, -150}, {340, 110}, " ",
                            [ref] {
                              if (ref) ref->Answer(true);
                            }),
          "YES");
  Caption(UIKit::MakeButton(box, "ConfirmNo", {210, -150}, {340, 110}, " ",
                            [ref] {
                              if (ref) ref->Answer(false);
                            }),
          "NO");
  UIManager::ShowPanel(&dim->gameObject(), false);
  return dialog;
}

}  // namespace ronda
