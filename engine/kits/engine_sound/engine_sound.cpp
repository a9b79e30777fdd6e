/*
 * Connects the engine synthesiser to an audio stream on the same object. Awake finds or adds the
 * stream and gives it a callback that renders mono samples; Update then copies the public fields
 * into the synthesiser that the callback reads.
 */
#include "engine/kits/engine_sound/engine_sound.h"

#include "engine/audio/streaming_audio_source.h"
#include "engine/core/game_object.h"

namespace ronda {

void EngineSound::Awake() {
  stream_ = gameObject().GetComponent<StreamingAudioSource>();
  if (!stream_) stream_ = gameObject().AddComponent<StreamingAudioSource>();
  stream_->SetSpatialBlend(spatialBlend);
  stream_->SetMinDistance(4.0f);
  stream_->SetMaxDistance(120.0f);
  stream_->SetOutputGroup("SFX");
  // The callback captures this, so the component must outlive the stream's use of it.
  stream_->SetFill([this](int16_t* out, int frames) { synth_.Render(out, frames, 1); });
}

void EngineSound::Update() {
  EngineSoundInputs in;
  in.rpm = engineCurrentRPM;
  in.maxRpm = maxRPMLimit;
  in.speed = carCurrentSpeed;
  in.maxSpeed = carMaxSpeed;
  in.gasPedal = gasPedalPressing;
  in.shifting = isShifting;
  in.reversing = isReversing && ReverseEnabled();
  synth_.SetInputs(in);
  synth_.SetVariant(variant);
  synth_.SetVolume(masterVolume);
  if (stream_)
    stream_->SetSpatialBlend(variant == EngineSoundSynth::Variant::Helmet ? 0.0f : spatialBlend);
}

}  // namespace ronda
