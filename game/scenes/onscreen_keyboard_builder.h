#pragma once
// The on-screen keyboard every scene has on its overlay canvas.
namespace ronda {

class RectTransform;
class OnScreenKeyboard;

/// A dim full-screen backdrop with the keyboard along the bottom of the
/// screen: the field's text on top, then a key object per key ("Key_A",
/// "Key_1", "Key_Dot", "Key_Shift", "Key_Space", "Key_Backspace", "Key_Done"),
/// closed.
OnScreenKeyboard* BuildOnScreenKeyboard(RectTransform* overlay);

}  // namespace ronda
