#pragma once
// The city HUD's on-screen controls: the driving set (steering wheel, arrows or
// tilt, pedals, handbrake, reverse, towing, signals, hazard, headlights and
// flash, light bar, horn, six sirens and the next tone, engine, mirror, wiper,
// camera, exit) and the on-foot set (stick, jump, crouch, aim, shoot, equip,
// enter), laid out for a phone in landscape, over a look area: a drag on empty
// screen turns the camera. The steering side ("SteerPos")
// mirrors the layout: 0 puts steering and the stick on the left.
namespace ronda {

class RectTransform;
class UIManager;
class HudControls;

/// Builds the controls under `control` (a rectangle covering the HUD canvas)
/// and wires them to the HUD.
HudControls* BuildHudControls(UIManager& ui, RectTransform* control);

}  // namespace ronda
