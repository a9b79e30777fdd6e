#pragma once
// Sends the owner's livery to every client when its vehicle appears: a
// built-in livery by name, an imported one (slot 3) as an LZF-compressed PNG
// in one call. The owner's vehicle is held still until its own call comes
// back to it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/net/net_view.h"

namespace ronda {

class Rigidbody;
class Texture;
class VehicleVisualEffects;

class VehicleNetworkSkin : public Component, public INetRpcHandler {
 public:
  std::vector<uint8_t> pngByte, compressedByte;
  std::shared_ptr<Texture> mySkinTexture;
  /// The vehicle's livery base name ("car_livery_<index>").
  std::string liveryBaseName;
  bool frozen = false;

  void SetVehicleLivery();
  void FreezeRigidbody(bool isFreeze);
  Routine LoadLivery(std::string liveryName, int liveryIndex);
  Routine CompressLiveryToByte(std::string liveryName);
  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;
  /// Applies a received livery picture; false when the bytes are not one.
  bool ApplyCustomPayload(const std::vector<uint8_t>& payload);

 protected:
  void Awake() override;

 private:
  NetView* view_ = nullptr;
  VehicleVisualEffects* effects_ = nullptr;
  Rigidbody* body_ = nullptr;
};

}  // namespace ronda
