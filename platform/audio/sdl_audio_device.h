#pragma once
#include <memory>

#include "platform/audio/audio.h"

namespace plat {

// Mixes every voice in SDL's audio callback. Returns nullptr when SDL audio
// cannot be opened; the caller then plays on makeNullAudioDevice().
std::unique_ptr<AudioDevice> makeSdlAudioDevice();

// Opens SDL audio on a worker thread, off the first frame's path: until it
// is open, voices asked for go unheard; when it cannot be opened, the null
// device keeps the time.
std::unique_ptr<AudioDevice> openSdlAudioInBackground();

}  // namespace plat
