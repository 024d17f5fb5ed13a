// Recorded games replay to the state they were recorded in: headless and
// window recordings, both players, with adverts and a time server on
// loopback, and the rests of an idle window; a record from another build,
// one that parts from the game, and one cut short by a kill each say so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/game_session.h"
#include "app/identity.h"
#include "child_process.h"
#include "game/timecheck_replies.h"
#include "game/timecheck_responder.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using vantorel::test::Child;
using vantorel::test::readText;

using vantorel::test::runToEnd;

// A Wednesday noon: the time check allows the offers then.
constexpr uint32_t kWednesdayNoon = 3919514340u + 5 * 86400u - 6 * 3600u + 60u;

// Looks for a line that starts with the key, with or without a frame number before it, and returns
// the 16 hex digits after it. Both "state 00000000000000ff" and "1200 end 00000000000000ff" give
// "00000000000000ff". The result is empty when no such line exists, so callers can use it to tell
// a closed record from an open one. The key goes into the pattern unescaped and must hold no regex
// characters.
std::string hashIn(const std::string& text, const std::string& key) {
    std::smatch m;
    const std::regex re("(^|\n)(\\d+ )?" + key + " ([0-9a-f]{16})");
    return std::regex_search(text, m, re) ? m[3].str() : "";
}

class Replay : public vantorel::test::ProcessTest {
protected:
    vantorel::test::Run replay(const std::string& record, const std::string& name, std::vector<std::string> extra = {}) {
        // The extra options come after the record's path. The time zone is fixed to UTC, as it is
        // for the recordings made by Determinism.
        std::vector<std::string> argv{bin_, "replay", record};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return runToEnd(argv, {{"TZ", "UTC"}}, path(name), std::chrono::seconds(300));
    }
    // A headless game of the simple player, recorded.
    std::string recordHeadless(const std::string& name, const std::string& seed) {
        const std::string file = path(name);
        // With --games 1 the run ends by itself after one game.
        vantorel::test::Run r = runToEnd({bin_, "--headless", "--autoplay", "--games", "1", "--seed", seed, "--ntp-server",
                          "127.0.0.1:9", "--record", file},
                         {}, path(name + ".out"), std::chrono::seconds(300));
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a string. A failed recording therefore still hands its path to the
        // caller.
        EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
        return file;
    }
    // A run in a window on an Xvfb server of its own; a few servers are
    // tried, as a fresh one on a loaded machine now and then takes no client.
    // Its output says "no display" when none did.
    vantorel::test::Run inWindow(const std::vector<std::string>& argv, const std::string& name,
                                 std::chrono::seconds limit) {
        vantorel::test::Run r;
        for (int attempt = 0; attempt < 4; ++attempt) {
            // Built inside the loop, so every attempt gets a new server with a log of its own, and
            // the old one is destroyed before the next starts.
            vantorel::test::XvfbServer x(path(name + "-xvfb-" + std::to_string(attempt) + ".log"));
            if (!x.takesClients(std::chrono::seconds(5))) continue;
            // SDL is held to X11, so that the window opens on this Xvfb server and not on the
            // desktop of whoever runs the tests. The dummy audio driver needs no sound device, and
            // detect_leaks=0 turns off leak reports in a build with AddressSanitizer.
            r = runToEnd(argv,
                         {{"DISPLAY", x.display()}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"},
                          {"SDL_AUDIODRIVER", "dummy"}, {"TZ", "UTC"}, {"ASAN_OPTIONS", "detect_leaks=0"}},
                         path(name + ".out"), limit);
            // Only a run that failed for want of a display is tried again. Success or another kind
            // of failure ends the loop, so a real fault of the game is not hidden by a retry.
            if (r.status == 0 || r.output.find("no display") == std::string::npos) {
                // The state of the server has to be asked for here, while x still exists; it tells
                // a crash of the game from a failure of Xvfb.
                if (r.status != 0) r.output += std::string("\nXvfb ") + (x.running() ? "still runs" : "has ended") + "; " + x.problem();
                break;
            }
        }
        // Callers search the output for "no display" to tell this case from a failed run, so the
        // text has to keep those words.
        if (r.status == -1 && r.output.empty()) r.output = "no display: no Xvfb server took a client";
        return r;
    }
};

