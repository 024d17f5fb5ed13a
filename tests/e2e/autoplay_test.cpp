// The built-in player headless: many seeded games end and restart without
// a crash or a stuck state, and the same seed plays the same games.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using vantorel::test::runToEnd;

struct GameLine {
    int number = 0, dropped = 0;
    double seconds = 0;
};

std::vector<GameLine> gameLines(const std::string& output) {
    static const std::regex line(
        R"(game (\d+): score \d+, merges \d+, longest combo \d+, highest value \d+, pieces dropped (\d+), )"
        R"(game seconds ([0-9.]+))");
    std::vector<GameLine> games;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        games.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stod((*it)[3])});
    return games;
}

class Autoplay : public vantorel::test::ProcessTest {
protected:
    vantorel::test::Run play(int games, const std::string& seed, const std::string& name, double boundSeconds) {
        return runToEnd({bin_, "--headless", "--autoplay", "--games", std::to_string(games), "--seed", seed,
                         "--seconds", std::to_string(boundSeconds), "--prefs", path(name + ".json"), "--ntp-server",
                         "127.0.0.1:9"},
                        {}, path(name + ".txt"), std::chrono::seconds(400));
    }
};

// A game of this player lasts one to three minutes of game time; one that
// runs on far longer is stuck somewhere.
constexpr double kLongestGame = 300;

// Frames cost many times more under the sanitizers, so that build plays a
// few of the games; the normal build plays all twenty.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSoakGames = 8;
#else
constexpr int kSoakGames = 20;
#endif

TEST_F(Autoplay, SeededGamesAllEndAndRestartWithinABoundedTime) {
    auto r = play(kSoakGames, "11", "soak", kSoakGames * kLongestGame);
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 4000);
    auto games = gameLines(r.output);
    ASSERT_EQ(games.size(), size_t(kSoakGames)) << "a game did not end within its bound:\n"
                                               << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    for (const GameLine& g : games) {
        SCOPED_TRACE("game " + std::to_string(g.number));
        EXPECT_GT(g.dropped, 0);
        EXPECT_GT(g.seconds, 0);
        EXPECT_LT(g.seconds, kLongestGame);
    }
    EXPECT_NE(r.output.find("totals: " + std::to_string(kSoakGames) + " games"), std::string::npos);
}

TEST_F(Autoplay, TheSameSeedPlaysTheSameGame) {
    auto state = [&](const std::string& name) {
        auto r = runToEnd({bin_, "--headless", "--autoplay", "--seed", "4", "--seconds", "40", "--prefs",
                           path(name + ".json"), "--state-out", path(name + "-state.json"), "--ntp-server",
                           "127.0.0.1:9"},
                          {}, path(name + ".txt"), std::chrono::seconds(120));
        EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
        return vantorel::test::readText(path(name + "-state.json"));
    };
    const std::string a = state("a"), b = state("b");
    EXPECT_NE(a.find("\"pecas\""), std::string::npos);
    EXPECT_EQ(a, b);
}

}  // namespace
