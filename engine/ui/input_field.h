#pragma once
// A single- or multi-line text entry. A tap focuses it; typed text arrives
// through EventSystem::TextInput and KeyDown; Return (single line) or a tap
// elsewhere ends the edit, Escape restores the text it had when focused.
#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace ronda {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom,
  };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  const std::string& text() const { return text_; }
  /// Sets the text (cut to the character limit, invalid characters kept out) and
  /// raises onValueChanged when it changed.
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  /// Characters (not bytes); 0 means no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType t) {
    contentType_ = t;
    UpdateLabel();
  }
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType t) { lineType_ = t; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }

  /// The text shown (asterisks for Password and Pin) and the hint shown while empty.
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
  }
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
  }

  bool isFocused() const { return focused_; }
  /// Caret position in characters, 0..length.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int p);
  void ActivateInputField();
  void DeactivateInputField();
  /// True when the last edit ended with Escape.
  bool wasCanceled() const { return wasCanceled_; }
  /// Whether typing `utf8` now (at the caret) would change the text: editable,
  /// below the character limit and allowed by the content type.
  bool Accepts(const std::string& utf8) const;

  Event<const std::string&> onValueChanged;
  /// Raised when editing ends (Return, focus lost, Escape).
  Event<const std::string&> onEndEdit;
  /// Raised on Return in single-line and submit modes, before onEndEdit.
  Event<const std::string&> onSubmit;

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(UIKey key) override;

  /// Character count of UTF-8 text.
  static int Utf8Length(const std::string& s);

 protected:
  void Start() override { UpdateLabel(); }
  void OnDisable() override;

 private:
  bool Accept(const std::string& current, int pos, uint32_t ch) const;
  std::string Filter(const std::string& t) const;
  void Insert(const std::string& utf8);
  void Changed(bool notify);
  bool CaretInText() const;
  void UpdateLabel();
  std::string text_;
  std::string original_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  bool focused_ = false;
  bool wasCanceled_ = false;
  int caret_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace ronda