// One recorded game of the parameterised test. The name becomes part of the test's name; the other
// fields choose how record() starts the run.
struct Row {
    std::string name;
    bool window;
    std::string player;  // simple or smart
    std::string seed;
    std::string ads;     // fill, nofill, fail-show
};
// gtest finds this overload through Row's namespace and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class Determinism : public Replay, public ::testing::WithParamInterface<Row> {
protected:
    // The player's run, recorded, headless or in a window.
    vantorel::test::Run record(const Row& row, const std::string& file, uint16_t ntpPort) {
        // These options are common to both kinds of run. The advert delays and the port of the
        // local time server are passed explicitly, so the recording does not hang on defaults.
        std::vector<std::string> argv{bin_, "--seed", row.seed, "--ads", row.ads, "--ads-delay", "0.5", "--ads-watch",
                                      "5.5", "--ntp-server", "127.0.0.1:" + std::to_string(ntpPort), "--record", file,
                                      "--prefs", path("prefs.json")};
        argv.push_back("--autoplay");
        argv.push_back(row.player);
        // A headless run ends when its one game is over, while a window run is stopped after 6
        // seconds, so its record may end in the middle of a game.
        if (!row.window) {
            for (const char* a : {"--headless", "--games", "1", "--platform", "android"}) argv.push_back(a);
            return runToEnd(argv, {{"TZ", "UTC"}}, path("record.out"), std::chrono::seconds(300));
        }
        for (const char* a : {"--seconds", "6"}) argv.push_back(a);
        return inWindow(argv, "record", std::chrono::seconds(120));
    }
};

TEST_P(Determinism, ARecordedGameReplaysToTheSameStateEveryTime) {
    const Row& row = GetParam();
    if (row.window && !fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    // The reply carries the request's transmit time back as its originate time, which is how an
    // NTP client matches an answer to its question. The constant adds up to 3919924800 seconds, or
    // 45369.5 days since 1 January 1900, a Monday. That is noon UTC, and 45369 leaves 2 when
    // divided by 7, which makes it a Wednesday.
    Responder clock([](const std::vector<uint8_t>& request) {
        return Responder::Datagrams{buildReply({.originate = transmitOf(request), .seconds = kWednesdayNoon})};
    });
    const std::string file = path("game.replay");
    const vantorel::test::Run recorded = record(row, file, clock.port());
    // This has to come before the status check, since a run without a display would fail there
    // instead of being skipped.
    if (row.window && recorded.output.find("no display") != std::string::npos)
        GTEST_SKIP() << "no X server from Xvfb took a client";
    ASSERT_EQ(recorded.status, 0) << recorded.output.substr(0, 3000);
    const std::string text = readText(file);
    const std::string end = hashIn(text, "end");
    // Without an end hash there is nothing to compare the replays with. The message shows the last
    // 2000 characters, where the record broke off.
    ASSERT_FALSE(end.empty()) << "the record did not close:\n" << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    // Makes sure that the recording holds an answer from outside the game. Otherwise the replays
    // could agree without ever having had to reproduce one.
    ASSERT_NE(text.find(" read liberado 1"), std::string::npos) << "the time server's answer never reached the game";
    EXPECT_NE(text.find(" --autoplay " + row.player), std::string::npos) << "the header names the player that played";
    // The record is replayed twice, and both runs are held to the hash stored in it, not just to
    // one another.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE("replay " + std::to_string(time + 1));
        const vantorel::test::Run r = replay(file, "replay" + std::to_string(time) + ".out");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(hashIn(r.output, "state"), end) << r.output;
    }
}

