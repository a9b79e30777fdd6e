#pragma once
// The garage's status bar: the player's photo, name, money and rank, with the
// rename, photo, money and rank-list actions.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Itembar;
class RawImage;
class Texture;

class StatusControl : public Component {
 public:
  static inline StatusControl* current = nullptr;
  static constexpr int kPhotoSize = 70;

  Ref<Itembar> statusPhoto;  // its picture is a RawImage
  Ref<Itembar> statusName, statusInputName, statusMoney, statusRank, statusRankDetail;
  bool isUploading = false;
  std::shared_ptr<Texture> pickedImage;

  /// "<rank name> (MAX)" at the top rank, else "<rank name> (<points>)".
  static std::string RankText(int rank, int point);
  /// Every rank from the last to the first, numbered from 1, with thresholds.
  static std::string RankListText();

  void UpdatePlayerStats();
  void ChangePlayerPhoto();
  void ChangePlayerName();
  void ShowRankList();
  void TempIncreasePlayerMoney();

 protected:
  void Awake() override { current = this; }
  void Start() override { UpdatePlayerStats(); }
  void OnDestroy() override;

 private:
  uint32_t photoId_ = 0;
};

}  // namespace ronda
