#pragma once
// Moves the player between the start scene, the garage menu and the city; shows
// the loading, waiting and fade overlays; handles the back-to-garage and the
// reload keys.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class Text;
class CanvasGroup;
struct AsyncOperation;

namespace SceneNames {
inline constexpr const char* Start = "start";
inline constexpr const char* Garage = "garage_scene";
inline constexpr const char* City = "city_1_scene";
}  // namespace SceneNames

class ScenesManager : public SingletonComponent<ScenesManager> {
 public:
  Ref<GameObject> loadingUI;
  Ref<GameObject> fadeScreenUI;
  Ref<GameObject> waitingUI;
  Ref<Text> waitingTxt;
  std::string sceneName;
  Ref<CanvasGroup> fadeCanvas;

  /// Loads behind the loading overlay with "Memuat N%".
  void LoadScene(const std::string& name);
  void LoadGameScene();
  static void SetGameMode(int mode);
  void ShowFakeLoadingUI();
  /// true: darken over 2 s then clear at once; false: from black to clear over 2 s.
  void ShowFadeInScreen(bool isFadeIn);
  void SetWaitingUI(const std::string& info, bool hide);
  bool InGarageScene() const;
  void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

  /// The loading overlay's progress text, or empty.
  std::string ProgressText() const;
  /// "Memuat " + the whole percentage, rounded up, of an engine progress (0.9 is 100).
  static std::string ProgressLabel(float progress);
  /// Runs the online way back to the garage (the connection's disconnect routine);
  /// installed by the multiplayer connection.
  static inline std::function<void()> disconnectAndLoadGarage;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  Routine LoadAsync(std::string name);
  Routine FakeLoading();
  Text* LoadingText() const;
  Routine FadeRoutine(bool isFadeIn);
  std::shared_ptr<AsyncOperation> operation_;
  RoutineHandle fadeRoutine_;
};

}  // namespace ronda
