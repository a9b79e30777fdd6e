#pragma once
// Puts the text of a localisation key on a screen text and/or a world text.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Text;
class TextMesh;

class UILocalization : public Component {
 public:
  Ref<Text> textField;        // screen text
  Ref<TextMesh> textField3D;  // text placed in the world
  std::string key;
  /// Custom elements build their text: "SIM_GUIDE" gives the licence guide,
  /// any other custom key an empty text.
  bool isCustom = false;

  /// Writes the text of `key` in the current language to whichever texts exist.
  void Refresh();

  /// The licence guide: each licence class with what it allows, and today's date
  /// ("dd-MM-yyyy") to judge expiry dates against.
  static std::string SimGuideText();

 protected:
  /// Finds its texts on the same object when they were not set, then refreshes.
  void OnEnable() override;
};

}  // namespace ronda
