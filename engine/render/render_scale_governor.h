#pragma once
// Keeps the frame rate up by drawing the 3D scene at a lower resolution while
// frames take too long. Fed the time spent making each frame that drew 3D
// (seconds, CPU wall time including the driver); lowers the scale before the
// frame rate falls under the target and raises it again, a step at a time,
// once frames have been quick for a while. Plain value type, no GL.
namespace ronda {

class RenderScaleGovernor {
 public:
  float targetFps = 60.0f;
  float minScale = 0.5f;
  float maxScale = 1.0f;

  float scale() const { return scale_; }
  /// Starts over at the full scale (a new scene, a changed setting).
  void Reset(float start = 1.0f);
  /// Frames over 0.1 s (loading, first uploads) are ignored.
  void Report(float frameSeconds);

 private:
  float scale_ = 1.0f;
  float average_ = 0.0f;
  bool fresh_ = true;
  int settle_ = 0;  // frames to wait after a change before judging again
  int calm_ = 0;    // quick frames in a row
};

}  // namespace ronda
