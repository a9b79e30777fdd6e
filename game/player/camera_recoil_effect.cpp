/*
 * Turns the transform toward a random offset while a timer runs, then eases it back.
 * PlayRecoilEffect draws the offset once and Update keeps using it, so a call during a kick
 * replaces both offset and time.
 */
#include "game/player/camera_recoil_effect.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/game_random.h"

namespace ronda {

namespace {
// A uniform draw in -limit..+limit degrees, in hundredths.
float Spread(float limit) {
  // Only the size counts: a limit of -2 draws from -200 to 200.
  int hundredths = int(std::abs(limit) * 100.0f);
  return float(GameRandom::Current().Range(-hundredths, hundredths)) / 100.0f;
}
}  // namespace

void CameraRecoilEffect::PlayRecoilEffect(float seconds) {
  tempRecoilTime = seconds;
  tempMaxRecoilX = Spread(maxRecoilX);
  tempMaxRecoilY = Spread(maxRecoilY);
}

void CameraRecoilEffect::Update() {
  float dt = Time::deltaTime();
  if (tempRecoilTime > 0) {
    Quaternion to = Quat::Euler(tempMaxRecoilX, tempMaxRecoilY, 0);
    transform().SetLocalRotation(Quat::Slerp(transform().localRotation(), to, dt * recoilSpeed));
    tempRecoilTime -= dt;
  } else {
    tempRecoilTime = 0;
    transform().SetLocalRotation(
        Quat::Slerp(transform().localRotation(), Quat::identity, dt * recoilSpeed * 0.5f));
  }
}

}  // namespace ronda
