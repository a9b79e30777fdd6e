/*
 * Chooses the owner's saved livery, sends it to every client and applies what arrives.
 * SetVehicleLivery freezes the vehicle and starts LoadLivery, which sends a name or, for slot 3,
 * hands over to CompressLiveryToByte for the picture itself. The calls go to all clients, the
 * sender included, and OnNetRpc both sets the livery and lifts the freeze.
 */
#include "game/net/vehicle_network_skin.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/texture.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/key_value_store.h"
#include "game/core/setting_keys.h"
#include "game/net/livery_payload.h"
#include "game/net/lzf_texture.h"
#include "game/vehicles/vehicle_visual_effects.h"

namespace ronda {

void VehicleNetworkSkin::Awake() {
  view_ = gameObject().GetComponent<NetView>();
  effects_ = gameObject().GetComponent<VehicleVisualEffects>();
  body_ = gameObject().GetComponent<Rigidbody>();
}

void VehicleNetworkSkin::FreezeRigidbody(bool isFreeze) {
  // The flag is set even for a vehicle without a body.
  frozen = isFreeze;
  if (!body_) return;
  body_->SetConstraints(isFreeze ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None);
  body_->SetIsKinematic(isFreeze);
}

void VehicleNetworkSkin::SetVehicleLivery() {
  FreezeRigidbody(true);
  int vehicle = Settings::GetInt(SettingKeys::SelectedVehicle, 0);
  int slot = Settings::GetInt(SettingKeys::SelectedLivery(vehicle), 0);
  // liveryBaseName has to be set by now: car_livery_2 with slot 3 gives car_livery_2_3.
  StartRoutine(LoadLivery(liveryBaseName + "_" + std::to_string(slot), slot));
}

Routine VehicleNetworkSkin::LoadLivery(std::string liveryName, int liveryIndex) {
  co_await WaitForEndOfFrame{};
  if (liveryIndex == 3) {
    StartRoutine(CompressLiveryToByte(liveryName));
  } else if (view_) {
    view_->RPC("RPC_SendNonCustomVehicleSkin", net::RpcTarget::All, {wire::Value(liveryName)});
  }
}

Routine VehicleNetworkSkin::CompressLiveryToByte(std::string liveryName) {
  co_await WaitForEndOfFrame{};
  std::string file = AppPaths::DataDir() + "/Textures/" + liveryName + ".jpg";
  // With the error_code a failed lookup counts as no file instead of throwing.
  std::error_code ec;
  std::shared_ptr<Texture> picture =
      std::filesystem::is_regular_file(file, ec) ? Texture::Load(file) : nullptr;
  if (!picture) {
    // no imported picture to send: every client shows the first built-in livery
    Log::Warning("imported livery missing: " + file);
    // Only the part after the last underscore is replaced, so car_livery_2_3 becomes
    // car_livery_2_0.
    std::string fallback = liveryName.substr(0, liveryName.rfind('_')) + "_0";
    if (view_)
      view_->RPC("RPC_SendNonCustomVehicleSkin", net::RpcTarget::All, {wire::Value(fallback)});
    co_return;
  }
  pngByte = picture->EncodeToPNG();
  compressedByte = LZF_CompressTexture::Compress(pngByte);
  if (view_)
    view_->RPC("RPC_SendCustomVehicleSkin", net::RpcTarget::All, {wire::Value(compressedByte)});
}

bool VehicleNetworkSkin::ApplyCustomPayload(const std::vector<uint8_t>& payload) {
  ImageData picture;
  std::string why;
  // mySkinTexture is replaced only after the payload has decoded, so a refused one leaves the
  // current look.
  if (!DecodeLiveryPayload(payload, picture, &why)) {
    Log::Warning("received livery refused: " + why);
    return false;
  }
  mySkinTexture = Texture::FromImageRows(picture.width, picture.height, picture.pixels.data());
  if (effects_) effects_->SetLivery(mySkinTexture);
  return true;
}

bool VehicleNetworkSkin::OnNetRpc(const std::string& name, const NetArgs& args, int) {
  if (name == "RPC_SendNonCustomVehicleSkin") {
    std::string livery = ArgString(args, 0);
    // a name with a path in it is not one of ours
    if (effects_ && !livery.empty() && livery.find('/') == std::string::npos &&
        livery.find("..") == std::string::npos)
      effects_->SetLivery("Textures/" + livery);
    // The freeze ends even when the name was refused, or the vehicle would stay held.
    FreezeRigidbody(false);
    return true;
  }
  if (name == "RPC_SendCustomVehicleSkin") {
    // The result is not needed: whether or not the picture was applied, the vehicle has to be
    // released.
    if (const wire::Bytes* b = ArgBytes(args, 0)) ApplyCustomPayload(*b);
    FreezeRigidbody(false);
    return true;
  }
  return false;
}

}  // namespace ronda
