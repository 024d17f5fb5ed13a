#pragma once
// What the headless and desktop devices share: the data folder, atomic file
// writes, screen capture through the renderer's hook, and the Android
// classes, of which these machines have none.
#include <functional>
#include <memory>
#include <string>

#include "platform/device/device.h"
#include "platform/device/no_android.h"

namespace plat {

class DeviceBase : public Device {
public:
    explicit DeviceBase(std::string dataPath);  // creates the folder

    std::string persistentDataPath() const override { return dataPath_; }
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    RgbImage captureScreen() override;  // empty image until a hook is set
    AndroidBridge& android() override { return *android_; }
    Permissions& permissions() override { return *permissions_; }
    // Stand-ins for the Android classes, such as a test's fakes; null for none.
    void setAndroid(std::unique_ptr<AndroidBridge> bridge, std::unique_ptr<Permissions> permissions);

    // Set by the renderer: returns its last presented frame.
    void setCaptureHook(std::function<RgbImage()> hook) { capture_ = std::move(hook); }

private:
    std::string dataPath_;
    std::function<RgbImage()> capture_;
    std::unique_ptr<AndroidBridge> android_ = std::make_unique<NoAndroidBridge>();
    std::unique_ptr<Permissions> permissions_ = std::make_unique<NoPermissions>();
};

}  // namespace plat
