// The replay file: every kind of line reads back as written, and a file
// that is damaged or cut short is read up to its last whole line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/replay_file.h"
#include "support/scratch_folder.h"

namespace {

using Kind = app::ReplayLine::Kind;

class ReplayFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.dir().empty()); }
    app::ParsedReplay read(const std::string& body) {
        app::ReplayHeader h{"abc123 GNU-12 RelWithDebInfo", 77, plat::Platform::Android, "window", "pt",
                            R"({"int":{"Dinheiro":500}})", "--autoplay smart"};
        std::ofstream(path_, std::ios::binary) << app::headerText(h) << body;
        return app::readReplay(path_);
    }
    vantorel::test::ScratchFolder folder_{"replay-file-test-"};
    std::string path_ = folder_.path("game.replay");
};

// Fields not set here or by the caller keep their defaults.
app::ReplayLine line(long long frame, Kind kind) {
    app::ReplayLine l;
    l.frame = frame;
    l.kind = kind;
    return l;
}

TEST_F(ReplayFileTest, EveryKindOfLineReadsBackAsWritten) {
    std::vector<app::ReplayLine> lines;
    auto add = [&](app::ReplayLine l) { lines.push_back(l); };
    // l is made anew for each line, so no field leaks from the one before. The values are awkward
    // ones: floats that need many digits, a text with a space, an empty text, an id of -1, and
    // hashes with a leading zero digit and with all bits set.
    app::ReplayLine l = line(1, Kind::Dt);
    l.dt = 1.0f / 60.0f;
    add(l);
    l = line(1, Kind::Rest), l.dt = 2.7182817f, add(l);
    l = line(1, Kind::Screen), l.width = 720, l.height = 1280, add(l);
    l = line(1, Kind::Refresh), l.width = 144, add(l);
    l = line(2, Kind::Touch), l.phase = plat::TouchPhase::Stationary, l.world = {-1.2345678f, 0.1f, 0};
    l.screen = {100.25f, 1279.9999f}, add(l);
    l = line(3, Kind::Shake), l.world = {1.4f, -2.2f, 0.3f}, add(l);
    l = line(4, Kind::Focus), l.flag = true, add(l);
    l = line(5, Kind::Read), l.source = "liberado", l.flag = true, add(l);
    l = line(6, Kind::Ad), l.ad = {3, "failed-to-show", "Internal error", 0}, add(l);
    l = line(6, Kind::Ad), l.ad = {-1, "initialized", "", 0}, add(l);
    l = line(7, Kind::Check), l.hash = 0x0123456789abcdefull, add(l);
    l = line(8, Kind::Quit), add(l);
    l = line(8, Kind::End), l.hash = ~0ull, add(l);
    std::string body;
    for (const auto& x : lines) body += app::lineText(x);

    const app::ParsedReplay r = read(body);
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_TRUE(r.file->ended);
    EXPECT_EQ(r.file->stoppedAt, "");
    EXPECT_EQ(r.file->header.seed, 77u);
    EXPECT_EQ(r.file->header.platform, plat::Platform::Android);
    EXPECT_EQ(r.file->header.language, "pt");
    EXPECT_EQ(r.file->header.prefs, R"({"int":{"Dinheiro":500}})");
    ASSERT_EQ(r.file->lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(app::lineText(lines[i]));
        const app::ReplayLine& a = r.file->lines[i];
        EXPECT_EQ(a.frame, lines[i].frame);
        EXPECT_EQ(a.kind, lines[i].kind);
        // Comparing the texts also covers what a line holds beyond the fields compared one by one
        // here, such as its source.
        EXPECT_EQ(app::lineText(a), app::lineText(lines[i]));
        EXPECT_EQ(a.world, lines[i].world);  // exact: the shortest text that reads back the same float
        EXPECT_EQ(a.screen.x, lines[i].screen.x);
        EXPECT_EQ(a.dt, lines[i].dt);
        EXPECT_EQ(a.hash, lines[i].hash);
        EXPECT_EQ(a.ad.text, lines[i].ad.text);
    }
}

TEST_F(ReplayFileTest, ADamagedOrCutFileIsReadUpToItsLastWholeLine) {
    const std::string good = "1 dt 0.016666668\n2 down 0 0 10 10\n";
    struct Case {
        const char* name;
        std::string rest;
        const char* stop;
    };
    const std::vector<Case> cases = {
        {"cut mid-line", "3 up 0 0 1", "line 11 (after frame 2), which is cut short"},
        {"unknown event", "3 jump 1\n4 up 0 0 1 1\n", "line 11 (after frame 2), which is damaged"},
        {"frames going back", "1 up 0 0 1 1\n", "line 11 (after frame 2), which is damaged"},
        {"a bad number", "3 up 0 x 1 1\n", "line 11 (after frame 2), which is damaged"},
        {"a rest of no time", "3 rest 0\n", "line 11 (after frame 2), which is damaged"},
        {"words left over", "3 quit now\n", "line 11 (after frame 2), which is damaged"},
        {"a line after the end", "3 end 00000000000000ff\n4 quit\n", "line 12 (after frame 3), which is damaged"},
        {"no end line", "", "the end of the file (the recording did not close)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::ParsedReplay r = read(good + c.rest);
        // Damage in the body still gives a file, and stoppedAt tells where reading ended; error is
        // for files that are refused.
        ASSERT_TRUE(r.file) << r.error;
        EXPECT_EQ(r.file->stoppedAt, c.stop);
        EXPECT_GE(r.file->lines.size(), 2u);
        EXPECT_EQ(r.file->lines[1].kind, Kind::Touch);
    }
}

// The first version differs only in having no rest lines.
TEST_F(ReplayFileTest, AFileOfTheFirstVersionReadsAndOneOfAnUnknownVersionIsRefused) {
    // The leading newline ends the version line written before it. There is no language line here,
    // and the file must still read without one.
    const std::string header = "\nbuild x\nseed 1\nplatform other\nmode headless\nprefs {}\n1 dt 0.02\n1 end 00000000000000ff\n";
    std::ofstream(path_) << "vantorel-replay 1" << header;
    const app::ParsedReplay first = app::readReplay(path_);
    ASSERT_TRUE(first.file) << first.error;
    EXPECT_TRUE(first.file->ended);
    EXPECT_EQ(first.file->lines.size(), 2u);
    // Opening the path again empties it, so only the version number differs from the file that was
    // accepted.
    std::ofstream(path_) << "vantorel-replay 3" << header;
    EXPECT_NE(app::readReplay(path_).error.find("not a replay of this version"), std::string::npos);
}

// Three ways to fail: a first line that is no version line, a header without its platform, where
// the message names the missing key, and a path that does not exist.
TEST_F(ReplayFileTest, AFileThatIsNoReplayOrLacksItsHeaderIsRefused) {
    std::ofstream(path_) << "hello\n";
    EXPECT_NE(app::readReplay(path_).error.find("not a replay"), std::string::npos);
    std::ofstream(path_) << app::kReplayVersionLine << "\nbuild x\nseed 1\nmode headless\nprefs {}\n1 quit\n";
    EXPECT_NE(app::readReplay(path_).error.find("'platform'"), std::string::npos);
    EXPECT_NE(app::readReplay(path_ + ".absent").error.find("cannot read"), std::string::npos);
}

}  // namespace
