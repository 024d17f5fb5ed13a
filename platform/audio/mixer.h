#pragma once
// Software mixer of mono voices into a mono float stream. Not thread-safe:
// the device that owns it serialises the audio thread and the game thread.
#include <vector>

#include "platform/audio/audio.h"

namespace plat {

class Mixer {
public:
    explicit Mixer(int sampleRate);

    int add(AudioClipRef clip, float volume, float pitch);  // voice id, -1 without a clip
    void setVolume(int voice, float volume);
    void stop(int voice);  // fades out over a few milliseconds
    // Playing until the voice has rendered all its output frames.
    bool isPlaying(int voice) const;

    // Overwrites `out` with the mix of every voice, soft-limited to
    // [-kCeiling, kCeiling].
    void render(float* out, int frames);

    // Removes finished voices and hands their clips back, so that the caller
    // can release them outside its lock.
    std::vector<AudioClipRef> collectFinished();

    int sampleRate() const { return rate_; }
    static float softLimit(float x);
    static constexpr float kCeiling = 0.891f;  // -1 dBFS

private:
    struct Voice {
        int id;
        AudioClipRef clip;
        double step;          // clip samples per output frame
        long long rendered;   // output frames done
        long long total;      // output frames until the end (or the end of a stop's fade)
        float gain, target;   // current and requested volume
    };
    float sampleOf(const Voice& v) const;
    Voice* find(int voice);
    const Voice* find(int voice) const;

    int rate_;
    int fadeFrames_;  // fade at a voice's end and the ramp of volume changes
    int next_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace plat
