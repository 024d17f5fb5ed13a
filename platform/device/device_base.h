#pragma once
// What the headless and desktop devices share: the data folder, atomic file
// writes, screen capture through the renderer's hook, and the Android fakes
// (no Android classes exist on these machines).
#include <functional>
#include <string>

#include "platform/device/device.h"
#include "platform/device/recording_android.h"

namespace plat {

class DeviceBase : public Device {
public:
    explicit DeviceBase(std::string dataPath);  // creates the folder

    std::string persistentDataPath() const override { return dataPath_; }
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    RgbImage captureScreen() override;  // empty image until a hook is set
    RecordingAndroidBridge& android() override { return android_; }
    RecordingPermissions& permissions() override { return permissions_; }

    // Set by the renderer: returns its last presented frame.
    void setCaptureHook(std::function<RgbImage()> hook) { capture_ = std::move(hook); }

private:
    std::string dataPath_;
    std::function<RgbImage()> capture_;
    RecordingAndroidBridge android_;
    RecordingPermissions permissions_;
};

}  // namespace plat
