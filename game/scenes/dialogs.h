#pragma once
// The question dialog every scene has on its overlay canvas.
namespace ronda {

class RectTransform;
class ConfirmDialog;

/// A full-screen dimmer with the question and "ConfirmYes" / "ConfirmNo", hidden.
ConfirmDialog* BuildConfirmDialog(RectTransform* overlay);

}  // namespace ronda
