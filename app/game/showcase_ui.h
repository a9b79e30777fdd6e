#pragma once
// The showcase's interface: a mission panel with rich text, controls and a button.
#include <memory>

namespace ronda {

class Button;
class Text;
class World;

struct ShowcaseUi {
  Button* startButton = nullptr;
  Text* status = nullptr;
  std::shared_ptr<int> presses = std::make_shared<int>(0);
};

ShowcaseUi BuildShowcaseUi(World& world);

}  // namespace ronda
