#include "platform/device/headless_device.h"

#include "platform/log.h"

namespace plat {

HeadlessDevice::HeadlessDevice(std::string dataPath, Platform platform)
    : DeviceBase(std::move(dataPath)), platform_(platform) {}

void HeadlessDevice::openUrl(const std::string& url) {
    urls_.push_back(url);
    logLine("open url " + url);
}

}  // namespace plat
