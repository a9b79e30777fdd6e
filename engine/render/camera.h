#pragma once
// A camera: perspective or orthographic projection, clip planes, a viewport
// rectangle, a layer culling mask, what to clear to, and an optional render
// texture it draws into (every `updateInterval` frames, for mirrors).
//
// Screen coordinates are pixels from the bottom left; viewport coordinates run
// 0..1 across the camera's rectangle; z is the distance in front of the camera.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/geometry.h"

namespace ronda {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  /// The first enabled camera tagged "MainCamera" (null when there is none).
  static Camera* main();

  float fieldOfView() const { return fov_; }  // vertical, degrees
  void SetFieldOfView(float f) { fov_ = Mathf::Clamp(f, 1e-3f, 179.0f); }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float n) { near_ = n; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float f) { far_ = f; }
  bool orthographic() const { return ortho_; }
  void SetOrthographic(bool o) { ortho_ = o; }
  float orthographicSize() const { return orthoSize_; }  // half the view height
  void SetOrthographicSize(float s) { orthoSize_ = s; }
  /// Normalised viewport rectangle on the screen or target.
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }
  /// Layers drawn: bit n set draws objects on layer n.
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clear_; }
  void SetClearFlags(CameraClearFlags c) { clear_ = c; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  /// Cameras draw in increasing depth order; later ones draw over earlier ones.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }

  RenderTexture* targetTexture() const { return target_.get(); }
  const std::shared_ptr<RenderTexture>& targetTexturePtr() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }
  /// Draw into the target only every n-th frame (1: every frame).
  int updateInterval() const { return interval_; }
  void SetUpdateInterval(int n) { interval_ = n < 1 ? 1 : n; }
  /// Whether this camera is due to draw on `frame`.
  bool DueOnFrame(int frame) const {
    if (manual_) return renderPending_;
    return interval_ <= 1 || (frame % interval_) == 0;
  }
  /// A manual camera draws only when asked with Render(), once per request
  /// however many frames pass (something else paces it, e.g. mirrors at 15/s).
  void SetManualRender(bool manual) { manual_ = manual; }
  bool manualRender() const { return manual_; }
  void Render() { renderPending_ = true; }
  /// The backend drew it: the request is used up.
  void RenderDone() { renderPending_ = false; }

  /// Width / height of the viewport; set explicitly to override.
  float aspect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }
  /// Viewport size in pixels.
  Rect pixelRect() const;
  int pixelWidth() const { return int(pixelRect().width); }
  int pixelHeight() const { return int(pixelRect().height); }

  /// World to view space (the camera looks down its +z; matrices are GL style).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;
  Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& p) const;
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fov_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool ortho_ = false;
  float orthoSize_ = 5.0f;
  Rect rect_{0, 0, 1, 1};
  int cullingMask_ = -1;
  CameraClearFlags clear_ = CameraClearFlags::Skybox;
  Color background_{0.19f, 0.30f, 0.47f, 1};
  float depth_ = 0;
  std::shared_ptr<RenderTexture> target_;
  bool manual_ = false;
  bool renderPending_ = false;
  int interval_ = 1;
  float aspectOverride_ = 0;
};

}  // namespace ronda
