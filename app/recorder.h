#pragma once
// Writes the replay file as the game runs. It sits where input enters the
// game thread (the engine's frame tap), hears every advert event the game
// receives and every outside answer it reads, and every half second notes
// a hash of the state so a replay can tell where it parted from the game.
// Each line goes to the file with its own write, so a crash or a kill
// loses nothing before the last event.
#include <memory>
#include <string>

#include "app/replay_file.h"
#include "platform/engine.h"

namespace app {

class Recorder final : public plat::FrameTap {
public:
    static constexpr long long kCheckEvery = 30;  // frames between state hashes

    // Null, with a message on standard error, when the file cannot be written.
    static std::unique_ptr<Recorder> create(const std::string& path);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The header; then the recorder listens to the engine and the game.
    void start(plat::Engine& engine, const ReplayHeader& header);
    void onFrameInput(plat::Input& input, std::vector<plat::AppEvent>& events) override;
    void adSeen(const plat::AdOutcome& outcome);
    bool onOutsideAnswer(std::string_view source, bool answer) override;
    // The closing line with the hash of the state the run ends in.
    void end();

private:
    Recorder(int fd, std::string path);
    ReplayLine at(ReplayLine::Kind kind) const;
    void put(const std::string& text);
    void noteScreen();

    int fd_;
    std::string path_;
    int pid_;  // a forked copy of the game (the smart player's look-ahead) writes nothing
    plat::Engine* engine_ = nullptr;
    float dt_ = -1;
    int width_ = 0, height_ = 0, refresh_ = 0;
    bool failed_ = false;
};

}  // namespace app
