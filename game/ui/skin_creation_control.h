#pragma once
// Skin painting in the garage: switches painting on the selected vehicle and
// the camera into painting position, picks stickers, stamps them and sells
// the result as the vehicle's custom livery (slot 3).
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class StickerCreation;

class SkinCreationControl : public Component {
 public:
  static inline SkinCreationControl* current = nullptr;

  Ref<StickerCreation> stickerCreation;
  std::vector<Ref<GameObject>> vehicleList;
  std::vector<int> keys;
  std::vector<std::string> values;
  std::map<int, std::string> liveryNameList;
  bool painting = false;

  void EnableStickerCreation(bool isTrue, bool moveRight);
  void ChangeDecalTexture(int i);
  void PaySkinCreation();
  /// Stamps the decal at the confirm button's spot; texels painted.
  int PaintDecalToTexture();

 protected:
  void Awake() override { current = this; }
  void Start() override;
  void OnDestroy() override;
};

/// Keeps a painting tool's colour on the picker's colour.
class PaintColorSet : public Component {
 public:
  Ref<class ColorPicker> flexibleColorPicker;
  bool useDecal = false;
  Ref<class SpherePainter> paintSphere;
  Ref<class DecalPainter> paintDecal;

 protected:
  void Update() override;
};

}  // namespace ronda
