#pragma once
// A colour picker control: hue, saturation and brightness sliders with a
// swatch showing the colour.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class Slider;
class Image;

class ColorPicker : public Component {
 public:
  Ref<Slider> hue, saturation, brightness;  // each 0..1
  Ref<Image> swatch;

  Color color() const;
  void SetColor(const Color& c);
  /// HSV (each 0..1) to RGB.
  static Color FromHsv(float h, float s, float v);

 protected:
  void Update() override;
};

}  // namespace ronda
