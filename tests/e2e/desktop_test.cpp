// The desktop build: how mouse and program touches become the one finger,
// the mouse wiggle, the message without a display, and the real window
// under Xvfb playing a few seconds of autoplay.
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "platform/backend/sdl/mouse_shake.h"
#include "platform/backend/sdl/touch_feed.h"
#include "scene/colors.h"

namespace {

namespace fs = std::filesystem;
using plat::TouchPhase;
using vantorel::test::Child;
using vantorel::test::runToEnd;

std::vector<TouchPhase> phases(plat::TouchFeed& feed, int frames) {
    std::vector<TouchPhase> out;
    for (int i = 0; i < frames; ++i)
        if (auto t = feed.next()) out.push_back(t->phase);
    return out;
}

TEST(TouchFeed, AClickInOneFrameStillBeginsAndEndsOnSeparateFrames) {
    plat::TouchFeed feed;
    feed.press({10, 10});
    feed.release({10, 10});
    EXPECT_EQ(phases(feed, 3), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST(TouchFeed, AHeldMouseMovesOrStaysStill) {
    plat::TouchFeed feed;
    feed.press({10, 10});
    ASSERT_EQ(feed.next()->phase, TouchPhase::Began);
    EXPECT_EQ(feed.next()->phase, TouchPhase::Stationary);
    feed.motion({30, 12});
    auto moved = feed.next();
    EXPECT_EQ(moved->phase, TouchPhase::Moved);
    EXPECT_EQ(moved->position.x, 30);
    EXPECT_EQ(feed.next()->phase, TouchPhase::Stationary);
    feed.letGo();  // focus lost while pressed
    auto end = feed.next();
    EXPECT_EQ(end->phase, TouchPhase::Ended);
    EXPECT_EQ(end->position.x, 30);
    EXPECT_FALSE(feed.next());
}

TEST(TouchFeed, ProgramTouchesAndTheMouseNeverInterleave) {
    plat::TouchFeed feed;
    feed.inject(TouchPhase::Began, {1, 1});
    feed.press({50, 50});  // dropped: the program's finger is down
    EXPECT_EQ(feed.next()->phase, TouchPhase::Began);
    EXPECT_FALSE(feed.next());  // held, no news
    feed.inject(TouchPhase::Ended, {1, 1});
    EXPECT_EQ(feed.next()->phase, TouchPhase::Ended);

    feed.press({50, 50});
    feed.inject(TouchPhase::Began, {1, 1});  // dropped: the person is pressing
    EXPECT_EQ(feed.next()->position.x, 50);
    feed.release({50, 50});
    EXPECT_EQ(feed.next()->phase, TouchPhase::Ended);
    EXPECT_FALSE(feed.next());
}

TEST(MouseShake, FourQuickWideReversalsMakeOneShake) {
    struct Case {
        const char* what;
        float stroke;     // pixels per stroke, in a window 500 wide
        uint32_t stepMs;  // time per stroke
        int strokes;
        int shakes;
    };
    const Case cases[] = {
        {"quick and wide", 80, 60, 5, 1},
        {"too small", 30, 60, 12, 0},
        {"too slow", 80, 400, 8, 0},
        {"held on: one shake per cool-down", 80, 60, 15, 1},
    };
    for (const Case& c : cases) {
        plat::MouseShake wiggle;
        int shakes = 0;
        uint32_t now = 1000;
        for (int s = 0; s < c.strokes; ++s) {
            float dir = s % 2 == 0 ? 1.f : -1.f;
            for (int k = 0; k < 4; ++k) {  // each stroke in four motion events
                now += c.stepMs / 4;
                if (wiggle.motion(dir * c.stroke / 4, 500, now)) ++shakes;
            }
        }
        EXPECT_EQ(shakes, c.shakes) << c.what;
    }
}

using DesktopRun = vantorel::test::ProcessTest;

TEST_F(DesktopRun, WithoutADisplayItSaysSoInOneLineAndPointsToTheHeadlessDemo) {
    auto r = runToEnd({bin_}, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, path("out.txt"),
                      std::chrono::seconds(30));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless --autoplay"), std::string::npos) << r.output;
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Png readPng(const std::string& file) {
    Png p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    p.width = int(image.width);
    p.height = int(image.height);
    return p;
}

int pixelsOf(const Png& p, plat::Color32 c) {
    int n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        if (std::abs(p.rgb[i] - c.r) <= 8 && std::abs(p.rgb[i + 1] - c.g) <= 8 && std::abs(p.rgb[i + 2] - c.b) <= 8) ++n;
    return n;
}

// An X server of its own on a free display, for as long as the test runs.
class Xvfb {
public:
    explicit Xvfb(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = std::make_unique<Child>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                   "-screen", "0", "720x1280x24", "-nolisten", "tcp"},
                                          vantorel::test::EnvChanges{}, log, fds[1]);
        close(fds[1]);
        pollfd pfd{fds[0], POLLIN, 0};
        char buf[16] = {};
        if (poll(&pfd, 1, 10000) == 1 && read(fds[0], buf, sizeof buf - 1) > 0) display_ = ":" + std::to_string(atoi(buf));
        close(fds[0]);
    }
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

TEST_F(DesktopRun, TheWindowPlaysAutoplayShowsPiecesAndQuitsCleanly) {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb); window test skipped";
    // On a loaded machine a fresh X server now and then refuses its first
    // client; a new server on a new display is asked again.
    auto play = [&](const Xvfb& x) {
        return runToEnd({bin_, "--autoplay", "--seconds", "7", "--seed", "5", "--prefs", path("prefs.json"),
                       "--screenshot", path("shot.png"), "--state-out", path("state.json"), "--ntp-server",
                       "127.0.0.1:9"},
                      {{"DISPLAY", x.display()},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"SDL_VIDEODRIVER", "x11"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       // SDL's X11 driver loads D-Bus and X libraries that keep a
                       // few allocations to the end; the headless soak checks
                       // the game's own memory.
                       {"ASAN_OPTIONS", "detect_leaks=0"}},
                      path("out.txt"), std::chrono::seconds(90));
    };
    vantorel::test::Run r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Xvfb x(path("xvfb.log"));
        ASSERT_FALSE(x.display().empty()) << "Xvfb did not start: " << vantorel::test::readText(path("xvfb.log"));
        r = play(x);
        if (r.status == 0 || r.output.find("no display") == std::string::npos) break;
    }
    ASSERT_EQ(r.status, 0) << r.output;

    auto state = nlohmann::json::parse(vantorel::test::readText(path("state.json")), nullptr, false);
    ASSERT_TRUE(state.is_object());
    ASSERT_GE(state["pecas"].size(), 1u) << state.dump();
    // The quit handler stored the settings, as when a player closes the window.
    auto prefs = nlohmann::json::parse(vantorel::test::readText(path("prefs.json")), nullptr, false);
    EXPECT_TRUE(prefs["int"].contains("FPS")) << prefs.dump();

    Png shot = readPng(path("shot.png"));
    ASSERT_GT(shot.width, 0);
    EXPECT_NEAR(double(shot.width) / shot.height, 9.0 / 16.0, 0.01);
    for (const auto& piece : state["pecas"]) {
        int value = piece["valor"];
        EXPECT_GT(pixelsOf(shot, cena::cores::losangos()[size_t(value - 1)]), 300) << "no piece of value " << value;
    }
}

}  // namespace
