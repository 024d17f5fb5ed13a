#pragma once
// Audio clips (mono float samples) and the audio source component.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    // Set on a clip handed out before another thread has made its samples:
    // until it reads true nothing may touch them, and playing it goes unheard.
    std::shared_ptr<const std::atomic<bool>> made;
    // Such a clip says up front how many samples it will have, so that its
    // length is the same before and after they are made.
    size_t declaredSamples = 0;
    bool ready() const { return !made || made->load(std::memory_order_acquire); }
    float length() const {
        const size_t n = made ? declaredSamples : samples.size();
        return sampleRate > 0 ? float(n) / float(sampleRate) : 0.f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The engine's mixer. Voices play a clip from its start at volume and pitch.
// It only makes sounds heard: how long one plays is the source's to say, in
// the engine's frame time, so that the game never depends on what a device did.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int play(AudioClipRef clip, float volume, float pitch) = 0;  // voice id, -1 for none
    virtual void setVolume(int voice, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void advance(float seconds) = 0;  // once a frame, by frame time
};

class AudioSource final : public ComponentOf<AudioSource> {
public:
    AudioClipRef clip;
    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch = 1.0f;
    void play();
    void stop();
    bool isPlaying() const;
    AudioSource() = default;
    AudioSource(const AudioSource& o) : ComponentOf(o), clip(o.clip), pitch(o.pitch), volume_(o.volume_) {}
    void onDetached() override { stop(); }

private:
    float volume_ = 1.0f;
    int voice_ = -1;
    // When the clip ends, on the engine's clock of frame times (realTime);
    // at or before now, nothing plays.
    double endsAt_ = 0;
};

// Null device: no sound.
std::unique_ptr<AudioDevice> makeNullAudioDevice();

}  // namespace plat
