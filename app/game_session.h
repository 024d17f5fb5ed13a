#pragma once
// One run of the game, shared by the window and the headless runner: the
// engine on a given back end, device and audio, the preferences file, the
// seed, the adverts and the scene.
#include <memory>

#include "app/options.h"
#include "app/recorder.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine.h"

namespace app {

struct SessionParts {
    std::unique_ptr<plat::Backend> backend;
    std::unique_ptr<plat::Device> device;
    std::unique_ptr<plat::AudioDevice> audio;  // null: the null device
    std::unique_ptr<plat::AdsSdk> ads;         // null: simulated adverts as the options say
    // The window's first frame does not wait for the sounds, which are made
    // from the end of that frame on (those asked for early go unheard, for
    // as long as if heard); every other run waits for them before its first
    // frame, so that a forked copy of the game never starts beside the worker.
    bool soundsLate = false;
    std::unique_ptr<Recorder> recorder;        // null: no --record
    bool timeCheck = true;                     // false: no time check (a replay gives its verdicts back)
};

// The recorder --record asks for: true with `out` null when there is none,
// false (with the message given) when the file cannot be written.
bool openRecording(const Options& options, std::unique_ptr<Recorder>& out);

// The simulated adverts the options ask for (--ads, --ads-delay, --ads-watch,
// --ads-events, --ads-close-after).
plat::SimulatedAdsConfig adsConfig(const Options& options);

class GameSession {
public:
    // Loads the preferences from --prefs (an in-memory store when empty),
    // seeds the game's draws and builds the scene; its start-ups run on
    // the first frame.
    GameSession(SessionParts parts, const Options& options);

    // A recording closes with the state the run ends in.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    plat::Engine& engine() { return *engine_; }
    void frame(float seconds, float rested = 0);

private:
    std::unique_ptr<plat::Engine> engine_;
    bool soundsDue_;  // the sounds are to be started after the next frame
    std::unique_ptr<Recorder> recorder_;  // before the engine goes
};

}  // namespace app
