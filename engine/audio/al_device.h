#pragma once
// The OpenAL device and context, shared by every audio engine of the process,
// and device buffers that keep the device alive while a clip holds them.
// Internal to engine/audio.
#include <cstdint>
#include <memory>
#include <vector>

namespace ronda {

class AlDevice {
 public:
  /// The process's device, opened on first use; null when none can be opened.
  static std::shared_ptr<AlDevice> Acquire();
  ~AlDevice();

  /// A fresh source (0 when the device has no more).
  uint32_t NewSource();
  void FreeSource(uint32_t source);
  /// Makes the context current (cheap when it already is).
  void MakeCurrent();

 private:
  AlDevice() = default;
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::vector<uint32_t> freeSources_;
  int liveSources_ = 0;
};

class AlBuffer {
 public:
  /// Uploads interleaved 16-bit samples (1 or 2 channels); null on failure.
  static std::shared_ptr<AlBuffer> Make(const std::shared_ptr<AlDevice>& device, const int16_t* pcm,
                                        size_t count, int channels, int frequency);
  ~AlBuffer();
  uint32_t id() const { return id_; }
  const AlDevice* device() const { return device_.get(); }

 private:
  AlBuffer() = default;
  std::shared_ptr<AlDevice> device_;
  uint32_t id_ = 0;
};

}  // namespace ronda
