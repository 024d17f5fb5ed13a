#pragma once
#include <memory>

#include "platform/audio/audio.h"

namespace plat {

// Mixes every voice in SDL's audio callback. Returns nullptr when SDL audio
// cannot be opened; the caller then plays on makeNullAudioDevice().
std::unique_ptr<AudioDevice> makeSdlAudioDevice();

}  // namespace plat
