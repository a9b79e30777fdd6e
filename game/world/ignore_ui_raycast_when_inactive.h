#pragma once
// A touch filter on a UI element: it takes touches only while its object is
// active in the hierarchy (a hidden element under a still-visible parent no
// longer swallows taps).
#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace ronda {

class IgnoreUiRaycastWhenInactive : public Component, public ICanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(const Vector2& screenPoint) const override;
};

}  // namespace ronda
