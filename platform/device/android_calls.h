#pragma once
// What a device standing for an Android phone does through its Java bridge:
// the vibrator service, and the share chooser fed with a text and, when
// one is given, a PNG lent through the app's file provider.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/device.h"

namespace plat {

class AndroidCalls {
public:
    // `device` gives the bridge and the data folder the shared image is written to.
    AndroidCalls(Device& device, AppIdentity identity) : device_(device), identity_(std::move(identity)) {}

    void vibrate(int ms);
    // False when no activity takes the chooser. An image that cannot be
    // written is left out, so that an old file is never shared in its place.
    bool share(const std::string& text, const std::vector<uint8_t>& png);

private:
    std::string writeImage(const std::vector<uint8_t>& png);  // the file's path; empty on failure
    bool startChooser(const std::string& imagePath, const std::string& text);

    Device& device_;
    AppIdentity identity_;
};

}  // namespace plat
