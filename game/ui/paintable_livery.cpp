/*
 * Forwards the vehicle's livery calls to the PaintSurface that Awake finds or adds on the same
 * object; without a surface the setters do nothing and EncodeToPNG returns an empty vector.
 */
#include "game/ui/paintable_livery.h"

#include "engine/core/game_object.h"
#include "engine/kits/paint/paint_surface.h"
#include "engine/render/texture.h"

namespace ronda {

void PaintableLivery::Awake() {
  surface_ = GetComponent<PaintSurface>();
  if (!surface_) surface_ = gameObject().AddComponent<PaintSurface>();
}

void PaintableLivery::SetPaintingActive(bool active) {
  if (surface_) surface_->paintingActive = active;
}

void PaintableLivery::SetTexture(std::shared_ptr<Texture> texture) {
  if (surface_) surface_->SetSource(texture);
}

std::vector<uint8_t> PaintableLivery::EncodeToPNG() const {
  return surface_ ? surface_->EncodeToPNG() : std::vector<uint8_t>();
}

}  // namespace ronda
