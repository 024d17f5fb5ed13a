/*
 * Two adapters that pass the player's touches and shakes to a back end, one without a window and
 * one with; both hold references, so the back end and engine must outlive them.
 */
#pragma once
// The built-in player's finger and phone on each back end.
#include "app/autoplay.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"

namespace app {

class HeadlessHands final : public PlayerHands {
public:
    explicit HeadlessHands(plat::HeadlessBackend& backend) : backend_(backend) {}
    void touch(plat::TouchPhase phase, plat::Vec3 world) override { backend_.touchWorld(phase, world); }
    // Uses the window back end's jerk value.
    void shake() override { backend_.setAcceleration(plat::SdlBackend::kJerk); }

private:
    plat::HeadlessBackend& backend_;
};

class WindowHands final : public PlayerHands {
public:
    WindowHands(plat::SdlBackend& backend, plat::Engine& engine) : backend_(backend), engine_(engine) {}
    void touch(plat::TouchPhase phase, plat::Vec3 world) override {
        // This back end takes screen positions, while the player plans in world coordinates.
        backend_.injectTouch(phase, engine_.worldToScreen(world));
    }
    void shake() override { backend_.shakePhone(); }

private:
    plat::SdlBackend& backend_;
    plat::Engine& engine_;
};

}  // namespace app
