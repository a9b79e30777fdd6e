/*
 * Runs an editing session for one text field at a time. Pressing a field starts it and Show opens
 * the panel; key presses from touch, pad or Return go through Act into the field, and Refresh
 * redraws the panel from the field's state. Hide only closes the panel, so the session can go on
 * with a real keyboard, while EndSession also forgets the field. While open, the input manager is
 * modal, and its earlier state comes back on Hide.
 */
#include "game/ui/onscreen_keyboard.h"

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/key_bindings.h"
#include "game/ui/onscreen_key.h"
#include "game/ui/sound_manager.h"

namespace ronda {

namespace {

const Color kKeyColor(0.93f, 0.95f, 0.98f, 1);
const Color kSpecialColor(0.72f, 0.78f, 0.88f, 1);
const Color kDoneColor(0.45f, 0.8f, 0.55f, 1);
const Color kLitColor(1.0f, 0.84f, 0.3f, 1);
const Color kHeldColor(0.55f, 0.6f, 0.7f, 1);
// White leaves a key's own colour as it is when multiplied, so only the alpha changes.
const Color kGreyed(1, 1, 1, 0.35f);

// Gives one star per code point, not per byte, so the caret position still fits the masked text:
// "né" is three bytes but two stars.
std::string Masked(const InputField& f) {
  if (f.contentType() == InputField::ContentType::Password ||
      f.contentType() == InputField::ContentType::Pin)
    return std::string(size_t(InputField::Utf8Length(f.text())), '*');
  return f.text();
}

// The byte offset of code point `n` in UTF-8 text.
size_t ByteOffset(const std::string& s, int n) {
  // Each round passes one lead byte and then its continuation bytes (10xxxxxx). For "né" and n = 2
  // the result is 3. An `n` past the end gives the text's size.
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

void OnScreenKeyboard::Awake() {
  current = this;
  highlight_ = layout_.Find("Key_Q");
  RONDA_ASSERT(highlight_ >= 0, "the layout has no Q key");
}

// Ending the session here gives back the modal state, which would otherwise stay set with no
// keyboard left to clear it.
void OnScreenKeyboard::OnDestroy() {
  EndSession();
  if (current == this) current = nullptr;
}

void OnScreenKeyboard::OnEnable() {
  EventSystem& es = world().Get<EventSystem>();
  es.onTextFieldPressed.Add(this, [this](InputField& f) { OnFieldPressed(f); });
  es.onTyped.Add(this, [this] { OnTyped(); });
}

void OnScreenKeyboard::OnDisable() {
  // The event system may be gone by now, so it is looked up with a null check.
  if (EventSystem* es = world().Find<EventSystem>()) {
    es->onTextFieldPressed.RemoveAll(this);
    es->onTyped.RemoveAll(this);
  }
  EndSession();
}

InputField* OnScreenKeyboard::field() const { return open_ ? field_.get() : nullptr; }

// Tells the menus to leave arrows and buttons alone: while the panel is open, while a finished
// edit awaits its clean-up, and in the closing frame and the one after. Closed in frame 100, it
// still holds in 101 and lets go in 102.
bool OnScreenKeyboard::TakesMenuInput() {
  OnScreenKeyboard* k = current;
  if (!k) return false;
  InputManager* in = k->world().Find<InputManager>();
  // An edit that has just ended (by Return or Escape on a real keyboard) ends
  // the session in the keyboard's next update: that key was the field's too.
  return k->open_ || (k->field_ && k->Done()) || (in && in->frame() - k->closedFrame_ <= 1);
}

// Pressing the same field again after typing on a real keyboard does not reopen the panel; that
// takes another field or a new session.
void OnScreenKeyboard::OnFieldPressed(InputField& f) {
  if (f.readOnly()) return;
  if (field_.get() != &f) {
    // Closing first restores the modal state, so Show records the one from before the keyboard and
    // not the keyboard's own.
    if (open_) Hide();
    field_ = &f;
    typed_ = false;
  }
  if (!typed_ && !open_) Show();
}

void OnScreenKeyboard::OnTyped() {
  InputField* f = field_.get();
  if (!f || !f->isFocused()) return;
  // A real keyboard: it types on, and the on-screen one steps aside.
  typed_ = true;
  if (open_) Hide();
}

// Needs a field and a closed panel. Shift and the highlight start afresh each time.
void OnScreenKeyboard::Show() {
  RONDA_ASSERT(field_ && !open_, "the keyboard opens for a field, once");
  InputManager& in = Input::Get();
  open_ = true;
  shift_ = false;
  highlight_ = layout_.Find("Key_Q");
  aimX_ = layout_.key(highlight_).centre();
  {
    // Opened with the pad's confirm or Return: the highlight shows at once.
    InputManager::MenuReads menus(in);
    highlightShown_ = in.GetButtonDown("Submit") || in.GetKeyDown(Keys::MenuSubmit) ||
                      in.GetKeyDown(Keys::MenuSubmitKeypad);
  }
  openedFrame_ = in.frame();
  // Read before SetModal, or Hide would restore the keyboard's own modal state.
  wasModal_ = in.modal();
  in.SetModal(true);  // the game behind the keyboard holds still
  if (panel) panel->SetActive(true);
  Refresh();
}

// Leaves `field_` and `typed_` alone, so the session outlives the panel. A second call does
// nothing, which keeps the modal state from being restored twice.
void OnScreenKeyboard::Hide() {
  if (!open_) return;
  open_ = false;
  if (InputManager* in = world().Find<InputManager>()) {
    in->SetModal(wasModal_);
    closedFrame_ = in->frame();
  }
  if (panel) panel->SetActive(false);
}

void OnScreenKeyboard::EndSession() {
  Hide();
  // Hide records the frame only if the panel was open; this covers a session typed on a real
  // keyboard. It must come before `field_` is cleared.
  if (InputManager* in = world().Find<InputManager>(); in && field_) closedFrame_ = in->frame();
  field_ = nullptr;
  typed_ = false;
}

// A field that is gone, has lost its focus or sits in an inactive object ends the edit.
bool OnScreenKeyboard::Done() const {
  InputField* f = field_.get();
  return !f || !f->isFocused() || !f->gameObject().activeInHierarchy();
}

// Decides which keys look greyed. A character is tested as it would be typed with the present
// shift, so toggling shift can change the answer. With the panel closed no key is usable.
bool OnScreenKeyboard::Usable(int index) const {
  InputField* f = field();
  if (!f) return false;
  const KeyboardKey& k = layout_.key(index);
  switch (k.kind) {
    case KeyboardKey::Kind::Character:
    case KeyboardKey::Kind::Space:
      return f->Accepts(layout_.Typed(index, shift_));
    case KeyboardKey::Kind::Backspace:
      return !f->readOnly() && f->caretPosition() > 0;
    case KeyboardKey::Kind::Shift:
    case KeyboardKey::Kind::Done:
      return true;
  }
  return false;
}

// Moves the highlight to the key before acting, unlike Act alone, so pad steps go on from the key
// last tapped.
void OnScreenKeyboard::Press(int index) {
  if (!field() || index < 0 || index >= int(layout_.keys().size())) return;
  highlight_ = index;
  aimX_ = layout_.key(index).centre();
  Act(index);
}

void OnScreenKeyboard::Act(int index) {
  InputField* f = field();
  if (!f || index < 0 || index >= int(layout_.keys().size())) return;
  if (SoundManager::Instance) SoundManager::Instance->PlaySoundEffect(EffectSounds::CLICK);
  switch (layout_.key(index).kind) {
    case KeyboardKey::Kind::Character:
    case KeyboardKey::Kind::Space:
      f->OnTextInput(layout_.Typed(index, shift_));
      break;
    case KeyboardKey::Kind::Backspace:
      f->OnKey(UIKey::Backspace);
      break;
    case KeyboardKey::Kind::Shift:
      shift_ = !shift_;
      break;
    case KeyboardKey::Kind::Done:
      // Return ends a one-line edit; in a field where Return starts a new
      // line, Done still ends it.
      if (f->lineType() == InputField::LineType::MultiLineNewline)
        f->DeactivateInputField();
      else
        f->OnKey(UIKey::Return);
      break;
  }
  // The key may have ended the edit, so this is checked after every kind of key; only a live
  // session is redrawn.
  if (Done())
    EndSession();
  else
    Refresh();
}

void OnScreenKeyboard::Cancel() {
  if (InputField* f = field()) f->OnKey(UIKey::Escape);
  EndSession();
}

void OnScreenKeyboard::Update() {
  InputManager& in = Input::Get();
  InputManager::MenuReads menus(in);  // the keyboard answers while it is modal
  // Read before the early returns, so the stick's last position stays current while the panel is
  // closed, and a stick already pushed when it opens is no new step.
  const Vector2 step = steps_.Read(in, world().time().unscaledDeltaTime);
  if (!field_) return;
  if (Done()) {
    EndSession();
    return;
  }
  if (!open_) return;
  in.SetModal(true);  // a question answered meanwhile must not let the game go
  // The press that opened it is no key press.
  if (in.frame() != openedFrame_) {
    if (in.GetKeyDown(Keys::Quit) || in.GetButtonDown("Cancel")) {
      Cancel();
      return;
    }
    // Return finishes the edit whatever key is highlighted, while the pad's Submit below presses
    // the highlighted one.
    if (in.GetKeyDown(Keys::MenuSubmit) || in.GetKeyDown(Keys::MenuSubmitKeypad)) {
      Act(layout_.Find("Key_Done"));
      return;
    }
    if (step.x != 0) {
      highlight_ = layout_.StepAcross(highlight_, int(step.x));
      aimX_ = layout_.key(highlight_).centre();
      highlightShown_ = true;
    } else if (step.y != 0) {
      // Up and down leave `aimX_` alone, so several row steps in a row aim at the same column even
      // when the keys between have other centres.
      highlight_ = layout_.StepRow(highlight_, int(step.y), aimX_);
      highlightShown_ = true;
    }
    if (in.GetButtonDown("UIDelete")) {
      Act(layout_.Find("Key_Backspace"));  // the highlight stays where it is
      if (!open_) return;
    }
    if (in.GetButtonDown("Submit")) {
      highlightShown_ = true;
      Press(highlight_);
      // The pressed key may have been the one that ends the session.
      if (!open_) return;
    }
  }
  Refresh();
}

// True for the preview and for key captions without a `captionKey`; a text that is neither gives
// false.
bool OnScreenKeyboard::ShowsTypedText(const Text& text) const {
  if (preview && &text == preview.get()) return true;
  for (size_t i = 0; i < keyCaptions.size() && i < layout_.keys().size(); ++i)
    if (keyCaptions[i].get() == &text) return layout_.keys()[i].captionKey.empty();
  return false;
}

// Rebuilds the captions, colours, preview, counter and highlight from the present state, and does
// nothing while closed. Image and caption lists may be shorter than the layout or have empty
// entries; those are skipped.
void OnScreenKeyboard::Refresh() {
  InputField* f = field();
  if (!f) return;
  const auto& keys = layout_.keys();
  for (size_t i = 0; i < keys.size(); ++i) {
    const KeyboardKey& k = keys[i];
    if (i < keyCaptions.size() && keyCaptions[i] && k.kind == KeyboardKey::Kind::Character)
      keyCaptions[i]->SetText(layout_.Typed(int(i), shift_));
    Image* img = i < keyImages.size() ? keyImages[i].get() : nullptr;
    if (!img) continue;
    Color c = k.kind == KeyboardKey::Kind::Character ? kKeyColor
              : k.kind == KeyboardKey::Kind::Done    ? kDoneColor
                                                     : kSpecialColor;
    // Later choices override earlier ones: held beats lit shift, and an unusable key keeps the
    // colour chosen so far but fades.
    if (k.kind == KeyboardKey::Kind::Shift && shift_) c = kLitColor;
    auto* key = img->GetComponent<OnScreenKey>();
    if (key && key->held()) c = kHeldColor;
    bool usable = Usable(int(i));
    if (!usable) c = Color(c.r * kGreyed.r, c.g * kGreyed.g, c.b * kGreyed.b, kGreyed.a);
    img->SetColor(c);
    if (i < keyCaptions.size() && keyCaptions[i]) {
      Color t = keyCaptions[i]->color();
      t.a = usable ? 1.0f : 0.4f;
      keyCaptions[i]->SetColor(t);
    }
  }
  if (preview) {
    std::string shown = Masked(*f);
    // An empty field with a placeholder shows the hint in italics and without a caret; without a
    // placeholder it shows just the caret.
    if (shown.empty() && f->placeholder()) {
      if (auto* hint = dynamic_cast<Text*>(f->placeholder())) shown = hint->text();
      preview->SetFontStyle(Text::FontStyle::Italic);
      preview->SetColor(Color(0.35f, 0.4f, 0.48f, 1));
    } else {
      preview->SetFontStyle(Text::FontStyle::Normal);
      preview->SetColor(Color(0.08f, 0.1f, 0.15f, 1));
      // The caret counts code points but insert wants bytes, so a plain index could split a
      // character.
      shown.insert(ByteOffset(shown, f->caretPosition()), "|");
    }
    preview->SetText(shown);
  }
  if (counter) {
    int limit = f->characterLimit();
    // A limit of zero or less shows no count.
    counter->SetText(limit > 0 ? std::to_string(InputField::Utf8Length(f->text())) + "/" +
                                     std::to_string(limit)
                               : std::string());
  }
  if (highlightFrame) {
    Image* img =
        size_t(highlight_) < keyImages.size() ? keyImages[size_t(highlight_)].get() : nullptr;
    if (img && highlightShown_) {
      auto* rt = highlightFrame->GetComponent<RectTransform>();
      // As a child stretched over the key, the frame takes the key's size plus 10 units each way,
      // whatever key it moves to.
      rt->transform().SetParent(&img->transform(), false);
      rt->SetAnchors({0, 0}, {1, 1});
      rt->SetSizeDelta({10, 10});
      rt->SetAnchoredPosition({0, 0});
      highlightFrame->SetActive(true);
    } else {
      highlightFrame->SetActive(false);
    }
  }
}

}  // namespace ronda
