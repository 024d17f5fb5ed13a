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
    // until it reads true nothing may touch them, and playing it is skipped.
    std::shared_ptr<const std::atomic<bool>> made;
    bool ready() const { return !made || made->load(std::memory_order_acquire); }
    float length() const { return ready() && sampleRate ? float(samples.size()) / sampleRate : 0.f; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The engine's mixer. Voices play a clip from its start at volume and pitch.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int play(AudioClipRef clip, float volume, float pitch) = 0;  // voice id
    virtual void setVolume(int voice, float volume) = 0;
    virtual void stop(int voice) = 0;
    // Advances by game-independent real time; headless advances by frame time.
    virtual void advance(float seconds) = 0;
    virtual bool isPlaying(int voice) const = 0;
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
};

// Null device: no sound, but a voice plays for clip length / pitch.
std::unique_ptr<AudioDevice> makeNullAudioDevice();

}  // namespace plat
