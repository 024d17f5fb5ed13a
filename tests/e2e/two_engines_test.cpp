// Two games in one process, each on its own engine, scene and physics, their
// frames interleaved unevenly: with the same seed and the same player they
// play the same game; with another seed they part; one ending leaves the
// other playing.
#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "app/state_dump.h"
#include "core/game_controller.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameHarness;

class Game {
public:
    explicit Game(unsigned long long seed) : harness_({.seed = seed}), player_(seed, 1), hands_(harness_.backend()) {
        player_.report = [](const std::string&) {};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            player_.step(engine(), hands_);
            engine().frame(GameHarness::kFrame);
        }
    }
    plat::Engine& engine() { return harness_.engine(); }
    uint64_t hash() { return app::stateHash(engine()); }
    int score() { return harness_.gc().pontuacao; }
    long long frame() { return engine().time().frameCount; }

private:
    GameHarness harness_;
    app::Autoplay player_;
    app::HeadlessHands hands_;
};

constexpr int kSeconds = 40;

// A runs ahead of B by half a second, then B catches up: each is compared
// with the other at the same frame of its own game.
TEST(TwoEngines, TheSameSeedPlaysTheSameGameSideBySide) {
    Game a(31), b(31), other(32);
    bool partedFromOther = false;
    for (int second = 0; second < kSeconds; ++second) {
        a.frames(30);
        b.frames(20);
        other.frames(60);
        b.frames(40);
        a.frames(30);
        ASSERT_EQ(a.frame(), b.frame());
        ASSERT_EQ(a.hash(), b.hash()) << "the games parted in second " << second;
        partedFromOther = partedFromOther || other.hash() != a.hash();
    }
    EXPECT_GT(a.score(), 0) << "the player scored nothing: the comparison saw no play";
    EXPECT_EQ(a.score(), b.score());
    EXPECT_TRUE(partedFromOther) << "another seed played the very same game";
}

TEST(TwoEngines, OneGameEndingLeavesTheOtherPlaying) {
    auto a = std::make_unique<Game>(31);
    Game b(31);
    a->frames(300);
    b.frames(300);
    a.reset();
    b.frames(1500);
    EXPECT_EQ(b.frame(), 1800);
    Game alone(31);
    alone.frames(1800);
    EXPECT_GT(alone.score(), 0);
    EXPECT_EQ(b.hash(), alone.hash());
}

}  // namespace
