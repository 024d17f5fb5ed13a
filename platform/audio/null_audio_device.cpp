#include "platform/audio/audio.h"

namespace plat {
namespace {

// Silent: how long a voice plays is kept by its source, in frame time.
class NullAudioDevice final : public AudioDevice {
public:
    int play(AudioClipRef clip, float, float) override { return clip ? next_++ : -1; }
    void setVolume(int, float) override {}
    void stop(int) override {}
    void advance(float) override {}

private:
    int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> makeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace plat
