#include <map>

#include "platform/audio/audio.h"
#include "platform/audio/voice_params.h"

namespace plat {
namespace {

// Silent, but keeps time like a real mixer so that code waiting on
// isPlaying behaves the same in headless runs.
class NullAudioDevice final : public AudioDevice {
public:
    int play(AudioClipRef clip, float, float pitch) override {
        if (!clip) return -1;
        int id = next_++;
        double seconds = double(clip->length()) / sanePitch(pitch);
        if (seconds > kEpsilon) remaining_[id] = seconds;
        return id;
    }
    void setVolume(int, float) override {}  // nothing is heard
    void stop(int voice) override { remaining_.erase(voice); }
    void advance(float seconds) override {
        for (auto it = remaining_.begin(); it != remaining_.end();) {
            it->second -= seconds;
            it = it->second <= kEpsilon ? remaining_.erase(it) : std::next(it);
        }
    }
    bool isPlaying(int voice) const override { return remaining_.count(voice) > 0; }

private:
    // Well below one sample, so float frame times that add up to the clip's
    // length end it on that frame and not one frame late.
    static constexpr double kEpsilon = 1e-6;
    std::map<int, double> remaining_;
    int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> makeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace plat
