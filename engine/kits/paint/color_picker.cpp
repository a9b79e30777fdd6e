/*
 * Converts between three 0..1 slider values and an RGB colour, and keeps a swatch showing the
 * result. The sliders hold the only state: color() reads them afresh, and SetColor() writes them,
 * leaving the swatch to the next Update().
 */
#include "engine/kits/paint/color_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

namespace ronda {

Color ColorPicker::FromHsv(float h, float s, float v) {
  // Hue wraps, so 1 gives the same red as 0. With h 0.5 and s and v 1, sector 3 gets x = c = 1,
  // which is cyan.
  h = h - std::floor(h);
  float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (int(h * 6) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return Color(r + m, g + m, b + m, 1);
}

Color ColorPicker::color() const {
  return FromHsv(hue ? hue->value() : 0, saturation ? saturation->value() : 1,
                 brightness ? brightness->value() : 1);
}

void ColorPicker::SetColor(const Color& c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  float h = 0;
  if (d > 1e-6f) {
    if (mx == c.r)
      h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g)
      h = (c.b - c.r) / d + 2;
    else
      h = (c.r - c.g) / d + 4;
    // When red is largest and blue exceeds green, h is negative here: magenta gives -1/6, which
    // wraps to 5/6.
    h /= 6;
    if (h < 0) h += 1;
  }
  if (hue) hue->SetValue(h);
  if (saturation) saturation->SetValue(mx > 0 ? d / mx : 0);
  if (brightness) brightness->SetValue(mx);
}

void ColorPicker::Update() {
  if (swatch) swatch->SetColor(color());
}

}  // namespace ronda
