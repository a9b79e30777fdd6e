#pragma once
// The city HUD: the mission panel at a trigger, the status panel during a
// mission, the raid and driver panels, the busting bar, the end-of-mission
// panel with its rewarded-ad offer, and the pedestrian penalty label. Panels
// are opacity groups (shown: opacity 1, interaction and touch blocking on).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class Text;
class Image;
class Slider;
class Button;
class TriggerMission;
class RandomDriver;
class IBustedBar;
class VehicleEvents;

class UIManager : public SingletonComponent<UIManager> {
 public:
  // Driving and on-foot controls: the driving layout shows while in a vehicle,
  // the on-foot layout otherwise.
  std::vector<Ref<GameObject>> switchableUIEffects;
  Ref<GameObject> drivingControls, onFootControls;
  bool isDrivingLayout = false;
  Ref<GameObject> enterCarEffect, exitCarEffect;
  Ref<GameObject> controlPanelEffect;
  Ref<GameObject> noticeEffect;

  // Mission panel.
  Ref<GameObject> missionEffect;
  Ref<Text> missionTxtEffect;
  // Status panel and busting bar.
  Ref<GameObject> statusEffect;
  std::array<Ref<Text>, 2> statusTxtEffects;
  Ref<GameObject> statusBustedEffect;
  Ref<Slider> statusBustedSliderEffect;
  // End-of-mission panel and the rewarded-ad offer.
  Ref<GameObject> winEffect;
  Ref<Text> winTittleEffect, winDescEffect;
  Ref<GameObject> rewardEffect;
  Ref<Text> rewardTextContentEffect, rewardTextEffect;
  // Raid panel and its two button groups.
  Ref<GameObject> raidEffect, raidCheckEffect, raidAskEffect;
  Ref<Button> raidFinalCheckButton;  // offered only once all three verdicts are given
  // Driver panel, its pages and their contents.
  Ref<GameObject> driverEffect, driverSimEffect, driverStuffEffect, driverAlcoholEffect,
      driverFinalCheckEffect;
  std::array<Ref<Image>, 2> driverSimPhotos;    // licence page contents 0 and 1
  std::array<Ref<Text>, 3> driverSimTexts;      // contents 2..4: card, class, expiry
  std::array<Ref<Image>, 3> driverStuffImages;  // luggage contents 0..2
  std::array<Ref<Text>, 3> driverStuffTexts;    // luggage contents 3..5
  Ref<Text> driverAlcoholText;
  Ref<Text> driverFinalCheckText;
  // Picture sets the driver pages pick from.
  std::vector<std::string> driverPhotoSprites;  // by driver model index
  std::vector<std::string> stuffSprites;        // by item number
  // Penalty label.
  Ref<GameObject> penaltyPanelEffect;
  Ref<Text> penaltyText;

  std::string inputName;
  std::array<std::string, 9> locMission;
  std::array<std::string, 2> locStatus;
  std::array<std::string, 8> locWin;
  int tempVehicle = -1;
  /// Times the counter popped (each pop also ticks).
  int counterPops = 0;
  /// World point to screen pixels; installed by the camera (the penalty label
  /// stays where it is without one).
  static inline std::function<Vector2(const Vector3&)> worldToScreenPoint;

  void SwitchCarPlayerUI(VehicleEvents* vehicle, bool driving);
  void EnableMissionPanel(TriggerMission* trigger, bool active);
  void EnableStatusPanel(bool active);
  void EnableWinPanel(bool active);
  void EnableRewardedPanel(bool active);
  void HideControlPanel(bool hide);
  void EnableRaidPanel(int vehicleId, bool active, bool check);
  void EnableDriverPanel(RandomDriver* driver, int check, bool active);
  void EnableBustedPanel(bool active, IBustedBar* bar);
  void UpdateMissionPanel(TriggerMission* trigger);
  void UpdateStatusPanel(float clock, int counter, int target);
  void UpdateWinPanel(bool success, int money, int bonus, int point);
  void UpdateRewardedPanel(int seconds);
  void UpdateRewardedContentPanel(bool ready);
  void ShowPenaltyPanel(GameObject* target, bool active);
  /// Makes the enter-car or exit-car button usable (white, touchable) or grey.
  void SetCarButtonUsable(bool enterButton, bool usable);

  /// The mission panel text for a mode and trigger (what UpdateMissionPanel shows).
  static std::string MissionPanelText(int gameMode, float missionTimer, int missionVehicle);
  static std::string StatusPanelText(float clock, int target);
  static std::string WinPanelText(int money, int bonus, int point);

  /// Shown means an opacity group at 1 with interaction on (or, for the
  /// objects switched on and off, active).
  static bool IsShown(const GameObject* panel);
  static void ShowPanel(GameObject* panel, bool show);

 protected:
  void Start() override;

 private:
  void PopCounter();
  Routine PopRoutine(Text* text);
  RoutineHandle pop_;
};

}  // namespace ronda
