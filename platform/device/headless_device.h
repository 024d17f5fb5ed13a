#pragma once
// Device of headless runs and tests: every answer is settable, and opened
// URLs are recorded instead of opened.
#include <atomic>

#include "platform/device/device_base.h"

namespace plat {

class HeadlessDevice final : public DeviceBase {
public:
    explicit HeadlessDevice(std::string dataPath, Platform platform = Platform::Other);

    Platform platform() const override { return platform_; }
    void setPlatform(Platform p) { platform_ = p; }
    bool internetReachable() const override { return reachable_; }
    void setInternetReachable(bool r) { reachable_ = r; }
    bool hasAccelerometer() const override { return accelerometer_; }
    void setAccelerometer(bool a) { accelerometer_ = a; }

    void openUrl(const std::string& url) override;  // records and logs
    const std::vector<std::string>& openedUrls() const { return urls_; }

private:
    Platform platform_;
    std::atomic<bool> reachable_{true};
    bool accelerometer_ = true;
    std::vector<std::string> urls_;
};

}  // namespace plat
