/*
 * Keeps an editable UTF-8 string, its caret and the label that shows it. Strings set from code
 * pass through Filter and typed text passes through Insert; both ask Accept about one code point
 * at a time. The text is stored as bytes while the caret and the character limit count code
 * points, so edits decode the string, change the list and encode it again. An edit runs from
 * ActivateInputField, which saves the text that Escape brings back, to DeactivateInputField, which
 * raises onEndEdit.
 */
#include "engine/ui/input_field.h"

#include <cctype>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace ronda {

namespace {

// Decodes UTF-8 into code points; a broken byte stands for itself.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The high bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte matches no case and gets 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Drops the length bits of the lead byte. For C3 A9 the mask is 0x1F, which leaves 3, and the
    // loop then makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // Only one byte is skipped after a broken sequence, so a valid character behind it survives:
      // C3 41 gives U+FFFD and then 'A'.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string Encode(const std::vector<uint32_t>& cps) {
  std::string out;
  for (uint32_t cp : cps) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Counts every code point from U+00C0 up as a letter, a coarse test that lets accented and
// non-Latin names through without Unicode tables.
bool IsLetter(uint32_t c) { return IsAsciiLetter(c) || c >= 0xC0; }

}  // namespace

int InputField::Utf8Length(const std::string& s) { return int(Decode(s).size()); }

// Whether `ch` may go in at code point `pos` of `current`.
bool InputField::Accept(const std::string& current, int pos, uint32_t ch) const {
  // `pos` indexes this list, so it must lie within 0..size; the callers clamp it or count it
  // themselves.
  auto cps = Decode(current);
  auto has = [&](uint32_t c) {
    for (uint32_t x : cps)
      if (x == c) return true;
    return false;
  };
  if (ch == '\n' || ch == '\r') return lineType_ == LineType::MultiLineNewline;
  if (ch < 0x20 || ch == 0x7F) return false;
  switch (contentType_) {
    case ContentType::IntegerNumber:
    case ContentType::Pin:
      // A digit may not go in front of a leading minus: with "-5" and the caret at 0, typing 3 is
      // refused, since "3-5" is no number.
      if (IsDigit(ch)) return !(pos == 0 && !cps.empty() && cps[0] == '-');
      return ch == '-' && pos == 0 && !has('-');
    case ContentType::DecimalNumber:
      if (IsDigit(ch)) return !(pos == 0 && !cps.empty() && cps[0] == '-');
      if (ch == '.') return !has('.') && !(pos == 0 && !cps.empty() && cps[0] == '-');
      return ch == '-' && pos == 0 && !has('-');
    case ContentType::Alphanumeric:
      return IsDigit(ch) || IsAsciiLetter(ch);
    case ContentType::Name:
      if (IsLetter(ch)) return true;
      // A space needs a character before it and no space on either side, so names get neither a
      // leading space nor a double one.
      if (ch == ' ')
        return pos > 0 && cps[pos - 1] != ' ' && !(pos < int(cps.size()) && cps[pos] == ' ');
      if (ch == '\'') return !has('\'');
      return false;
    case ContentType::EmailAddress: {
      if (IsDigit(ch) || IsAsciiLetter(ch)) return true;
      if (ch == '@') return !has('@');
      static const char kSpecial[] = "!#$%&'*+-/=?^_`{|}~";
      for (const char* p = kSpecial; *p; ++p)
        if (ch == uint32_t(*p)) return true;
      if (ch == '.') {
        bool prevDot = pos > 0 && cps[pos - 1] == '.';
        bool nextDot = pos < int(cps.size()) && cps[pos] == '.';
        return !prevDot && !nextDot;
      }
      return false;
    }
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
    case ContentType::Custom:
      return true;
  }
  return true;
}

// Rebuilds the string by appending, so each character is judged against what has been kept so far:
// "1.2.3" as a DecimalNumber becomes "1.23". Refused characters don't count towards the limit.
std::string InputField::Filter(const std::string& t) const {
  std::string out;
  int n = 0;
  for (uint32_t cp : Decode(t)) {
    if (characterLimit_ > 0 && n >= characterLimit_) break;
    if (!Accept(out, n, cp)) continue;
    if (contentType_ == ContentType::Name) {
      auto cur = Decode(out);
      bool wordStart = cur.empty() || cur.back() == ' ';
      // The ASCII test must come first because std::toupper and std::tolower are undefined for
      // values beyond unsigned char; other letters keep their case.
      if (cp < 0x80 && IsAsciiLetter(cp))
        cp = uint32_t(wordStart ? std::toupper(int(cp)) : std::tolower(int(cp)));
    }
    out += Encode({cp});
    ++n;
  }
  return out;
}

void InputField::SetText(const std::string& t) {
  std::string f = Filter(t);
  // Compared after filtering and before the move, so a text that filters down to the current one
  // raises no event.
  bool changed = f != text_;
  text_ = std::move(f);
  caret_ = std::min(caret_, Utf8Length(text_));
  // While focused the caret stays where it was if it still fits; otherwise it goes to the end.
  if (!focused_) caret_ = Utf8Length(text_);
  RONDA_ASSERT(CaretInText(), "a new text keeps the caret within it");
  UpdateLabel();
  if (changed) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = Filter(t);
  caret_ = Utf8Length(text_);
  UpdateLabel();
}

