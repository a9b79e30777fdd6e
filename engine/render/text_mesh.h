#pragma once
// Text placed in the world (labels over mission triggers). It lies in the
// object's x-y plane, readable from a camera looking along the object's +z.
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/rect.h"

namespace ronda {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
 public:
  TextMesh() : Renderer(Kind::Text) {}

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  /// Glyph size in points; with characterSize 1, 10 points make one metre of line height.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = std::max(1, s); }
  float characterSize() const { return charSize_; }
  void SetCharacterSize(float s) { charSize_ = s; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a) { anchor_ = a; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }
  /// Parse the rich-text tags (<color>, <size>, <b>, <i>, <br> ...).
  bool richText() const { return rich_; }
  void SetRichText(bool r) { rich_ = r; }
  /// Turn to face the camera each frame (labels over triggers).
  bool faceCamera() const { return faceCamera_; }
  void SetFaceCamera(bool f) { faceCamera_ = f; }

  /// Metres of one line at this size.
  float lineHeight() const { return fontSize_ * charSize_ * 0.1f; }
  Bounds bounds() const override;

 private:
  std::string text_;
  Color color_{1, 1, 1, 1};
  int fontSize_ = 10;
  float charSize_ = 1.0f;
  float lineSpacing_ = 1.0f;
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextAlignment alignment_ = TextAlignment::Center;
  bool rich_ = true;
  bool faceCamera_ = false;
};

}  // namespace ronda
