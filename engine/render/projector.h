#pragma once
// A projector throws its material onto what lies in its frustum: a light
// pattern ("Projector/Light", headlight beams; "_Intensity" scales it) or a
// darkening ("Projector/Multiply", blob shadows). It looks along its +z.
#include <memory>

#include "engine/core/component.h"

namespace ronda {

class Material;

class Projector : public Component {
 public:
  Projector();
  ~Projector() override;

  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float n) { near_ = n; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float f) { far_ = f; }
  float fieldOfView() const { return fov_; }
  void SetFieldOfView(float f) { fov_ = Mathf::Clamp(f, 1e-3f, 179.0f); }
  float aspectRatio() const { return aspect_; }
  void SetAspectRatio(float a) { aspect_ = a > 0 ? a : 1.0f; }
  bool orthographic() const { return ortho_; }
  void SetOrthographic(bool o) { ortho_ = o; }
  float orthographicSize() const { return orthoSize_; }
  void SetOrthographicSize(float s) { orthoSize_ = s; }
  /// Layers the projection skips.
  int ignoreLayers() const { return ignoreLayers_; }
  void SetIgnoreLayers(int m) { ignoreLayers_ = m; }
  Material* material() const { return material_.get(); }
  const std::shared_ptr<Material>& materialPtr() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  /// World to the projector's clip space (GL style, -1..1).
  Matrix4 viewProjectionMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float near_ = 0.1f, far_ = 20.0f, fov_ = 40.0f, aspect_ = 1.0f;
  bool ortho_ = false;
  float orthoSize_ = 2.0f;
  int ignoreLayers_ = 0;
  std::shared_ptr<Material> material_;
};

}  // namespace ronda
