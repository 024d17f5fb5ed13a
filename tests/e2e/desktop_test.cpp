// The desktop build: how mouse and program touches become the one finger,
// the mouse wiggle, the message without a display, and the real window
// under Xvfb playing a few seconds of autoplay.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "xvfb_server.h"
#include "platform/backend/sdl/mouse_shake.h"
#include "platform/backend/sdl/touch_feed.h"
#include "scene/colors.h"

namespace {

namespace fs = std::filesystem;
using plat::TouchPhase;
using vantorel::test::runToEnd;
using vantorel::test::XvfbServer;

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
    auto r = runToEnd({bin_, "--seed", "1"}, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                      path("out.txt"), std::chrono::seconds(30));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    // The demo is named as this program was started.
    EXPECT_NE(r.output.find(bin_ + " --headless --autoplay"), std::string::npos) << r.output;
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

TEST_F(DesktopRun, TheWindowPlaysAutoplayShowsPiecesAndQuitsCleanly) {
    if (!fs::exists("/usr/bin/Xvfb")) VANTOREL_SKIP_OR_FAIL_ON_CI("Xvfb is not installed (apt-get install xvfb)");
    auto play = [&](const XvfbServer& x) {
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
    // A fresh X server on a loaded machine now and then takes no clients at
    // first, or stops taking them: the game is asked again on a new one. A
    // machine whose servers never take a client cannot run this test.
    vantorel::test::Run r;
    std::string serverProblem;
    bool anyServerTookClients = false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        XvfbServer x(path("xvfb-" + std::to_string(attempt) + ".log"));
        if (!x.takesClients(std::chrono::seconds(5))) {
            serverProblem = x.problem();
            continue;
        }
        anyServerTookClients = true;
        r = play(x);
        if (r.status == 0 || r.output.find("no display") == std::string::npos) break;
        serverProblem = x.takesClients({}) ? "the server still takes clients" : x.problem();
    }
    if (!anyServerTookClients) VANTOREL_SKIP_OR_FAIL_ON_CI("no X server from Xvfb took a client: " + serverProblem);
    ASSERT_EQ(r.status, 0) << r.output << "\n" << serverProblem;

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
        EXPECT_GT(pixelsOf(shot, conteudo::cores::losangos()[size_t(value - 1)]), 300) << "no piece of value " << value;
    }
}

}  // namespace
