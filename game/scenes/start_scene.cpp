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

namespace ronda {

void BuildStartScene(World& world) {
  World::BuildScope scope(world);
  world.CreateGameObject("PersistentRoot")->AddComponent<DDOL>();
  BuildSceneCore(world);

  RectTransform* canvas = UIKit::Canvas(world, "StartCanvas", 0);
  auto* init = canvas->gameObject().AddComponent<InitializeGame>();
  Ref<InitializeGame> ref(init);
  UIKit::Label(canvas, "Title", {0, 300}, {1200, 160}, "RONDA", 96);
  const char* languages[2] = {"English", "Indonesia"};
  for (int i = 0; i < 2; ++i) {
    Button* b = UIKit::MakeButton(canvas, std::string("Language") + languages[i],
                                  {i ? 200.0f : -200.0f, 0}, {320, 100}, languages[i],
                                  [ref, i] { if (ref) ref->ChangeLanguageImage(i); });
    init->langImgs.push_back(b->gameObject().GetComponent<Image>());
  }
  UIKit::MakeButton(canvas, "StartButton", {0, -250}, {400, 120}, "START",
                    [ref] { if (ref) ref->StartGame(); });
}

}  // namespace ronda