// Builds the twenty cases from the index alone. The window rows are 4, 9, 14 and 19, the even ones
// simple and the odd ones smart. The remainders by 2 and by 3 run through the six pairs of player
// and advert result, and each pair also occurs in a headless row. Row 4, for example, becomes
// window_simple_nofill_seed129.
std::vector<Row> rows() {
    std::vector<Row> out;
    const char* ads[] = {"fill", "nofill", "fail-show"};
    for (int i = 0; i < 20; ++i) {
        Row r;
        r.window = i % 5 == 4;  // one in five recorded in the window, two of each player
        r.player = i % 2 ? "smart" : "simple";
        r.seed = std::to_string(101 + i * 7);
        r.ads = ads[i % 3];
        r.name = std::string(r.window ? "window" : "headless") + "_" + r.player + "_" + r.ads + "_seed" + r.seed;
        // gtest takes only letters, digits and underscores in a parameter's name, so "fail-show"
        // becomes "fail_show". The ads field keeps its hyphen, as the command line needs it. The
        // seeds differ from row to row, which keeps the names unique.
        for (char& c : r.name)
            if (c == '-') c = '_';
        out.push_back(r);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(TwentyGames, Determinism, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return info.param.name; });

// A window with nothing to show sleeps, and its next frame carries the
// slept time whole, uncapped and unstepped by physics. Here the rests
// come right after each launch, while the piece still falls.
TEST_F(Replay, AGameWithRestsInItReplaysToTheSameState) {
    const std::string file = path("rested.replay");
    {
        // The session owns the recorder and dies at the end of this block, before the record is
        // read below. Reading it inside the block could miss the end line.
        app::Options o;
        o.seed = 31;
        o.ntpServer = "127.0.0.1:9";
        o.recordPath = file;
        std::unique_ptr<app::Recorder> recorder;
        ASSERT_TRUE(app::openRecording(o, recorder));
        auto backend = std::make_unique<plat::HeadlessBackend>();
        // Taken before the backend is moved into the session. Moving the unique_ptr leaves the
        // object where it is, so the reference stays good for as long as the session lives.
        plat::HeadlessBackend& input = *backend;
        fs::create_directories(path("data"));
        auto device = std::make_unique<plat::HeadlessDevice>(path("data"), o.platform, app::kIdentity);
        app::GameSession session({std::move(backend), std::move(device), nullptr, nullptr, false, std::move(recorder)}, o);
        const float columns[] = {-1.25f, 0.6f, 0, -0.6f, 1.25f};
        // Ten rounds of 120 frames use the five columns twice. In each round the finger goes down
        // at beat 60, up at beat 62, and the rest follows at beat 70, eight frames after the
        // release. Frame 190, for example, is beat 70 of round 1, whose column is 0.6.
        for (int f = 0; f < 1200; ++f) {
            const int beat = f % 120;
            const plat::Vec3 at{columns[(f / 120) % 5], -1, 0};
            if (beat == 60) input.touchWorld(plat::TouchPhase::Began, at);
            if (beat == 62) input.touchWorld(plat::TouchPhase::Ended, at);
            session.frame(plat::HeadlessBackend::kFrameSeconds, beat == 70 ? 2.5f : 0.f);
        }
    }
    const std::string text = readText(file);
    // Shows that the rests did reach the record; without them this would be just another plain
    // replay.
    ASSERT_NE(text.find(" rest 2.5\n"), std::string::npos) << "the record keeps no rest";
    const vantorel::test::Run r = replay(file, "rested.out");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(hashIn(r.output, "state"), hashIn(text, "end")) << r.output;
}

TEST_F(Replay, AnOutputNamingTheReplayFileIsRefusedAndTheRecordKept) {
    const std::string file = path("game.replay");
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the replay starts. The other files written this way rely on the same.
    std::ofstream(file) << "vantorel-replay 1\n";
    for (const char* option : {"--state-out", "--screenshot"}) {
        SCOPED_TRACE(option);
        const vantorel::test::Run r = replay(file, "same.out", {option, file});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("the same file as the replay file"), std::string::npos) << r.output;
        // Checked after each option, since a refusal that came after the file had been opened for
        // writing would leave it empty.
        EXPECT_EQ(readText(file), "vantorel-replay 1\n");
    }
}

TEST_F(Replay, ARecordFromAnotherBuildOrThatPartsFromTheGameSaysSo) {
    const std::string file = recordHeadless("game.replay", "5");
    std::string text = readText(file);

    // Replaces the build line of the header and leaves the recorded game as it was. The pattern
    // stops at the line's end, so nothing after it is lost.
    std::ofstream(path("other-build.replay")) << std::regex_replace(text, std::regex("\nbuild [^\n]*"), "\nbuild 0123abc GNU-1.0 Debug");
    vantorel::test::Run other = replay(path("other-build.replay"), "other.out");
    // The replay's exit status tells the outcomes apart: 0 for a match, 1 for a refused output, 3
    // for a game that parts from its record, 4 for a record cut short and 5 for another build.
    EXPECT_EQ(other.status, 5) << other.output;
    EXPECT_NE(other.output.find("recorded by build '0123abc GNU-1.0 Debug'"), std::string::npos) << other.output;
    EXPECT_EQ(hashIn(other.output, "state"), hashIn(text, "end")) << "the same game, whatever the header says";

    // Every release of the finger moves to the far left of the field.
    std::smatch up;
    ASSERT_TRUE(std::regex_search(text, up, std::regex("\n(\\d+) up ")));
    const long long firstUp = std::stoll(up[1].str());
    // $1 puts the frame number back, so the releases keep their time and change only where they
    // happen.
    std::ofstream(path("moved.replay")) << std::regex_replace(text, std::regex("\n(\\d+) up [^\n]*"),
                                                               "\n$1 up -1.25 -1 100 400");
    vantorel::test::Run diverged = replay(path("moved.replay"), "moved.out");
    EXPECT_EQ(diverged.status, 3) << diverged.output;
    std::smatch at;
    ASSERT_TRUE(std::regex_search(diverged.output, at, std::regex("parts from its record at frame (\\d+)")))
        << diverged.output;
    // The two games are the same until the first changed release, so a difference reported at or
    // before that frame would be a false one.
    EXPECT_GT(std::stoll(at[1].str()), firstUp);
}

