#pragma once
// Device of headless runs and tests: every answer is settable, and opened
// URLs are recorded instead of opened. Standing for an Android phone, it
// vibrates and shares through its (recording) Java bridge.
#include <atomic>

#include "platform/device/android_calls.h"
#include "platform/device/device_base.h"

namespace plat {

class HeadlessDevice final : public DeviceBase {
public:
    // `identity` names the Android classes the Java calls go to.
    explicit HeadlessDevice(std::string dataPath, Platform platform = Platform::Other, AppIdentity identity = {});

    Platform platform() const override { return platform_; }
    void setPlatform(Platform p) { platform_ = p; }
    bool internetReachable() const override { return reachable_; }
    void setInternetReachable(bool r) { reachable_ = r; }
    bool hasAccelerometer() const override { return accelerometer_; }
    void setAccelerometer(bool a) { accelerometer_ = a; }

    void openUrl(const std::string& url) override;  // records and logs
    const std::vector<std::string>& openedUrls() const { return urls_; }

    // Java calls on Android; elsewhere there is no vibrator and no share sheet.
    void vibrate(int ms) override;
    bool share(const std::string& text, const std::vector<uint8_t>& png) override;

private:
    Platform platform_;
    AndroidCalls androidCalls_;
    std::atomic<bool> reachable_{true};
    bool accelerometer_ = true;
    std::vector<std::string> urls_;
};

}  // namespace plat
