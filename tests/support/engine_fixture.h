/*
 * Builds an Engine over headless parts and keeps direct access to those parts for tests.
 * TestEngine makes the backend and device, puts the recording Android fakes into the device, notes
 * plain pointers to all four, then moves backend and device into the engine, which owns them from
 * there on. EngineTest holds one TestEngine as a member, and since GoogleTest constructs a new
 * fixture object for each test, no two tests share an engine or folder.
 */
#pragma once
// A running engine for tests: headless back end, headless device in a fresh
// temporary folder, null audio, in-memory preferences. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/device/fresh_folder.h"
#include "platform/device/headless_device.h"
#include "platform/engine.h"
#include "support/recording_android.h"

namespace plat::test {

class TestEngine {
public:
    TestEngine() : folder_(freshFolder()) {
        auto backend = std::make_unique<HeadlessBackend>();
        auto device = std::make_unique<HeadlessDevice>(folder_.string());
        // The fakes go in while the device is still held here. The returned references point at
        // objects handed over to the device.
        const RecordingAndroid fakes = recordAndroid(*device);
        android_ = &fakes.bridge;
        permissions_ = &fakes.permissions;
        // Both plain pointers must be read before the moves below, because a moved-from unique_ptr
        // gives null.
        backend_ = backend.get();
        device_ = device.get();
        engine_ = std::make_unique<Engine>(std::move(backend), std::move(device), makeNullAudioDevice(), Preferences{});
    }
    ~TestEngine() {
        // Members are destroyed only after this body, so without the explicit reset the engine
        // would still be alive while its folder is deleted.
        engine_.reset();
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    Physics& physics() { return engine_->physics(); }
    HeadlessBackend& backend() { return *backend_; }
    HeadlessDevice& device() { return *device_; }
    RecordingAndroidBridge& android() { return *android_; }
    RecordingPermissions& permissions() { return *permissions_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Zero or a negative n runs nothing. runSeconds rounds to the nearest frame: 0.26 s is 15.6
    // frames, so 16 run.
    void runFrames(int n, float seconds = HeadlessBackend::kFrameSeconds) {
        for (int i = 0; i < n; ++i) engine_->frame(seconds);
    }
    // Runs whole frames until `seconds` of frame time have passed.
    void runSeconds(float seconds) { runFrames(int(seconds / HeadlessBackend::kFrameSeconds + 0.5f)); }

private:
    static std::filesystem::path freshFolder() { return plat::makeFreshFolder("vantorel-test-"); }
    std::filesystem::path folder_;
    HeadlessBackend* backend_ = nullptr;
    HeadlessDevice* device_ = nullptr;
    RecordingAndroidBridge* android_ = nullptr;
    RecordingPermissions* permissions_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

// GoogleTest fixture over a TestEngine.
class EngineTest : public ::testing::Test {
protected:
    Engine& engine() { return env_.engine(); }
    Scene& scene() { return env_.scene(); }
    Physics& physics() { return env_.physics(); }
    HeadlessBackend& backend() { return env_.backend(); }
    HeadlessDevice& device() { return env_.device(); }
    RecordingAndroidBridge& android() { return env_.android(); }
    void runFrames(int n, float seconds = HeadlessBackend::kFrameSeconds) { env_.runFrames(n, seconds); }
    void runSeconds(float seconds) { env_.runSeconds(seconds); }

    TestEngine env_;
};

}  // namespace plat::test
