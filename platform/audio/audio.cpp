#include "platform/audio/audio.h"

#include "platform/audio/voice_params.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene/scene.h"

namespace plat {

namespace {
// The audio device of the engine running the source's scene; null for a
// source not attached to a running scene.
AudioDevice* deviceOf(const Component& c) {
    return c.attached() && c.scene().hasEngine() ? &c.engine().audio() : nullptr;
}

// Well below one sample, so float frame times that add up to the clip's
// length end it on that frame and not one frame late.
constexpr double kEpsilon = 1e-6;
}  // namespace

void AudioSource::setVolume(float v) {
    volume_ = saneVolume(v);
    if (AudioDevice* d = deviceOf(*this); d && voice_ >= 0) d->setVolume(voice_, volume_);
}

// Like a single loudspeaker: playing again restarts the clip on this source.
// It plays for the clip's length over its pitch in frame time, heard or not.
void AudioSource::play() {
    if (!clip) {
        logLine("audio source: play without a clip");
        return;
    }
    AudioDevice* d = deviceOf(*this);
    if (!d) {
        logLine("audio source: play without a running engine");
        return;
    }
    stop();
    const float rate = sanePitch(pitch);
    endsAt_ = engine().time().realTime + double(clip->length()) / rate;
    if (!clip->ready()) return;  // still being made: this one goes unheard rather than wait
    voice_ = d->play(clip, volume_, rate);
}

void AudioSource::stop() {
    if (AudioDevice* d = deviceOf(*this); d && voice_ >= 0) d->stop(voice_);
    voice_ = -1;
    endsAt_ = 0;
}

bool AudioSource::isPlaying() const {
    return deviceOf(*this) && endsAt_ - engine().time().realTime > kEpsilon;
}

}  // namespace plat
