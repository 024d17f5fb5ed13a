#pragma once
// Device of the desktop build: platform "other", always online, data in
// SDL's per-user folder, web links handed to the desktop's opener.
#include "platform/device/device_base.h"

namespace plat {

class DesktopDevice final : public DeviceBase {
public:
    // `opener` is the program given each URL as its one argument.
    explicit DesktopDevice(const AppIdentity& identity, std::string opener = "xdg-open");

    Platform platform() const override { return Platform::Other; }
    bool internetReachable() const override { return true; }
    bool hasAccelerometer() const override { return false; }
    // Only http and https links; spawned directly, never through a shell.
    void openUrl(const std::string& url) override;

private:
    std::string opener_;
};

// Whether the URL is an http(s) link without control characters.
bool isWebUrl(const std::string& url);

}  // namespace plat
