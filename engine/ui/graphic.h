#pragma once
// Drawable UI elements: Image, RawImage and Text. Drawing is done by the
// renderer; this is the model it reads and the pointer hit-testing uses.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace ronda {

class RectTransform;
class Canvas;

/// A component that can veto hits at a point (for example: only while active).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint) const = 0;
};

class Graphic : public Component {
 public:
  /// The colour game code sets ("#00FFFF" for a highlighted menu button).
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  /// Multiplier set by button transitions and toggles, kept apart from color().
  const Color& rendererColor() const { return rendererColor_; }
  void SetRendererColor(const Color& c) { rendererColor_ = c; }
  void CrossFadeColor(const Color& c) { rendererColor_ = c; }
  void CrossFadeAlpha(float alpha) { rendererColor_.a = alpha; }
  /// color() × rendererColor(), alpha also × the canvas groups above.
  Color finalColor() const;

  /// Whether touches can hit this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  /// True when a screen point hits this graphic: inside its rectangle, inside every
  /// RectMask2D above, and accepted by every raycast filter on it and its parents.
  bool Raycast(const Vector2& screenPoint) const;
  /// The masks and filters part of Raycast, for a point already known to be inside.
  bool PassesMasksAndFilters(const Vector2& screenPoint) const;

 private:
  Color color_ = Color::White();
  Color rendererColor_ = Color::White();
  bool raycastTarget_ = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial90 0..3 = bottom-left, top-left, top-right, bottom-right;
  // Radial180/360 0..3 = bottom, left, top, right.

  /// Sprite name as the renderer knows it ("Sprites/icon_siren"); empty draws a plain quad.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string s) { sprite_ = std::move(s); }
  /// Shown instead of sprite() while set (a button's pressed or disabled look).
  const std::string& overrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(std::string s) { overrideSprite_ = std::move(s); }
  /// What the renderer draws: the override sprite when set, else the sprite.
  const std::string& activeSprite() const {
    return overrideSprite_.empty() ? sprite_ : overrideSprite_;
  }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  /// Shown fraction for Filled images, kept in 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

 private:
  std::string sprite_;
  std::string overrideSprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

/// Shows a texture (an imported picture, a render texture) by name or id.
class RawImage : public Graphic {
 public:
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string t) { texture_ = std::move(t); }
  /// Renderer texture id for textures made at run time (0 = use the name).
  uint32_t textureId() const { return textureId_; }
  void SetTextureId(uint32_t id) { textureId_ = id; }
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& r) { uvRect_ = r; }

 private:
  std::string texture_;
  uint32_t textureId_ = 0;
  Rect uvRect_{0, 0, 1, 1};
};

/// A text label. The string keeps its rich-text markup; see RichText::Parse.
class Text : public Graphic {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::string& font() const { return font_; }
  void SetFont(std::string f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o) { hOverflow_ = o; }
  VerticalOverflow verticalOverflow() const { return vOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  /// Off: the markup is shown as typed.
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool v) { richText_ = v; }
  /// Best fit shrinks the font between the min and max size until the text fits.
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
  int resizeTextMinSize() const { return bestFitMin_; }
  int resizeTextMaxSize() const { return bestFitMax_; }
  void SetResizeTextMinSize(int s) { bestFitMin_ = s; }
  void SetResizeTextMaxSize(int s) { bestFitMax_ = s; }

  /// Size the text wants, in canvas units; the height at the current width.
  float preferredWidth() const;
  float preferredHeight() const;

  /// Measures a text wrapped at `maxWidth` (infinite: no wrapping). The renderer
  /// installs one that knows its fonts; the default estimates from the font size.
  using Measurer = std::function<Vector2(const Text& text, float maxWidth)>;
  static void SetMeasurer(Measurer m);
  static Vector2 Measure(const Text& text, float maxWidth);
  static Vector2 EstimateSize(const Text& text, float maxWidth);

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool bestFit_ = false;
  int bestFitMin_ = 10;
  int bestFitMax_ = 40;
  // Last measurement, reused while nothing it depends on changed.
  struct MeasureCache {
    std::string text;
    int fontSize = -1;
    float lineSpacing = 0, maxWidth = -1;
    bool richText = false, wrap = false;
    uint64_t measurer = 0;
    Vector2 size{0, 0};
  };
  mutable MeasureCache measured_;
};

}  // namespace ronda
