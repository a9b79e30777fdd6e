// Skin painting: sticker catalogue, tool buttons, colour picker, the stamp
// confirm button and the purchase; the painting tools live in the scene.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/paint/color_picker.h"
#include "engine/kits/paint/painters.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "game/scenes/garage_menu.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/itembar.h"
#include "game/ui/panel_control.h"
#include "game/ui/skin_creation_control.h"
#include "game/ui/sticker_creation.h"

namespace ronda {

namespace {

using M = ItembarMode;
RectTransform* Rt(Itembar* i) { return i->gameObject().GetComponent<RectTransform>(); }
// Sets how many sprites the catalogue asks for, sticker_0 to sticker_107, so it has to match the
// numbered textures.
constexpr int kStickers = 108;

// A tool button wired to a sticker-creation action.
StickerToolItem* Tool(RectTransform* parent, const std::string& name, Vector2 pos,
                      const std::string& icon, const std::string& key, bool useColor,
                      std::function<void()> onClick) {
  // The icon button is made without a caption of its own; the label is added below it as a child,
  // and an empty key leaves it out. The marker component is returned so that the caller can put it
  // in the tool list.
  Button* b = UIKit::IconButton(parent, name, pos, 76, icon, "", std::move(onClick));
  RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
  if (!key.empty()) GarageKit::Label(rt, "Caption", {0, -56}, {170, 30}, key, 22);
  auto* item = b->gameObject().AddComponent<StickerToolItem>();
  item->useColor = useColor;
  return item;
}

}  // namespace

// Creates the panel's widgets under the menu canvas but the painting tools as separate world
// objects, then hands them all to one StickerCreation. That component is the hub: the buttons call
// it, and it holds the painters, the mirror, the catalogue and the confirm button.
void BuildGarageSkinPanel(World& world, GarageMenu& menu) {
  Itembar* panel = GarageKit::Panel(menu.canvas, "SkinPanel", {620, -60}, {620, 840});
  RectTransform* pr = Rt(panel);
  auto* scc = menu.canvas->gameObject().AddComponent<SkinCreationControl>();
  auto* sticker = pr->gameObject().AddComponent<StickerCreation>();
  scc->stickerCreation = sticker;
  // Keys and livery names follow the same index scheme as the garage control, so vehicle 1 is
  // paired with "car_livery_1" in both.
  for (size_t v = 0; v < menu.vehicles.size(); ++v) {
    scc->vehicleList.push_back(menu.vehicles[v]);
    scc->keys.push_back(int(v));
    scc->values.push_back("car_livery_" + std::to_string(v));
  }

  // The painting tools: decal stamp with the screen-hit painter, and the brush.
  GameObject* decalTool = world.CreateGameObject("DecalTool");
  sticker->paintDecal = decalTool->AddComponent<DecalPainter>();
  sticker->hitScreen = decalTool->AddComponent<ScreenHitPainter>();
  GameObject* brushTool = world.CreateGameObject("BrushTool");
  sticker->paintSphere = brushTool->AddComponent<SpherePainter>();
  // The order counts for code that indexes this list: the decal tool is 0 and the brush is 1.
  sticker->paintables = {decalTool, brushTool};
  // Mirror painting shows its plane through the vehicle's middle.
  GameObject* mirror = world.CreateGameObject("MirrorPlane");
  auto mat = Material::Create("Unlit/Transparent");
  mat->SetColor(Material::kColor, Color(0.3f, 0.9f, 1.0f, 0.18f));
  // Shadow casting is off so that the translucent guide does not darken the vehicle it cuts
  // through.
  mirror->AddComponent<MeshRenderer>(Mesh::Box(), mat)->SetShadowCastingMode(ShadowCasting::Off);
  // Very thin along x, so the plane separates the two sides of the vehicle. The height of 1 set
  // next is half the y scale of 2, which stands a unit box on the ground.
  mirror->transform().SetLocalScale({0.02f, 2.0f, 5.0f});
  mirror->transform().SetPosition({0, 1.0f, 0});
  sticker->mirror = mirror;

  // Category tabs and the catalogue grid.
  const char* catKeys[3] = {"SKIN_CATEGORY_0", "SKIN_CATEGORY_1", "SKIN_CATEGORY_2"};
  for (int c = 0; c < 3; ++c) {
    // c is captured by value, so each tab keeps its own category after the loop has moved on.
    Button* tab =
        UIKit::MakeButton(pr, "StickerCategory" + std::to_string(c), {-200.0f + 200.0f * c, 370},
                          {190, 74}, "", [sticker, c] { sticker->ShowCategory(c); });
    GarageKit::Label(tab->gameObject().GetComponent<RectTransform>(), "Caption", {0, 0}, {170, 64},
                     catKeys[c], 26)
        ->SetColor(UIKit::ButtonTextColor());
    // Image c belongs to category c, because the tabs are pushed in the order they are created.
    sticker->images.push_back(tab->gameObject().GetComponent<Image>());
  }
  // Ten a row: the largest category (64 stickers) takes seven rows.
  RectTransform* grid = UIKit::Rect(pr, "StickerGrid", {0, 122}, {580, 410});
  auto* layout = grid->gameObject().AddComponent<GridLayoutGroup>();
  // Ten cells of 52 with nine gaps of 6 come to 574, inside the grid's width of 580. Seven rows
  // come to 400, inside its height of 410. Larger cells or gaps would run past the grid.
  layout->cellSize = {52, 52};
  layout->spacing = {6, 6};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 10;
  sticker->content = grid;
  // Logo i, cell i and sprite i share one index, so both lists must be filled in the same pass.
  for (int i = 0; i < kStickers; ++i) {
    std::string sprite = "Textures/Stickers/sticker_" + std::to_string(i);
    sticker->listLogos.push_back(sprite);
    // The zero position does not matter, since the grid layout places the cells; creation order
    // decides where a sticker appears.
    RectTransform* cell = UIKit::Rect(grid, "Sticker" + std::to_string(i), {0, 0}, {52, 52});
    UIKit::Picture(cell, "Textures/UI/panel_light", Color(1, 1, 1, 0.9f), true);
    cell->gameObject().AddComponent<Button>();
    // The icon covers most of the cell, so it is left out of raycasts and presses land on the
    // cell's own picture.
    UIKit::Picture(UIKit::Rect(cell, "Icon", {0, 0}, {44, 44}), sprite)->SetRaycastTarget(false);
    sticker->stickers.push_back(cell->gameObject().AddComponent<StickerItem>());
  }

  // Tools: positions 4 (view lock), 5 (brush) and 14 (mirror) of the tool list.
  sticker->listTools.resize(15);
  sticker->listTools[4] = Tool(pr, "ToolLock", {-200, -130}, "lock", "SKIN_LOCK", true,
                               [sticker] { sticker->LockView(); });
  sticker->listTools[5] = Tool(pr, "ToolBrush", {0, -130}, "brush", "SKIN_BRUSH", true,
                               [sticker] { sticker->SwitchBrush(); });
  sticker->listTools[14] = Tool(pr, "ToolMirror", {200, -130}, "mirror_paint", "SKIN_MIRROR", true,
                                [sticker] { sticker->EnableMirror(); });

  // Colour: hue, saturation and brightness with a swatch; drives both tools.
  auto* picker = pr->gameObject().AddComponent<ColorPicker>();
  const char* sliders[3] = {"ColorHue", "ColorSaturation", "ColorBrightness"};
  for (int i = 0; i < 3; ++i) {
    // The nested conditional below yields the picker member itself, so one assignment serves all
    // three: i = 0 sets hue, 1 saturation and 2 brightness. Each slider runs from 0 to 1, and
    // M::NONE gives it no menu action.
    Itembar* s =
        GarageKit::Slider(pr, sliders[i], {50, -258.0f - 40.0f * i}, {400, 22}, M::NONE, 0, 1);
    (i == 0   ? picker->hue
     : i == 1 ? picker->saturation
              : picker->brightness) = s->GetComponent<Slider>();
  }
  RectTransform* swatch = UIKit::Rect(pr, "ColorSwatch", {-235, -308}, {70, 92});
  picker->swatch = UIKit::Picture(swatch, "Textures/UI/white");
  GarageKit::Label(swatch, "Caption", {0, 62}, {150, 28}, "SKIN_COLOR", 22);
  // Set only after the three sliders and the swatch are assigned, so the picker already holds them
  // when it takes this starting red.
  picker->SetColor(Color(0.9f, 0.1f, 0.1f, 1));
  // Each tool gets its own colour component, but both share one picker and know both painters;
  // useDecal is true only for the decal tool and tells the two apart.
  for (GameObject* tool : {decalTool, brushTool}) {
    auto* set = tool->AddComponent<PaintColorSet>();
    set->flexibleColorPicker = picker;
    set->useDecal = tool == decalTool;
    set->paintDecal = sticker->paintDecal;
    set->paintSphere = sticker->paintSphere;
  }
  // Stickers keep their own colours unless a colour is picked for them.
  if (auto* set = decalTool->GetComponent<PaintColorSet>()) set->SetEnabled(false);

  GarageKit::Button(pr, "SkinBuy", {0, -395}, {560, 70}, "SKIN_CREATION_BUY", M::SKIN_CREATION_BUY);

  // The stamp confirm button, on its own layer so it can follow the finger anywhere.
  RectTransform* layer = UIKit::Fill(menu.canvas, "StampLayer");
  Itembar* ok = GarageKit::Button(layer, "SkinOk", {0, 0}, {200, 76}, "SKIN_CREATION_OK",
                                  M::SKIN_CREATION_OK);
  // The confirm button's RectTransform is what StickerCreation keeps, which is enough to move it.
  // It starts inactive, as there is no stamp to confirm yet.
  sticker->decalPaintOk = Rt(ok);
  ok->gameObject().SetActive(false);

  PanelItembar set;
  set.panels.push_back(panel);
  menu.panels->keys.push_back(M::MENU_SKIN);
  menu.panels->values.push_back(set);
}

}  // namespace ronda
