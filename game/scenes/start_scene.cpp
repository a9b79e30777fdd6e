// The start scene: first-run graphics, language choice, start button.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/core/ddol.h"
#include "game/core/initialize_game.h"
#include "game/core/scenes_manager.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/menu_navigator.h"

namespace ronda {

void BuildStartScene(World& world) {
  // The scope has to be open before anything is created here, as BuildSceneCore counts on it.
  World::BuildScope scope(world);
  world.CreateGameObject("PersistentRoot")->AddComponent<DDOL>();
  BuildSceneCore(world);

  RectTransform* canvas = UIKit::Canvas(world, "StartCanvas", 0);
  auto* init = canvas->gameObject().AddComponent<InitializeGame>();
  // The button callbacks outlive this function, so they hold a Ref and test it before use; with
  // the component gone, a press does nothing.
  Ref<InitializeGame> ref(init);

  // Night-blue backdrop with a lighter band behind the logo and a road stripe.
  UIKit::Picture(UIKit::Fill(canvas, "Background"), "Textures/UI/white",
                 Color(0.04f, 0.07f, 0.16f, 1))
      ->SetRaycastTarget(false);
  // The decorative pictures take no raycasts, which leaves pointer input to the buttons.
  UIKit::Picture(UIKit::Rect(canvas, "Glow", {0, 230}, {1920, 520}), "Textures/UI/white",
                 Color(0.09f, 0.16f, 0.34f, 1))
      ->SetRaycastTarget(false);
  // The stripes sit on the edges of the glow, which is 520 high and centred at 230: 230 + 260 =
  // 490 and 230 - 260 = -30. Moving or resizing the glow means changing both numbers.
  for (int i = 0; i < 2; ++i)
    UIKit::Picture(
        UIKit::Rect(canvas, "Stripe" + std::to_string(i), {0, i ? -30.0f : 490.0f}, {1920, 10}),
        "Textures/UI/white", Color(1.0f, 0.82f, 0.18f, 1))
        ->SetRaycastTarget(false);
  UIKit::Picture(UIKit::Rect(canvas, "Logo", {0, 240}, {880, 440}), "Textures/UI/logo")
      ->SetRaycastTarget(false);

  // Language choice: the chosen button's picture turns cyan, its caption stays dark.
  RectTransform* panel = UIKit::Panel(canvas, "LanguagePanel", {0, -200}, {860, 240});
  Text* caption = UIKit::Label(panel, "Caption", {0, 76}, {800, 50}, "", 30);
  UIKit::Localize(caption, "CHOOSE_LANGUAGE");
  caption->SetColor(Color(0.75f, 0.85f, 1.0f, 1));
  const char* languages[2] = {"English", "Indonesia"};
  const char* languageKeys[2] = {"LANGUAGE_ENGLISH", "LANGUAGE_INDONESIAN"};
  // One index serves the button's name, its caption key, the argument of ChangeLanguageImage and
  // the place in `langImgs`. English is 0 and Indonesian is 1 in all four, so a new language has
  // to be added at the same position in each.
  for (int i = 0; i < 2; ++i) {
    Button* b = UIKit::MakeButton(panel, std::string("Language") + languages[i],
                                  {i ? 200.0f : -200.0f, -30}, {340, 100}, " ", [ref, i] {
                                    if (ref) ref->ChangeLanguageImage(i);
                                  });
    // The button is made with a blank caption, and its child Text is then tied to a language key,
    // so no fixed wording stands here.
    UIKit::Localize(b->gameObject().GetComponentInChildren<Text>(), languageKeys[i]);
    init->langImgs.push_back(b->gameObject().GetComponent<Image>());
  }
  Button* start = UIKit::MakeButton(canvas, "StartButton", {0, -420}, {460, 130}, " ", [ref] {
    if (ref) ref->StartGame();
  });
  UIKit::Localize(start->gameObject().GetComponentInChildren<Text>(), "START_BUTTON");
  start->gameObject().GetComponent<Image>()->SetColor(Color(1.0f, 0.84f, 0.2f, 1));
  start->gameObject().GetComponentInChildren<Text>()->SetFontSize(48);
  // The arrows or the pad's cross pick a button, Return or A presses it.
  world.CreateGameObject("MenuNavigator")->AddComponent<MenuNavigator>();
}

}  // namespace ronda
