/*
 * Pins down numeric results of three scene pieces: a camera's mapping between pixels and world
 * points, in both directions, a gradient's blended colours, and a slider's stored value and change
 * events. They are called directly, with no frames run.
 */
#include "platform/scene/render_components.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/scene.h"
#include "platform/scene/ui_slider.h"

using namespace plat;

TEST(CameraTest, MapsBottomLeftPixelsAroundTheCameraPosition) {
    Scene scene;
    ObjRef o = scene.create("Main Camera");
    o->setPosition({1, 2, -10});
    Camera& cam = o->addComponent<Camera>();
    cam.orthographicSize = 5;  // 10 units high; a 200 x 100 screen is 20 wide
    struct Case {
        Vec3 screen, world;
    } cases[] = {
        {{0, 0, 0}, {-9, -3, -10}},
        {{200, 100, 0}, {11, 7, -10}},
        {{100, 50, 10}, {1, 2, 0}},
        {{150, 25, 0}, {6, -0.5f, -10}},
    };
    // One pixel is 0.1 unit here, so pixel (150, 25) lies 50 right of and 25 below the centre: x =
    // 1 + 5 = 6, y = 2 - 2.5 = -0.5. Screen z is added to the camera's z.
    for (const Case& c : cases) {
        Vec3 w = cam.screenToWorld(c.screen, 200, 100);
        EXPECT_NEAR(w.x, c.world.x, 1e-5f);
        EXPECT_NEAR(w.y, c.world.y, 1e-5f);
        EXPECT_NEAR(w.z, c.world.z, 1e-5f);
        Vec3 back = cam.worldToScreen(c.world, 200, 100);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-5f);
    }
    Vec3 none = cam.screenToWorld({5, 5, 0}, 0, 0);  // no screen: stays at the camera
    EXPECT_EQ(none, (Vec3{1, 2, -10}));
}

TEST(GradientTest, ColourAndAlphaKeysBlendSeparately) {
    Gradient g;
    g.colorKeys = {{0, {255, 0, 0, 255}}, {1, {0, 0, 255, 255}}};
    g.alphaKeys = {{0.5f, 1}, {1, 0}};
    EXPECT_EQ(g.evaluate(0), (Color32{255, 0, 0, 255}));
    // Red is 255 * 0.25 = 63.75, giving 64; alpha is halfway between its own keys, 127.5, giving
    // 128.
    EXPECT_EQ(g.evaluate(0.75f), (Color32{64, 0, 191, 128}));
    EXPECT_EQ(g.evaluate(7), (Color32{0, 0, 255, 0}));
    EXPECT_EQ(Gradient{}.evaluate(0.3f), (Color32{255, 255, 255, 255}));
}

TEST(SliderTest, ClampsRoundsAndRaisesOnlyRealChanges) {
    UISlider s;
    s.minValue = 30;
    s.maxValue = 120;
    s.wholeNumbers = true;
    std::vector<float> events;
    s.onValueChanged = [&](float v) { events.push_back(v); };
    // Ties round to even: 60.5 gives 60 and 61.5 gives 62. 60.4 rounds to the 60 already held, and
    // NaN is ignored, so neither raises an event.
    for (float v : {60.5f, 60.4f, 61.5f, 500.f, -3.f, std::nanf("")}) s.setValue(v);
    EXPECT_EQ(events, (std::vector<float>{60, 62, 120, 30}));
    EXPECT_EQ(s.value(), 30);

    s.wholeNumbers = false;
    s.setValue(45.7f);
    EXPECT_FLOAT_EQ(s.value(), 45.7f);
}
