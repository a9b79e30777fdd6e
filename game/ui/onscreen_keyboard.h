#pragma once
// The on-screen keyboard, for a player with only a touch screen or a gamepad.
// It opens when a tap or click gives a text field the focus (a pad's confirm
// on the focused field taps it too), unless a real keyboard has typed into
// that field during the edit; it closes when the edit ends. Its keys feed the
// field exactly as typed text and editing keys do, so the field's character
// limit and content type hold; Done ends the edit as Return does.
//
// While it is open the game behind it reads no input (a modal question), and
// the dim backdrop keeps taps away from what lies behind it.
//   pad:      the cross or left stick moves the highlighted key (held, it
//             runs on), A ("Submit") presses it, X ("UIDelete") deletes as
//             Backspace does, B ("Cancel") closes it as Escape does
//   keyboard: typing goes into the field (and the keyboard steps aside),
//             Return ends the edit, Escape closes it
//   touch:    tap the keys
// Each scene's overlay builds one (BuildOnScreenKeyboard); the builder sets the
// object references below, one image and caption per key of layout().
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "game/ui/keyboard_layout.h"
#include "game/ui/menu_steps.h"

namespace ronda {

class GameObject;
class Image;
class InputField;
class Text;

class OnScreenKeyboard : public Component, public IKeepSelectionHandler {
 public:
  static inline OnScreenKeyboard* current = nullptr;

  Ref<GameObject> panel;  // the backdrop and the keys; active while open
  Ref<Text> preview;      // the field's text as it shows it, with the caret
  Ref<Text> counter;      // "3/16" for a field with a character limit
  Ref<GameObject> highlightFrame;
  std::vector<Ref<Image>> keyImages;  // one per key of layout()
  std::vector<Ref<Text>> keyCaptions;

  const KeyboardLayout& layout() const { return layout_; }
  bool isOpen() const { return open_; }
  /// The field it types into (null while closed).
  InputField* field() const;
  bool shift() const { return shift_; }
  /// The key the pad's highlight is on, and whether the highlight shows (after
  /// the pad or the arrows were used).
  int highlighted() const { return highlight_; }
  bool highlightShown() const { return highlightShown_; }
  /// Whether pressing the key now would do something (a character the field
  /// takes, Backspace with text before the caret, Shift, Space, Done).
  bool Usable(int index) const;
  /// A text shown on the keyboard that the player typed, or a key's own
  /// character: no caption to translate.
  bool ShowsTypedText(const Text& text) const;

  /// Presses the key (as a tap on it does); the highlight moves to it.
  void Press(int index);
  /// Closes it as Escape does: the field gets back the text it had and the edit ends.
  void Cancel();
  /// Brings the key captions, greyed keys, preview and highlight up to date.
  void Refresh();

  /// True while a keyboard is open and in the frame after it closed: the menus
  /// and the quit key leave the pad buttons and keys to it.
  static bool TakesMenuInput();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnFieldPressed(InputField& field);
  void OnTyped();
  void Show();
  void Hide();
  void EndSession();
  bool Done() const;
  void Act(int index);  // what the key does, leaving the highlight where it is

  KeyboardLayout layout_;
  MenuSteps steps_{true};  // holding a direction runs along the keys
  Ref<InputField> field_;  // the edit it belongs to, shown or not
  bool typed_ = false;     // a real keyboard typed into the field during this edit
  bool open_ = false;
  bool shift_ = false;
  bool wasModal_ = false;
  int highlight_ = 0;
  float aimX_ = 0;  // the grid column the highlight keeps going up and down
  bool highlightShown_ = false;
  int openedFrame_ = -10;
  int closedFrame_ = -10;
};

}  // namespace ronda
