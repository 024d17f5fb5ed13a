/*
 * Splits a recording by kind and plays it back through the engine's frame tap. Each input step
 * swaps the live touches, acceleration and events for the recorded lines now due, and queues that
 * frame's outside answers, which onOutsideAnswer hands out in order. Advert events go to a
 * separate SDK object, while frame and rest times are looked up by frame number. Hash mismatches,
 * unexpected reads and unused answers all end in diverged. attach has to come before the first
 * input step and finish before detach, because they work on engine_.
 */
#include "app/replayer.h"

#include <algorithm>

#include "app/state_dump.h"

namespace app {
namespace {

using Kind = ReplayLine::Kind;

}  // namespace

Replayer::Replayer(const ReplayFile& file) {
    lastFrame_ = lastWholeFrame(file);
    for (const ReplayLine& l : file.lines) {
        if (l.kind == Kind::Ad)
            adEvents_.push_back({l.frame, l.ad});
        else if (l.kind == Kind::Dt)
            dts_.emplace_back(l.frame, l.dt);
        else if (l.kind == Kind::Rest)
            rests_.emplace_back(l.frame, l.dt);
        else
            lines_.push_back(l);
    }
}

Replayer::~Replayer() { detach(); }

void Replayer::detach() {
    if (!engine_) return;
    // Takes the tap off so the engine keeps no pointer to a destroyed replayer; the destructor
    // calls this too, and after an earlier detach it returns at once.
    engine_->setFrameTap(nullptr);
    engine_ = nullptr;
}

std::unique_ptr<plat::ReplayedAdsSdk> Replayer::ads() {
    // The callback holds this, so the replayer has to outlive any use the SDK makes of it.
    return std::make_unique<plat::ReplayedAdsSdk>(
        adEvents_, [this](long long frame, const std::string& why) { diverged(frame, why); });
}

void Replayer::attach(plat::Engine& engine) {
    engine_ = &engine;
    engine.setFrameTap(this);
}

float Replayer::frameSeconds(long long frame) const {
    float dt = 1.0f / 60.0f;
    // A frame time holds until the next dt line: with lines at frames 0 and 10, frame 7 gets the
    // first value. The early break relies on the lines being in frame order.
    for (const auto& [from, seconds] : dts_) {
        if (from > frame) break;
        dt = seconds;
    }
    return dt;
}

float Replayer::restedSeconds(long long frame) const {
    // Only the frame is compared, so the 0.f is a filler. A rest counts for its exact frame: with
    // rests at 5 and 9, frame 7 finds 9 and returns 0.
    auto r = std::lower_bound(rests_.begin(), rests_.end(), std::pair{frame, 0.f},
                              [](const auto& a, const auto& b) { return a.first < b.first; });
    return r != rests_.end() && r->first == frame ? r->second : 0.f;
}

void Replayer::onFrameInput(plat::Input& input, std::vector<plat::AppEvent>& events) {
    const long long frame = engine_->time().frameCount;
    // Leftover answers are judged before answersFrame_ moves on, so the report names the frame
    // they belonged to.
    checkAnswersUsed();
    answersFrame_ = frame;
    // Only the viewer's closing of the window gets through.
    viewerQuit_ = viewerQuit_ || std::any_of(events.begin(), events.end(), [](const plat::AppEvent& e) {
                      return e.kind == plat::AppEvent::Kind::Quit;
                  });
    events.clear();
    input.touches.clear();
    // Shake lines are recorded only away from rest, so a frame without one gets the rest value.
    input.acceleration = {0, -1, 0};
    // next_ only advances, so each line is taken once, and lines of a frame number that was
    // skipped are still taken later.
    for (; next_ < lines_.size() && lines_[next_].frame <= frame; ++next_) take(lines_[next_], input, events);
    if (viewerQuit_) events.push_back({plat::AppEvent::Kind::Quit});
}

void Replayer::take(const ReplayLine& l, plat::Input& input, std::vector<plat::AppEvent>& events) {
    switch (l.kind) {
        case Kind::Screen:
            recordedWidth_ = l.width, recordedHeight_ = l.height;
            if (resize_) resize_(l.width, l.height);
            break;
        case Kind::Refresh: engine_->time().refreshRate = l.width; break;
        case Kind::Touch: input.touches.push_back({l.phase, screenOf(l)}); break;
        case Kind::Shake: input.acceleration = l.world; break;
        case Kind::Focus: events.push_back({plat::AppEvent::Kind::Focus, l.flag}); break;
        case Kind::Quit: events.push_back({plat::AppEvent::Kind::Quit}); break;
        case Kind::Read: answers_.push_back({l.source, l.flag}); break;
        case Kind::Check:
            if (const uint64_t h = stateHash(*engine_); h != l.hash)
                diverged(l.frame, "the state hash is " + hashText(h) + ", the record's " + hashText(l.hash) +
                                      (agreedAt_ ? " (they agreed at frame " + std::to_string(agreedAt_) + ")" : ""));
            else if (!divergence_)
                agreedAt_ = l.frame;
            break;
        // The end hash describes the state after the last frame, so finish compares it; the other
        // three kinds were diverted by the constructor.
        case Kind::End:
        case Kind::Dt:
        case Kind::Rest:
        case Kind::Ad: break;
    }
}

// On the recorded screen the recorded pixel is exact; on another one the
// world position is carried over.
plat::Vec2 Replayer::screenOf(const ReplayLine& touch) const {
    const plat::Backend& b = engine_->backend();
    if (b.screenWidth() == recordedWidth_ && b.screenHeight() == recordedHeight_) return touch.screen;
    return engine_->worldToScreen(touch.world);
}

bool Replayer::onOutsideAnswer(std::string_view source, bool live) {
    const long long frame = engine_->time().frameCount;
    // Order matters: only the front answer can match. On a mismatch it stays queued, and the live
    // value goes back to the game.
    if (answers_.empty() || answers_.front().source != source) {
        diverged(frame, "the game read '" + std::string(source) + "', which the record has not read here");
        return live;
    }
    const bool value = answers_.front().value;
    answers_.pop_front();
    return value;
}

void Replayer::checkAnswersUsed() {
    if (!answers_.empty())
        diverged(answersFrame_, "the record read '" + answers_.front().source + "' here, the replay did not");
    answers_.clear();
}

void Replayer::finish() {
    checkAnswersUsed();
    for (const ReplayLine& l : lines_)
        if (l.kind == Kind::End && stateHash(*engine_) != l.hash)
            diverged(l.frame, "the final state hash is " + hashText(stateHash(*engine_)) + ", the record's " + hashText(l.hash));
}

void Replayer::diverged(long long frame, const std::string& what) {
    // Only the first divergence is kept, as later ones may merely follow from it.
    if (!divergence_) divergence_ = Divergence{frame, what};
}

}  // namespace app