// Paced to the record's own frame times divided by the speed: a 4x replay
// of 20 game seconds takes at least 5 s (load only slows it) and, drawing
// every frame, still well under the game's 20 s.
TEST_F(Replay, AWindowReplayAtASpeedEndsInTheHeadlessReplaysStateAtThatPace) {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    // These repeat the "20" of the recording's --seconds and the "4" of the replay's --speed
    // below; a change to one needs the other.
    constexpr double kGameSeconds = 20, kSpeed = 4;
    const std::string file = path("game.replay");
    const vantorel::test::Run recorded =
        runToEnd({bin_, "--headless", "--autoplay", "--seed", "12", "--seconds", "20", "--ntp-server", "127.0.0.1:9",
                  "--record", file},
                 {}, path("record.out"), std::chrono::seconds(120));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    // The reference is the state of a headless replay, so the window is compared with the same
    // record played without one.
    const std::string headless = hashIn(replay(file, "headless.out").output, "state");
    ASSERT_FALSE(headless.empty());

    // The time taken includes starting Xvfb and any further attempt, so the upper limit of 20 s
    // has to leave room for them.
    const auto start = std::chrono::steady_clock::now();
    const vantorel::test::Run window =
        inWindow({bin_, "replay", file, "--window", "--speed", "4"}, "window", std::chrono::seconds(120));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (window.output.find("no display") != std::string::npos) VANTOREL_SKIP_OR_FAIL_ON_CI(window.output);
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_EQ(hashIn(window.output, "state"), headless) << window.output;
    // The lower limit is 20 / 4 * 0.95 = 4.75 s, a twentieth below the exact pace.
    EXPECT_GE(took, kGameSeconds / kSpeed * 0.95) << "the replay ran ahead of its pace";
    EXPECT_LT(took, kGameSeconds) << "a 4x replay took the game's own time";
}

// A recording stopped inside a frame holds that frame's first lines and
// not the rest (here its second outside answer): the replay stops before it.
TEST_F(Replay, ARecordKilledMidGameReplaysUpToItsLastWholeFrame) {
    const std::string file = path("killed.replay");
    // The length is far beyond what the test waits for, so the run does not end by itself and
    // close its record.
    Child game({bin_, "--headless", "--autoplay", "--seed", "9", "--seconds", "100000", "--ntp-server", "127.0.0.1:9",
                "--record", file},
               {}, path("killed.out"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The file may not exist yet, and file_size throws for a missing one, so exists is asked
    // first. If the 60 s pass before enough is written, the size check below fails the test.
    while ((!fs::exists(file) || fs::file_size(file) < 60000) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    game.stop();  // SIGKILL
    const std::string text = readText(file);
    ASSERT_GE(text.size(), 60000u);
    EXPECT_EQ(hashIn(text, "end"), "") << "a killed run writes no end";

    std::smatch firstRead;
    ASSERT_TRUE(std::regex_search(text, firstRead, std::regex("\n\\d+ read internet [01]\n\\d+ read liberado")));
    // The match starts with the newline before the "read internet" line, so the search for that
    // line's end starts at 1. In "\n37 read internet 1\n37 read liberado" the end is at 19, and 20
    // characters of the match are kept. The copy thus stops between two lines of the same frame.
    std::ofstream(path("inside-a-frame.replay"))
        << text.substr(0, size_t(firstRead.position(0)) + firstRead.str(0).find('\n', 1) + 1);
    for (const std::string& record : {file, path("inside-a-frame.replay")}) {
        SCOPED_TRACE(record);
        const std::string kept = readText(record);
        // Drops what follows the last newline, which may be half a line after the kill. The number
        // that opens the last whole line is its frame, and since that frame may be incomplete the
        // replay has to stop one before it: a last line of frame 813 means replaying up to 812.
        const std::string whole = kept.substr(0, kept.rfind('\n'));
        const long long lastFrame = std::stoll(whole.substr(whole.rfind('\n') + 1));
        vantorel::test::Run r = replay(record, "replay.out");
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_NE(r.output.find("replaying up to frame " + std::to_string(lastFrame - 1)), std::string::npos) << r.output;
        // Running out of record must not be taken for a difference between game and record.
        EXPECT_EQ(r.output.find("parts from its record"), std::string::npos) << r.output;
        EXPECT_NE(hashIn(r.output, "state"), "");
    }
}

}  // namespace
