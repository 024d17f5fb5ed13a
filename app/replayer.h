#pragma once
// Plays a replay file back into the game: at each frame's input step it puts
// the recorded touches, accelerometer, focus and quit in place of whatever
// the back end read, gives back the outside answers the game read on that
// frame, and compares the state with the recorded hashes. The first place
// where the game parts from its record is kept and reported.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/replay_file.h"
#include "platform/ads/replayed_ads.h"
#include "platform/engine.h"

namespace app {

class Replayer final : public plat::FrameTap {
public:
    struct Divergence {
        long long frame = 0;
        std::string what;
    };
    explicit Replayer(const ReplayFile& file);
    // Applies a recorded screen size (headless); without it the touches are
    // placed by their world position on the screen there is.
    void onResize(std::function<void(int w, int h)> resize) { resize_ = std::move(resize); }
    ~Replayer() override;
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // The advert events of the file, for the session's ads SDK.
    std::unique_ptr<plat::ReplayedAdsSdk> ads();
    void attach(plat::Engine& engine);
    void detach();  // before the engine goes

    long long lastFrame() const { return lastFrame_; }
    float frameSeconds(long long frame) const;  // the recorded frame time
    float restedSeconds(long long frame) const; // the recorded rest before it
    void onFrameInput(plat::Input& input, std::vector<plat::AppEvent>& events) override;
    bool onOutsideAnswer(std::string_view source, bool live) override;
    // After the last frame: the end line's hash, and reads the game skipped.
    void finish();
    // A quit that did not come from the file (the window was closed).
    bool stoppedByViewer() const { return viewerQuit_; }

    const std::optional<Divergence>& divergence() const { return divergence_; }
    void diverged(long long frame, const std::string& what);

private:
    struct Answer {
        std::string source;
        bool value;
    };
    void take(const ReplayLine& l, plat::Input& input, std::vector<plat::AppEvent>& events);
    void checkAnswersUsed();
    plat::Vec2 screenOf(const ReplayLine& touch) const;

    std::vector<ReplayLine> lines_;  // everything but the advert events
    std::vector<plat::ReplayedAdsSdk::Due> adEvents_;
    std::vector<std::pair<long long, float>> dts_;
    std::vector<std::pair<long long, float>> rests_;  // by frame, as recorded
    size_t next_ = 0;
    long long lastFrame_ = 0;
    std::deque<Answer> answers_;  // the current frame's, in the order read
    long long answersFrame_ = 0;
    std::function<void(int, int)> resize_;
    int recordedWidth_ = 0, recordedHeight_ = 0;
    plat::Engine* engine_ = nullptr;
    std::optional<Divergence> divergence_;
    long long agreedAt_ = 0;  // the last checked frame whose state matched
    bool viewerQuit_ = false;
};

}  // namespace app
