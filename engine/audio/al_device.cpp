/*
 * Shares one OpenAL device and context among all holders and hands out sources and buffers on it.
 * Acquire opens the device or returns the one still alive, and the last released reference closes
 * it. Calls that create or release OpenAL objects first make the context current, since OpenAL
 * acts on whichever context is current.
 */
#include "engine/audio/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace ronda {

namespace {
std::mutex g_mutex;
// Weak, so this global does not keep the device open; after the last holder lets go, the next
// Acquire opens it anew.
std::weak_ptr<AlDevice> g_device;
bool g_openFailed = false;  // do not retry a missing sound card every frame
}  // namespace

std::shared_ptr<AlDevice> AlDevice::Acquire() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (auto d = g_device.lock()) return d;
  if (g_openFailed) return nullptr;
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    g_openFailed = true;
    Log::Info("Audio: no output device; sounds are tracked but not heard");
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    g_openFailed = true;
    Log::Warning("Audio: could not create an OpenAL context; sounds are tracked but not heard");
    return nullptr;
  }
  // Gains and panning are worked out by the engine; OpenAL only positions.
  alDistanceModel(AL_NONE);
  alDopplerFactor(0.0f);
  const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("Audio: opened ") + (name ? name : "default device"));
  auto d = std::shared_ptr<AlDevice>(new AlDevice());
  d->device_ = dev;
  d->context_ = ctx;
  g_device = d;
  return d;
}

AlDevice::~AlDevice() {
  MakeCurrent();
  for (uint32_t s : freeSources_) {
    ALuint id = s;
    alDeleteSources(1, &id);
  }
  // The context has to be released before it is destroyed, and destroyed before its device can be
  // closed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AlDevice::MakeCurrent() {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
}

uint32_t AlDevice::NewSource() {
  MakeCurrent();
  if (!freeSources_.empty()) {
    uint32_t s = freeSources_.back();
    freeSources_.pop_back();
    return s;
  }
  // liveSources_ counts generated sources, including those waiting in freeSources_, so at the
  // limit only recycled ones can be handed out.
  if (liveSources_ >= 250) return 0;  // OpenAL Soft's default limit is 256
  // Clears any earlier error, which would otherwise be blamed on the next call.
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  ++liveSources_;
  return id;
}

void AlDevice::FreeSource(uint32_t source) {
  if (!source) return;
  MakeCurrent();
  ALuint id = source;
  // A playing source refuses a buffer change, so it is stopped first. Detaching lets the buffer be
  // deleted. Other properties, such as gain, keep their values for the next user.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, 0);
  alSourcei(id, AL_LOOPING, AL_FALSE);
  alSourcef(id, AL_SEC_OFFSET, 0.0f);
  freeSources_.push_back(source);
}

// `count` is in samples across all channels, not frames: one second of stereo at 44100 Hz is 88200
// samples, or 176400 bytes.
std::shared_ptr<AlBuffer> AlBuffer::Make(const std::shared_ptr<AlDevice>& device,
                                         const int16_t* pcm, size_t count, int channels,
                                         int frequency) {
  if (!device || (channels != 1 && channels != 2) || count == 0) return nullptr;
  device->MakeCurrent();
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
               ALsizei(count * sizeof(int16_t)), frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return nullptr;
  }
  auto b = std::shared_ptr<AlBuffer>(new AlBuffer());
  b->device_ = device;
  b->id_ = id;
  return b;
}

AlBuffer::~AlBuffer() {
  // device_ is released only after this body ends, so the context still exists for the deletion.
  device_->MakeCurrent();
  ALuint id = id_;
  alDeleteBuffers(1, &id);
}

}  // namespace ronda
