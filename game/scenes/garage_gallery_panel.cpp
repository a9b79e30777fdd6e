// The file browser over everything else in the garage: title, the folder
// being shown (and a field to type another), shortcuts to the Pictures and
// Music folders, a page of entries and cancel.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/scenes/garage_menu.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/gallery_browser.h"

namespace ronda {

void BuildGalleryPanel(World& world) {
  RectTransform* canvas = UIKit::Canvas(world, "GalleryCanvas", 40);
  // A dark backdrop keeps the menu behind from showing through and taking touches.
  RectTransform* backdrop = UIKit::Fill(canvas, "GalleryBackdrop");
  UIKit::Picture(backdrop, "Textures/UI/white", Color(0.02f, 0.03f, 0.07f, 0.88f));
  RectTransform* panel =
      UIKit::Panel(backdrop, "GalleryPanel", {0, 0}, {1400, 960}, Color(1, 1, 1, 1));
  UIKit::Backing(panel);  // the livery or siren panel under it must not show through
  auto* browser = panel->gameObject().AddComponent<GalleryBrowser>();
  browser->group = backdrop->gameObject().AddComponent<CanvasGroup>();
  browser->group->SetAlpha(0);
  browser->group->SetInteractable(false);
  browser->group->SetBlocksRaycasts(false);
  Ref<GalleryBrowser> ref(browser);

  RectTransform* header = UIKit::Rect(panel, "Header", {0, 420}, {1380, 90});
  UIKit::Picture(header, "Textures/UI/panel_header", Color::White(), true)->SetRaycastTarget(false);
  browser->title = UIKit::Label(header, "GalleryTitle", {0, 10}, {1300, 62}, "", 38);
  browser->title->SetFontStyle(Text::FontStyle::Bold);

  // The folder: typed in and opened with the button, or reached by the shortcuts.
  InputField* field =
      GarageKit::TextField(panel, "GalleryPath", {-190, 298}, {960, 72}, "GALLERY_PATH_HINT", 0);
  browser->pathField = field;
  auto button = [&](const std::string& name, Vector2 pos, Vector2 size, const std::string& key,
                    std::function<void()> fn) {
    Button* b = UIKit::MakeButton(panel, name, pos, size, "", std::move(fn));
    GarageKit::Label(b->gameObject().GetComponent<RectTransform>(), "Caption", {0, 0},
                     {size.x - 20, size.y - 8}, key, 28)
        ->SetColor(UIKit::ButtonTextColor());
    return b;
  };
  button("GalleryGo", {470, 298}, {300, 72}, "GALLERY_OPEN", [ref] {
    if (ref) ref->Go();
  });
  button("GalleryUp", {-520, 212}, {300, 76}, "GALLERY_UP", [ref] {
    if (ref) ref->Up();
  });
  button("GalleryPictures", {-180, 212}, {340, 76}, "GALLERY_PICTURES", [ref] {
    if (ref) ref->Home(MediaKind::Image);
  });
  button("GalleryMusic", {180, 212}, {340, 76}, "GALLERY_MUSIC", [ref] {
    if (ref) ref->Home(MediaKind::Audio);
  });
  button("GalleryCancel", {520, 212}, {300, 76}, "GALLERY_CANCEL", [ref] {
    if (ref) ref->Cancel();
  });

  for (int row = 0; row < GalleryBrowser::kPageSize; ++row) {
    Button* b = UIKit::MakeButton(panel, "GalleryEntry" + std::to_string(row),
                                  {0, 134.0f - 66.0f * row}, {1300, 60}, "", [ref, row] {
                                    if (ref) ref->Choose(row);
                                  });
    Text* t = UIKit::Label(b->gameObject().GetComponent<RectTransform>(), "Caption", {0, 0},
                           {1260, 56}, "", 28);
    t->SetAlignment(TextAnchor::MiddleLeft);
    t->SetColor(UIKit::ButtonTextColor());
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(14);
    t->SetResizeTextMaxSize(28);
    browser->entryButtons.push_back(b);
    browser->entryTexts.push_back(t);
  }
  browser->notice = UIKit::Label(panel, "GalleryNotice", {0, 60}, {1200, 80}, "", 32);
  browser->folderText = UIKit::Label(panel, "GalleryFolder", {0, 356}, {1300, 34}, "", 24);
  browser->folderText->SetColor(Color(0.75f, 0.85f, 1.0f, 1));
  UIKit::IconButton(panel, "GalleryPrev", {-200, -442}, 70, "arrow_left", "", [ref] {
    if (ref) ref->PrevPage();
  });
  UIKit::IconButton(panel, "GalleryNext", {200, -442}, 70, "arrow_right", "", [ref] {
    if (ref) ref->NextPage();
  });
  browser->pageText = UIKit::Label(panel, "GalleryPage", {0, -442}, {280, 60}, "", 30);
  GarageKit::Label(panel, "GalleryDropHint", {0, -386}, {1300, 40}, "GALLERY_DROP_HINT", 24);
}

}  // namespace ronda
