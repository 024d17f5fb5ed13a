#include "platform/audio/audio.h"

#include "platform/audio/voice_params.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace plat {

void AudioSource::setVolume(float v) {
    volume_ = saneVolume(v);
    if (voice_ >= 0 && Engine::exists()) Engine::get().audio().setVolume(voice_, volume_);
}

// Like a single loudspeaker: playing again restarts the clip on this source.
void AudioSource::play() {
    if (!clip) {
        logLine("audio source: play without a clip");
        return;
    }
    if (!Engine::exists()) {
        logLine("audio source: play without a running engine");
        return;
    }
    stop();
    if (!clip->ready()) return;  // still being made: this one goes unheard rather than wait
    voice_ = Engine::get().audio().play(clip, volume_, pitch);
}

void AudioSource::stop() {
    if (voice_ >= 0 && Engine::exists()) Engine::get().audio().stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && Engine::exists() && Engine::get().audio().isPlaying(voice_);
}

}  // namespace plat
