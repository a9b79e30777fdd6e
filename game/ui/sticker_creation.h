#pragma once
// The sticker and brush tools of skin painting: the sticker catalogue in three
// categories, the decal and brush tool objects, mirror painting, the view
// lock, and the stamp confirm button that follows the finger.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Button;
class Image;
class GameObject;
class RectTransform;
class DecalPainter;
class SpherePainter;
class ScreenHitPainter;

/// One catalogue button.
class StickerItem : public Component {
 public:
  Ref<Button> button;
  Ref<Image> image;

 protected:
  void Awake() override;
};

/// One tool button; with `useColor` it shows its on/off state by colour.
class StickerToolItem : public Component {
 public:
  static constexpr const char* kSelected = "#FBBF58";
  bool useColor = false;
  bool isSelected = false;
  Ref<Image> image;
  Ref<Button> button;
  void SetColor();
  void ResetColor();

 protected:
  void Awake() override;
};

class StickerCreation : public Component {
 public:
  static constexpr int kLockTool = 4, kBrushTool = 5, kMirrorTool = 14;
  static constexpr int kCategoryEnds[3] = {64, 88, 108};
  static constexpr const char* kCategoryColor = "#00FFA4";

  Ref<RectTransform> content;
  std::vector<Ref<GameObject>> paintables;  // 0 decal tool, 1 brush tool
  Ref<GameObject> mirror;
  Ref<RectTransform> decalPaintOk;
  std::vector<Ref<Image>> images;      // the three category tabs
  std::vector<std::string> listLogos;  // sticker pictures
  std::vector<Ref<StickerToolItem>> listTools;
  Ref<DecalPainter> paintDecal;
  Ref<ScreenHitPainter> hitScreen;
  Ref<SpherePainter> paintSphere;
  bool switchBrush = false, lockView = false, useMirror = false;
  std::vector<Ref<StickerItem>> stickers;
  int category = 0;
  int decalIndex = 0;
  /// Texels painted since the scene started (stamps and brush strokes).
  int paintedTexels = 0;

  void ResetTools();
  void ShowCategory(int index);
  void EnablePainting();
  void SwitchBrush();
  void LockView();
  void EnableMirror();
  /// The decal becomes sticker i of the catalogue.
  void SetDecal(int i);
  /// Where the stamp lands: the confirm button's spot, 150 pixels lower.
  Vector2 StampPoint() const;
  /// The brush strokes while the finger is down (over no interface).
  int BrushAt(const Vector2& screen);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Tool(int index, bool reset);
};

}  // namespace ronda