void InputField::SetCharacterLimit(int n) {
  characterLimit_ = n < 0 ? 0 : n;
  // Running the current text through SetText again cuts it to the new limit and raises
  // onValueChanged if that shortened it.
  SetText(text_);
}

void InputField::SetCaretPosition(int p) { caret_ = Mathf::Clamp(p, 0, Utf8Length(text_)); }

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // Set before Select(), so that the OnSelect which calls back into this method stops at the guard
  // above and doesn't start the edit twice.
  focused_ = true;
  wasCanceled_ = false;
  original_ = text_;
  caret_ = Utf8Length(text_);
  if (world().Get<EventSystem>().currentSelectedGameObject() != &gameObject()) Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event and the deselection: a nested call, from a listener or through
  // OnDeselect, then returns at the guard and onEndEdit isn't raised again for this edit.
  focused_ = false;
  onEndEdit.Invoke(text_);
  EventSystem& es = world().Get<EventSystem>();
  if (es.currentSelectedGameObject() == &gameObject()) es.SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
  // Activation can be refused, hence the test; a tap on a field that already has focus raises the
  // event too.
  if (focused_) world().Get<EventSystem>().onTextFieldPressed.Invoke(*this);
}

bool InputField::Accepts(const std::string& utf8) const {
  if (readOnly_) return false;
  auto cps = Decode(text_);
  int pos = Mathf::Clamp(caret_, 0, int(cps.size()));
  for (uint32_t cp : Decode(utf8)) {
    if (characterLimit_ > 0 && int(cps.size()) >= characterLimit_) return false;
    if (!Accept(text_, pos, cp)) return false;
  }
  return !utf8.empty();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Insert(const std::string& utf8) {
  auto cps = Decode(text_);
  int pos = Mathf::Clamp(caret_, 0, int(cps.size()));
  bool changed = false;
  for (uint32_t cp : Decode(utf8)) {
    if (characterLimit_ > 0 && int(cps.size()) >= characterLimit_) break;
    // Checks against the list as it grows, not text_, so characters inserted earlier in the same
    // call count. A refused character is skipped and the rest still go in.
    if (!Accept(Encode(cps), pos, cp)) continue;
    if (contentType_ == ContentType::Name && cp < 0x80 && IsAsciiLetter(cp)) {
      bool wordStart = pos == 0 || cps[pos - 1] == ' ';
      cp = uint32_t(wordStart ? std::toupper(int(cp)) : std::tolower(int(cp)));
    }
    cps.insert(cps.begin() + pos, cp);
    ++pos;
    changed = true;
  }
  if (!changed) return;
  text_ = Encode(cps);
  // The caret has to be moved before Changed, which asserts that it lies within the new text. The
  // whole insertion raises one onValueChanged.
  caret_ = pos;
  Changed(true);
}

bool InputField::CaretInText() const { return caret_ >= 0 && caret_ <= Utf8Length(text_); }

void InputField::Changed(bool notify) {
  RONDA_ASSERT(CaretInText(), "every edit leaves the caret within the text");
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || readOnly_) return;
  Insert(utf8);
}

void InputField::OnKey(UIKey key) {
  if (!focused_) return;
  auto cps = Decode(text_);
  int n = int(cps.size());
  // The cases below use the caret as an index into cps, so it is brought into range first.
  caret_ = Mathf::Clamp(caret_, 0, n);
  switch (key) {
    case UIKey::Backspace:
      if (readOnly_ || caret_ == 0) return;
      // The caret sits between characters: at 3, Backspace removes index 2 and Delete removes
      // index 3.
      cps.erase(cps.begin() + (caret_ - 1));
      --caret_;
      text_ = Encode(cps);
      Changed(true);
      return;
    case UIKey::Delete:
      if (readOnly_ || caret_ >= n) return;
      cps.erase(cps.begin() + caret_);
      text_ = Encode(cps);
      Changed(true);
      return;
    case UIKey::Left:
      caret_ = std::max(0, caret_ - 1);
      return;
    case UIKey::Right:
      caret_ = std::min(n, caret_ + 1);
      return;
    case UIKey::Home:
      caret_ = 0;
      return;
    case UIKey::End:
      caret_ = n;
      return;
    case UIKey::Return:
    case UIKey::KeypadEnter:
      if (lineType_ == LineType::MultiLineNewline) {
        if (!readOnly_) Insert("\n");
        return;
      }
      // MultiLineSubmit ends here as well as SingleLine. Listeners of onSubmit run while the field
      // still has focus.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      return;
    case UIKey::Escape:
      // Set ahead of the events below, so listeners of onValueChanged and onEndEdit can already
      // tell a cancel from a normal end.
      wasCanceled_ = true;
      if (text_ != original_) {
        text_ = original_;
        caret_ = Utf8Length(text_);
        Changed(true);
      }
      DeactivateInputField();
      return;
    case UIKey::Tab:
      return;
  }
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.get()) {
    // Masks one asterisk per code point rather than per byte, so a two-byte letter doesn't show as
    // two.
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
      t->SetText(std::string(size_t(Utf8Length(text_)), '*'));
    else
      t->SetText(text_);
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

}  // namespace ronda
