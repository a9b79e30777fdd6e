#pragma once
// Joins a livery renderer's paint surface to the vehicle's livery and painting
// switches: the livery put on the vehicle becomes the surface's paintable
// copy, and painting is switched per renderer.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/vehicles/vehicle_fx_links.h"

namespace ronda {

class PaintSurface;

class PaintableLivery : public Component,
                        public IVehiclePaintable,
                        public IVehiclePaintableTexture {
 public:
  void SetPaintingActive(bool active) override;
  void SetTexture(std::shared_ptr<Texture> texture) override;
  std::vector<uint8_t> EncodeToPNG() const override;
  PaintSurface* surface() const { return surface_.get(); }

 protected:
  void Awake() override;

 private:
  Ref<PaintSurface> surface_;
};

}  // namespace ronda
