#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/log.h"

namespace plat {
namespace {

constexpr int kRate = 44100;

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without sound, the ALSA library that SDL loads writes a
// screenful of "ALSA lib ..." lines to stderr while it looks for a card.
// Its error handler is set on the same library before SDL loads it; the
// library stays loaded for the process. Without ALSA there is nothing to hide.
void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
}

// The audio thread and the game thread meet only inside the mixer, under
// one mutex held for a block's mix or a single voice change.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() : mixer_(kRate) {}
    ~SdlAudioDevice() override {
        if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlAudioDevice::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    int play(AudioClipRef clip, float volume, float pitch) override {
        std::lock_guard lock(mutex_);
        return mixer_.add(std::move(clip), volume, pitch);
    }
    void setVolume(int voice, float volume) override {
        std::lock_guard lock(mutex_);
        mixer_.setVolume(voice, volume);
    }
    void stop(int voice) override {
        std::lock_guard lock(mutex_);
        mixer_.stop(voice);
    }
    // Time comes from the samples the callback has rendered; here we only
    // tidy up, releasing finished clips on the game thread outside the lock.
    void advance(float) override {
        std::vector<AudioClipRef> finished;
        {
            std::lock_guard lock(mutex_);
            finished = mixer_.collectFinished();
        }
    }

private:
    static void callback(void* self, Uint8* stream, int bytes) {
        auto* dev = static_cast<SdlAudioDevice*>(self);
        std::lock_guard lock(dev->mutex_);
        dev->mixer_.render(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)));
    }

    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    Mixer mixer_;
};

// Forwards to the device once the opener has made it; before that there is
// nothing to hear and no voice to keep.
class OpeningAudioDevice final : public AudioDevice {
public:
    OpeningAudioDevice() : opener_([this] { open(); }) {}
    ~OpeningAudioDevice() override { opener_.join(); }

    int play(AudioClipRef clip, float volume, float pitch) override {
        return open_.load(std::memory_order_acquire) ? device_->play(std::move(clip), volume, pitch) : -1;
    }
    void setVolume(int voice, float volume) override {
        if (open_.load(std::memory_order_acquire)) device_->setVolume(voice, volume);
    }
    void stop(int voice) override {
        if (open_.load(std::memory_order_acquire)) device_->stop(voice);
    }
    void advance(float seconds) override {
        if (open_.load(std::memory_order_acquire)) device_->advance(seconds);
    }

private:
    void open() {
        device_ = makeSdlAudioDevice();  // which says so when there is no sound
        if (!device_) device_ = makeNullAudioDevice();
        open_.store(true, std::memory_order_release);
    }

    std::unique_ptr<AudioDevice> device_;
    std::atomic<bool> open_{false};
    std::thread opener_;  // last: starts once the rest is made
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioInBackground() { return std::make_unique<OpeningAudioDevice>(); }

std::unique_ptr<AudioDevice> makeSdlAudioDevice() {
    silenceAlsa();
    std::unique_ptr<SdlAudioDevice> device;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device = std::make_unique<SdlAudioDevice>();
    if (!device || !device->open()) {
        logLine("No sound device, playing silently");
        return nullptr;
    }
    return device;
}

}  // namespace plat
