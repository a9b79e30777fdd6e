#pragma once
// Small builders for the scenes' interface: canvases, panels, labels, buttons.
// Positions are in canvas units of a 1920 x 1080 reference screen.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace ronda {

class World;
class RectTransform;
class Text;
class Button;
class Image;
class GameObject;

namespace UIKit {
/// A screen-space canvas scaled from 1920 x 1080.
RectTransform* Canvas(World& world, const std::string& name, int sortingOrder = 0);
/// A rectangle centred at `pos` (from the parent's centre) of `size`.
RectTransform* Rect(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size);
/// A rectangle covering its parent.
RectTransform* Fill(RectTransform* parent, const std::string& name);
/// A panel with a background image and an opacity group.
RectTransform* Panel(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                     Color background = Color(0, 0, 0, 0.6f));
Text* Label(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
            const std::string& text = "", int fontSize = 32);
/// A button whose click runs `onClick`.
Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                   const std::string& label, std::function<void()> onClick);
/// A button that presses the virtual input button `inputName` for a frame.
Button* InputButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                    const std::string& label, const std::string& inputName);
}  // namespace UIKit

}  // namespace ronda
